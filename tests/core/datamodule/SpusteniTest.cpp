/*
 * Tests DataModuleCreate, the start-up sequence, and DataModuleDestroy, the shut-down, through the
 * files they leave in the fixture's program directory and the lines they log. The helpers cut the
 * date off log lines and build the per-table check lines, so whole stretches of the log can be
 * compared. The hook PoKrokuSpusteni lets tests record or break the numbered steps of the start.
 * UrciAdresarProgramu is checked for how the program directory follows VESKODKY_HOME.
 */
#include <sys/stat.h>

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "core/datamodule/AdresarProgramu.h"
#include "tests/core/datamodule/ProgramFixture.h"
#include "tests/core/settings/OcekavanaKonfigurace.h"

namespace {

using core_test::FileExists;
using core_test::Lines;
using core_test::ReadFile;
using core_test::WriteFile;

class StartupTest : public core_test::ProgramFixture {};

// The texts of the log lines (what follows " - ").
std::vector<std::string> LogTexts(const std::string& log) {
    std::vector<std::string> texts;
    for (const std::string& line : Lines(log)) {
        // Lines without ' - ' are kept whole, so they still count in the comparisons.
        const size_t dash = line.find(" - ");
        texts.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
    }
    return texts;
}

// The check lines of the seven table files, in the order they are checked.
std::vector<std::string> CheckLines(const std::string& home) {
    std::vector<std::string> lines;
    // The order matters: the shut-down tests compare these lines position by position.
    for (const char* table : {"DBVeskodka", "DBObalKonto", "DBAdresy", "DBDoklad", "DBDoklDPH",
                              "DBObaly", "DBVraceneObaly"}) {
        lines.push_back("Hlavicka souboru " + home + "/" + table +
                        ".dbf a jeho velikost souhlasi. Soubor je OK. Obsahuje 0 zaznamu.");
    }
    return lines;
}

// The lines from the first one equal to text on, as many as count.
std::vector<std::string> LinesFrom(const std::vector<std::string>& texts, const std::string& text,
                                   size_t count) {
    // If text is absent, it is end and the result is empty; the min keeps the range inside the
    // vector when fewer than count lines remain.
    auto it = std::find(texts.begin(), texts.end(), text);
    const auto n = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(count), texts.end() - it);
    return std::vector<std::string>(it, it + n);
}

TEST_F(StartupTest, FirstStartWritesTheLogCreatesTheTablesAndTheMarker) {
    Start();
    EXPECT_EQ(DataModule1->AdresarProgramu, Home() + "/");
    ASSERT_TRUE(FileExists(HomeFile("Spusteno.Dat")));
    EXPECT_EQ(ReadFile(HomeFile("Spusteno.Dat")), "");
    const std::vector<std::string> lines = Lines(Log());
    ASSERT_FALSE(lines.empty());
    // The time is optional because a line written exactly at midnight carries only the date.
    EXPECT_TRUE(std::regex_match(
        lines[0],
        std::regex(
            R"(\d{1,2}\.\d{1,2}\.\d{4}( \d\d:\d\d:\d\d)? - Spusteni programu verze: 1\.16\.)")))
        << lines[0];
    std::vector<std::string> expected = {"Kontrola souboru pri spusteni programu."};
    for (const std::string& line : CheckLines(Home())) expected.push_back(line);
    EXPECT_EQ(LinesFrom(LogTexts(Log()), expected[0], expected.size()), expected);
    // The log must end with CR LF, so its last line is complete.
    EXPECT_EQ(Log().substr(Log().size() - 2), "\r\n");
    EXPECT_TRUE(DataModule1->DBVeskodka.Active());
    EXPECT_TRUE(DataModule1->DBVraceneObaly.Active());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(StartupTest, MalformedSettingsFileIsShownAndTheTablesStayClosed) {
    WriteFile(HomeFile("Veskodky.cfg"), "<Nastaveni><Polozka>");
    // Only caption and flags are fixed; the text comes from the parser and is checked below.
    boxes.Expect({.Caption = "Vytváření dbf souborů", .Flags = lcl::MB_OK | lcl::MB_ICONSTOP});
    Start();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The box shows the parser's message as it stands; the log has it without diacritics.
    EXPECT_EQ(boxes.Shown()[0].Request.Text,
              "Koncová značka neodpovídá počáteční na řádku 1, ve sloupci 20");
    EXPECT_EQ(LogTexts(Log()).back(),
              "Chyba TDataModule.Create: Koncova znacka neodpovida pocatecni na radku 1, ve "
              "sloupci 20");
    // The start stops before any table is made, so no .dbf file appears.
    EXPECT_FALSE(DataModule1->DBVeskodka.Active());
    EXPECT_FALSE(FileExists(HomeFile("DBVeskodka.dbf")));
}

TEST_F(StartupTest, MarkerFoundIsReportedOnceAndLeftAlone) {
    WriteFile(HomeFile("Spusteno.Dat"), "");
    // The inode and size taken before and after show the marker was neither made anew nor written
    // to.
    struct stat before {};
    stat(HomeFile("Spusteno.Dat").c_str(), &before);
    boxes.Expect({.Caption = "Spouštění programu",
                  .Text = "Program nebyl minule řádně ukončen.",
                  .Flags = lcl::MB_OK | lcl::MB_ICONINFORMATION});
    Start();
    struct stat after {};
    ASSERT_EQ(stat(HomeFile("Spusteno.Dat").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, 0);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Request.Owner, nullptr);
}

TEST_F(StartupTest, AfterTheStartDatesAreDayMonthYearWithSlash) {
    // The start must replace a different format, so one is set first; the fixture alone already
    // sets 'dd/mm/yy'.
    sysutils::ShortDateFormat = "yyyy-mm-dd";
    sysutils::DateSeparator = '-';
    Start();
    EXPECT_EQ(sysutils::ShortDateFormat, "dd/mm/yy");
    EXPECT_EQ(sysutils::DateSeparator, '/');
    EXPECT_EQ(DataModule1->DelkaRadku, 28);
    EXPECT_FALSE(DataModule1->VkladaniProgramem);
    EXPECT_EQ(DataModule1->PosledniOkno, 0u);
}

TEST_F(StartupTest, ConfigurationGetsItsDefaults) {
    // Values set before the start are overwritten by the defaults.
    DataModule1->Konfigurace.PocetKopiiDokladu = 3;
    DataModule1->Konfigurace.ZobrazitMenu = true;
    Start();
    EXPECT_EQ(DataModule1->Konfigurace, settings_test::OcekavanaVychoziKonfigurace());
    EXPECT_TRUE(DataModule1->Konfigurace.PoOdeslaniUzavrit);
    EXPECT_EQ(DataModule1->Konfigurace.Pripojeni.SouborNastaveni, "PDA");
}

TEST_F(StartupTest, ErrorInTheProtectedBlockIsLoggedShownAndSkipsTheRest) {
    sysutils::ShortDateFormat = "yyyy-mm-dd";
    TDataModule1::PoKrokuSpusteni = [](int step) {
        if (step == 10) throw sysutils::Exception("Soubor nelze otevřít");
    };
    boxes.Expect({.Caption = "Vytváření dbf souborů",
                  .Text = "Soubor nelze otevřít",
                  .Flags = lcl::MB_OK | lcl::MB_ICONSTOP});
    EXPECT_NO_THROW(Start());
    const std::vector<std::string> lines = Lines(Log());
    // Only the start line and the error are logged, so no file check line was written before the
    // failure at step 10.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(" - Chyba TDataModule.Create: Soubor nelze otevrit"), std::string::npos)
        << lines[1];
    EXPECT_EQ(sysutils::ShortDateFormat, "yyyy-mm-dd");         // step 11 did not run
    EXPECT_EQ(DataModule1->Konfigurace,
              settings_test::OcekavanaVychoziKonfigurace());  // step 8 did
}

TEST_F(StartupTest, StepsOfTheProtectedBlockRunInOrder) {
    std::vector<int> steps;
    TDataModule1::PoKrokuSpusteni = [&](int step) { steps.push_back(step); };
    Start();
    // Only steps 7 to 19 reach the hook, each once and in order.
    EXPECT_EQ(steps, (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
}

struct ScreenCase {
    int Width, Height, SirkaFormulare, VyskaFormulare;
};

class DefaultFormSizeTest : public core_test::ProgramFixture,
                            public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(DefaultFormSizeTest, FollowsTheScreenSize) {
    lcl::Screen.SetSizeForTests(GetParam().Width, GetParam().Height);
    Start();
    EXPECT_EQ(DataModule1->SirkaFormulare, GetParam().SirkaFormulare);
    EXPECT_EQ(DataModule1->VyskaFormulare, GetParam().VyskaFormulare);
}

// Width is half the screen width and height a third of its height, each only when the screen is
// wider than 750 or higher than 550, and capped at 750 and 550. So 751 x 551 gives 375 x 183, 480
// x 640 gives 0 x 213, and 2000 x 1800 gives 750 x 550.
INSTANTIATE_TEST_SUITE_P(Screens, DefaultFormSizeTest,
                         ::testing::Values(ScreenCase{480, 640, 0, 213},
                                           ScreenCase{1024, 768, 512, 256},
                                           ScreenCase{750, 550, 0, 0},
                                           ScreenCase{751, 551, 375, 183},
                                           ScreenCase{2000, 1800, 750, 550}));

TEST_F(StartupTest, ShutDownClosesAndChecksTheTablesWritesTheLastLineAndClosesTheLog) {
    Start();
    DataModule1->DataModuleDestroy();
    EXPECT_FALSE(DataModule1->LogSoubor);
    EXPECT_FALSE(DataModule1->DBVeskodka.Active());
    EXPECT_FALSE(DataModule1->DBDoklad.Active());
    std::vector<std::string> expected = {"Kontrola souboru pri ukonceni programu."};
    for (const std::string& line : CheckLines(Home())) expected.push_back(line);
    expected.push_back("Ukonceni programu");
    const std::vector<std::string> texts = LogTexts(Log());
    // Asking for one line more than expected makes any line after the closing one fail the
    // comparison.
    EXPECT_EQ(LinesFrom(texts, expected[0], expected.size() + 1), expected);
    EXPECT_EQ(texts.back(), "Ukonceni programu");
    EXPECT_TRUE(FileExists(HomeFile("Spusteno.Dat")));  // only the main menu's close removes it
}

// A failed start leaves tables unopened; the shut-down checks the files of the open ones, logs
// the others and ends with its closing line.
TEST_F(StartupTest, AfterAFailedStartTheShutDownLeavesTheTablesItDidNotOpen) {
    const std::vector<std::string> seven = {"DBVeskodka",    "DBObalKonto", "DBAdresy",
                                            "DBDoklad",      "DBDoklDPH",   "DBObaly",
                                            "DBVraceneObaly"};
    const struct Case {
        const char* File;
        const char* Content;
        size_t Opened;  // the tables opened before the failure, in the order of the check
    } cases[] = {
        {"Veskodky.cfg", "<Nastaveni><Polozka>", 0},  // before the tables
        {"DBAdresy.dbf", "Adresy, jen text\n", 2},    // the third table's file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        // Each case starts without the marker, since the previous start left it and would
        // otherwise bring the 'not properly ended' box.
        std::filesystem::remove(HomeFile("Spusteno.Dat"));
        WriteFile(HomeFile(c.File), c.Content);
        // Only the caption is fixed, because the error text differs between the cases.
        boxes.Expect({.Caption = "Vytváření dbf souborů"});
        Start();
        EXPECT_NO_THROW(DataModule1->DataModuleDestroy());
        std::vector<std::string> expected = {"Kontrola souboru pri ukonceni programu."};
        for (size_t i = 0; i < seven.size(); ++i) {
            expected.push_back(i < c.Opened ? CheckLines(Home())[i]
                                            : "Tabulka " + seven[i] +
                                                  " neni otevrena, soubor se nekontroluje.");
        }
        expected.push_back("Ukonceni programu");
        const std::vector<std::string> texts = LogTexts(Log());
        ASSERT_GE(texts.size(), expected.size());
        // The log file is kept across cases, so its last lines are compared rather than the first
        // matching stretch.
        EXPECT_EQ(std::vector<std::string>(
                      texts.end() - static_cast<std::ptrdiff_t>(expected.size()), texts.end()),
                  expected);
        std::filesystem::remove(HomeFile(c.File));
        // A fresh data module for the next case; the table files made by this start stay in the
        // directory.
        delete DataModule1;
        DataModule1 = new TDataModule1;
    }
}

// The file of a table that is open at the end cannot be read: the error ends the sequence and
// passes on.
TEST_F(StartupTest, ShutDownErrorEndsTheSequenceAndPassesOn) {
    Start();
    std::filesystem::remove(HomeFile("DBAdresy.dbf"));  // while its table is open
    EXPECT_THROW(DataModule1->DataModuleDestroy(), sysutils::Exception);
    const std::vector<std::string> texts = LogTexts(Log());
    // The log ends with the second table's check line: the error at the third table stops the
    // sequence before its own line and before 'Ukonceni programu'.
    EXPECT_EQ(texts.back(), CheckLines(Home())[1]);
}

// A named pipe as Veskodky.ini is refused at once: the start reports it and goes on.
TEST_F(StartupTest, APipeInPlaceOfTheSettingsFileIsReportedAndTheStartGoesOn) {
    ASSERT_EQ(::mkfifo(HomeFile("Veskodky.ini").c_str(), 0600), 0);
    boxes.Expect({.Caption = "Vytváření dbf souborů",
                  .Text = "Soubor " + HomeFile("Veskodky.ini") + " není obyčejný soubor."});
    Start();
    const std::vector<std::string> texts = LogTexts(Log());
    EXPECT_EQ(texts.back(),
              "Chyba TDataModule.Create: Soubor " + HomeFile("Veskodky.ini") +
                  " neni obycejny soubor.");
}

// ---- the program directory ----

TEST_F(StartupTest, ProgramDirectoryIsTheExecutablesWithoutVeskodkyHome) {
    unsetenv("VESKODKY_HOME");
    // Without VESKODKY_HOME the directory is that of the test executable, with a trailing '/'.
    EXPECT_EQ(UrciAdresarProgramu(), std::string(VESKODKY_BINARY_DIR) + "/tests/");
}

TEST_F(StartupTest, UnusableProgramDirectoryEndsTheStartWithAClearMessage) {
    struct Case {
        std::string Dir;
        std::string Message;
    };
    WriteFile(HomeFile("soubor"), "x");
    // Each message shows the directory with a trailing '/' added.
    const Case cases[] = {
        {Home() + "/chybi", "Adresář programu " + Home() + "/chybi/ neexistuje."},
        {HomeFile("soubor"), "Adresář programu " + HomeFile("soubor") + "/ není adresář."},
        {"/proc/self", "Do adresáře programu /proc/self/ nelze zapisovat."},
    };
    for (const Case& c : cases) {
        // Each case gets its own VESKODKY_HOME and data module, so a failed start leaves nothing
        // behind for the next.
        core_test::ScopedEnv home("VESKODKY_HOME", c.Dir);
        TDataModule1 dataModule;
        try {
            dataModule.DataModuleCreate();
            ADD_FAILURE() << "no error for " << c.Dir;
        } catch (const sysutils::Exception& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
        // The log is never opened when the program directory cannot be used.
        EXPECT_FALSE(dataModule.LogSoubor);
    }
}

}  // namespace
