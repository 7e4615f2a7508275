// The on-screen keyboard's windows (top-level windows that take no focus): its panel stays within
// reach of a tap while a modal window is up, and none stays on the screen fully transparent.
#include "platform/lcl/KeyboardWindows.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <memory>

#include "tests/platform/lcl/TestApplication.h"

namespace {

// A window that counts the mouse presses it gets.
class TapWindow : public QWindow {
  public:
    explicit TapWindow(Qt::WindowFlags flags) {
        setFlags(flags);
        setGeometry(10, 10, 100, 40);
    }
    int taps = 0;

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++taps;
        event->accept();
    }
};

constexpr Qt::WindowFlags kKeyboardFlags =
    Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;

void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class KeyboardWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lcl_test::TestApplication();
        lcl::LookAfterKeyboardWindows();
    }
};

TEST_F(KeyboardWindowsTest, TapsReachTheKeyboardWhileAModalWindowIsUp) {
    struct Case {
        bool keyboardFirst;  // the keyboard is up before the modal window comes
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.keyboardFirst);
        TapWindow keyboard(kKeyboardFlags);
        TapWindow other(Qt::Window);  // one of the program's windows behind the modal one
        QWindow modal;
        modal.setModality(Qt::ApplicationModal);
        other.show();
        if (c.keyboardFirst) keyboard.show();
        modal.show();
        if (!c.keyboardFirst) keyboard.show();
        Settle();

        QTest::mouseClick(&keyboard, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(keyboard.taps, 1) << "the keyboard takes the tap";
        EXPECT_EQ(other.taps, 0) << "the window behind stays blocked";

        modal.hide();
        Settle();
        QTest::mouseClick(&keyboard, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(keyboard.taps, 2);
        EXPECT_EQ(other.taps, 1);
    }
}

// The keyboard fades its selection handles out (and may show one before fading it in): a
// keyboard window is on the screen only while it is shown and not fully transparent.
TEST_F(KeyboardWindowsTest, AKeyboardWindowFullyTransparentLeavesTheScreen) {
    struct Case {
        Qt::WindowFlags flags;
        bool keyboard;
    };
    const Case cases[] = {
        {kKeyboardFlags, true},
        {Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus, true},
        {Qt::Window, false},  // a window of the program keeps its own opacity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        TapWindow window(c.flags);
        window.show();
        Settle();
        for (qreal step : {0.8, 0.4, 0.1}) {
            window.setOpacity(step);
            Settle();
            EXPECT_TRUE(window.isVisible()) << "still fading at " << step;
        }
        window.setOpacity(0);
        Settle();
        EXPECT_EQ(window.isVisible(), !c.keyboard) << "faded out";
        window.setOpacity(0.3);
        Settle();
        EXPECT_TRUE(window.isVisible()) << "fading in again";

        window.setOpacity(0);
        Settle();
        window.hide();
        window.show();  // shown while transparent, and left so
        Settle();
        EXPECT_EQ(window.isVisible(), !c.keyboard) << "shown transparent";
        window.setOpacity(1);
        Settle();
        EXPECT_TRUE(window.isVisible()) << "made visible";
        window.hide();
        window.setOpacity(0.5);
        Settle();
        EXPECT_FALSE(window.isVisible()) << "hidden by its owner, it stays hidden";
    }
}

}  // namespace
