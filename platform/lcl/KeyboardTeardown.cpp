/*
 * On destruction, resets every window's cursor; does nothing once no GUI application object
 * exists.
 */
#include "platform/lcl/KeyboardTeardown.h"

#include <QGuiApplication>
#include <QWindow>

namespace lcl {

KeyboardTeardownGuard::~KeyboardTeardownGuard() {
    if (qGuiApp == nullptr) return;
    for (QWindow* window : QGuiApplication::allWindows()) window->unsetCursor();
}

}  // namespace lcl
