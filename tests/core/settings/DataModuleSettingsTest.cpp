// The settings steps of the data module's start-up on a fresh program directory: presets,
// Veskodky.ini and Veskodky.cfg in that order, the registry clean-up, the log, and the
// start-up box for a settings file that cannot be read.
#include <gtest/gtest.h>

#include "core/settings/ChraneneHeslo.h"
#include "core/settings/CteckaKonfigurace.h"
#include "core/settings/Pripojeni.h"
#include "platform/winapi/Registry.h"
#include "tests/core/datamodule/ProgramFixture.h"
#include "tests/core/settings/OcekavanaKonfigurace.h"

namespace {

using core_test::ReadFile;
using core_test::WriteFile;

// Each test starts the data module on a fresh program directory. VESKODKY_KEY_FILE is set for the
// test's lifetime to a key file under the user's home.
class DataModuleSettings : public core_test::ProgramFixture {
  protected:
    DataModuleSettings() : keyFile_("VESKODKY_KEY_FILE", UserHome() + "/keys/Veskodky.key") {}

    // A start-up whose one box is the one of the protected block, holding textPart.
    void StartExpectingBox(const std::string& textPart) {
        // Registers the one box, with its caption and stop icon, that the start-up may show,
        // before Start runs.
        boxes.Expect({.Caption = "Vytváření dbf souborů", .Flags = lcl::MB_OK | lcl::MB_ICONSTOP});
        Start();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_NE(boxes.Shown()[0].Request.Text.find(textPart), std::string::npos)
            << boxes.Shown()[0].Request.Text;
    }

    core_test::ScopedEnv keyFile_;
};

// The preset gives the IP address, password and settings-file name. The ini picks company abc,
// which matches preset ABC in any case, and driver r12. The settings file's R12 element then
// replaces the root width 30 with 42 and names the own company. The preset password must reach
// Pripojeni but never the log.
TEST_F(DataModuleSettings, StartUpReadsPresetsThenTheIniThenTheSettingsFile) {
    WriteFile(HomeFile(SouborPrednastaveni),
              "[1]\nFirma=ABC\nIPAdresa=10.0.0.1\nHeslo=" + ChranHeslo("preset-heslo") +
                  "\nSouborNastaveni=ABCNAST\n");
    WriteFile(HomeFile(SouborIni), "[Connect]\nFirma=abc\nIDRidice=r12\n");
    WriteFile(HomeFile(SouborKonfigurace),
              "<N><DelkaRadku>30</DelkaRadku><R12><DelkaRadku>42</DelkaRadku>"
              "<Jmeno>ridicova</Jmeno></R12><ZaokrouhleniJednotek><KS>1</KS>"
              "</ZaokrouhleniJednotek></N>");
    // The file's single KS step must replace this STARA line.
    DataModule1->JednotkyZaokrouhleni.SetValue("STARA", "1");
    Start();
    EXPECT_EQ(DataModule1->NajdiFirmu("Abc"), 0);
    EXPECT_EQ(DataModule1->Konfigurace.Pripojeni,
              (TConnectInfo{"ABC", "r12", "10.0.0.1", "4567", "", "preset-heslo", "ABCNAST"}));
    EXPECT_EQ(DataModule1->DelkaRadku, 42);
    ASSERT_EQ(DataModule1->Konfigurace.Firmy.size(), 1u);
    EXPECT_EQ(DataModule1->Konfigurace.Firmy[0].Jmeno, "RIDICOVA");
    EXPECT_EQ(DataModule1->JednotkyZaokrouhleni.Count(), 1);
    EXPECT_EQ(DataModule1->JednotkyZaokrouhleni.Values("ks"), "1");
    EXPECT_EQ(Log().find("preset-heslo"), std::string::npos);
}

TEST_F(DataModuleSettings, WithoutAnySettingsFileTheDefaultsStand) {
    Start();
    EXPECT_EQ(DataModule1->Konfigurace, settings_test::OcekavanaVychoziKonfigurace());
    EXPECT_TRUE(DataModule1->Prednastaveni.empty());
    EXPECT_EQ(DataModule1->JednotkyZaokrouhleni.Count(), 0);
    EXPECT_EQ(DataModule1->DelkaRadku, 28);
}

TEST_F(DataModuleSettings, VymazatRegistryDeletesTheTodayValue) {
    {
        // The block closes this registry object before start-up opens the same file.
        winapi::TRegistry registry(HomeFile("Registry.ini"));
        registry.RootKey = winapi::HKEY_LOCAL_MACHINE;
        ASSERT_TRUE(registry.OpenKey("Software\\Microsoft\\Today", true));
        registry.WriteString("TD", "1");
        registry.WriteString("Jina", "2");
    }
    WriteFile(HomeFile(SouborKonfigurace), "<N><VymazatRegistry>True</VymazatRegistry></N>");
    Start();
    winapi::TRegistry registry(HomeFile("Registry.ini"));
    registry.RootKey = winapi::HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(registry.OpenKey("Software\\Microsoft\\Today", false));
    // Only the TD value is deleted; the other value under the same key stays.
    EXPECT_FALSE(registry.ValueExists("TD"));
    EXPECT_TRUE(registry.ValueExists("Jina"));
}

// Removing the key file makes the protected ini password impossible to open. The password is left
// empty, the other ini values still apply, and the log names the problem without the password's
// text.
TEST_F(DataModuleSettings, AnIniPasswordThatCannotBeOpenedIsLoggedWithoutIt) {
    WriteFile(HomeFile(SouborIni),
              "[Connect]\nFirma=x\nHeslo=" + ChranHeslo("ztracene-heslo") + "\n");
    std::filesystem::remove(UserHome() + "/keys/Veskodky.key");
    Start();
    EXPECT_EQ(DataModule1->Konfigurace.Pripojeni.Heslo, "");
    EXPECT_EQ(DataModule1->Konfigurace.Pripojeni.Firma, "x");
    EXPECT_NE(Log().find(" - Heslo v Veskodky.ini nelze rozsifrovat."), std::string::npos) << Log();
    EXPECT_EQ(Log().find("ztracene"), std::string::npos) << Log();
}

TEST_F(DataModuleSettings, ReadingAgainKeepsValuesTheNewFileLacks) {
    WriteFile(HomeFile(SouborKonfigurace), "<N><PocetKopiiDokladu>3</PocetKopiiDokladu></N>");
    Start();
    WriteFile(HomeFile(SouborKonfigurace), "<N><DelkaRadku>33</DelkaRadku></N>");
    // The second read keeps the copy count 3, which the new file lacks, and takes its width 33.
    DataModule1->NactiKonfiguraci();
    EXPECT_EQ(DataModule1->Konfigurace.PocetKopiiDokladu, 3);
    EXPECT_EQ(DataModule1->DelkaRadku, 33);
}

struct BrokenStartCase {
    const char* name;
    std::string contents;
    const char* message;  // part of the start-up box's text
};

void PrintTo(const BrokenStartCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenSettingsAtStartUp : public DataModuleSettings,
                                public ::testing::WithParamInterface<BrokenStartCase> {};

// A file that fails to read puts its message in the start-up box and logs the error, and the
// defaults and width 28 stay.
TEST_P(BrokenSettingsAtStartUp, ShowsTheMessageInTheStartUpBoxAndChangesNothing) {
    WriteFile(HomeFile(SouborKonfigurace), GetParam().contents);
    StartExpectingBox(GetParam().message);
    EXPECT_EQ(DataModule1->Konfigurace, settings_test::OcekavanaVychoziKonfigurace());
    EXPECT_EQ(DataModule1->DelkaRadku, 28);
    EXPECT_NE(Log().find(" - Chyba TDataModule.Create: "), std::string::npos) << Log();
}

// Builds a file that opens depth nested elements and never closes them; the start-up must report
// the end-tag error.
std::string Nested(int depth) {
    std::string xml = "<N><DelkaRadku>40</DelkaRadku>";
    for (int i = 0; i < depth; ++i) xml += "<a>";
    return xml;  // never closed
}

// The huge case is one blank-only byte over NejvetsiSouborKonfigurace and is refused for its size.
// The entity case declares an entity that refers to itself, and the file is cut short.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettingsAtStartUp,
    ::testing::Values(
        BrokenStartCase{"malformed", "<N><DelkaRadku>40</DelkaRadku>",
                        "Koncová značka neodpovídá počáteční na řádku 1"},
        BrokenStartCase{"empty", "", "Chybí kořenový prvek dokumentu"},
        BrokenStartCase{"huge", std::string(NejvetsiSouborKonfigurace + 1, ' '), "příliš velký"},
        BrokenStartCase{"deeply nested and cut short", Nested(100000),
                        "Koncová značka neodpovídá počáteční"},
        BrokenStartCase{"entity declaration cut short",
                        "<!DOCTYPE N [<!ENTITY a \"&a;&a;\"><N><DelkaRadku>&a;</DelkaRadku></N>",
                        "Chybná deklarace typu dokumentu"},
        BrokenStartCase{"not UTF-8 and cut short", "<N><Jmeno>\xE8\xFD\x9A</Jm", "na řádku 1"}));

}  // namespace
