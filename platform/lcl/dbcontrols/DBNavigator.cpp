/*
 * Builds a row of four tool buttons, indexed by TNavigateBtn, that move the linked table's current
 * record. The field link calls UpdateButtons on every table notification, and SetDataSource calls
 * it directly, so the enabled buttons follow the table. A click runs the move and then OnClick
 * inside Application.Guarded. Icons come from the widget style on first polish.
 */
#include "platform/lcl/dbcontrols/DBNavigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "platform/dbf/Dbf.h"
#include "platform/lcl/Application.h"

namespace lcl {
namespace {

struct ButtonLook {
    const char* name;
    QStyle::StandardPixmap icon;
};

// Indexed by the TNavigateBtn value, so the order here must stay first, prior, next, last.
constexpr std::array<ButtonLook, 4> kLooks = {{
    {"nbFirst", QStyle::SP_MediaSkipBackward},
    {"nbPrior", QStyle::SP_ArrowLeft},
    {"nbNext", QStyle::SP_ArrowRight},
    {"nbLast", QStyle::SP_MediaSkipForward},
}};

}  // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent), link_([this] { UpdateButtons(); }) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(kLooks[i].name);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        // The loop index becomes the enum value; this holds because buttons_ and kLooks both
        // follow the enum order.
        auto which = static_cast<TNavigateBtn>(i);
        connect(button, &QToolButton::clicked, this, [this, which] { BtnClick(which); });
        buttons_[i] = button;
    }
    UpdateButtons();
}

bool TDBNavigator::event(QEvent* event) {
    // The icons are loaded when the navigator is first polished, before it is laid out and
    // shown: a form that is created and never shown does not load them.
    if (event->type() == QEvent::Polish && !iconsSet_) {
        iconsSet_ = true;
        for (size_t i = 0; i < buttons_.size(); ++i)
            buttons_[i]->setIcon(style()->standardIcon(kLooks[i].icon));
    }
    return QWidget::event(event);
}

// Detaches the link first, while the buttons its callback touches still exist.
TDBNavigator::~TDBNavigator() {
    link_.SetDataSource(nullptr);
}

void TDBNavigator::SetDataSource(dbf::TDataSource* source) {
    link_.SetDataSource(source);
    UpdateButtons();
}

void TDBNavigator::SetVisibleButtons(std::initializer_list<TNavigateBtn> buttons) {
    // Every button not named in the list is hidden; an empty list hides all four.
    visible_.fill(false);
    for (TNavigateBtn button : buttons) visible_[button] = true;
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setVisible(visible_[i]);
}

bool TDBNavigator::ButtonVisible(TNavigateBtn button) const {
    return visible_[button];
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
    Application.Guarded([&] {
        dbf::TDbf* dataSet = link_.DataSet();
        if (dataSet && dataSet->Active()) {
            switch (button) {
                case nbFirst:
                    dataSet->First();
                    break;
                case nbPrior:
                    dataSet->Prior();
                    break;
                case nbNext:
                    dataSet->Next();
                    break;
                case nbLast:
                    dataSet->Last();
                    break;
            }
        }
        // OnClick runs after any move, and also when no table is open or active.
        if (OnClick) OnClick(button);
    });
}

void TDBNavigator::UpdateButtons() {
    dbf::TDbf* dataSet = link_.DataSet();
    // Example: with Bof true and Eof false, First and Prior are disabled while Next and Last are
    // enabled. An empty, closed or missing table disables all four.
    bool active = dataSet && dataSet->Active() && !dataSet->IsEmpty();
    bool back = active && !dataSet->Bof();
    bool forward = active && !dataSet->Eof();
    buttons_[nbFirst]->setEnabled(back);
    buttons_[nbPrior]->setEnabled(back);
    buttons_[nbNext]->setEnabled(forward);
    buttons_[nbLast]->setEnabled(forward);
}

}  // namespace lcl
