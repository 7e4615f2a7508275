/*
 * Builds the two arrow buttons of an up-down control and keeps position_ within min_ and max_.
 * Each click is run under Application.Guarded and goes through Click. Click first takes the
 * associated edit's text as the position when it is a whole number, then steps the position, shows
 * it and raises OnClick. SetAssociate limits the edit to digits, and the position is written back
 * to it whenever it is shown.
 */
#include "platform/lcl/updown/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/lcl/Application.h"
#include "platform/lcl/NumberEntry.h"

namespace lcl {

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    up_->setObjectName("Up");
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    down_->setObjectName("Down");
    for (QToolButton* button : {up_, down_}) {
        // The buttons take no focus when clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    connect(up_, &QToolButton::clicked, this,
            [this] { Application.Guarded([this] { Click(TUDBtnType::btNext); }); });
    connect(down_, &QToolButton::clicked, this,
            [this] { Application.Guarded([this] { Click(TUDBtnType::btPrev); }); });
}

void TUpDown::SetAssociate(QLineEdit* edit) {
    associate_ = edit;
    if (edit != nullptr) SetNumberEntry(*edit, TNumberEntry::Digits);  // it takes a whole number
    ShowPosition();
}

void TUpDown::SetMin(int value) {
    min_ = value;
    // Raising the minimum above the maximum raises the maximum with it: with max 100, SetMin(150)
    // makes both 150 and the position 150.
    max_ = std::max(max_, min_);
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::SetPosition(int value) {
    position_ = std::clamp(value, min_, max_);
    ShowPosition();
}

void TUpDown::Click(TUDBtnType button) {
    if (associate_ != nullptr) {
        bool whole = false;
        const int shown = associate_->text().trimmed().toInt(&whole);
        // Text that is not a whole number leaves the stored position as it was.
        if (whole) position_ = std::clamp(shown, min_, max_);
    }
    const int step = button == TUDBtnType::btNext ? 1 : -1;
    // A step is clamped, so at the maximum Next leaves the position unchanged, yet OnClick is
    // still raised. With min 0, max 10 and the edit showing " 7 ", Next gives 8.
    position_ = std::clamp(position_ + step, min_, max_);
    ShowPosition();
    if (OnClick) OnClick(button);
}

void TUpDown::ShowPosition() {
    if (associate_ != nullptr) associate_->setText(QString::number(position_));
}

}  // namespace lcl
