/*
 * Builds the calculator window: a fixed-size frame with a white display label above the keypad
 * panel, centred on the primary screen. The keypad's OK and Cancel set the modal result and close
 * the window. Closing only hides it; with result OK, FormClose writes the panel's value into the
 * target, which is an edit box or a named field of a table. Keys pressed on the form go to the
 * keypad and are then swallowed. The keypad's key and display notifications are passed on to the
 * owning dialog.
 */
#include "documents/calculator/VROCalcForm.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "documents/calculator/VROCalcDialog.h"
#include "platform/dbf/Dbf.h"
#include "platform/dbf/Field.h"
#include "platform/sysutils/SysUtils.h"

namespace {

// The keypad fills the bottom 129 of the 159 pixels, and the 30 above it hold the display panel,
// which spans 6 to 29.
constexpr int kClientWidth = 242;
constexpr int kClientHeight = 159;
constexpr int kKeypadHeight = 129;

// "MS Sans Serif", 8 point at 96 pixels per inch (11 pixels), bold.
QFont CalculatorFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

// Example: on a screen 1920 wide starting at x 0, a window 242 wide goes to x = 960 - 121 = 839.
// With no primary screen, the window stays where it is.
void CentreOnScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    window->move(area.x() + area.width() / 2 - window->width() / 2,
                 area.y() + area.height() / 2 - window->height() / 2);
}

}  // namespace

TVROCalculatorForm::TVROCalculatorForm(TVROCalculatorDialog* owner) : owner_(owner) {
    setObjectName(QStringLiteral("VROCalculatorForm"));
    SetCaption("Kalkulačka");
    KeyPreview = true;
    // Keys and closing at the form level go through FormKeyPress and FormClose.
    OnKeyPress = [this](char32_t& key) { FormKeyPress(key); };
    OnClose = [this](lcl::TCloseAction& action) { FormClose(action); };
}

void TVROCalculatorForm::BuildControls(TVROCalculatorLayout layout) {
    setFixedSize(kClientWidth, kClientHeight);
    setSizeGripEnabled(false);
    QFont font = CalculatorFont();
    setFont(font);

    mainPanel_ = new QFrame(this);
    mainPanel_->setObjectName(QStringLiteral("MainPanel"));
    mainPanel_->setFrameShape(QFrame::Panel);
    mainPanel_->setFrameShadow(QFrame::Sunken);
    mainPanel_->setGeometry(0, 0, kClientWidth, kClientHeight);

    displayPanel_ = new QFrame(mainPanel_);
    displayPanel_->setObjectName(QStringLiteral("DisplayPanel"));
    displayPanel_->setFrameShape(QFrame::Panel);
    displayPanel_->setFrameShadow(QFrame::Sunken);
    displayPanel_->setGeometry(6, 6, 230, 23);
    displayPanel_->setAutoFillBackground(true);
    QPalette white = displayPanel_->palette();
    white.setColor(QPalette::Window, Qt::white);
    displayPanel_->setPalette(white);

    displayLabel_ = new QLabel(displayPanel_);
    displayLabel_->setObjectName(QStringLiteral("DisplayLabel"));
    displayLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    displayLabel_->setGeometry(5, 2, 217, 15);
    QPalette black = displayLabel_->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    displayLabel_->setPalette(black);
    displayLabel_->setText(QStringLiteral("0"));

    // The keypad is aligned to the bottom of the main panel, inside its bevel.
    calculatorPanel_ = new TVROCalculatorPanel(mainPanel_, layout);
    calculatorPanel_->setFont(font);
    const QRect inside = mainPanel_->contentsRect();
    // QRect::bottom is top + height - 1, hence the + 1, so the keypad's lower edge meets the
    // bottom of the contents rectangle.
    calculatorPanel_->setGeometry(inside.left(), inside.bottom() + 1 - kKeypadHeight,
                                  inside.width(), kKeypadHeight);
    calculatorPanel_->SetDisplayLabel(displayLabel_);
    calculatorPanel_->OnOk = [this] { OkClick(); };
    calculatorPanel_->OnCancel = [this] { CancelClick(); };
    calculatorPanel_->OnCalcKey = [this](char& key) { CalcKey(key); };
    calculatorPanel_->OnDisplayChange = [this] { DisplayChange(); };
}

// Each SetTarget clears the other kind of target, so TransferResult writes to only one of them.
void TVROCalculatorForm::SetTarget(QLineEdit* edit) {
    targetEdit_ = edit;
    targetTable_ = nullptr;
    targetFieldName_.clear();
}

// The table and the field name are kept instead of the field, and the field is looked up again at
// transfer time. A null field leaves no target.
void TVROCalculatorForm::SetTarget(dbf::TField* field) {
    targetEdit_ = nullptr;
    targetTable_ = field ? &field->DataSet() : nullptr;
    targetFieldName_ = field ? field->FieldName() : std::string();
}

void TVROCalculatorForm::OkClick() {
    SetModalResult(lcl::mrOk);
    Close();
}

void TVROCalculatorForm::CancelClick() {
    SetModalResult(lcl::mrCancel);
    Close();
}

void TVROCalculatorForm::CalcKey(char& key) {
    if (owner_) owner_->CalcKey(key);
}

void TVROCalculatorForm::DisplayChange() {
    if (owner_) owner_->DisplayChange();
}

// The key is set to 0 after the keypad has it, so it goes no further.
void TVROCalculatorForm::FormKeyPress(char32_t& key) {
    if (calculatorPanel_) calculatorPanel_->KeyPress(key);
    key = 0;
}

// The window is hidden, not destroyed, so the dialog can show it again.
void TVROCalculatorForm::FormClose(lcl::TCloseAction& action) {
    action = lcl::TCloseAction::caHide;
    if (ModalResult() == lcl::mrOk) TransferResult();
}

void TVROCalculatorForm::TransferResult() {
    if (!calculatorPanel_) return;
    const double value = calculatorPanel_->DisplayValue();
    if (targetEdit_) {
        // The edit box receives FloatToStr of the value, and the focus returns to its window.
        targetEdit_->setText(QString::fromStdString(sysutils::FloatToStr(value)));
        targetEdit_->window()->activateWindow();
        targetEdit_->setFocus();
        return;
    }
    if (!targetTable_) return;
    // The window is modeless: the table may have left the edit state (the driver moved to
    // another row, which posted the row the calculator was opened for). Then nothing is
    // written, so a value is never put into a row it was not worked out for.
    const dbf::TDataSetState state = targetTable_->State();
    if (state == dbf::TDataSetState::dsEdit || state == dbf::TDataSetState::dsInsert) {
        // If the name no longer finds a field, nothing is written.
        if (dbf::TField* field = targetTable_->FindField(targetFieldName_)) {
            field->SetAsFloat(value);
        }
    }
    // The next control is used once, then cleared.
    if (nextControl_) {
        nextControl_->window()->activateWindow();
        nextControl_->setFocus();
    }
    nextControl_ = nullptr;
}

TVROCalculatorForm* CreateCalculatorForm(TVROCalculatorDialog* owner, TVROCalculatorLayout layout) {
    auto* form = new TVROCalculatorForm(owner);
    // The window is always built in the normal layout.
    (void)layout;
    form->BuildControls(TVROCalculatorLayout::clNormal);
    // Centring comes after BuildControls because it uses the window's size, which is fixed there
    // at 242 by 159.
    CentreOnScreen(form);
    return form;
}
