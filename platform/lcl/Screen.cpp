/*
 * Keeps the program-wide cursor state in step with Qt's override cursor, and reports the primary
 * screen's size and work area. A positive size set for tests replaces the real width or height.
 */
#include "platform/lcl/Screen.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace lcl {

TScreen Screen;

void TScreen::SetCursor(TCursor cursor) {
    if (cursor == cursor_) return;
    if (qApp != nullptr) {
        // Only a non-default cursor pushed an override, so only then is one popped before the new
        // cursor is applied.
        if (cursor_ != crDefault) QGuiApplication::restoreOverrideCursor();
        if (cursor == crHourGlass) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    cursor_ = cursor;
}

int TScreen::Width() const {
    if (testWidth_ > 0) return testWidth_;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->size().width() : 0;
}

int TScreen::Height() const {
    if (testHeight_ > 0) return testHeight_;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->size().height() : 0;
}

QRect TScreen::WorkAreaRect() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void TScreen::SetSizeForTests(int width, int height) {
    testWidth_ = width;
    testHeight_ = height;
}

void TScreen::ResetSize() { SetSizeForTests(0, 0); }

}  // namespace lcl
