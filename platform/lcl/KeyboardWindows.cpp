#include "platform/lcl/KeyboardWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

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

// The X screen the program's display names (":0.1" is screen 1).
int ScreenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    if (dot < 0 || dot < display.lastIndexOf(':')) return 0;
    bool number = false;
    const int screen = display.mid(dot + 1).toInt(&number);
    return number ? screen : 0;
}

// Whether the window system shows the transparent parts of a window as such: on X only while a
// compositing manager runs (it owns the screen's selection "_NET_WM_CM_S<screen>"); elsewhere
// the window system composes the windows itself.
bool TransparencyShown() {
    auto* x11 = qGuiApp != nullptr
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) return true;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(ScreenNumber());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
            nullptr),
        &std::free);
    if (atom == nullptr) return true;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner != nullptr && owner->owner != XCB_NONE;
}

// The keyboard's small windows (its text-selection handles) draw a picture on a transparent
// ground: without a compositing manager the ground is black, a square over the form.
bool DrawnAsASquare(const QWindow& window) {
    return window.type() == Qt::ToolTip && !TransparencyShown();
}

void HideLater(QWindow* window) {
    QPointer<QWindow> later(window);
    QMetaObject::invokeMethod(
        window,
        [later] {
            if (later != nullptr && later->isVisible()) later->hide();
        },
        Qt::QueuedConnection);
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
        } else if (window->property(kHiddenTransparent).toBool() && !DrawnAsASquare(*window)) {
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
                if (DrawnAsASquare(*window)) {
                    HideLater(window);
                } else {
                    HideIfTransparent(window);
                }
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
