// The screen a run of the screen tests works on. ctest names it in VESKODKY_TEST_SCREEN as
// "<W>x<H>", with "+wm" for a window manager (for example "240x320+wm"): the run then starts a
// virtual X display of that size, with openbox on it for "+wm", and the program's windows go
// there, with the real on-screen keyboard at hand. Without the variable the run is on the
// headless platform that ctest gives it, where there is no keyboard.
#pragma once

#include <QSize>
#include <optional>

namespace app_test {

struct ScreenUnderTest {
    QSize size;
    bool windowManager = false;
};

// The screen VESKODKY_TEST_SCREEN names; nullopt when it names none.
std::optional<ScreenUnderTest> VirtualScreen();

// True when the run has the on-screen keyboard (on a virtual display).
bool WithKeyboard();

}  // namespace app_test
