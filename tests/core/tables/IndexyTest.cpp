// Creating the tables at start-up and on import, and rebuilding the production indexes.
#include <sys/stat.h>

#include <functional>

#include "TablesFixture.h"
#include "core/tables/SouborTabulky.h"
#include "platform/dbf/mdx/MdxFile.h"
#include "platform/sysutils/SysUtils.h"

namespace {

using namespace tablestest;

// Fixture for the index tests: it reads the tags stored in an index file, appends rows to
// DBVraceneObaly, lists those rows in the order of the active index, and builds the log line that
// reports which index was set.
class Indexy : public TablesTest {
  protected:
    // Gives one "name = expression" string per tag, in the order readMdxTags returns them, so the
    // tests below also check the order of the tags.
    std::vector<std::string> Tagy(const std::string& mdx) {
        std::vector<std::string> jmena;
        for (const auto& tag : dbf::mdx::readMdxTags(PathOf(mdx)))
            jmena.push_back(tag.name + " = " + tag.expression);
        return jmena;
    }

    // Appends and posts one row to DBVraceneObaly, so that table must already be open.
    void PridejVracenyObal(int idFirmy, int poradi, const std::string& kod) {
        dbf::TDbf& t = dm_->DBVraceneObaly;
        t.Append();
        t.FieldByName("IDFirmy").SetAsInteger(idFirmy);
        t.FieldByName("Poradi").SetAsInteger(poradi);
        t.FieldByName("Kod").SetAsString(kod);
        t.Post();
    }

    // Walks from First to Eof under the active index, so the order of the rows shows which index
    // is in use; each row reads "IDFirmy/Poradi/Kod".
    std::vector<std::string> PoradiVracenychObalu() {
        std::vector<std::string> radky;
        dbf::TDbf& t = dm_->DBVraceneObaly;
        for (t.First(); !t.Eof(); t.Next())
            radky.push_back(t.FieldByName("IDFirmy").AsString() + "/" +
                            t.FieldByName("Poradi").AsString() + "/" +
                            t.FieldByName("Kod").AsString());
        return radky;
    }

    // Expected log text for setting the index of DBVraceneObaly to the given name.
    static std::string LogIndexu(const std::string& jmeno) {
        return "Vytvareni indexu DBVraceneObaly.IndexName= >" + jmeno + "<";
    }
};

TEST_F(Indexy, CreatingAllFilesBuildsTheThreeIndexFilesWithTheirTags) {
    dm_->VytvorSoubory(true);
    // A full creation writes exactly one log line: the index chosen for DBVraceneObaly.
    EXPECT_EQ(NewLogLines(), std::vector<std::string>{LogIndexu("Poradi")});
    for (const char* soubor : kSoubory)
        EXPECT_TRUE(std::filesystem::exists(PathOf(soubor))) << soubor;
    EXPECT_EQ(
        Tagy("DBDoklad.mdx"),
        (std::vector<std::string>{"IDFirmyPor = Str(IDFirmy)+';'+Str(Poradi)", "Poradi = Poradi"}));
    EXPECT_EQ(Tagy("DBVraceneObaly.mdx"),
              (std::vector<std::string>{"IDFirmyPor = Str(IDFirmy)+';'+Str(Poradi)+';'+Kod",
                                        "Poradi = Str(Poradi)+';'+Kod"}));
    EXPECT_EQ(Tagy("DBObaly.mdx"), std::vector<std::string>{"Kod = Kod"});
    // These four tables get no index file.
    for (const char* bez : {"DBVeskodka.mdx", "DBObalKonto.mdx", "DBAdresy.mdx", "DBDoklDPH.mdx"})
        EXPECT_FALSE(std::filesystem::exists(PathOf(bez))) << bez;
    // Byte 28 of the table header is the production-index flag; the table that has an index file
    // has it set to 1.
    EXPECT_EQ(ReadFile("DBDoklad.dbf")[28], '\x01');
    EXPECT_EQ(dm_->DBDoklad.IndexName(), "Poradi");
    EXPECT_EQ(dm_->DBObaly.IndexName(), "Kod");
    EXPECT_EQ(dm_->DBVraceneObaly.IndexName(), "Poradi");
    // Every one of the seven tables is left open after creation.
    for (dbf::TDbf* t : {&dm_->DBVeskodka, &dm_->DBObalKonto, &dm_->DBAdresy, &dm_->DBDoklad,
                         &dm_->DBDoklDPH, &dm_->DBObaly, &dm_->DBVraceneObaly})
        EXPECT_TRUE(t->Active());
}

// Only the missing file is created, and its indexes wait for the rebuild of the main form.
TEST_F(Indexy, StartWithTheDocumentFileMissingCreatesOnlyThatFile) {
    dm_->VytvorSoubory(true);
    dm_->DBAdresy.Append();
    dm_->DBAdresy.FieldByName("ID").SetAsInteger(42);
    dm_->DBAdresy.Post();
    // A new data module on the same directory, as at the next start of the program; the row with
    // ID 42 has to survive it.
    StartModule();
    std::filesystem::remove(PathOf("DBDoklad.dbf"));
    std::filesystem::remove(PathOf("DBDoklad.mdx"));
    // Discards the log lines written so far, so later checks see only what the next call writes.
    NewLogLines();

    // With false, only the missing file is created: no index is built, no line is logged, and the
    // other tables keep their records.
    dm_->VytvorSoubory(false);
    EXPECT_TRUE(NewLogLines().empty()) << "no index rebuild";
    EXPECT_TRUE(std::filesystem::exists(PathOf("DBDoklad.dbf")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("DBDoklad.mdx")));
    EXPECT_EQ(dm_->DBAdresy.RecordCount(), 1);
    EXPECT_EQ(dm_->DBDoklad.RecordCount(), 0);

    // Only this rebuild writes DBDoklad.mdx with its two tags.
    dm_->VytvoritIndexy();
    EXPECT_EQ(NewLogLines(), std::vector<std::string>{LogIndexu("Poradi")});
    EXPECT_EQ(Tagy("DBDoklad.mdx").size(), 2u);
    EXPECT_EQ(dm_->DBDoklad.IndexName(), "Poradi");
}

TEST_F(Indexy, ReturnedPackagingIsOrderedByCompanyWhenTheSummaryIsPerCompany) {
    dm_->VytvorSoubory(true);
    PridejVracenyObal(2, 1, "B");
    PridejVracenyObal(1, 2, "A");
    PridejVracenyObal(2, 1, "A");
    PridejVracenyObal(1, 10, "C");
    PridejVracenyObal(1, 2, "B");
    NewLogLines();

    // With the per-company summary switched on, the rebuild picks IDFirmyPoradi and logs that
    // name.
    dm_->Konfigurace.SouhrnVracenychObaluPodleIDFirmy = true;
    dm_->VytvoritIndexy();
    EXPECT_EQ(NewLogLines(), std::vector<std::string>{LogIndexu("IDFirmyPoradi")});
    EXPECT_EQ(dm_->DBVraceneObaly.IndexName(), "IDFirmyPoradi");
    // Rows are sorted by company first; Poradi 2 comes before 10, so the keys compare as numbers
    // and not as plain text, and rows with equal numbers are sorted by Kod.
    EXPECT_EQ(PoradiVracenychObalu(),
              (std::vector<std::string>{"1/2/A", "1/2/B", "1/10/C", "2/1/A", "2/1/B"}));

    dm_->Konfigurace.SouhrnVracenychObaluPodleIDFirmy = false;
    // Switching back only changes the active index, and the order follows Poradi and then Kod,
    // whatever the company.
    dm_->NastavIndexVracenychObalu();
    EXPECT_EQ(dm_->DBVraceneObaly.IndexName(), "Poradi");
    EXPECT_EQ(PoradiVracenychObalu(),
              (std::vector<std::string>{"2/1/A", "2/1/B", "1/2/A", "1/2/B", "1/10/C"}));
}

TEST_F(Indexy, ZrusMdxClearsTheFlagAndDeletesTheIndexFile) {
    dm_->VytvorSoubory(true);
    // The table is closed before ZrusMdx is called on its file.
    dm_->DBObaly.Close();
    dm_->ZrusMdx("DBObaly.dbf");
    // The production-index flag in byte 28 is cleared and the index file is deleted, so reopening
    // gives a table with no index definitions.
    EXPECT_EQ(ReadFile("DBObaly.dbf")[28], '\0');
    EXPECT_FALSE(std::filesystem::exists(PathOf("DBObaly.mdx")));
    dm_->DBObaly.Open();
    EXPECT_TRUE(dm_->DBObaly.IndexDefs().empty());
    dm_->DBObaly.Close();
    dm_->ZrusMdx("DBObaly.dbf");  // no index file: nothing to delete
    // A table file that does not exist is an error.
    EXPECT_THROW(dm_->ZrusMdx("Neni.dbf"), std::exception);
}

// A failing step is logged and shown; the steps before it stand, the ones after do not run.
TEST_F(Indexy, AnErrorIsLoggedAndShownAndNotPassedOn) {
    dm_->VytvorSoubory(true);
    // The file is gone from the directory while the table is still open, so the step for DBObaly
    // fails with a message that names this file.
    std::filesystem::remove(PathOf("DBObaly.dbf"));  // while the table is open
    std::filesystem::remove(PathOf("DBDoklad.mdx"));
    NewLogLines();

    EXPECT_NO_THROW(dm_->VytvoritIndexy());
    const auto radky = NewLogLines();
    // One line for the index set before the failure, then one for the error.
    ASSERT_EQ(radky.size(), 2u);
    EXPECT_EQ(radky[0], LogIndexu("Poradi"));
    const auto boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Owner, nullptr);
    EXPECT_EQ(boxes[0].Caption, "Obnova indexů");
    const std::string zacatek = "Při obnově indexů došlo k chybě: ";
    const std::string konec =
        "\r\nProgram nebude pracovat správně.\r\nPři novém načtení veskodky by se chyba měla "
        "opravit.";
    ASSERT_TRUE(boxes[0].Text.starts_with(zacatek) && boxes[0].Text.ends_with(konec))
        << boxes[0].Text;
    // The error message is what remains of the box text between the fixed opening and closing
    // parts.
    const std::string zprava =
        boxes[0].Text.substr(zacatek.size(), boxes[0].Text.size() - zacatek.size() - konec.size());
    EXPECT_NE(zprava.find("DBObaly.dbf"), std::string::npos) << zprava;
    // The log has the same message, as the log writes every text: without diacritics.
    EXPECT_EQ(radky[1],
              "Chyba TDataModule.VytvoritIndexy: " + sysutils::WithoutDiacritics(zprava));
    EXPECT_EQ(boxes[0].Flags, lcl::MB_ICONEXCLAMATION | lcl::MB_OK);
    // DBDoklad.mdx, rebuilt before the failing step, is kept.
    EXPECT_EQ(Tagy("DBDoklad.mdx").size(), 2u);
    EXPECT_FALSE(dm_->DBObaly.Active());
}

// A table file that could not be opened at start-up (here the third one, so the four after it
// were never opened): the tables that are open are rebuilt, the others are left alone.
TEST_F(Indexy, TablesThatAreNotOpenAreNotRebuilt) {
    dm_->VytvorSoubory(true);
    StartModule();
    // DBAdresy, the third table, is overwritten with plain text, so opening it at start-up throws
    // and the tables after it stay closed.
    test_support::WriteFileBytes(PathOf("DBAdresy.dbf"), "Adresy, jen text\n");
    EXPECT_THROW(dm_->VytvorSoubory(false), std::exception);
    const std::string mdx = ReadFile("DBDoklad.mdx");
    NewLogLines();

    dm_->VytvoritIndexy();
    // Each table with an index that is not open gets one log line and is skipped, in this order.
    EXPECT_EQ(NewLogLines(),
              (std::vector<std::string>{
                  "Tabulka DBDoklad neni otevrena, indexy se neobnovuji.",
                  "Tabulka DBVraceneObaly neni otevrena, indexy se neobnovuji.",
                  "Tabulka DBObaly neni otevrena, indexy se neobnovuji."}));
    // The index file and the flag are left byte for byte as they were.
    EXPECT_EQ(ReadFile("DBDoklad.mdx"), mdx);
    EXPECT_EQ(ReadFile("DBDoklad.dbf")[28], '\x01');
}

// The stored state of the three index files: bytes and inode (a replacement changes the inode).
std::vector<std::string> StavIndexu(const std::function<std::string(const std::string&)>& cesta) {
    std::vector<std::string> stav;
    for (const char* mdx : {"DBDoklad.mdx", "DBVraceneObaly.mdx", "DBObaly.mdx"}) {
        struct stat info {};
        // Each of the three index files must exist.
        EXPECT_EQ(::stat(cesta(mdx).c_str(), &info), 0) << mdx;
        stav.push_back(std::to_string(info.st_ino) + ":" +
                       test_support::ReadFileBytes(cesta(mdx)));
    }
    return stav;
}

// The next start finds the index files as the last run left them: the rebuild gives the same
// tags and order, and no index file is written or replaced.
TEST_F(Indexy, CurrentIndexFilesAreLeftAsTheyAre) {
    dm_->VytvorSoubory(true);
    PridejVracenyObal(2, 1, "B");
    PridejVracenyObal(1, 2, "A");
    dm_->DBObaly.Append();
    dm_->DBObaly.FieldByName("Kod").SetAsString("K1");
    dm_->DBObaly.Post();
    auto cesta = [this](const std::string& jmeno) { return PathOf(jmeno); };
    // A restart followed by a plain open of the existing files.
    StartModule();
    dm_->VytvorSoubory(false);
    const auto pred = StavIndexu(cesta);
    NewLogLines();

    // The switch to the per-company summary changes only which tag is active: both tags already
    // exist in the index file.
    dm_->Konfigurace.SouhrnVracenychObaluPodleIDFirmy = true;
    dm_->VytvoritIndexy();
    EXPECT_EQ(NewLogLines(), std::vector<std::string>{LogIndexu("IDFirmyPoradi")});
    // Neither the bytes nor the inode of any index file have changed.
    EXPECT_EQ(StavIndexu(cesta), pred);
    EXPECT_EQ(dm_->DBDoklad.IndexName(), "Poradi");
    EXPECT_EQ(dm_->DBObaly.IndexName(), "Kod");
    EXPECT_EQ(PoradiVracenychObalu(), (std::vector<std::string>{"1/2/A", "2/1/B"}));
    for (const char* soubor : {"DBDoklad.dbf", "DBVraceneObaly.dbf", "DBObaly.dbf"})
        EXPECT_EQ(ReadFile(soubor)[28], '\x01') << soubor;
}

// An index file that lags behind its table (here one of an earlier state put back) is written
// anew from the records, with every tag.
TEST_F(Indexy, AnIndexFileBehindItsTableIsRebuilt) {
    dm_->VytvorSoubory(true);
    PridejVracenyObal(2, 1, "B");
    // The table is closed so that its index file is fully written before it is copied while
    // holding one record.
    dm_->DBVraceneObaly.Close();
    const std::string stary = ReadFile("DBVraceneObaly.mdx");
    dm_->DBVraceneObaly.Open();
    // The second record updates the index file to two keys per tag.
    PridejVracenyObal(1, 2, "A");
    dm_->DBVraceneObaly.Close();
    // The copy holding only one record is written back, so the index file lags behind its table.
    test_support::WriteFileBytes(PathOf("DBVraceneObaly.mdx"), stary);
    StartModule();
    dm_->VytvorSoubory(false);
    NewLogLines();

    dm_->VytvoritIndexy();
    EXPECT_EQ(NewLogLines(), std::vector<std::string>{LogIndexu("Poradi")});
    const auto tagy = dbf::mdx::readMdxTags(PathOf("DBVraceneObaly.mdx"));
    ASSERT_EQ(tagy.size(), 2u);
    // Each tag is rebuilt from both records.
    for (const auto& tag : tagy) EXPECT_EQ(tag.keys.size(), 2u) << tag.name;
    // Under Poradi, "2/1/B" (Poradi 1) comes before "1/2/A" (Poradi 2).
    EXPECT_EQ(PoradiVracenychObalu(), (std::vector<std::string>{"2/1/B", "1/2/A"}));
}

}  // namespace
