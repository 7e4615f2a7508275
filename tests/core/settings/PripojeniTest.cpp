/*
 * Tests how connection settings are assembled from presets and the ini file. NajdiFirmu looks up a
 * preset by company name. NactiPrednastaveni reads the preset file with its defaults and opens
 * protected passwords, and ChranHeslaPrednastaveni seals plain passwords in place.
 * NactiPripojeniZIni lays the Connect section of the ini over a matching preset. Every fixture
 * builds on SettingsFixture's per-test home directory and key file, and log callbacks collect
 * lines into log_ so each test can assert exactly which failures were reported.
 */
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "core/settings/ChraneneHeslo.h"
#include "core/settings/Pripojeni.h"
#include "platform/ini/IniFile.h"

namespace {

// Fields go in the order Firma, IDRidice, IPAdresa, Port, Uzivatel, Heslo, SouborNastaveni, as the
// positional expectations below rely on; IDRidice is always left empty here.
TConnectInfo Preset(std::string firma, std::string adresa = "10.0.0.1", std::string port = "4567") {
    return TConnectInfo{std::move(firma), "",   std::move(adresa), std::move(port), "uziv",
                        "heslo",          "PDA"};
}

// ---- NajdiFirmu ----

struct FindCase {
    const char* firma;
    int expected;
};

class FindPreset : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindPreset, ComparesWithoutRegardToLetterCaseAndTakesTheFirst) {
    // Both "abc" and "ABC" give 0 because entry 0 matches regardless of case before entry 2 is
    // reached. "SKLAD BRNO " gives -1, so names are not trimmed, and "" finds the empty-named
    // entry at 3.
    const TPrednastaveni presets{Preset("ABC"), Preset("Sklad Brno"), Preset("abc"), Preset("")};
    EXPECT_EQ(NajdiFirmu(presets, GetParam().firma), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindPreset,
                         ::testing::Values(FindCase{"abc", 0}, FindCase{"ABC", 0},
                                           FindCase{"sklad brno", 1}, FindCase{"SKLAD BRNO ", -1},
                                           FindCase{"", 3}, FindCase{"xyz", -1}));

// An empty name matches only an entry whose own name is empty, so it gives -1 here; an empty list
// gives -1 for any name.
TEST(FindPresetWithoutEmptyName, AnEmptyNameFindsNothing) {
    EXPECT_EQ(NajdiFirmu({Preset("A")}, ""), -1);
    EXPECT_EQ(NajdiFirmu({}, "A"), -1);
}

// ---- The preset file ----

class Presets : public SettingsFixture {
  protected:
    // Reads the preset file from the per-test home directory and routes each reported line into
    // log_.
    TPrednastaveni Load() {
        return NactiPrednastaveni(PathOf(SouborPrednastaveni),
                                  [this](const std::string& line) { log_.push_back(line); });
    }
    std::vector<std::string> log_;
};

// Sections come back in file order ([2], [1], [3]), not by their numbers, and key names match
// regardless of case. An empty or absent Port becomes "4567", and an absent SouborNastaveni
// becomes "PDA" while an empty one stays empty (Beta). IDRidice=R1 in the file is not kept, and
// the "; presets" comment line adds nothing.
TEST_F(Presets, AreReadInFileOrderWithTheirDefaults) {
    WriteFile(SouborPrednastaveni,
              "; presets\n[2]\nFirma=Zeta\nIPAdresa=server.example\nPort=5000\nUzivatel=z\n"
              "Heslo=plain\nSouborNastaveni=ZETA\nIDRidice=R1\n"
              "[1]\nFIRMA=Alfa\nipadresa=127.0.0.1\nPort=\n"
              "[3]\nFirma=Beta\nSouborNastaveni=\n");
    const TPrednastaveni presets = Load();
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[0],
              (TConnectInfo{"Zeta", "", "server.example", "5000", "z", "plain", "ZETA"}));
    EXPECT_EQ(presets[1], (TConnectInfo{"Alfa", "", "127.0.0.1", "4567", "", "", "PDA"}));
    EXPECT_EQ(presets[2], (TConnectInfo{"Beta", "", "", "4567", "", "", ""}));
    EXPECT_TRUE(log_.empty());
}

// A missing preset file yields an empty list rather than an error.
TEST_F(Presets, WithoutTheFileThereAreNone) {
    EXPECT_TRUE(Load().empty());
}

// A value made by ChranHeslo opens back to its plain text. A value that cannot be opened leaves
// Heslo empty and logs one line naming preset 2, while the other presets still load.
TEST_F(Presets, AProtectedPasswordIsOpenedAndABrokenOneLeftEmptyAndLogged) {
    WriteFile(SouborPrednastaveni,
              "[1]\nFirma=A\nHeslo=" + ChranHeslo("tajne-A") + "\n[2]\nFirma=B\nHeslo=enc1:AAAA\n");
    const TPrednastaveni presets = Load();
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].Heslo, "tajne-A");
    EXPECT_EQ(presets[1].Heslo, "");
    EXPECT_EQ(log_, std::vector<std::string>{"Heslo prednastaveni c. 2 nelze rozsifrovat."});
}

// The return value counts passwords newly sealed. Only A's plain one qualifies, since B has none
// and C is already sealed, so the first call gives 1 and removes "tajne-A" from the file. Loading
// still yields every original, and a second call gives 0.
TEST_F(Presets, ThePlainPasswordsOfTheFileCanBeProtected) {
    WriteFile(
        SouborPrednastaveni,
        "[1]\nFirma=A\nHeslo=tajne-A\n[2]\nFirma=B\n[3]\nFirma=C\nHeslo=" + ChranHeslo("c") + "\n");
    EXPECT_EQ(ChranHeslaPrednastaveni(PathOf(SouborPrednastaveni)), 1);
    EXPECT_EQ(ReadFile(SouborPrednastaveni).find("tajne-A"), std::string::npos);
    const TPrednastaveni presets = Load();
    EXPECT_EQ(presets[0].Heslo, "tajne-A");
    EXPECT_EQ(presets[1].Heslo, "");
    EXPECT_EQ(presets[2].Heslo, "c");
    EXPECT_EQ(ChranHeslaPrednastaveni(PathOf(SouborPrednastaveni)), 0);
}

// ---- Veskodky.ini over the presets ----

class ConnectionFromIni : public SettingsFixture {
  protected:
    // "ABC" and "abc" differ only in case, so lookups must take the first. SouborNastaveni starts
    // as "PDA", as in the start-up record.
    void SetUp() override {
        SettingsFixture::SetUp();
        presets_ = {
            TConnectInfo{"ABC", "", "10.0.0.1", "4567", "uzivatel", "heslo-preset", "ABCNAST"},
            TConnectInfo{"Bez Portu", "", "10.0.0.2", "4567", "", "", "PDA"},
            TConnectInfo{"abc", "", "10.9.9.9", "1", "x", "y", "Z"}};
        pripojeni_.SouborNastaveni = "PDA";
    }
    // An empty ini argument writes no file, so the reader sees either a missing file or one the
    // test prepared itself.
    void Read(const std::string& ini) {
        if (!ini.empty()) WriteFile(SouborIni, ini);
        NactiPripojeniZIni(PathOf(SouborIni), presets_, pripojeni_,
                           [this](const std::string& line) { log_.push_back(line); });
    }

    TPrednastaveni presets_;
    TConnectInfo pripojeni_;
    std::vector<std::string> log_;
};

TEST_F(ConnectionFromIni, WithoutTheFileTheRecordKeepsItsEmptyTexts) {
    Read("");
    EXPECT_EQ(pripojeni_, (TConnectInfo{"", "", "", "", "", "", "PDA"}));
    EXPECT_FALSE(std::filesystem::exists(PathOf(SouborIni)));
}

// A found preset replaces the record whole: IDRidice "stary" becomes the preset's empty value and
// Firma takes the preset's spelling "ABC". The ini itself still holds "abc".
TEST_F(ConnectionFromIni, APresetFoundWithoutRegardToCaseReplacesTheWholeRecord) {
    pripojeni_.IDRidice = "stary";
    Read("[Connect]\nFirma=abc\n");
    EXPECT_EQ(pripojeni_, presets_[0]);
    EXPECT_EQ(pripojeni_.Firma, "ABC");
    EXPECT_EQ(TIniFile(PathOf(SouborIni)).ReadString("Connect", "Firma"), "abc");
}

struct OverrideCase {
    const char* name;
    const char* ini;
    TConnectInfo expected;
};

void PrintTo(const OverrideCase& c, std::ostream* os) {
    *os << c.name;
}

class IniOverride : public ConnectionFromIni, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(IniOverride, NonEmptyKeysReplaceFieldsOfThePreset) {
    Read(GetParam().ini);
    EXPECT_EQ(pripojeni_, GetParam().expected);
}

// Empty keys keep the preset's fields, and section and key names match regardless of case. The
// "4567" port comes only through a preset, so "Neznama" keeps an empty Port. Without Firma no
// preset is looked up and SouborNastaveni stays "PDA".
INSTANTIATE_TEST_SUITE_P(
    Cases, IniOverride,
    ::testing::Values(
        OverrideCase{"empty keys keep the preset",
                     "[Connect]\nFirma=ABC\nIDRidice=\nIPAdresa=\nPort=\nUzivatel=\nHeslo=\n",
                     {"ABC", "", "10.0.0.1", "4567", "uzivatel", "heslo-preset", "ABCNAST"}},
        OverrideCase{"every key over the preset",
                     "[connect]\nfirma=ABC\nidridice=R12\nIPADRESA=192.168.1.5\nPort=5000\n"
                     "Uzivatel=jiny\nHeslo=jine\n",
                     {"ABC", "R12", "192.168.1.5", "5000", "jiny", "jine", "ABCNAST"}},
        OverrideCase{"empty port of the preset gives 4567",
                     "[Connect]\nFirma=bez portu\nPort=\n",
                     {"Bez Portu", "", "10.0.0.2", "4567", "", "", "PDA"}},
        OverrideCase{"no preset: the ini keys alone, port left empty",
                     "[Connect]\nFirma=Neznama\nIDRidice=R1\nIPAdresa=h\nPort=\n",
                     {"Neznama", "R1", "h", "", "", "", "PDA"}},
        OverrideCase{"no Firma: no preset",
                     "[Connect]\nIPAdresa=h\nUzivatel=u\nHeslo=p\n",
                     {"", "", "h", "", "u", "p", "PDA"}}));

TEST_F(ConnectionFromIni, APlainHesloIsReadAsThePassword) {
    Read("[Connect]\nFirma=x\nHeslo=obycejne heslo\n");
    EXPECT_EQ(pripojeni_.Heslo, "obycejne heslo");
}

TEST_F(ConnectionFromIni, AProtectedHesloRoundTrips) {
    TIniFile ini(PathOf(SouborIni));
    ini.WriteString("Connect", "Firma", "ABC");
    // The sealed password is written straight through TIniFile, and the check that "Nov" is absent
    // shows no plain text reached the disk. Read("") then reads the file without overwriting it,
    // and the non-ASCII letters survive the round trip.
    ini.WriteString("Connect", "Heslo", ChranHeslo("Nové heslo!"));
    EXPECT_EQ(ReadFile(SouborIni).find("Nov"), std::string::npos);
    Read("");
    EXPECT_EQ(pripojeni_.Heslo, "Nové heslo!");
}

TEST_F(ConnectionFromIni, AProtectedHesloThatCannotBeOpenedKeepsThePresetsAndIsLogged) {
    const std::string sealed = ChranHeslo("ztracene");
    // Removing the key file after sealing makes the sealed value impossible to open, so Heslo
    // falls back to the preset's "heslo-preset" instead of becoming empty.
    std::filesystem::remove(keyFile_);
    Read("[Connect]\nFirma=ABC\nHeslo=" + sealed + "\n");
    EXPECT_EQ(pripojeni_.Heslo, "heslo-preset");
    EXPECT_EQ(log_, std::vector<std::string>{"Heslo v Veskodky.ini nelze rozsifrovat."});
}

TEST_F(ConnectionFromIni, NothingIsWritten) {
    // The CRLF line endings and the lower-case Firma must survive byte for byte, which shows
    // reading never rewrites the ini.
    const std::string ini = "[Connect]\r\nFirma=abc\r\nHeslo=plain\r\n";
    Read(ini);
    EXPECT_EQ(ReadFile(SouborIni), ini);
}

TEST_F(ConnectionFromIni, AMissingDokladySectionReadsTheCounterAsZero) {
    Read("[Connect]\nFirma=abc\n");
    const TIniFile ini(PathOf(SouborIni));
    EXPECT_FALSE(ini.SectionExists("Doklady"));
    // A missing section reads back the given default 0, so a counter numbered from it starts at 1.
    EXPECT_EQ(ini.ReadInteger("Doklady", "AutomatickeCislovaniNovychDokladu", 0) + 1, 1);
}

}  // namespace
