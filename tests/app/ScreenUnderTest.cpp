#include "tests/app/ScreenUnderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "tests/support/VirtualDisplay.h"

namespace app_test {

std::optional<ScreenUnderTest> VirtualScreen() {
    const char* named = std::getenv("VESKODKY_TEST_SCREEN");
    if (named == nullptr) return std::nullopt;
    static const std::regex form(R"((\d+)x(\d+)(\+wm)?)");
    std::cmatch parts;
    if (!std::regex_match(named, parts, form)) return std::nullopt;
    ScreenUnderTest screen;
    screen.size = QSize(std::stoi(parts[1]), std::stoi(parts[2]));
    screen.windowManager = parts[3].matched;
    return screen;
}

bool WithKeyboard() {
    return VirtualScreen().has_value();
}

namespace {

// Never ended from here: the application object, kept to the end of the process, would lose its
// display. The display's processes end with the test process; the pointer keeps it reachable.
test_support::VirtualDisplay* display = nullptr;

// Brings the display up before the first test makes the application object.
class VirtualScreenEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        const char* named = std::getenv("VESKODKY_TEST_SCREEN");
        if (named == nullptr) return;
        const std::optional<ScreenUnderTest> screen = VirtualScreen();
        ASSERT_TRUE(screen) << "VESKODKY_TEST_SCREEN=" << named << " names no screen";
        const std::string size =
            std::to_string(screen->size.width()) + "x" + std::to_string(screen->size.height());
        display = new test_support::VirtualDisplay(size, screen->windowManager);
        ASSERT_TRUE(display->Ready()) << display->Error();
        setenv("DISPLAY", display->Name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("QT_IM_MODULE", "qtvirtualkeyboard", 1);
    }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new VirtualScreenEnvironment);

}  // namespace

}  // namespace app_test

// The on-screen keyboard's script engine leaves its memory to the end of the process, with stacks
// that end inside Qt: a leak check on the X displays would report only that. The same cases run
// headless, where the check holds. Read by the leak checker of a sanitizer build at exit.
extern "C" int __lsan_is_turned_off() {
    return std::getenv("VESKODKY_TEST_SCREEN") != nullptr ? 1 : 0;
}
