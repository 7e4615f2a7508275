/*
 * Tests ZapisDoLogu and OtevriLog, which write dated lines to Veskodky.Log in the program
 * directory. Each test points AdresarProgramu at the fixture's temporary home and reads the file
 * back. It checks the line format, the size limit applied when the start-up opens the log, the
 * date settings left after each write, the removal of diacritics and the errors raised when the
 * file cannot be opened or written.
 */
#include <cstdio>

#include "tests/core/datamodule/ProgramFixture.h"

namespace {

using core_test::Lines;
using core_test::ReadFile;
using core_test::WriteFile;

class LogTest : public core_test::ProgramFixture {
  protected:
    // AdresarProgramu is kept with a trailing '/', as the start-up sets it, and Home() has none.
    void SetUp() override { DataModule1->AdresarProgramu = Home() + "/"; }
};

struct SizeCase {
    size_t Size;
    bool Kept;
};

class LogSizeTest : public LogTest, public ::testing::WithParamInterface<SizeCase> {};

// The old content survives only when it is at most 100000 bytes; at 100001 the file is started
// again and the start line comes first.
TEST_P(LogSizeTest, LogLargerThan100000BytesIsStartedAfresh) {
    const std::string old(GetParam().Size, 'x');
    WriteFile(HomeFile("Veskodky.Log"), old);
    Start();
    const std::string log = Log();
    // The filler has no line end, so when it is kept the new text joins its last line; cutting
    // old.size() bytes off leaves the new line alone.
    const std::string firstNewLine = Lines(GetParam().Kept ? log.substr(old.size()) : log)[0];
    EXPECT_EQ(log.compare(0, old.size(), old) == 0, GetParam().Kept);
    EXPECT_NE(firstNewLine.find(" - Spusteni programu verze: 1.16."), std::string::npos)
        << firstNewLine;
}

INSTANTIATE_TEST_SUITE_P(Sizes, LogSizeTest,
                         ::testing::Values(SizeCase{99999, true}, SizeCase{100000, true},
                                           SizeCase{100001, false}));

TEST_F(LogTest, LineCarriesDayMonthYearAndTheTimeExceptAtMidnight) {
    struct Case {
        sysutils::TDateTime When;
        std::string Line;
    };
    // Day and month carry no leading zero and the year has four digits, while the time is
    // zero-padded.
    const Case cases[] = {
        {sysutils::EncodeDate(2014, 3, 5) + sysutils::EncodeTime(14, 2, 33, 0),
         "5.3.2014 14:02:33 - text"},
        {sysutils::EncodeDate(2014, 3, 5), "5.3.2014 - text"},
        {sysutils::EncodeDate(2013, 12, 31) + sysutils::EncodeTime(0, 0, 1, 0),
         "31.12.2013 00:00:01 - text"},
        // Only exactly midnight leaves the time out, not the rest of the first second.
        {sysutils::EncodeDate(2014, 3, 5) + sysutils::EncodeTime(0, 0, 0, 500),
         "5.3.2014 00:00:00 - text"},
        {sysutils::EncodeDate(2014, 3, 5) + sysutils::EncodeTime(0, 0, 0, 1),
         "5.3.2014 00:00:00 - text"},
    };
    for (const Case& c : cases) {
        // Each case sets its own clock before its write; the fixture's destructor clears it with
        // SetClock({}).
        sysutils::SetClock([&] { return c.When; });
        DataModule1->ZapisDoLogu("text");
    }
    const std::vector<std::string> lines = Lines(Log());
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].Line);
}

// ZapisDoLogu leaves ShortDateFormat as it found it but sets DateSeparator to '/', so 'dd/mm/yyyy'
// then renders 5 March 2014 as 05/03/2014.
TEST_F(LogTest, DateFormatIsRestoredWithSlashAfterEachLine) {
    sysutils::ShortDateFormat = "dd/mm/yyyy";
    sysutils::DateSeparator = '-';
    DataModule1->ZapisDoLogu("text");
    EXPECT_EQ(sysutils::ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(sysutils::DateSeparator, '/');
    EXPECT_EQ(sysutils::DateToStr(sysutils::EncodeDate(2014, 3, 5)), "05/03/2014");
}

TEST_F(LogTest, EachLineReachesTheFileAtOnce) {
    // Each line must be in the file right after its call, while LogSoubor stays open between the
    // writes.
    DataModule1->OtevriLog();
    DataModule1->ZapisDoLogu("prvni");
    EXPECT_NE(Log().find(" - prvni\r\n"), std::string::npos);
    DataModule1->ZapisDoLogu("druhy");
    EXPECT_EQ(Lines(Log()).size(), 2u);
    EXPECT_TRUE(DataModule1->LogSoubor);  // still open
}

TEST_F(LogTest, UTF8TextIsWrittenWithoutItsDiacritics) {
    // The Czech letters of the UTF-8 text come out as plain ASCII letters: Příjem becomes Prijem.
    DataModule1->ZapisDoLogu("Chyba TMainForm.Button2Click: Příjem");
    EXPECT_NE(Log().find(" - Chyba TMainForm.Button2Click: Prijem\r\n"), std::string::npos);
}

TEST_F(LogTest, FailedWriteRaisesAnError) {
    // Writes to /dev/full fail for lack of space, so the failed write must surface as
    // sysutils::Exception, and the separator must still be '/' when it does.
    DataModule1->LogSoubor.reset(std::fopen("/dev/full", "wb"));
    ASSERT_TRUE(DataModule1->LogSoubor);
    EXPECT_THROW(DataModule1->ZapisDoLogu(std::string(10000, 'x')), sysutils::Exception);
    EXPECT_EQ(sysutils::DateSeparator, '/');
}

TEST_F(LogTest, LogThatCannotBeOpenedRaisesAnError) {
    std::filesystem::create_directories(HomeFile("Veskodky.Log"));  // a directory in its place
    EXPECT_THROW(DataModule1->OtevriLog(), sysutils::Exception);
}

// Whatever text reaches the log (the program's own, the engine's, a reader's or the system's
// message) is written without diacritics; the texts the program logs plain stay as they are.
TEST_F(LogTest, EveryLineIsWrittenWithoutDiacritics) {
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {
        {"Chyba TDataModule.Create: Soubor /data/DBDoklad.dbf není platná tabulka dBase: soubor "
         "je příliš krátký (20 bajtů).",
         "Chyba TDataModule.Create: Soubor /data/DBDoklad.dbf neni platna tabulka dBase: soubor "
         "je prilis kratky (20 bajtu)."},
        {"Indexovy soubor /data/DBDoklad.mdx nelze pouzit: Indexový soubor /data/DBDoklad.mdx "
         "nelze přečíst: Vstupně/výstupní chyba",
         "Indexovy soubor /data/DBDoklad.mdx nelze pouzit: Indexovy soubor /data/DBDoklad.mdx "
         "nelze precist: Vstupne/vystupni chyba"},
        {"Chyba TDataModule.Create: Koncová značka neodpovídá počáteční na řádku 2, ve sloupci 9",
         "Chyba TDataModule.Create: Koncova znacka neodpovida pocatecni na radku 2, ve sloupci 9"},
        {"Nacitani veskodky Ďáblice-Ůžice z QENu.", "Nacitani veskodky Dablice-Uzice z QENu."},
        // Texts the program logs plain, beside the boxes that show them with diacritics.
        {"Chyba pri pripojovavani.", "Chyba pri pripojovavani."},
        {"Chybne jmeno nebo heslo.", "Chybne jmeno nebo heslo."},
        {"Zadna data se nenacetla.", "Zadna data se nenacetla."},
        {"Spusteni programu verze: 1.16.", "Spusteni programu verze: 1.16."},
    };
    // A fixed clock gives every line the same prefix, so only the text after ' - ' differs between
    // the cases.
    sysutils::SetClock(
        [] { return sysutils::EncodeDate(2014, 3, 5) + sysutils::EncodeTime(14, 2, 33, 0); });
    for (const auto& c : cases) DataModule1->ZapisDoLogu(c.text);
    const std::vector<std::string> lines = Lines(Log());
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], std::string("5.3.2014 14:02:33 - ") + cases[i].logged);
    }
}

}  // namespace
