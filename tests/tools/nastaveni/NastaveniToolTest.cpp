// The maintainers' tool, run as a maintainer runs it, and the example preset file it works on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "../../core/settings/SettingsFixture.h"
#include "core/settings/ChraneneHeslo.h"
#include "core/settings/Pripojeni.h"
#include "core/settings/ServisniHodnoty.h"

namespace {

// What one run of the tool left behind: its exit code, or -1 when it did not exit normally, and
// its standard output and error joined.
struct ToolRun {
    int exitCode;
    std::string output;
};

// The tests use root_, home_, ReadFile, WriteFile and PathOf from SettingsFixture, and run the
// built VeskodkyNastaveni from VESKODKY_PROGRAM_DIR as a separate shell command.
class SettingsTool : public SettingsFixture {
  protected:
    // Runs the tool with input on its standard input.
    ToolRun Tool(const std::string& arguments, const std::string& input) {
        // The input goes through a file under root_ because popen opens only one direction, here
        // the reading one; the shell redirects the tool's standard input from that file.
        const std::string inputFile = (root_ / "input.txt").string();
        std::ofstream(inputFile, std::ios::binary) << input;
        // With 2>&1 the error stream joins what popen reads, so the checks that secrets are not
        // shown cover both streams. The arguments reach the shell as written, so callers quote
        // paths such as home_ themselves.
        const std::string command = std::string(VESKODKY_PROGRAM_DIR) + "/VeskodkyNastaveni " +
                                    arguments + " < '" + inputFile + "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string output;
        char buffer[256];
        while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
        const int status = ::pclose(pipe);
        // WEXITSTATUS is read only after a normal exit. A run killed by a signal yields -1, which
        // no expected code matches.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }
};

TEST_F(SettingsTool, SetsTheServiceValuesWithoutShowingThem) {
    // The two input lines are the two service values, in order. Neither may appear in the output,
    // and Praha may not stand in the file as plain text, yet Odpovida must accept that exact pair
    // and reject one whose second value differs.
    const ToolRun run = Tool("servis '" + home_ + "'", "Servis Praha\nS-77\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Servis Praha"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("S-77"), std::string::npos) << run.output;
    const std::string file = ReadFile(ServisniHodnotySoubor);
    EXPECT_EQ(file.find("Praha"), std::string::npos) << file;
    const TServisniHodnoty hodnoty = TServisniHodnoty::Nacti(home_);
    EXPECT_TRUE(hodnoty.Odpovida("Servis Praha", "S-77"));
    EXPECT_FALSE(hodnoty.Odpovida("Servis Praha", "S-78"));
}

TEST_F(SettingsTool, RefusesEmptyServiceValues) {
    // An empty second line must make the tool exit with 1 and leave no file behind.
    const ToolRun run = Tool("servis", "Servis\n\n");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_FALSE(std::filesystem::exists(PathOf(ServisniHodnotySoubor)));
}

TEST_F(SettingsTool, PrintsTheProtectedFormOfAPassword) {
    // The line ends in CRLF, and the first output line must still decode to the text without the
    // \r.
    const ToolRun run = Tool("heslo", "tajne heslo\r\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.output.starts_with("enc1:")) << run.output;
    EXPECT_EQ(OdkryjHeslo(run.output.substr(0, run.output.find('\n'))), "tajne heslo");
}

TEST_F(SettingsTool, ProtectsThePasswordsOfTheExamplePresetFile) {
    // The example file from the sources is copied in, and the loop pins what each of its 15
    // entries holds.
    std::filesystem::copy_file(
        std::string(VESKODKY_SOURCE_DIR) + "/core/settings/Prednastaveni.ini",
        PathOf(SouborPrednastaveni));
    const TPrednastaveni example = NactiPrednastaveni(PathOf(SouborPrednastaveni), nullptr);
    ASSERT_EQ(example.size(), 15u);
    for (const TConnectInfo& p : example) {
        EXPECT_FALSE(p.Firma.empty());
        EXPECT_EQ(p.IDRidice, "");
        EXPECT_EQ(p.Port, "4567");
        EXPECT_EQ(p.SouborNastaveni, "PDA");
    }
    EXPECT_EQ(NajdiFirmu(example, "UKAZKA 03"), 2);

    {
        // A sixteenth entry with a plain Heslo is appended. The stream is a temporary, so the file
        // is closed and flushed at the end of that statement, before the tool reads it.
        std::ofstream(PathOf(SouborPrednastaveni), std::ios::app)
            << "\n[16]\nFirma=Nova\nHeslo=tajne-16\n";
    }
    // Given no input, the prednastaveni command rewrites the file in place. The plain text must
    // then be gone, yet reading the file back must give 16 entries and the original Heslo.
    const ToolRun run = Tool("prednastaveni", "");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(SouborPrednastaveni).find("tajne-16"), std::string::npos);
    const TPrednastaveni protectedPresets =
        NactiPrednastaveni(PathOf(SouborPrednastaveni), nullptr);
    ASSERT_EQ(protectedPresets.size(), 16u);
    EXPECT_EQ(protectedPresets[15].Heslo, "tajne-16");
}

TEST_F(SettingsTool, AnUnknownCommandShowsTheUsage) {
    const ToolRun run = Tool("neco", "");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("VeskodkyNastaveni servis"), std::string::npos) << run.output;
}

// The tool rewrites only the password lines: blank lines between the presets (none or one),
// comments and every other line stay as the file had them.
TEST_F(SettingsTool, ProtectingThePasswordsKeepsTheLayoutOfThePresetFile) {
    // The first layout has no blank lines. The second has one blank line between presets and an
    // extra comment. Preset 2's empty Heslo= is left as it is, so exactly two lines change in each
    // layout.
    const std::string layouts[] = {
        "; presets\n[1]\nFirma=A\nHeslo=tajne-1\n[2]\nFirma=B\nHeslo=\n[3]\nFirma=C\n"
        "Heslo=tajne-3\n",
        "; presets\n\n[1]\nFirma=A\nHeslo=tajne-1\n\n[2]\nFirma=B\nHeslo=\n\n; third\n[3]\n"
        "Firma=C\nHeslo=tajne-3\n",
    };
    for (const std::string& before : layouts) {
        SCOPED_TRACE(before);
        WriteFile(SouborPrednastaveni, before);
        const ToolRun run = Tool("prednastaveni", "");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // The old and new texts are walked line by line. Each old line needs a partner at the same
        // place: Heslo=tajne lines must become enc1: forms that decode back, and all other lines
        // must stay identical.
        std::istringstream was(before), is(ReadFile(SouborPrednastaveni));
        std::string old, now;
        int changed = 0;
        while (std::getline(was, old)) {
            ASSERT_TRUE(std::getline(is, now)) << "line missing after: " << old;
            if (old.starts_with("Heslo=tajne")) {
                EXPECT_TRUE(now.starts_with("Heslo=enc1:")) << now;
                // substr(6) drops the six characters of "Heslo=" on both sides.
                EXPECT_EQ(OdkryjHeslo(now.substr(6)), old.substr(6));
                ++changed;
            } else {
                EXPECT_EQ(now, old);
            }
        }
        EXPECT_FALSE(std::getline(is, now)) << "line added: " << now;
        EXPECT_EQ(changed, 2);
    }
}

}  // namespace
