// Waiting for a window to reach the screen: a shown window is waited for, one that never gets
// there holds the program up for the bound only.
#include "platform/lcl/WindowExposure.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include "tests/platform/lcl/TestApplication.h"

namespace {

TEST(WindowExposure, AShownWindowIsWaitedForAndPainted) {
    lcl_test::TestApplication();
    QWidget window;
    window.resize(200, 100);
    window.show();
    EXPECT_TRUE(lcl::PaintWhenExposed(&window, 2000));
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_TRUE(window.windowHandle()->isExposed());
}

TEST(WindowExposure, AWindowThatNeverReachesTheScreenIsWaitedForUpToTheBound) {
    lcl_test::TestApplication();
    QWidget hidden;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(lcl::PaintWhenExposed(&hidden, 100));
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_LT(clock.elapsed(), 20000);  // the bound, with room for a loaded machine
}

}  // namespace
