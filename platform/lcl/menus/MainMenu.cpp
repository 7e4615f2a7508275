/*
 * Keeps a menu bar docked along the bottom edge of its form. Dock reserves the bar's height in the
 * form's bottom contents margin so the form's layout leaves room for it, then places the bar
 * across the form's full width and raises it above the form's other children. The event filter
 * re-docks on each resize or show of the form, AddItem re-docks after each new action, and the
 * destructor gives the reserved margin back.
 */
#include "platform/lcl/menus/MainMenu.h"

#include <QAction>
#include <QEvent>

namespace lcl {

TMainMenu::TMainMenu(QWidget* form) : QMenuBar(form) {
    // A non-native bar stays a widget in the form, so Dock can place it.
    setNativeMenuBar(false);
    form->installEventFilter(this);
    Dock();
    show();
}

TMainMenu::~TMainMenu() {
    if (QWidget* form = parentWidget()) {
        QMargins margins = form->contentsMargins();
        // The returned margin is never made negative.
        margins.setBottom(std::max(0, margins.bottom() - reserved_));
        form->setContentsMargins(margins);
    }
}

QAction* TMainMenu::AddItem(const std::string& name, const std::string& caption) {
    auto* action = new QAction(QString::fromUtf8(caption.data(), caption.size()), this);
    action->setObjectName(QString::fromUtf8(name.data(), name.size()));
    addAction(action);
    // A new item can change the bar's height, so the reserved margin is brought up to date.
    Dock();
    return action;
}

int TMainMenu::ItemCount() const {
    return static_cast<int>(actions().size());
}

QAction* TMainMenu::Item(int index) const {
    const QList<QAction*> items = actions();
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

bool TMainMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        Dock();
    }
    return QMenuBar::eventFilter(watched, event);
}

void TMainMenu::Dock() {
    QWidget* form = parentWidget();
    // docking_ stops a second Dock from running while one is already under way.
    if (!form || docking_) return;
    docking_ = true;
    int height = sizeHint().height();
    if (height != reserved_) {
        QMargins margins = form->contentsMargins();
        // Only the change in height is applied, so the form's own margin is kept: bottom 4 with
        // nothing reserved and height 30 gives 34; a later height of 28 gives 32.
        margins.setBottom(margins.bottom() - reserved_ + height);
        reserved_ = height;
        form->setContentsMargins(margins);
    }
    setGeometry(0, form->height() - height, form->width(), height);
    raise();
    docking_ = false;
}

}  // namespace lcl
