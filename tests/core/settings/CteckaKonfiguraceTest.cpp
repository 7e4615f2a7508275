/*
 * Tests of how TCteckaKonfigurace reads the XML settings file into the configuration k_, the line
 * width delkaRadku_ and the unit step list jednotky_ that the fixture hands it. ReadRoot reads a
 * body of root children as a whole file. Setting keys are the root's children, matched in any
 * letter case, and the element named by the driver id is read in the same way where it stands. The
 * company list, column layouts and unit steps have their own merge rules. A true VymazatRegistry
 * runs the clean-up callback, and a broken file or a failing clean-up leaves every value
 * unchanged. The last test checks the four printer control tables.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ReaderFixture.h"
#include "core/settings/RizeniTiskarny.h"
#include "platform/sysutils/SysUtils.h"
#include "tests/core/settings/OcekavanaKonfigurace.h"

namespace {

using Reader = ReaderFixture;

// With no settings file at all, every value keeps its default and the own company is not added to
// Firmy. Any read of an existing file adds the own company, even a file without Firmy.
TEST_F(Reader, WithoutTheFileNothingChangesAndNoCompanyIsListed) {
    // The test writes nothing at this path first, so the file does not exist.
    reader_.NactiKonfiguraci(PathOf(SouborKonfigurace));
    EXPECT_EQ(k_, settings_test::OcekavanaVychoziKonfigurace());
    // 28 is the width handed to the reader, and it comes back untouched.
    EXPECT_EQ(delkaRadku_, 28);
    EXPECT_EQ(jednotky_.Count(), 0);
    EXPECT_TRUE(k_.Firmy.empty());
    EXPECT_EQ(k_.PocetKopiiDokladu, 0);
    EXPECT_EQ(k_.FontCharSet, 0);
    // These single checks pin the defaults that later cases expect to change, so a changed default
    // fails here first.
    EXPECT_TRUE(k_.PoOdeslaniUzavrit);
    EXPECT_FALSE(k_.ZobrazitMenu);
    EXPECT_EQ(k_.Pripojeni.SouborNastaveni, "PDA");
    EXPECT_EQ(k_.VlastniFirma.PriponaOdeslaneVeskodky, "XPR");
    EXPECT_EQ(k_.RizeniTiskarny, RizeniTiskarnyPrazdne);
}

// ---- Company list ----

struct CompanyEntry {
    // Expected ID, name and extension of one Firmy entry, in list order.
    int id;
    std::string jmeno;
    std::string pripona;
};

// One company-list case: a name that PrintTo shows in test output, the root body to read and the
// whole expected Firmy list.
struct CompanyCase {
    const char* name;
    const char* body;
    std::vector<CompanyEntry> expected;
};

// gtest uses this overload to show a parameter by its name in test names and failure messages.
void PrintTo(const CompanyCase& c, std::ostream* os) {
    *os << c.name;
}

class CompanyList : public ReaderFixture, public ::testing::WithParamInterface<CompanyCase> {};

// Entries are compared by position. When the own company's entry is present it is always last, so
// entry order is part of the result.
TEST_P(CompanyList, HoldsTheFileCompaniesAndTheOwnCompanyUnlessItsIdIsTaken) {
    const CompanyCase& c = GetParam();
    ReadRoot(c.body);
    // ASSERT stops the test before the loop can index past a shorter list.
    ASSERT_EQ(k_.Firmy.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(k_.Firmy[i].ID, c.expected[i].id) << "entry " << i;
        EXPECT_EQ(k_.Firmy[i].Jmeno, c.expected[i].jmeno) << "entry " << i;
        EXPECT_EQ(k_.Firmy[i].PriponaOdeslaneVeskodky, c.expected[i].pripona) << "entry " << i;
        // No body here gives Oznaceni, so it must stay empty in every entry, the own company's
        // included.
        EXPECT_EQ(k_.Firmy[i].Oznaceni, "") << "entry " << i;
    }
}

// The own company's name is upper-cased (Pekarna u mostu becomes PEKARNA U MOSTU), and its
// extension defaults to XPR. File entries keep their text and have an empty extension unless they
// give one. An entry without an ID gets ID 0, so the own company is not added. A non-numeric ID,
// $10 and 0x10 included, gives the entry's position, 0 then 1. Entry elements may have any name
// (F, Firma) and their fields ignore case (id, JMENO). The Firmy element itself must match case
// exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompanyList,
    ::testing::Values(
        CompanyCase{"no Firmy", "<Jmeno>Pekarna u mostu</Jmeno>", {{0, "PEKARNA U MOSTU", "XPR"}}},
        CompanyCase{"empty Firmy", "<Firmy></Firmy><Jmeno>abc</Jmeno>", {{0, "ABC", "XPR"}}},
        CompanyCase{"no own keys", "<Firmy/>", {{0, "", "XPR"}}},
        CompanyCase{"own extension",
                    "<PriponaOdeslaneVeskodky>X01</PriponaOdeslaneVeskodky>",
                    {{0, "", "X01"}}},
        CompanyCase{"two companies",
                    "<Jmeno>Own</Jmeno><Firmy><F><ID>1</ID><Jmeno>Prvni</Jmeno></F>"
                    "<Firma><id>2</id><JMENO>Druha</JMENO><PriponaOdeslaneVeskodky>X02"
                    "</PriponaOdeslaneVeskodky></Firma></Firmy>",
                    {{1, "Prvni", ""}, {2, "Druha", "X02"}, {0, "OWN", "XPR"}}},
        CompanyCase{"company without ID takes the own company's place",
                    "<Jmeno>Own</Jmeno><Firmy><F><Jmeno>Bez</Jmeno></F></Firmy>",
                    {{0, "Bez", ""}}},
        CompanyCase{"ID not a number gives the position",
                    "<Firmy><F><ID>x</ID><Jmeno>A</Jmeno></F><F><ID>y</ID><Jmeno>B</Jmeno></F>"
                    "</Firmy>",
                    {{0, "A", ""}, {1, "B", ""}}},
        CompanyCase{"hexadecimal ID is not a number",
                    "<Firmy><F><ID>$10</ID><Jmeno>A</Jmeno></F><F><ID>0x10</ID><Jmeno>B</Jmeno>"
                    "</F></Firmy>",
                    {{0, "A", ""}, {1, "B", ""}}},
        CompanyCase{"later child wins",
                    "<Firmy><F><ID>4</ID><Jmeno>A</Jmeno><Jmeno>B</Jmeno></F></Firmy>",
                    {{4, "B", ""}, {0, "", "XPR"}}},
        CompanyCase{"firmy in other letter case is ignored",
                    "<firmy><F><ID>1</ID><Jmeno>A</Jmeno></F></firmy>",
                    {{0, "", "XPR"}}}));

// Each entry field is found by its name regardless of case, and an unknown child is skipped. The
// later empty Obec does not erase the earlier O, because an element without content changes
// nothing. The own company is appended after entry 7, which makes two entries.
TEST_F(Reader, CompanyFieldsAreReadByNameWithoutRegardToCase) {
    ReadRoot(
        "<Firmy><Firma><ID>7</ID><oznaceni>Zn</oznaceni><Jmeno>J</Jmeno><Jmeno2>J2</Jmeno2>"
        "<ICO>1</ICO><DIC>CZ1</DIC><Ulice>U</Ulice><Obec>O</Obec><PSC>110 00</PSC>"
        "<Ucet>123/0100</Ucet><Provozovna>P</Provozovna><Telefon>T</Telefon>"
        "<priponaodeslaneveskodky>X07</priponaodeslaneveskodky><Neznamy>n</Neznamy>"
        "<Obec/></Firma></Firmy>");
    ASSERT_EQ(k_.Firmy.size(), 2u);
    // TAdrInfo order: ID, Oznaceni, Jmeno, Jmeno2, Ulice, Obec, PSC, ICO, DIC, Telefon,
    // Provozovna, Ucet, extension. A list entry's Jmeno J is kept as written, not upper-cased.
    const TAdrInfo expected{7,   "Zn",  "J", "J2", "U",        "O",  "110 00",
                            "1", "CZ1", "T", "P",  "123/0100", "X07"};
    EXPECT_EQ(k_.Firmy[0], expected);
}

// The second file drops Ulice for the entry with ID 1. The street from the first read must not
// carry over, so each entry starts from an empty record.
TEST_F(Reader, CompanyEntriesAreClearedBeforeTheyAreRead) {
    ReadRoot("<Firmy><F><ID>1</ID><Jmeno>A</Jmeno><Ulice>Stara</Ulice></F></Firmy>");
    ReadRoot("<Firmy><F><ID>1</ID><Jmeno>A</Jmeno></F></Firmy>");
    EXPECT_EQ(k_.Firmy[0].Ulice, "");
}

// ---- Value rules ----

struct SettingCase {
    // Root body to read.
    const char* body;
    // Checks the configuration and the line width after the read. The width is passed on its own
    // because the reader keeps it outside TKonfigurace.
    std::function<void(const TKonfigurace&, int delkaRadku)> check;
};

class ValueRule : public ReaderFixture, public ::testing::WithParamInterface<SettingCase> {};

// Every instantiation below shares this one test: read the body, then run the case's own check.
TEST_P(ValueRule, IsApplied) {
    ReadRoot(GetParam().body);
    GetParam().check(k_, delkaRadku_);
}

// Only the word true, in any letter case, counts as true. The text is compared whole and not
// trimmed, so 1, yes and TRUE with a blank before or after it all give false. An empty or
// blank-only element leaves the flag at its default.
INSTANTIATE_TEST_SUITE_P(
    Booleans, ValueRule,
    ::testing::Values(
        SettingCase{"<PoOdeslaniUzavrit>true</PoOdeslaniUzavrit>",
                    [](const TKonfigurace& k, int) { EXPECT_TRUE(k.PoOdeslaniUzavrit); }},
        SettingCase{"<PoOdeslaniUzavrit>TrUe</PoOdeslaniUzavrit>",
                    [](const TKonfigurace& k, int) { EXPECT_TRUE(k.PoOdeslaniUzavrit); }},
        SettingCase{"<PoOdeslaniUzavrit>1</PoOdeslaniUzavrit>",
                    [](const TKonfigurace& k, int) { EXPECT_FALSE(k.PoOdeslaniUzavrit); }},
        SettingCase{"<PoOdeslaniUzavrit>TRUE </PoOdeslaniUzavrit>",
                    [](const TKonfigurace& k, int) { EXPECT_FALSE(k.PoOdeslaniUzavrit); }},
        SettingCase{"<PoOdeslaniUzavrit> TRUE</PoOdeslaniUzavrit>",
                    [](const TKonfigurace& k, int) { EXPECT_FALSE(k.PoOdeslaniUzavrit); }},
        SettingCase{"<PoOdeslaniUzavrit>yes</PoOdeslaniUzavrit>",
                    [](const TKonfigurace& k, int) { EXPECT_FALSE(k.PoOdeslaniUzavrit); }},
        // An element without content changes nothing.
        SettingCase{"<PoOdeslaniUzavrit></PoOdeslaniUzavrit><ZobrazitMenu>  </ZobrazitMenu>",
                    [](const TKonfigurace& k, int) {
                        EXPECT_TRUE(k.PoOdeslaniUzavrit);
                        EXPECT_FALSE(k.ZobrazitMenu);
                    }}));

// An unknown key such as Jine leaves the counts at 0 and the width at 28. A count that is not a
// whole decimal number (abc, 2.5, $10, 0x10) becomes 1, but such a width keeps 28. The left indent
// is that many blanks; a negative or non-numeric indent gives none. FontCharSet keeps only the low
// byte, 300 − 256 = 44, and a non-number gives 1.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ValueRule,
    ::testing::Values(
        SettingCase{"<Jine>1</Jine>",
                    [](const TKonfigurace& k, int d) {
                        EXPECT_EQ(k.PocetKopiiDokladu, 0);
                        EXPECT_EQ(k.PocetKopiiVeskodky, 0);
                        EXPECT_EQ(k.PocetKopiiVracenychObalu, 0);
                        // Jine is not a key, so nothing changes.
                        EXPECT_EQ(d, 28);
                    }},
        SettingCase{"<PocetKopiiDokladu>abc</PocetKopiiDokladu>"
                    "<PocetKopiiVeskodky>2.5</PocetKopiiVeskodky>"
                    "<PocetKopiiVracenychObalu>x</PocetKopiiVracenychObalu>",
                    [](const TKonfigurace& k, int) {
                        EXPECT_EQ(k.PocetKopiiDokladu, 1);
                        EXPECT_EQ(k.PocetKopiiVeskodky, 1);
                        EXPECT_EQ(k.PocetKopiiVracenychObalu, 1);
                    }},
        SettingCase{"<PocetKopiiDokladu>$10</PocetKopiiDokladu>"
                    "<PocetKopiiVeskodky>0x10</PocetKopiiVeskodky>"
                    "<DelkaRadku>0x20</DelkaRadku>",
                    [](const TKonfigurace& k, int d) {
                        // $10 and 0x10 are not read as hexadecimal; like any non-number they give
                        // a count of 1 and leave the width alone.
                        EXPECT_EQ(k.PocetKopiiDokladu, 1);
                        EXPECT_EQ(k.PocetKopiiVeskodky, 1);
                        EXPECT_EQ(d, 28);
                    }},
        SettingCase{"<PocetKopiiDokladu>3</PocetKopiiDokladu>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.PocetKopiiDokladu, 3); }},
        SettingCase{"<DelkaRadku>abc</DelkaRadku>",
                    [](const TKonfigurace&, int d) { EXPECT_EQ(d, 28); }},
        // A width above 255 is taken as 255: a receipt's rules and padding stay a few kB.
        SettingCase{"<DelkaRadku>255</DelkaRadku>",
                    [](const TKonfigurace&, int d) { EXPECT_EQ(d, 255); }},
        SettingCase{"<DelkaRadku>256</DelkaRadku>",
                    [](const TKonfigurace&, int d) { EXPECT_EQ(d, 255); }},
        SettingCase{"<DelkaRadku>100000000</DelkaRadku>",
                    [](const TKonfigurace&, int d) { EXPECT_EQ(d, 255); }},
        SettingCase{"<DelkaRadku>2147483647</DelkaRadku>",
                    [](const TKonfigurace&, int d) { EXPECT_EQ(d, 255); }},
        SettingCase{"<OdsazeniTiskuZlevaZnaku>3</OdsazeniTiskuZlevaZnaku>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.OdsazeniZleva, "   "); }},
        SettingCase{"<OdsazeniTiskuZlevaZnaku>-2</OdsazeniTiskuZlevaZnaku>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.OdsazeniZleva, ""); }},
        SettingCase{"<OdsazeniTiskuZlevaZnaku>abc</OdsazeniTiskuZlevaZnaku>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.OdsazeniZleva, ""); }},
        SettingCase{
            "<OdsazeniTiskuZlevaZnaku>2000000000</OdsazeniTiskuZlevaZnaku>",
            [](const TKonfigurace& k, int) { EXPECT_EQ(k.OdsazeniZleva, std::string(255, ' ')); }},
        SettingCase{"<FontCharSet>238</FontCharSet>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.FontCharSet, 238); }},
        SettingCase{"<FontCharSet>300</FontCharSet>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.FontCharSet, 44); }},
        SettingCase{"<FontCharSet>text</FontCharSet>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.FontCharSet, 1); }}));

// ZpusobTisku maps raw and bitmap in any case to 1 and 2; anything else, even RAW with a trailing
// blank, gives 0. KodovaniTisku maps latin2, kamenicky, win1250 and utf8 to 1 to 4, and other
// names such as cp852 to 0. Of two TypTiskarny keys the later wins. An unknown name such as Star
// selects the empty table even after EPSON.
INSTANTIATE_TEST_SUITE_P(
    Choices, ValueRule,
    ::testing::Values(
        SettingCase{"<ZpusobTisku>raw</ZpusobTisku>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.ZpusobTisku, 1); }},
        SettingCase{"<ZpusobTisku>Bitmap</ZpusobTisku>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.ZpusobTisku, 2); }},
        SettingCase{"<ZpusobTisku>RAW </ZpusobTisku>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.ZpusobTisku, 0); }},
        SettingCase{"<KodovaniTisku>latin2</KodovaniTisku>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.KodovaniTisku, 1); }},
        SettingCase{"<KodovaniTisku>Kamenicky</KodovaniTisku>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.KodovaniTisku, 2); }},
        SettingCase{"<KodovaniTisku>WIN1250</KodovaniTisku>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.KodovaniTisku, 3); }},
        SettingCase{"<KodovaniTisku>utf8</KodovaniTisku>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.KodovaniTisku, 4); }},
        SettingCase{"<KodovaniTisku>cp852</KodovaniTisku>",
                    [](const TKonfigurace& k, int) { EXPECT_EQ(k.KodovaniTisku, 0); }},
        SettingCase{
            "<TypTiskarny>epson</TypTiskarny>",
            [](const TKonfigurace& k, int) { EXPECT_EQ(k.RizeniTiskarny, RizeniTiskarnyEpson); }},
        SettingCase{"<TypTiskarny>HpDeskJ</TypTiskarny>",
                    [](const TKonfigurace& k, int) {
                        // The name HpDeskJ selects the DeskJet table.
                        EXPECT_EQ(k.RizeniTiskarny, RizeniTiskarnyHpDeskJet);
                    }},
        SettingCase{"<TypTiskarny>EPSON</TypTiskarny><TypTiskarny>HPLASERJ</TypTiskarny>",
                    [](const TKonfigurace& k, int) {
                        EXPECT_EQ(k.RizeniTiskarny, RizeniTiskarnyHpLaserJet);
                    }},
        SettingCase{"<TypTiskarny>EPSON</TypTiskarny><TypTiskarny>Star</TypTiskarny>",
                    [](const TKonfigurace& k, int) {
                        EXPECT_EQ(k.RizeniTiskarny, RizeniTiskarnyPrazdne);
                    }}));

// Every key of the key table, each with a value its rule turns into something other than
// the value before the file.
INSTANTIATE_TEST_SUITE_P(
    EveryKey, ValueRule,
    ::testing::Values(
        SettingCase{"<Jmeno>Firma s.r.o.</Jmeno><Jmeno2>Druhy radek</Jmeno2><Ulice>Ulice 1</Ulice>"
                    "<Obec>Obec</Obec><PSC>123 45</PSC><ICO>12345678</ICO><DIC>CZ12345678</DIC>"
                    "<Telefon>+420 1</Telefon><Provozovna>Sklad 2</Provozovna><Ucet>1/0100</Ucet>"
                    "<PriponaOdeslaneVeskodky>X99</PriponaOdeslaneVeskodky>",
                    [](const TKonfigurace& k, int) {
                        // Only the own company's Jmeno is upper-cased, to FIRMA S.R.O. Jmeno2 and
                        // the other fields keep their text. ID stays 0 and Oznaceni stays empty
                        // because no root key sets them.
                        const TAdrInfo expected{
                            0,         "",       "FIRMA S.R.O.", "Druhy radek", "Ulice 1",
                            "Obec",    "123 45", "12345678",     "CZ12345678",  "+420 1",
                            "Sklad 2", "1/0100", "X99"};
                        EXPECT_EQ(k.VlastniFirma, expected);
                    }},
        SettingCase{"<NahlasitPrekroceniObalovehoKonta>TRUE</NahlasitPrekroceniObalovehoKonta>"
                    "<PoNacteniSmazatVeskodku>TRUE</PoNacteniSmazatVeskodku>"
                    "<AutomatickyDoplnitObalyVDokladu>TRUE</AutomatickyDoplnitObalyVDokladu>"
                    "<PlatbyVeskodkyPodleIDFirmy>TRUE</PlatbyVeskodkyPodleIDFirmy>"
                    "<SouhrnVracenychObaluPodleIDFirmy>TRUE</SouhrnVracenychObaluPodleIDFirmy>"
                    "<BTPrinter>TRUE</BTPrinter><KodovanyLogin>TRUE</KodovanyLogin>"
                    "<ZobrazitMenu>TRUE</ZobrazitMenu>"
                    "<VytvoritZastupceProgramu>TRUE</VytvoritZastupceProgramu>",
                    [](const TKonfigurace& k, int) {
                        // Each of these flags is false before the file, so TRUE shows that its key
                        // reaches its field.
                        EXPECT_TRUE(k.NahlasitPrekroceniObalovehoKonta);
                        EXPECT_TRUE(k.PoNacteniSmazatVeskodku);
                        EXPECT_TRUE(k.AutomatickyDoplnitObalyVDokladu);
                        EXPECT_TRUE(k.PlatbyVeskodkyPodleIDFirmy);
                        EXPECT_TRUE(k.SouhrnVracenychObaluPodleIDFirmy);
                        EXPECT_TRUE(k.BTPrinter);
                        EXPECT_TRUE(k.KodovanyLogin);
                        EXPECT_TRUE(k.ZobrazitMenu);
                        EXPECT_TRUE(k.VytvoritZastupceProgramu);
                    }},
        SettingCase{
            "<PoOdeslaniUzavrit>FALSE</PoOdeslaniUzavrit>"
            "<KontrolovatCastkuObaluNaDokladu>0</KontrolovatCastkuObaluNaDokladu>"
            "<ZakazatPrekroceniCastkyObaluNaDokladu>no</ZakazatPrekroceniCastkyObaluNaDokladu>"
            "<AutomatickeCislovaniNovychDokladu>x</AutomatickeCislovaniNovychDokladu>"
            "<UzavritPredTiskemVsechnyDoklady>F</UzavritPredTiskemVsechnyDoklady>"
            "<ZobrazitSWKBD>off</ZobrazitSWKBD>",
            [](const TKonfigurace& k, int) {
                // These flags default to true. Any value other than the word true turns them
                // false, whether it is FALSE, 0, no, x, F or off.
                EXPECT_FALSE(k.PoOdeslaniUzavrit);
                EXPECT_FALSE(k.KontrolovatCastkuObaluNaDokladu);
                EXPECT_FALSE(k.ZakazatPrekroceniCastkyObaluNaDokladu);
                EXPECT_FALSE(k.AutomatickeCislovaniNovychDokladu);
                EXPECT_FALSE(k.UzavritPredTiskemVsechnyDoklady);
                EXPECT_FALSE(k.ZobrazitSWKBD);
            }},
        SettingCase{
            "<PocetKopiiDokladu>2</PocetKopiiDokladu><PocetKopiiVeskodky>3</PocetKopiiVeskodky>"
            "<PocetKopiiVracenychObalu>4</PocetKopiiVracenychObalu><DelkaRadku>40</DelkaRadku>"
            "<OdsazeniTiskuZlevaZnaku>2</OdsazeniTiskuZlevaZnaku><FontCharSet>238</FontCharSet>",
            [](const TKonfigurace& k, int d) {
                // Every value is under the caps, so each is taken as written; the indent 2 becomes
                // two blanks.
                EXPECT_EQ(k.PocetKopiiDokladu, 2);
                EXPECT_EQ(k.PocetKopiiVeskodky, 3);
                EXPECT_EQ(k.PocetKopiiVracenychObalu, 4);
                EXPECT_EQ(d, 40);
                EXPECT_EQ(k.OdsazeniZleva, "  ");
                EXPECT_EQ(k.FontCharSet, 238);
            }},
        SettingCase{
            "<ZpusobTisku>RAW</ZpusobTisku><JmenoTiskarny>mz220</JmenoTiskarny>"
            "<BTComPortTiskarny>COM5</BTComPortTiskarny><KodovaniTisku>UTF8</KodovaniTisku>"
            "<TypTiskarny>EPSON</TypTiskarny><JmenoFontuTiskarny>Courier ce</JmenoFontuTiskarny>",
            [](const TKonfigurace& k, int) {
                // The printer and port names keep their case, but the font name is upper-cased to
                // COURIER CE.
                EXPECT_EQ(k.ZpusobTisku, 1);
                EXPECT_EQ(k.JmenoTiskarny, "mz220");
                EXPECT_EQ(k.BTComPortTiskarny, "COM5");
                EXPECT_EQ(k.KodovaniTisku, 4);
                EXPECT_EQ(k.RizeniTiskarny, RizeniTiskarnyEpson);
                EXPECT_EQ(k.JmenoFontuTiskarny, "COURIER CE");
            }},
        SettingCase{"<PoznamkaDoklad> Děkujeme </PoznamkaDoklad>"
                    "<PoznamkaJinyDoklad>Jiny</PoznamkaJinyDoklad>"
                    "<PoznamkaVydajovePlatby>Vydaj</PoznamkaVydajovePlatby>"
                    "<PoznamkaUniverzalniPrijem>Prijem &amp; obaly</PoznamkaUniverzalniPrijem>",
                    [](const TKonfigurace& k, int) {
                        // Note texts keep their surrounding blanks and non-ASCII letters, and the
                        // parser turns &amp; into &.
                        EXPECT_EQ(k.PoznamkaDoklad, " Děkujeme ");
                        EXPECT_EQ(k.PoznamkaJinyDoklad, "Jiny");
                        EXPECT_EQ(k.PoznamkaVydajovePlatby, "Vydaj");
                        EXPECT_EQ(k.PoznamkaUniverzalniPrijem, "Prijem & obaly");
                    }}));

// Setting keys are found in any letter case. The column layout elements must be spelled exactly,
// DokladySloupce and ObalKontoSloupce, or they are ignored and the layouts stay empty.
TEST_F(Reader, KeysIgnoreLetterCaseButTheListElementsDoNot) {
    ReadRoot(
        "<delkaradku>40</delkaradku><POCETKOPIIDOKLADU>2</POCETKOPIIDOKLADU>"
        "<dokladysloupce><S><FieldName>CisloDokl</FieldName></S></dokladysloupce>"
        "<OBALKONTOSLOUPCE><S><FieldName>Kod</FieldName></S></OBALKONTOSLOUPCE>");
    EXPECT_EQ(delkaRadku_, 40);
    EXPECT_EQ(k_.PocetKopiiDokladu, 2);
    EXPECT_TRUE(k_.DokladySloupce.empty());
    EXPECT_TRUE(k_.ObalKontoSloupce.empty());
}

TEST_F(Reader, AttributesAndUnknownElementsChangeNothing) {
    // Values come only from element content. The attribute value=50 is not read, and Jmeno still
    // takes A from its text, upper-cased.
    ReadRoot("<Neznamy>TRUE</Neznamy><DelkaRadku value=\"50\"/><Jmeno hodnota=\"x\">a</Jmeno>");
    EXPECT_EQ(delkaRadku_, 28);
    EXPECT_EQ(k_.VlastniFirma.Jmeno, "A");
}

// Only a key's first child node counts. A CDATA section gives its raw text with the angle
// brackets. A leading element child leaves the note empty, and the text after it is not read.
TEST_F(Reader, TheValueIsTheTextOfTheFirstChildNode) {
    ReadRoot(
        "<PoznamkaDoklad><![CDATA[a <b> c]]></PoznamkaDoklad>"
        "<PoznamkaJinyDoklad><x>vnoreny</x>text</PoznamkaJinyDoklad>");
    EXPECT_EQ(k_.PoznamkaDoklad, "a <b> c");
    EXPECT_EQ(k_.PoznamkaJinyDoklad, "");
}

// ---- Driver element and precedence ----

TEST_F(Reader, TheDriverElementIsFoundWithoutRegardToLetterCase) {
    // The driver id r12 finds the element R12 in any case. Its width 50 applies, while the sibling
    // R13 is just an unknown key.
    k_.Pripojeni.IDRidice = "r12";
    ReadRoot("<R12><DelkaRadku>50</DelkaRadku></R12><R13><DelkaRadku>60</DelkaRadku></R13>");
    EXPECT_EQ(delkaRadku_, 50);
}

TEST_F(Reader, WithoutADriverIdNoElementIsTheDriverElement) {
    // With no driver id set, R12 is an unknown root child and its width is ignored.
    ReadRoot("<R12><DelkaRadku>50</DelkaRadku></R12>");
    EXPECT_EQ(delkaRadku_, 28);
}

TEST_F(Reader, TwoDriverElementsAreBothAppliedInOrder) {
    // Both R12 and r12 match the id, and each is read where it stands. The later width 51 wins,
    // and the copy count 2 from the first element stays because the second gives none.
    k_.Pripojeni.IDRidice = "R12";
    ReadRoot(
        "<R12><DelkaRadku>50</DelkaRadku><PocetKopiiDokladu>2</PocetKopiiDokladu></R12>"
        "<r12><DelkaRadku>51</DelkaRadku></r12>");
    EXPECT_EQ(delkaRadku_, 51);
    EXPECT_EQ(k_.PocetKopiiDokladu, 2);
}

// A root body, read with the driver id R12, and the width expected after it.
struct PrecedenceCase {
    const char* body;
    int expected;
};

class Precedence : public ReaderFixture, public ::testing::WithParamInterface<PrecedenceCase> {};

// Driver keys have no priority of their own: a width in R12 wins only when no root width follows
// it.
TEST_P(Precedence, TheLastKeyInDocumentOrderWins) {
    k_.Pripojeni.IDRidice = "R12";
    ReadRoot(GetParam().body);
    EXPECT_EQ(delkaRadku_, GetParam().expected);
}

// 30 then R12's 31 gives 31. R12's 31 then 32 gives 32. 30, 31, 32 gives 32. An empty DelkaRadku
// in R12 changes nothing, so 30 stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, Precedence,
    ::testing::Values(
        PrecedenceCase{"<DelkaRadku>30</DelkaRadku><R12><DelkaRadku>31</DelkaRadku></R12>", 31},
        PrecedenceCase{"<R12><DelkaRadku>31</DelkaRadku></R12><DelkaRadku>32</DelkaRadku>", 32},
        PrecedenceCase{"<DelkaRadku>30</DelkaRadku><R12><DelkaRadku>31</DelkaRadku></R12>"
                       "<DelkaRadku>32</DelkaRadku>",
                       32},
        PrecedenceCase{"<DelkaRadku>30</DelkaRadku><R12><DelkaRadku/></R12>", 30}));

// A column layout in the driver element wins even over a general one that follows it. The general
// layout is read first and the driver's is read over it. The single entry therefore keeps Width 80
// from the general first entry, and the general second entry is dropped.
TEST_F(Reader, TheDriverLayoutReplacesTheGeneralOneWhereverItStands) {
    k_.Pripojeni.IDRidice = "R12";
    ReadRoot(
        "<R12><DokladySloupce><S><FieldName>Ridicovo</FieldName></S></DokladySloupce>"
        "<Firmy><F><ID>9</ID></F></Firmy></R12>"
        "<DokladySloupce><S><FieldName>Obecne</FieldName><Width>80</Width></S>"
        "<S><FieldName>Druhe</FieldName></S></DokladySloupce>");
    ASSERT_EQ(k_.DokladySloupce.size(), 1u);
    EXPECT_EQ(k_.DokladySloupce[0].FieldName, "Ridicovo");
    EXPECT_EQ(k_.DokladySloupce[0].Width, 80);  // read over the general entry
    // A Firmy element inside the driver element is ignored.
    ASSERT_EQ(k_.Firmy.size(), 1u);
    // Only the own company, with ID 0, is left, since the driver's Firmy adds nothing.
    EXPECT_EQ(k_.Firmy[0].ID, 0);
}

TEST_F(Reader, TheOwnCompanyCarriesTheDriverKeys) {
    k_.Pripojeni.IDRidice = "R12";
    // Root keys in the driver element fill the own company, which is appended after the file's
    // entry with its name upper-cased.
    ReadRoot("<R12><Jmeno>ridicova firma</Jmeno></R12><Firmy><F><ID>1</ID></F></Firmy>");
    ASSERT_EQ(k_.Firmy.size(), 2u);
    EXPECT_EQ(k_.Firmy[1].Jmeno, "RIDICOVA FIRMA");
}

// ---- Column layouts ----

TEST_F(Reader, ColumnsAreReadByNameAndNewEntriesStartEmpty) {
    // Column entries may have any element name, and their fields match in any case. A non-numeric
    // Width gives 40 and a non-numeric Alignment gives 0. An entry that gives no Width has 0, and
    // ReadOnly takes true only from the word true.
    ReadRoot(
        "<VraceneObalySloupce>"
        "<Sloupec><fieldname>Kod</fieldname><DisplayLabel>Kód</DisplayLabel><Width>60</Width>"
        "<DisplayFormat>#0.00</DisplayFormat><Alignment>1</Alignment><ReadOnly>true</ReadOnly>"
        "</Sloupec>"
        "<Jiny><FieldName>Vraceno</FieldName><Width>abc</Width><Alignment>x</Alignment></Jiny>"
        "<S><FieldName>Nazev</FieldName></S>"
        "</VraceneObalySloupce>");
    // Column entry order: FieldName, DisplayLabel, Width, DisplayFormat, Alignment, ReadOnly.
    const TSloupceArr expected{{"Kod", "Kód", 60, "#0.00", 1, true},
                               {"Vraceno", "", 40, "", 0, false},
                               {"Nazev", "", 0, "", 0, false}};
    EXPECT_EQ(k_.VraceneObalySloupce, expected);
}

// The second layout has two entries, so C from the first read is dropped. Each new entry is read
// over the entry at its position and keeps the fields it does not give. X keeps Popis, 70 and
// ReadOnly, and the second entry keeps B and takes Width 5.
TEST_F(Reader, AColumnReadOverAnEarlierEntryKeepsWhatItDoesNotGive) {
    ReadRoot(
        "<DokladySloupce><S><FieldName>A</FieldName><DisplayLabel>Popis</DisplayLabel>"
        "<Width>70</Width><ReadOnly>TRUE</ReadOnly></S>"
        "<S><FieldName>B</FieldName></S><S><FieldName>C</FieldName></S></DokladySloupce>");
    ReadRoot(
        "<DokladySloupce><S><FieldName>X</FieldName></S><S><Width>5</Width></S>"
        "</DokladySloupce>");
    const TSloupceArr expected{{"X", "Popis", 70, "", 0, true}, {"B", "", 5, "", 0, false}};
    EXPECT_EQ(k_.DokladySloupce, expected);
}

TEST_F(Reader, AMissingLayoutElementLeavesTheLayout) {
    // A later file without ObalKontoSloupce leaves the layout from the earlier read in place.
    ReadRoot("<ObalKontoSloupce><S><FieldName>Kod</FieldName></S></ObalKontoSloupce>");
    ReadRoot("<DelkaRadku>30</DelkaRadku>");
    ASSERT_EQ(k_.ObalKontoSloupce.size(), 1u);
    EXPECT_EQ(k_.ObalKontoSloupce[0].FieldName, "Kod");
}

// ---- Unit rounding steps ----

std::vector<std::string> Lines(const TNameValueList& list) {
    // Collects the list's lines in order, each as NAME=value, so the whole list can be compared at
    // once.
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
    return lines;
}

// Decimal separator in force during the read, the body, and the list's expected lines.
struct UnitCase {
    char decimalSeparator;
    const char* body;
    std::vector<std::string> expected;
};

class UnitSteps : public ReaderFixture, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(UnitSteps, KeepPositiveStepsAsTheirText) {
    sysutils::DecimalSeparatorScope separator(GetParam().decimalSeparator);
    // The STARA line set beforehand shows whether the read replaced the list.
    jednotky_.SetValue("STARA", "1");
    ReadRoot(GetParam().body);
    EXPECT_EQ(Lines(jednotky_), GetParam().expected);
}

// With a comma separator, 0,5 is kept as KS=0,5 and 0, abc and -1 are dropped; 0.5 is kept too, as
// its own text. With a point separator, 0,5 is dropped and 0.25 is kept. Unit names are
// upper-cased, and KS and ks are one unit, so the later 2 wins. An empty kg is dropped, yet any
// child still clears the old list.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitSteps,
    ::testing::Values(
        UnitCase{',',
                 "<ZaokrouhleniJednotek><ks>0,5</ks><kg>0</kg><l>abc</l></ZaokrouhleniJednotek>",
                 {"KS=0,5"}},
        UnitCase{',',
                 "<ZaokrouhleniJednotek><ks>0.5</ks><Bal>-1</Bal></ZaokrouhleniJednotek>",
                 {"KS=0.5"}},
        UnitCase{'.',
                 "<ZaokrouhleniJednotek><ks>0,5</ks><kg>0.25</kg></ZaokrouhleniJednotek>",
                 {"KG=0.25"}},
        UnitCase{',',
                 "<zaokrouhlenijednotek><KS>1</KS><ks>2</ks><kg/></zaokrouhlenijednotek>",
                 {"KS=2"}},
        // An element without children leaves the list as it was.
        UnitCase{',', "<ZaokrouhleniJednotek></ZaokrouhleniJednotek>", {"STARA=1"}},
        // Children without values still empty it.
        UnitCase{',', "<ZaokrouhleniJednotek><ks/></ZaokrouhleniJednotek>", {}}));

TEST_F(Reader, TheDriverElementsUnitListReplacesTheGeneralOne) {
    k_.Pripojeni.IDRidice = "R12";
    // The driver's list replaces the root one instead of adding to it, so KS is gone. Values finds
    // KG under the name kg regardless of case.
    ReadRoot(
        "<ZaokrouhleniJednotek><KS>1</KS></ZaokrouhleniJednotek>"
        "<R12><ZaokrouhleniJednotek><KG>2</KG></ZaokrouhleniJednotek></R12>");
    EXPECT_EQ(Lines(jednotky_), std::vector<std::string>{"KG=2"});
    EXPECT_EQ(jednotky_.Values("kg"), "2");
}

// ---- Registry clean-up ----

TEST_F(Reader, VymazatRegistryRunsTheCleanUpAtEveryTrueItMeets) {
    // The clean-up runs once for each VymazatRegistry whose text is true in any case, the one in
    // the driver element included; 1 does not count. That makes two runs here and a third on the
    // next read.
    k_.Pripojeni.IDRidice = "R12";
    ReadRoot(
        "<VymazatRegistry>true</VymazatRegistry><VymazatRegistry>1</VymazatRegistry>"
        "<R12><vymazatregistry>TRUE</vymazatregistry></R12>");
    EXPECT_EQ(registryCleanUps_, 2);
    ReadRoot("<VymazatRegistry>TRUE</VymazatRegistry>");
    EXPECT_EQ(registryCleanUps_, 3);
}

TEST_F(Reader, AFailingCleanUpLeavesEveryValueAsItWas) {
    // A reader built over local values, with a clean-up that throws, shows that the width 40 and
    // the KS step must not reach the caller's variables. Both come before VymazatRegistry in the
    // file.
    TKonfigurace k = VychoziKonfigurace();
    int delka = 28;
    TNameValueList jednotky;
    // The fourth argument is the clean-up called for each true VymazatRegistry.
    TCteckaKonfigurace reader(k, delka, jednotky,
                              [] { throw sysutils::Exception("registry error"); });
    WriteFile(SouborKonfigurace,
              "<N><DelkaRadku>40</DelkaRadku><ZaokrouhleniJednotek><KS>1</KS>"
              "</ZaokrouhleniJednotek><VymazatRegistry>TRUE</VymazatRegistry></N>");
    EXPECT_THROW(reader.NactiKonfiguraci(PathOf(SouborKonfigurace)), sysutils::Exception);
    EXPECT_EQ(delka, 28);
    EXPECT_EQ(jednotky.Count(), 0);
    EXPECT_EQ(k, settings_test::OcekavanaVychoziKonfigurace());
}

// ---- Reading again after a configuration download ----

TEST_F(Reader, ASecondReadingKeepsValuesTheNewFileLacks) {
    // The first read sets copies, width, a false flag, one company and a unit step. The second
    // file only names the company.
    ReadRoot(
        "<PocetKopiiDokladu>3</PocetKopiiDokladu><DelkaRadku>40</DelkaRadku>"
        "<PoOdeslaniUzavrit>FALSE</PoOdeslaniUzavrit>"
        "<Firmy><F><ID>1</ID><Jmeno>A</Jmeno></F></Firmy>"
        "<ZaokrouhleniJednotek><KS>1</KS></ZaokrouhleniJednotek>");
    // What the configuration download resets before it reads the file again.
    k_.Firmy.clear();
    k_.PoOdeslaniUzavrit = k_.KontrolovatCastkuObaluNaDokladu = true;
    k_.ZakazatPrekroceniCastkyObaluNaDokladu = k_.AutomatickeCislovaniNovychDokladu = true;
    k_.Pripojeni.SouborNastaveni = "PDA";
    k_.VlastniFirma.PriponaOdeslaneVeskodky = "XPR";
    ReadRoot("<Jmeno>nova</Jmeno>");
    // Values the new file lacks survive. PoOdeslaniUzavrit shows the reset's true, not the first
    // file's FALSE, and Firmy holds only the own company NOVA because the reset cleared the list.
    EXPECT_EQ(k_.PocetKopiiDokladu, 3);
    EXPECT_EQ(delkaRadku_, 40);
    EXPECT_TRUE(k_.PoOdeslaniUzavrit);
    EXPECT_EQ(Lines(jednotky_), std::vector<std::string>{"KS=1"});
    ASSERT_EQ(k_.Firmy.size(), 1u);
    EXPECT_EQ(k_.Firmy[0].Jmeno, "NOVA");
}

// ---- Broken files and the byte-order mark ----

struct MalformedCase {
    // Case label shown by PrintTo.
    const char* name;
    const char* contents;
    const char* message;  // part of the parser's message
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class MalformedFile : public ReaderFixture, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedFile, RaisesTheParsersMessageAndChangesNothing) {
    // A driver id and an existing layout are set, so a partly read driver element or layout would
    // show up in the comparison with before.
    k_.Pripojeni.IDRidice = "R12";
    k_.DokladySloupce = {{"Kod", "", 10, "", 0, false}};
    const TKonfigurace before = k_;
    WriteFile(SouborKonfigurace, GetParam().contents);
    try {
        reader_.NactiKonfiguraci(PathOf(SouborKonfigurace));
        FAIL() << "no error raised";
    } catch (const sysutils::Exception& e) {
        // The message is checked, not just the exception type, so each case proves which parser
        // error it hit.
        EXPECT_NE(e.Message().find(GetParam().message), std::string::npos) << e.Message();
    }
    // Nothing changes and the clean-up never runs, even in the cut-short case where a true
    // VymazatRegistry comes before the break. The whole file is parsed before any key is acted on.
    EXPECT_EQ(k_, before);
    EXPECT_EQ(delkaRadku_, 28);
    EXPECT_EQ(registryCleanUps_, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFile,
    ::testing::Values(
        MalformedCase{"empty", "", "Chybí kořenový prvek dokumentu"},
        MalformedCase{"only blanks", " \r\n \r\n", "Chybí kořenový prvek dokumentu"},
        MalformedCase{"cut short",
                      "<N><DelkaRadku>40</DelkaRadku><VymazatRegistry>TRUE</VymazatRegistry><Fir",
                      "na řádku 1"},
        MalformedCase{"mismatched", "<N>\n<DelkaRadku>40</Delka>\n</N>",
                      "Koncová značka neodpovídá počáteční na řádku 2"},
        MalformedCase{"not closed", "<N><R12><DelkaRadku>40</DelkaRadku></R12>",
                      "Koncová značka neodpovídá počáteční"},
        MalformedCase{"bad attribute", "<N a=b><DelkaRadku>40</DelkaRadku></N>",
                      "Chybný atribut prvku na řádku 1"}));

TEST_F(Reader, AByteOrderMarkIsRemovedAndTheFileWrittenBackWithCrLf) {
    // The leading byte-order mark is stripped. The file is written back with every line ending
    // (LF, CR LF or a lone CR) turned into CR LF, plus a final CR LF, and the keys are then read
    // from it.
    Read("\xEF\xBB\xBF<N>\n<DelkaRadku>40</DelkaRadku>\r\n<Jmeno>a</Jmeno>\r<ICO>1</ICO></N>");
    EXPECT_EQ(ReadFile(SouborKonfigurace),
              "<N>\r\n<DelkaRadku>40</DelkaRadku>\r\n<Jmeno>a</Jmeno>\r\n<ICO>1</ICO></N>\r\n");
    EXPECT_EQ(delkaRadku_, 40);
    EXPECT_EQ(k_.VlastniFirma.ICO, "1");
}

TEST_F(Reader, AFileWithoutAByteOrderMarkIsNotRewritten) {
    // Without the mark the file keeps its bytes, LF endings and missing final line end included.
    const std::string contents = "<N>\n<DelkaRadku>40</DelkaRadku>\n</N>";
    Read(contents);
    EXPECT_EQ(ReadFile(SouborKonfigurace), contents);
}

TEST_F(Reader, AMalformedFileWithAByteOrderMarkLosesOnlyTheMark) {
    // The mark is removed and the file rewritten before parsing, so the rewrite stays even though
    // the parse then fails and no value is applied.
    WriteFile(SouborKonfigurace, "\xEF\xBB\xBF<N><DelkaRadku>40</N>");
    EXPECT_THROW(reader_.NactiKonfiguraci(PathOf(SouborKonfigurace)), sysutils::Exception);
    EXPECT_EQ(ReadFile(SouborKonfigurace), "<N><DelkaRadku>40</N>\r\n");
    EXPECT_EQ(delkaRadku_, 28);
}

TEST_F(Reader, AFileThatCannotBeReadRaisesAnError) {
    // A directory at the file's path exists but cannot be read as a file. This raises an error
    // instead of being treated like a missing file.
    std::filesystem::create_directories(PathOf(SouborKonfigurace));
    EXPECT_THROW(reader_.NactiKonfiguraci(PathOf(SouborKonfigurace)), sysutils::Exception);
    EXPECT_EQ(k_, settings_test::OcekavanaVychoziKonfigurace());
}

}  // namespace

namespace {

// Each table numbers its PocetZnaku entries with Kod 1 to 29, and every later entry has 31. The HP
// LaserJet table equals the empty table, whose init string and on and off strings are all empty.
TEST(PrinterControlTables, NumberTheirEntriesOneToTwentyNineThenThirtyOneTwice) {
    for (const TRizeniTiskarny* table : {&RizeniTiskarnyPrazdne, &RizeniTiskarnyEpson,
                                         &RizeniTiskarnyHpDeskJet, &RizeniTiskarnyHpLaserJet}) {
        for (int i = 0; i < TRizeniTiskarny::PocetZnaku; ++i)
            EXPECT_EQ(table->Znaky[i].Kod, i < 29 ? i + 1 : 31) << "entry " << i;
    }
    EXPECT_EQ(RizeniTiskarnyHpLaserJet, RizeniTiskarnyPrazdne);
    for (const TRidiciZnaky& znak : RizeniTiskarnyPrazdne.Znaky) {
        EXPECT_EQ(znak.Zapnout, "");
        EXPECT_EQ(znak.Vypnout, "");
    }
    EXPECT_EQ(RizeniTiskarnyPrazdne.Inicializace, "");
    EXPECT_EQ(RizeniTiskarnyEpson.Inicializace, "\x1B@");
    EXPECT_EQ(RizeniTiskarnyEpson.Znaky[0].Zapnout, "\x1B" "E");
    EXPECT_EQ(RizeniTiskarnyHpDeskJet.Inicializace, "\x1B" "E");
}

}  // namespace
