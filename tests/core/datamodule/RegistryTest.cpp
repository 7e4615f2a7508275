/*
 * Tests VymazHodnotuToday against Registry.ini, the INI file winapi::TRegistry uses as its store,
 * with one section per root key and key path. Only the TD value of the local-machine Today key may
 * go. The same name under the current user, the other values, a missing key and a missing file are
 * all left as they were, and errors reach the caller.
 */
#include "platform/winapi/Registry.h"

#include "tests/core/datamodule/ProgramFixture.h"

namespace {

using core_test::FileExists;
using core_test::ReadFile;
using core_test::WriteFile;

class TodayCleanupTest : public core_test::ProgramFixture {
  protected:
    void SetUp() override { DataModule1->AdresarProgramu = Home() + "/"; }
    std::string Store() const { return HomeFile("Registry.ini"); }
};

TEST_F(TodayCleanupTest, ValueTDIsDeletedAndNothingElse) {
    WriteFile(Store(),
              "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today]\nTD=1\nDate=2\n"
              "[HKEY_CURRENT_USER\\Software\\Microsoft\\Today]\nTD=3\n");
    DataModule1->VymazHodnotuToday();
    winapi::TRegistry machine(Store());
    machine.RootKey = winapi::HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(machine.OpenKey("Software\\Microsoft\\Today", false));
    EXPECT_FALSE(machine.ValueExists("TD"));
    EXPECT_EQ(machine.ReadString("Date"), "2");
    // With no RootKey set this reads the HKEY_CURRENT_USER section, as its TD of 3 shows.
    winapi::TRegistry user(Store());
    ASSERT_TRUE(user.OpenKey("Software\\Microsoft\\Today", false));
    EXPECT_EQ(user.ReadString("TD"), "3");
}

TEST_F(TodayCleanupTest, MissingKeyOrValueChangesNothing) {
    DataModule1->VymazHodnotuToday();
    EXPECT_FALSE(FileExists(Store()));
    const std::string text = "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today]\nDate=2\n";
    WriteFile(Store(), text);
    DataModule1->VymazHodnotuToday();
    EXPECT_EQ(ReadFile(Store()), text);
}

TEST_F(TodayCleanupTest, ErrorsPassToTheCaller) {
    std::filesystem::create_directories(Store());
    EXPECT_THROW(DataModule1->VymazHodnotuToday(), sysutils::Exception);
}

}  // namespace
