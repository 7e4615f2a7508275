/*
 * OnEnter and OnExit attach a FocusFilter, a child of the control, that watches that control for
 * focus-in or focus-out. It runs the handler under Application.Guarded and never consumes the
 * event. DropFocusEvents empties the handlers of every filter under a window, so later focus
 * changes run nothing.
 */
#include "platform/lcl/FocusEvents.h"

#include <QEvent>
#include <QWidget>

#include "platform/lcl/Application.h"

namespace lcl {

namespace {

// Runs the handler when the watched control receives the event type; owned by the control.
class FocusFilter : public QObject {
  public:
    FocusFilter(QWidget* control, QEvent::Type type, std::function<void()> handler)
        : QObject(control), type_(type), handler_(std::move(handler)) {
        control->installEventFilter(this);
    }

    void Drop() { handler_ = nullptr; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // watched == parent() limits the handler to the control the filter was made for.
        if (event->type() == type_ && watched == parent() && handler_) {
            Application.Guarded(handler_);
        }
        return false;
    }

  private:
    QEvent::Type type_;
    std::function<void()> handler_;
};

}  // namespace

void OnEnter(QWidget* control, std::function<void()> handler) {
    new FocusFilter(control, QEvent::FocusIn, std::move(handler));
}

void OnExit(QWidget* control, std::function<void()> handler) {
    new FocusFilter(control, QEvent::FocusOut, std::move(handler));
}

void DropFocusEvents(QWidget* window) {
    for (QObject* child : window->findChildren<QObject*>()) {
        if (auto* filter = dynamic_cast<FocusFilter*>(child)) filter->Drop();
    }
}

}  // namespace lcl
