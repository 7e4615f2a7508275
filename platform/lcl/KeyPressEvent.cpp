/*
 * Sends a control's typed characters to a handler that may drop them. A filter is parented to the
 * control and installed on it, and passes on the first character of each key press's text.
 * Returning true stops the control from seeing that key.
 */
#include "platform/lcl/KeyPressEvent.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include "platform/lcl/Application.h"

namespace lcl {

namespace {

// Passes the typed characters of the watched control to the handler; owned by the control.
class KeyPressFilter : public QObject {
  public:
    KeyPressFilter(QWidget* control, std::function<void(char32_t&)> handler)
        : QObject(control), handler_(std::move(handler)) {
        control->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || watched != parent()) return false;
        const auto* keyEvent = static_cast<const QKeyEvent*>(event);
        const QString text = keyEvent->text();
        if (text.isEmpty() || keyEvent->key() == Qt::Key_Delete) return false;
        char32_t key = text.toUcs4().value(0);
        const bool control = key < 32 && key != 8 && key != 9 && key != 13 && key != 27;
        if (control || key == 127) return false;
        // A handler that changes the key to another non-zero value does not alter the event; the
        // control still gets the original character.
        bool dropped = false;
        Application.Guarded([&] {
            handler_(key);
            dropped = key == 0;
        });
        return dropped;
    }

  private:
    std::function<void(char32_t&)> handler_;
};

}  // namespace

void OnKeyPress(QWidget* control, std::function<void(char32_t& key)> handler) {
    new KeyPressFilter(control, std::move(handler));
}

}  // namespace lcl
