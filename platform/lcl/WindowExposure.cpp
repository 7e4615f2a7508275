/*
 * Waits, without letting input through, for a widget's window to be exposed before painting it,
 * and forces an immediate layout and repaint of a window.
 */
#include "platform/lcl/WindowExposure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace lcl {

bool PaintWhenExposed(QWidget* widget, int maxMs) {
    QElapsedTimer clock;
    clock.start();
    auto exposed = [widget] {
        const QWindow* window = widget->window()->windowHandle();
        return window != nullptr && window->isExposed();
    };
    constexpr auto kNoInput = QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(kNoInput);
    while (!exposed() && clock.elapsed() < maxMs) {
        // Polls every 5 ms: the window system's mapping arrives as an event, so each pass
        // processes events again and rechecks until maxMs has elapsed.
        QThread::msleep(5);
        QCoreApplication::processEvents(kNoInput);
    }
    const bool onScreen = exposed();
    widget->repaint();
    QCoreApplication::processEvents(kNoInput);
    return onScreen;
}

void RedrawNow(QWidget* widget) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    widget->window()->repaint();
}

}  // namespace lcl
