#include "platform/lcl/WindowOrder.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace lcl {
namespace {

// Windows a driver works in: forms and boxes, not menus, tips or drop-down lists.
bool TakesActivation(const QObject* object) {
    if (!object->isWidgetType()) return false;
    const auto* widget = static_cast<const QWidget*>(object);
    if (!widget->isWindow()) return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// The window system still counts the window that is going as the one in front: it hands the
// focus on only once the window has left the screen, and then only with a window manager.
bool HadTheFocus(const QWidget& window) {
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus != nullptr && focus == window.windowHandle();
}

bool StaysOnTop(const QWindow& window) {
    return (window.flags() & Qt::WindowStaysOnTopHint) != 0;
}

class OrderKeeper : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Shown again, a window keeps its old place among the others: one that stays on top
        // goes above them first.
        if (type == QEvent::Show && watched->isWindowType() &&
            StaysOnTop(*static_cast<QWindow*>(watched))) {
            static_cast<QWindow*>(watched)->raise();
        }
        if ((type == QEvent::Show || type == QEvent::WindowActivate || type == QEvent::Hide) &&
            TakesActivation(watched)) {
            auto* window = static_cast<QWidget*>(watched);
            Drop(window);
            if (type != QEvent::Hide) {
                order_.emplace_back(window);
            } else if (!event->spontaneous() && HadTheFocus(*window)) {
                ActivateTopmost();
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void Drop(QWidget* window) {
        order_.erase(std::remove_if(order_.begin(), order_.end(),
                                    [window](const QPointer<QWidget>& w) {
                                        return w.isNull() || w == window;
                                    }),
                     order_.end());
    }

    // The window shown or active last that is still on the screen.
    void ActivateTopmost() {
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            QWidget* window = *it;
            if (window != nullptr && window->isVisible() && !window->isMinimized()) {
                window->activateWindow();
                return;
            }
        }
    }

    std::vector<QPointer<QWidget>> order_;
};

}  // namespace

void KeepWindowOrder() {
    static QPointer<QCoreApplication> installedOn;
    if (qApp == nullptr || installedOn == qApp) return;
    installedOn = qApp;
    qApp->installEventFilter(new OrderKeeper(qApp));
}

void RaiseWindowsThatStayOnTop() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && StaysOnTop(*window)) window->raise();
    }
}

}  // namespace lcl
