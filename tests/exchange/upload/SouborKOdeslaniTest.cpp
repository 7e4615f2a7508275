// The transfer file of one company: its bytes, name, result, byte sum and failure report.
#include <gtest/gtest.h>

#include "tests/exchange/upload/UploadFixture.h"
#include "tests/support/Command.h"

namespace upload_test {
namespace {

using lcl_test::ExpectedBox;

// Reads a reference file from the source tree's golden directory.
std::string Golden(const std::string& name) {
    return ReadFile(std::string(VESKODKY_SOURCE_DIR) + "/tests/exchange/upload/golden/" + name);
}

// Repeats text kolikrat times; zero or a negative count gives an empty string. For example,
// Krat("ab", 3) is "ababab".
std::string Krat(const std::string& text, int kolikrat) {
    std::string vysledek;
    for (int i = 0; i < kolikrat; ++i) vysledek += text;
    return vysledek;
}

// What python3's XML reader reads from the file: "name|text" for each element without child
// elements; fails the test when it finds the file not well-formed.
std::string CoPrectePython(const std::string& soubor) {
    // stderr is merged into the output, so a parse error shows in the failure message.
    const test_support::CommandRun cteni = test_support::RunCommand(
        "/usr/bin/python3 " VESKODKY_SOURCE_DIR "/tests/exchange/upload/read_transfer_file.py '" +
        soubor + "' 2>&1");
    // EXPECT rather than ASSERT, so the caller still compares the output.
    EXPECT_EQ(cteni.exitCode, 0) << cteni.output;
    return cteni.output;
}

// Expected in the reader's output wherever a table or a setting holds bytes that make no
// character.
const std::string kNahrada = "\xEF\xBF\xBD";  // U+FFFD

// Adds GoldenNote to the upload fixture, so that the golden and byte-sum tests share one note.
class SouborKOdeslaniTest : public UploadFixture {
  protected:
    // The note of the golden file: three documents of company 1, one of company 2 whose
    // packaging row shares the document number of the first (another year).
    void GoldenNote() {
        using sysutils::EncodeDate;
        using sysutils::EncodeTime;
        // The driver name holds &, < and >, so the golden file checks escaping.
        Hlavicka(4711, "Novák & syn <Brno>");
        Dm().Konfigurace.Pripojeni.IDRidice = "R7";
        // Four packaging rows: two with negative prices, one with a fractional count.
        Doklad prvni{.IDFirmy = 1, .Poradi = 1, .CisloDokl = 1001, .Prijem = 0,
                     .VarSymb = "VS1001", .DatTisku = EncodeDate(2026, 12, 15),
                     .ICO = "12345678", .DIC = "CZ12345678",
                     .Poznamka2 = "Lahve & bedny <vratne>", .Zaplaceno = 150, .ZaObaly = 12.5};
        PridejDoklad(prvni, {{"L049", 1, 0.49}, {"M05", 2, -0.5}, {"L05", 3.5, 0.5},
                             {"M051", 100, -0.51}});
        // Company 2's document repeats CisloDokl 1001 with another Rok. It must stay out of
        // company 1's file, which the result 3 confirms.
        PridejDoklad({.IDFirmy = 2, .Poradi = 2, .CisloDokl = 1001, .Rok = 2025, .Zaplaceno = 9},
                     {{"CIZI", 1, 5}});
        // The print date carries 14:05:09, so that time is written.
        PridejDoklad({.IDFirmy = 1, .Poradi = 3, .CisloDokl = 1003, .Prijem = 1,
                      .DatTisku = EncodeDate(2026, 12, 15) + EncodeTime(14, 5, 9, 0),
                      .Zaplaceno = 10.3, .ZaplSklad = 10.2});
        // The fourth document's packaging row is built from a base without ZaObaly. Its DatTisku
        // of 5e-8 days is about 4.3 ms (5e-8 × 86400000), under one second, so no time is written.
        Doklad bezCastkyZaObaly = kZakladDokladu;
        bezCastkyZaObaly.ZaObaly.reset();
        PridejDoklad({.IDFirmy = 1,
                      .Poradi = 4,
                      .CisloDokl = 1004,
                      .TypDokladu = 999,
                      .Sklad = 0,
                      .Prijem = 2,
                      .DatTisku = 5e-8,
                      .Zaplaceno = 250,
                      .ZaplSklad = 250},
                     {{"X", 0, 2}}, bezCastkyZaObaly);
    }
};

TEST_F(SouborKOdeslaniTest, WritesTheGoldenFileWithTheDevicesDecimalSeparator) {
    GoldenNote();
    // The filter is set before the call. The checks at the end show the method removes it and
    // clears its text.
    Dm().DBVraceneObaly.SetFilter("(Kod = \"X\")");
    Dm().DBVraceneObaly.SetFiltered(true);
    // The file is written while the decimal separator is a comma. The scope restores the previous
    // separator when the test ends.
    sysutils::DecimalSeparatorScope carka(',');

    EXPECT_EQ(Form().VytvorSouborKOdeslani(Firma(1, "XPR")), 3);

    EXPECT_EQ(Form().JmenoSouboru, "Vesk4711.XPR");
    EXPECT_EQ(ReadFile(HomeFile("Vesk4711.XPR")), Golden("Vesk4711.XPR"));
    EXPECT_EQ(Stav(), "Soubor připraven.");
    EXPECT_TRUE(StavViditelny());
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
    // After writing, the document table is left at its end.
    EXPECT_TRUE(Dm().DBDoklad.Eof());
    EXPECT_FALSE(Dm().DBVraceneObaly.Filtered());
    EXPECT_EQ(Dm().DBVraceneObaly.Filter(), "");
}

// Texts longer than their fields are cut between characters, so the file is well-formed UTF-8
// XML for a reader no one here wrote.
TEST_F(SouborKOdeslaniTest, TextsCutAtTheirFieldsGiveAWellFormedFile) {
    // Characters of 3, 2 and 4 bytes, so each cut falls at a different offset within a character.
    const std::string euro = "\xE2\x82\xAC", zet = "\xC5\xBE", smajlik = "\xF0\x9F\x98\x80";
    // The driver name is "a" plus 12 euro signs (37 bytes); the reader gets "a" plus 9 of them.
    Hlavicka(4711, "a" + Krat(euro, 12));
    Dm().Konfigurace.Pripojeni.IDRidice = "R7";
    PridejDoklad({.IDFirmy = 1, .CisloDokl = 1001, .VarSymb = Krat(euro, 4),
                  .ICO = Krat(smajlik, 3), .DIC = "a" + Krat(zet, 7),
                  .Poznamka2 = "Lahve & <bedny>" + Krat(smajlik, 40)},
                 {{"Sud" + Krat(euro, 3), 0, 1}});
    // One document, so its single packaging row forms one block.
    ASSERT_EQ(Form().VytvorSouborKOdeslani(Firma(1, "XPR")), 1);

    // The reader returns & and < unescaped, which shows they were escaped in the file and parsed
    // back.
    EXPECT_EQ(CoPrectePython(HomeFile("Vesk4711.XPR")),
              "Verze|1.16\nAutor|VarevizoDID\nCislo|4711\nIDRidice|R7\n"
              "Ridic|a" + Krat(euro, 9) + "\n"
              "Prijem|False\nSklad|1\nRok|2026\nTypDokladu|1\nCisloDokl|1001\n"
              "VarSymb|" + Krat(euro, 3) + "\n"
              "ICO|" + Krat(smajlik, 2) + "\n"
              "DIC|a" + Krat(zet, 6) + "\n"
              "Poznamka2|Lahve & <bedny>" + Krat(smajlik, 36) + "\n"
              "Zaplaceno|0\nZaObaly|0\n"
              "Kod|Sud" + Krat(euro, 2) + "\nCena|0\nVraceno|1\n");
}

// A table written by an older program may hold a text cut inside a character, or bytes that make
// no character, and so may a setting: the file carries the whole characters, and U+FFFD for
// what makes none.
TEST_F(SouborKOdeslaniTest, TextsOfAnOlderTableGiveAWellFormedFile) {
    // Placeholders have the same length as the bytes that replace them, so podstrc can find them
    // in the raw table file.
    Hlavicka(4711, "RRRRRRRR");
    // This setting holds a byte that makes no character. The expected output shows U+FFFD in its
    // place.
    Dm().Konfigurace.Pripojeni.IDRidice = "R\xE9" "7";
    PridejDoklad({.IDFirmy = 1, .CisloDokl = 1001, .VarSymb = "VS1001", .ICO = "III",
                  .DIC = "DDDDD", .Poznamka2 = "PPPPPPPPPPPP"},
                 {{"B1", 0, 1}});
    // In the file, in place of what the engine wrote.
    auto podstrc = [&](dbf::TDbf& tabulka, const std::string& misto, const std::string& bajty) {
        ASSERT_EQ(misto.size(), bajty.size());
        tabulka.Close();
        std::string obsah = ReadFile(tabulka.PhysicalFileName());
        const size_t kde = obsah.find(misto);
        ASSERT_NE(kde, std::string::npos) << misto;
        obsah.replace(kde, misto.size(), bajty);
        core_test::WriteFile(tabulka.PhysicalFileName(), obsah);
        tabulka.Open();
    };
    // The expected output shows the rule: an incomplete character at the end of a text is dropped
    // ("Jan Dvo", an empty ICO, "Pozn…mka "), while a stray byte inside a text becomes U+FFFD (in
    // DIC).
    podstrc(Dm().DBVeskodka, "RRRRRRRR", "Jan Dvo\xC5");
    podstrc(Dm().DBDoklad, "III", "\xF0\x9F\x98");
    podstrc(Dm().DBDoklad, "DDDDD", "CZ\xFF" "12");
    podstrc(Dm().DBDoklad, "PPPPPPPPPPPP", "Pozn\xC3\xA1mka \xE2\x82");
    ASSERT_EQ(Form().VytvorSouborKOdeslani(Firma(1, "XPR")), 1);

    EXPECT_EQ(CoPrectePython(HomeFile("Vesk4711.XPR")),
              "Verze|1.16\nAutor|VarevizoDID\nCislo|4711\n"
              "IDRidice|R" + kNahrada + "7\n"
              "Ridic|Jan Dvo\n"
              "Prijem|False\nSklad|1\nRok|2026\nTypDokladu|1\nCisloDokl|1001\nVarSymb|VS1001\n"
              "ICO|\n"
              "DIC|CZ" + kNahrada + "12\n"
              "Poznamka2|Pozn\xC3\xA1mka \n"
              "Zaplaceno|0\nZaObaly|0\nKod|B1\nCena|0\nVraceno|1\n");
}

TEST_F(SouborKOdeslaniTest, ByteSumIsTheSumOfTheUnsignedBytes) {
    GoldenNote();
    ASSERT_EQ(Form().VytvorSouborKOdeslani(Firma(1, "XPR")), 3);
    // unsigned char makes bytes above 127 add 128 to 255 instead of negative values.
    uint64_t soucet = 0;
    for (unsigned char bajt : ReadFile(HomeFile("Vesk4711.XPR"))) soucet += bajt;
    EXPECT_EQ(Form().SoucetBajtuSouboru(), std::to_string(soucet));

    struct Pripad {
        std::string obsah;
        std::string soucet;
    };
    // "abc" gives 97+98+99 = 294, an empty file gives 0, and the bytes C3 A1 FF give 195+161+255 =
    // 611.
    for (const Pripad& pripad : {Pripad{"abc", "294"}, Pripad{"", "0"},
                                 Pripad{"\xC3\xA1\xFF", "611"}}) {
        core_test::WriteFile(HomeFile("Vesk4711.XPR"), pripad.obsah);
        EXPECT_EQ(Form().SoucetBajtuSouboru(), pripad.soucet) << pripad.obsah;
    }
    std::filesystem::remove(HomeFile("Vesk4711.XPR"));
    // A missing file throws instead of giving a sum.
    EXPECT_THROW(Form().SoucetBajtuSouboru(), sysutils::Exception);
}

// A company without documents, an empty document table, a note without header row: the file
// holds the header and an empty document list, and the result is 0.
TEST_F(SouborKOdeslaniTest, FilesWithoutDocumentBlocks) {
    // CRLF line endings and two-space indentation. CISLO and RIDIC are placeholders that ocekavany
    // replaces.
    const std::string bezDokladu =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n  <Transfer>\r\n"
        "    <Verze>1.16</Verze>\r\n    <Autor>VarevizoDID</Autor>\r\n    <Veskodky>\r\n"
        "      <Veskodka>\r\n        <HlavickaVeskodky>\r\n          <Cislo>CISLO</Cislo>\r\n"
        "          <IDRidice></IDRidice>\r\n          <Ridic>RIDIC</Ridic>\r\n"
        "        </HlavickaVeskodky>\r\n        <DokladyVeskodky>\r\n"
        "        </DokladyVeskodky>\r\n      </Veskodka>\r\n    </Veskodky>\r\n"
        "  </Transfer>\r\n";
    auto ocekavany = [&](const std::string& cislo, const std::string& ridic) {
        std::string text = bezDokladu;
        text.replace(text.find("CISLO"), 5, cislo);
        text.replace(text.find("RIDIC"), 5, ridic);
        return text;
    };

    // Without a header row the number and driver are empty, so the name is just "Vesk" plus the
    // extension.
    EXPECT_EQ(Form().VytvorSouborKOdeslani(Firma(1, "XPR")), 0);
    EXPECT_EQ(Form().JmenoSouboru, "Vesk.XPR");
    EXPECT_EQ(ReadFile(HomeFile("Vesk.XPR")), ocekavany("", ""));

    // A negative number is kept as its text, both in the name and in Cislo.
    Hlavicka(-5, "Jan");
    EXPECT_EQ(Form().VytvorSouborKOdeslani(Firma(1, "XPR")), 0);
    EXPECT_EQ(ReadFile(HomeFile("Vesk-5.XPR")), ocekavany("-5", "Jan"));

    // A document of another company does not give company 3's file a block.
    PridejDoklad({.IDFirmy = 2, .CisloDokl = 7});
    EXPECT_EQ(Form().VytvorSouborKOdeslani(Firma(3, "C3")), 0);
    EXPECT_EQ(Form().JmenoSouboru, "Vesk-5.C3");
    EXPECT_EQ(ReadFile(HomeFile("Vesk-5.C3")), ocekavany("-5", "Jan"));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SouborKOdeslaniTest, AFileThatCannotBeCreatedIsReportedOnceAndGivesMinusOne) {
    Hlavicka(12, "Jan");
    PridejDoklad({.IDFirmy = 1, .CisloDokl = 1});
    // A directory already has the file's name, so creating the file fails.
    std::filesystem::create_directory(HomeFile("Vesk12.XPR"));
    NoveRadkyLogu();
    boxes.Expect({.Caption = "Odesílání dat", .Flags = lcl::MB_OK | lcl::MB_ICONEXCLAMATION});

    EXPECT_EQ(Form().VytvorSouborKOdeslani(Firma(1, "XPR")), -1);

    ASSERT_EQ(boxes.Shown().size(), 1u);
    const std::string text = boxes.Shown()[0].Request.Text;
    EXPECT_EQ(text.rfind("Chyba: Soubor " + HomeFile("Vesk12.XPR") + " nelze vytvořit", 0), 0u)
        << text;
    EXPECT_TRUE(text.ends_with(" při Při přípravě souboru došlo k chybě.")) << text;
    // The box is owned by the form.
    EXPECT_EQ(boxes.Shown()[0].Request.Owner, &Form());
    const auto log = NoveRadkyLogu();
    ASSERT_EQ(log.size(), 1u);
    // The log line names the method, unlike the box text.
    EXPECT_EQ(log[0].rfind("Chyba TPosliDataForm.VytvorSouborKOdeslani: Soubor ", 0), 0u);
    EXPECT_EQ(Stav(), "Při přípravě souboru došlo k chybě.");
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
}

// An extension that could lead the file out of the program directory or break the request is
// refused before anything is written.
TEST_F(SouborKOdeslaniTest, HostileExtensionsWriteNothing) {
    Hlavicka(12, "Jan");
    PridejDoklad({.IDFirmy = 1, .CisloDokl = 1});
    // With this directory present, "/../../obet" would reach the parent of the program directory.
    std::filesystem::create_directory(HomeFile("Vesk12."));
    const std::string obet = Home() + "/../obet";
    core_test::WriteFile(obet, "puvodni");

    // Path separators, dot-dot, tab, NUL, CR, LF and control bytes 0x1F and 0x7F. The NUL case is
    // built with an explicit length of 3 so it is not cut at the NUL.
    for (const std::string& pripona :
         std::vector<std::string>{"/../../obet", "X/Y", "X\\Y", "..", "X..Y", "X\tY",
                                  std::string("X\0Y", 3), "X\rY", "X\nY", "X\x1FY", "X\x7FY"}) {
        boxes.Expect({.Caption = "Odesílání dat",
                      .Text = "Chyba: Neplatná přípona souboru k odeslání u firmy 1. při Při "
                              "přípravě souboru došlo k chybě.",
                      .Flags = lcl::MB_OK | lcl::MB_ICONEXCLAMATION});
        EXPECT_EQ(Form().VytvorSouborKOdeslani(Firma(1, pripona)), -1);
        // Refusal comes before any name is set or any file is created.
        EXPECT_EQ(Form().JmenoSouboru, "");
        EXPECT_EQ(PrenosoveSoubory(), std::vector<std::string>{"Vesk12."});
    }
    EXPECT_EQ(ReadFile(obet), "puvodni");
}

// The print date's time stands after the date unless its hours, minutes and seconds are all
// zero: the milliseconds of the first second after midnight do not count.
TEST_F(SouborKOdeslaniTest, PrintDateLeavesOutTheTimeWhenHoursMinutesAndSecondsAreZero) {
    using sysutils::EncodeDate;
    using sysutils::EncodeTime;
    // 500 and 999 ms after midnight still print no time; only a whole second or more does.
    const struct Case {
        sysutils::TDateTime DatTisku;
        const char* Text;
    } cases[] = {
        {EncodeDate(2026, 12, 15), "15/12/26"},
        {EncodeDate(2026, 12, 15) + EncodeTime(0, 0, 0, 500), "15/12/26"},
        {EncodeDate(2026, 12, 15) + EncodeTime(0, 0, 0, 999), "15/12/26"},
        {EncodeDate(2026, 12, 15) + EncodeTime(0, 0, 1, 0), "15/12/26 00:00:01"},
        {EncodeDate(2026, 12, 15) + EncodeTime(0, 1, 0, 0), "15/12/26 00:01:00"},
    };
    Hlavicka(4711, "Novák");
    int poradi = 0;
    // Each case becomes its own document with Poradi 1 to 5 and CisloDokl 1001 to 1005, so the
    // file lists them in case order.
    for (const Case& c : cases)
        PridejDoklad({.IDFirmy = 1,
                      .Poradi = ++poradi,
                      .CisloDokl = 1000 + poradi,
                      .DatTisku = c.DatTisku,
                      .Zaplaceno = 1});
    ASSERT_EQ(Form().VytvorSouborKOdeslani(Firma(1, "XPR")), static_cast<int>(std::size(cases)));
    const std::string file = ReadFile(HomeFile("Vesk4711.XPR"));
    // at moves forward after each match, so each case is checked against the next DatTisku in the
    // file.
    size_t at = 0;
    for (const Case& c : cases) {
        const std::string open = "<DatTisku>", close = "</DatTisku>";
        at = file.find(open, at);
        ASSERT_NE(at, std::string::npos) << c.Text;
        at += open.size();
        EXPECT_EQ(file.substr(at, file.find(close, at) - at), c.Text);
    }
}

}  // namespace
}  // namespace upload_test
