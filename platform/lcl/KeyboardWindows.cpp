#include "platform/lcl/KeyboardWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWindow>

namespace lcl {
namespace {

constexpr const char* kWatched = "lclKeyboardWindowWatched";
constexpr const char* kHiddenTransparent = "lclKeyboardWindowHiddenTransparent";

// Puts the keyboard's panel under the modal window now in front, or under none. Its small
// windows (tool tips, such as the selection handles) are never blocked and keep their own.
void BelongToModalWindow() {
    QWindow* modal = QGuiApplication::modalWindow();
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window == modal || !IsKeyboardWindow(*window) || window->type() == Qt::ToolTip) {
            continue;
        }
        if (window->transientParent() != modal) window->setTransientParent(modal);
    }
}

// A keyboard window left on the screen fully transparent goes off it; when the keyboard makes
// it visible again (a fade in), it comes back.
void HideIfTransparent(QWindow* window) {
    QPointer<QWindow> later(window);
    // Queued: the keyboard shows a window before it sets its opacity, and fades in steps.
    QMetaObject::invokeMethod(
        window,
        [later] {
            if (later == nullptr || later->opacity() > 0 || !later->isVisible()) return;
            later->hide();
            later->setProperty(kHiddenTransparent, true);
        },
        Qt::QueuedConnection);
}

void Watch(QWindow* window) {
    if (window->property(kWatched).toBool()) return;
    window->setProperty(kWatched, true);
    QObject::connect(window, &QWindow::opacityChanged, window, [window](qreal opacity) {
        if (opacity <= 0) {
            HideIfTransparent(window);
        } else if (window->property(kHiddenTransparent).toBool()) {
            window->setProperty(kHiddenTransparent, false);
            window->show();
        }
    });
}

// Watches windows being shown and hidden: a modal window changes which one blocks, and a
// keyboard window is watched from its first showing on.
class KeyboardWindowWatch : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWindowType()) {
            return false;
        }
        auto* window = static_cast<QWindow*>(watched);
        if (IsKeyboardWindow(*window)) {
            Watch(window);
            // Shown or hidden by the keyboard itself: no longer hidden for its transparency.
            window->setProperty(kHiddenTransparent, false);
            if (type == QEvent::Show) {
                HideIfTransparent(window);
                BelongToModalWindow();
            }
        }
        if (!pending_) {
            // The application's list of modal windows changes after the event.
            pending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    pending_ = false;
                    BelongToModalWindow();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    bool pending_ = false;
};

}  // namespace

bool IsKeyboardWindow(const QWindow& window) {
    return window.isTopLevel() && window.flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

void LookAfterKeyboardWindows() {
    static QPointer<QCoreApplication> lookingAfter;
    if (qApp == nullptr || lookingAfter == qApp) return;
    lookingAfter = qApp;
    qApp->installEventFilter(new KeyboardWindowWatch(qApp));
}

}  // namespace lcl
