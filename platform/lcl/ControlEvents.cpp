/*
 * Gives each control at most one event filter, a child object found by its name, holding the three
 * handlers that OnKeyPress, OnEnter and OnExit set; setting a handler again replaces it. The
 * filter goes with the control, and every handler runs under Application.Guarded, so an error is
 * reported instead of reaching Qt.
 */
#include "platform/lcl/ControlEvents.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include "platform/lcl/Application.h"

namespace lcl {

namespace {

class ControlEventFilter : public QObject {
  public:
    explicit ControlEventFilter(QWidget* control) : QObject(control) {
        setObjectName(kName);
        control->installEventFilter(this);
    }

    // The filter of the control, made at the first use.
    static ControlEventFilter& Of(QWidget* control) {
        // Direct children only, so the filter of a child widget is not taken for this control's.
        auto* filter = control->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
        return filter != nullptr ? *static_cast<ControlEventFilter*>(filter)
                                 : *new ControlEventFilter(control);
    }

    std::function<void(char32_t&)> keyPress;
    std::function<void()> enter;
    std::function<void()> exit;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                // True consumes the event, so a dropped character never reaches the control.
                return keyPress && KeyPress(static_cast<QKeyEvent*>(event));
            case QEvent::FocusIn:
                if (enter && FromWithinWindow(static_cast<QFocusEvent*>(event))) {
                    Application.Guarded(enter);
                }
                break;
            case QEvent::FocusOut:
                if (exit && FromWithinWindow(static_cast<QFocusEvent*>(event))) {
                    Application.Guarded(exit);
                }
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    static constexpr const char* kName = "lclControlEvents";

    static bool FromWithinWindow(const QFocusEvent* event) {
        // Focus that arrives with activating the window or with a popup is ignored.
        return event->reason() != Qt::ActiveWindowFocusReason &&
               event->reason() != Qt::PopupFocusReason;
    }

    // True when the handler dropped the character.
    bool KeyPress(const QKeyEvent* event) {
        const QString text = event->text();
        if (text.isEmpty() || event->key() == Qt::Key_Delete) return false;
        // Only the first code point is passed; other control characters and DEL (127) go through
        // without the handler.
        char32_t key = text.toUcs4().value(0);
        const bool control = key < 32 && key != 8 && key != 9 && key != 13 && key != 27;
        if (control || key == 127) return false;
        bool dropped = false;
        Application.Guarded([&] {
            keyPress(key);
            // Only 0 counts: a handler that puts in another character still lets the typed one
            // through, and a handler that throws leaves it through too.
            dropped = key == 0;
        });
        return dropped;
    }
};

}  // namespace

void OnKeyPress(QWidget* control, std::function<void(char32_t& key)> handler) {
    ControlEventFilter::Of(control).keyPress = std::move(handler);
}

void OnEnter(QWidget* control, std::function<void()> handler) {
    ControlEventFilter::Of(control).enter = std::move(handler);
}

void OnExit(QWidget* control, std::function<void()> handler) {
    ControlEventFilter::Of(control).exit = std::move(handler);
}

}  // namespace lcl
