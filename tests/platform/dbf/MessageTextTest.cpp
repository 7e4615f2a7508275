// What the table engine reports, word for word: the texts reach the driver's boxes and the log.
#include <sys/stat.h>

#include <functional>

#include "DbfFixture.h"

namespace dbftest {
namespace {

// Fixture that checks the exact message text of errors from opening files, setting field values
// and calling the table.
class MessageTextTest : public DbfTest {
  protected:
    // The message of the error that action raises, or "" when it raises none.
    static std::string ErrorOf(const std::function<void()>& action) {
        // Only sysutils::Exception is caught. Any other exception escapes and fails the test, and
        // "" stands for "no error raised".
        try {
            action();
        } catch (const sysutils::Exception& e) {
            return e.Message();
        }
        return "";
    }

    std::string OpenError(const std::string& name) {
        // A fresh table per call, named by the full path. So the messages below contain
        // Path(name), and nothing is left open afterwards.
        dbf::TDbf t;
        t.SetTableName(Path(name));
        return ErrorOf([&] { t.Open(); });
    }

    // The message of setting one field of a new row of Goods.
    std::string FieldError(const std::function<void(dbf::TDbf&)>& set) {
        dbf::TDbf t;
        MakeGoods(t, "Goods", {});
        // Append puts the empty table into insert mode, so the field setters reach value checking
        // instead of failing for not being in an edit.
        t.Append();
        const std::string message = ErrorOf([&] { set(t); });
        // Cancel drops the half-filled new row so it is never written.
        t.Cancel();
        return message;
    }
};

TEST_F(MessageTextTest, FilesThatCannotBeOpenedAreReportedInCzech) {
    dbf::TDbf sound;
    MakeGoods(sound, "Sound", {{"A", 1, 1}});
    sound.Close();
    std::string bytes = ReadBytes(Path("Sound.dbf"));
    // The copy is a valid file except for its first byte, the version byte, which is set to 165
    // and is reported as unknown.
    bytes[0] = static_cast<char>(165);
    WriteBytes(Path("Version.dbf"), bytes);
    // Twenty bytes are too few for a table header, and the message gives the length: 20 bytes.
    WriteBytes(Path("Short.dbf"), std::string(20, '\x03'));
    ASSERT_EQ(::mkdir(Path("Folder.dbf").c_str(), 0755), 0);
    // A named pipe exists but is not a regular file, so it gets its own message instead of an open
    // error.
    ASSERT_EQ(::mkfifo(Path("Pipe.dbf").c_str(), 0644), 0);
    // A 300-character file name is longer than the file system allows. The message ends with the
    // system's reason for the failed open.
    const std::string longName = std::string(300, 'x') + ".dbf";
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {"Short.dbf", "Soubor " + Path("Short.dbf") +
                          " není platná tabulka dBase: soubor je příliš krátký (20 bajtů)."},
        {"Version.dbf",
         "Soubor " + Path("Version.dbf") + " není platná tabulka dBase: neznámý bajt verze 165."},
        {"Folder.dbf", "Soubor " + Path("Folder.dbf") + " nelze otevřít: Je to adresář"},
        {"Pipe.dbf", "Soubor " + Path("Pipe.dbf") + " není obyčejný soubor."},
        {"Nothing.dbf", "Soubor " + Path("Nothing.dbf") + " neexistuje."},
        {longName, "Soubor " + Path(longName) + " nelze otevřít: Příliš dlouhé jméno souboru"},
    };
    for (const auto& c : cases) EXPECT_EQ(OpenError(c.name), c.message) << c.name;

    // Sound is reopened exclusively, so the second open in OpenError finds the file in use.
    sound.SetExclusive(true);
    sound.Open();
    EXPECT_EQ(OpenError("Sound.dbf"), "Soubor " + Path("Sound.dbf") + " je právě používán.");
}

TEST_F(MessageTextTest, ValuesAFieldCannotTakeAreReportedInCzech) {
    const struct {
        const char* what;
        std::function<void(dbf::TDbf&)> set;
        const char* message;
    } cases[] = {
        {"a number wider than the field",
         [](dbf::TDbf& t) { t.FieldByName("Cena").SetAsFloat(1e13); },
         "Hodnota 10000000000000 se nevejde do pole \"Cena\" (šířka 12, desetinných míst 2)."},
        {"a whole number wider than the field",
         [](dbf::TDbf& t) { t.FieldByName("Poradi").SetAsLargeInt(10000000); },
         "Hodnota 10000000 se nevejde do pole \"Poradi\" (šířka 6)."},
        {"letters for a whole number",
         [](dbf::TDbf& t) { t.FieldByName("Poradi").SetAsString("abc"); },
         "'abc' není platné celé číslo."},
        {"letters for a number", [](dbf::TDbf& t) { t.FieldByName("Cena").SetAsString("Qw."); },
         "'Qw.' není platné číslo."},
        {"a word for a logical field",
         [](dbf::TDbf& t) { t.FieldByName("Uzavren").SetAsString("perhaps"); },
         "'perhaps' není platná logická hodnota."},
        {"a date read as a number", [](dbf::TDbf& t) { (void)t.FieldByName("Datum").AsInteger(); },
         "Pole \"Datum\" nelze číst ani zapsat jako celé číslo."},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldError(c.set), c.message) << c.what;
}

TEST_F(MessageTextTest, CallsTheTableCannotTakeAreReportedInCzech) {
    // All cases share this one table, in list order. The table must stay open until the last case,
    // which closes it.
    dbf::TDbf t;
    MakeGoods(t, "Goods", {});
    const std::string table = "Goods";  // the name as set, without the folder
    const struct {
        const char* what;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"an unknown field", [&] { t.FieldByName("Nic"); },
         "Tabulka " + table + " nemá pole \"Nic\"."},
        {"an unknown index", [&] { t.SetIndexName("Nic"); },
         "Tabulka " + table + " nemá index \"Nic\"."},
        {"a write outside an edit", [&] { t.FieldByName("Kod").SetAsString("A"); },
         "Tabulka " + table + " není v režimu úprav ani vkládání (pole \"Kod\")."},
        {"a delete from an empty table", [&] { t.Delete(); },
         "Z prázdné tabulky " + table + " nelze mazat."},
        {"a pack without exclusive use", [&] { t.PackTable(); },
         "Tabulku " + Path("Goods.dbf") + " lze zhustit jen při výhradním přístupu."},
        {"a new name while open", [&] { t.SetTableName("Jina"); },
         "Tabulce " + table + " nelze změnit jméno, dokud je otevřena."},
        {"a move while closed",
         [&] {
             // Closing happens inside the last case, so no earlier case sees a closed table.
             t.Close();
             t.First();
         },
         "Tabulka " + table + " není otevřena."},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), c.message) << c.what;
}

TEST_F(MessageTextTest, AFilterThatDoesNotParseIsReportedInCzech) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1}});
    // B1 is not quoted, so the parser reads it as a field name. It stands at character 7 of "Kod =
    // B1", counting from 1.
    t.SetFilter("Kod = B1");
    EXPECT_EQ(ErrorOf([&] { t.SetFiltered(true); }),
              "Neplatný filtr \"Kod = B1\": neznámé pole \"B1\" na pozici 7.");
}

}  // namespace
}  // namespace dbftest
