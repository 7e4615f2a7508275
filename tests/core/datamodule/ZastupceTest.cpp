/*
 * Tests the desktop shortcut Veskodky.lnk, written during the start-up when
 * Konfigurace.VytvoritZastupceProgramu is on. The fixture's hook sets that switch at step 14, and
 * the desktop is looked for under the fixture's home directory. A shortcut already there is kept,
 * and a missing desktop stops the step without a word. A write failure is logged and shown while
 * the start goes on.
 */
#include <filesystem>

#include "tests/core/datamodule/ProgramFixture.h"

namespace {

using core_test::FileExists;
using core_test::ReadFile;
using core_test::WriteFile;

class ShortcutTest : public core_test::ProgramFixture {
  protected:
    void SetUp() override {
        // The settings file turns the switch on (it is read after the defaults are set).
        TDataModule1::PoKrokuSpusteni = [this](int step) {
            if (step == 14) DataModule1->Konfigurace.VytvoritZastupceProgramu = switchOn;
        };
    }
    std::string Desktop() const { return UserHome() + "/Desktop"; }
    std::string Shortcut() const { return Desktop() + "/Veskodky.lnk"; }
    bool switchOn = true;
};

TEST_F(ShortcutTest, WrittenOnceAsLengthHashAndQuotedProgramFile) {
    std::filesystem::create_directories(Desktop());
    Start();
    const std::string target = "\"" + Home() + "/Veskodky\"";
    // The content is the target's length, '#', then the quoted program path; for a home of /h it
    // would be 13#"/h/Veskodky".
    EXPECT_EQ(ReadFile(Shortcut()), std::to_string(target.size()) + "#" + target);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ShortcutTest, ExistingShortcutIsLeftAloneAlsoAfterTheProgramMoved) {
    std::filesystem::create_directories(Desktop());
    WriteFile(Shortcut(), "12#\"/jinde/x\"");
    Start();
    EXPECT_EQ(ReadFile(Shortcut()), "12#\"/jinde/x\"");
}

TEST_F(ShortcutTest, NothingIsWrittenWhenTheSwitchIsOff) {
    std::filesystem::create_directories(Desktop());
    switchOn = false;
    Start();
    EXPECT_FALSE(FileExists(Shortcut()));
}

TEST_F(ShortcutTest, MissingDesktopDirectoryStopsQuietly) {
    Start();
    EXPECT_FALSE(std::filesystem::exists(Desktop()));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ShortcutTest, FailedWriteIsLoggedAndShownAndTheStartGoesOn) {
    // A desktop directory in which no file can be made.
    std::filesystem::create_directories(UserHome() + "/.config");
    // user-dirs.dirs under XDG_CONFIG_HOME points the desktop at /proc/self, where no file can be
    // made.
    WriteFile(UserHome() + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/proc/self\"\n");
    boxes.Expect({.Caption = "Chyba při vytvářeni zástupce", .Flags = lcl::MB_OK});
    Start();
    EXPECT_NE(Log().find(" - Chyba TDataModule.VytvoritZastupce: "), std::string::npos);
    EXPECT_NE(Log().find("Kontrola souboru pri spusteni programu."), std::string::npos);
}

}  // namespace
