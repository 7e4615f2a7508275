/*
 * Tests the tick counter, the desktop directory lookup and the soft input panel calls of the
 * winapi namespace. The tick tests check wrap-around differences, real sleeping, and that a
 * replacement clock and sleep function take over until they are reset with empty functions. The
 * desktop test points HOME and XDG_CONFIG_HOME at a temporary directory through ScopedEnv, so the
 * lookup sees only what the test writes there.
 */
#include <QDir>
#include <QInputMethod>
#include <fstream>

#include "platform/winapi/ShellFolders.h"
#include "platform/winapi/Sip.h"
#include "platform/winapi/TickCount.h"
#include "tests/platform/winapi/TempRuntime.h"

namespace {

TEST(TickCount, ElapsedTimeIsCorrectAcrossAWrapOfTheCounter) {
    // From 0xFFFFFF00 to 0x64 the counter passes zero: 0x100 ticks up to the wrap plus 0x64 after
    // it gives 0x164, so the difference must be taken modulo 2^32.
    EXPECT_EQ(winapi::TicksSince(0xFFFFFF00u, 0x64u), 0x164u);
    EXPECT_EQ(winapi::TicksSince(1000u, 1300u), 300u);
    EXPECT_EQ(winapi::TicksSince(5u, 5u), 0u);
}

TEST(TickCount, CountsMillisecondsAndSleepWaits) {
    const uint32_t start = winapi::GetTickCount();
    winapi::Sleep(50);
    // Only a lower bound is checked, because a sleep may overrun on a busy machine.
    EXPECT_GE(winapi::TicksSince(start, winapi::GetTickCount()), 50u);
}

TEST(TickCount, TestClockReplacesTickCountAndSleep) {
    uint32_t now = 0xFFFFFFF0u;
    std::vector<uint32_t> sleeps;
    // Both lambdas capture the locals now and sleeps by reference, so both replacements must be
    // reset before the test returns.
    winapi::SetTickCountSource([&] { return now; });
    winapi::SetSleepFunction([&](uint32_t ms) {
        sleeps.push_back(ms);
        now += ms;
    });
    winapi::Sleep(700);
    // 0xFFFFFFF0 + 700 wraps to 0x2AC in uint32_t, and this is the value the replacement clock
    // reports after the replacement sleep advanced now.
    EXPECT_EQ(winapi::GetTickCount(), 0xFFFFFFF0u + 700u);
    EXPECT_EQ(sleeps, std::vector<uint32_t>{700});
    winapi::SetTickCountSource({});
    winapi::SetSleepFunction({});
    // After the reset the real counter is read again, which is not expected to equal the
    // replacement value.
    EXPECT_NE(winapi::GetTickCount(), now);
}

TEST(DesktopDirectory, IsTheUsersXdgDesktopDirectory) {
    QTemporaryDir home;
    const std::string homePath = home.path().toStdString();
    winapi_test::ScopedEnv homeEnv("HOME", homePath);
    winapi_test::ScopedEnv config("XDG_CONFIG_HOME", homePath + "/.config");
    // With no user-dirs.dirs under the config home, the default HOME/Desktop is expected.
    EXPECT_EQ(winapi::DesktopDirectory(), homePath + "/Desktop");
    QDir().mkpath(home.path() + "/.config");
    // The user-dirs file overrides the default, and $HOME inside it must be expanded to the test's
    // HOME.
    std::ofstream(homePath + "/.config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Plocha\"\n";
    EXPECT_EQ(winapi::DesktopDirectory(), homePath + "/Plocha");
}

TEST(SoftInputPanel, CallsAreRecordedAndPassedToTheInputMethod) {
    // Creates the shared QGuiApplication once, since the calls are passed on to the input method.
    winapi_test::GuiApplication();
    // Drops calls recorded earlier in the process, so only this test's two calls are compared.
    winapi::ClearSipShowIMCalls();
    EXPECT_TRUE(winapi::SipShowIM(winapi::SIPF_ON));
    EXPECT_TRUE(winapi::SipShowIM(winapi::SIPF_OFF));
    EXPECT_EQ(winapi::SipShowIMCalls(),
              (std::vector<uint32_t>{winapi::SIPF_ON, winapi::SIPF_OFF}));
    winapi::ClearSipShowIMCalls();
    EXPECT_TRUE(winapi::SipShowIMCalls().empty());
}

}  // namespace
