#include "platform/lcl/WindowExposure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
    QCoreApplication::processEvents();
    while (!exposed() && clock.elapsed() < maxMs) {
        QThread::msleep(5);
        QCoreApplication::processEvents();
    }
    const bool onScreen = exposed();
    widget->repaint();
    QCoreApplication::processEvents();
    return onScreen;
}

}  // namespace lcl
