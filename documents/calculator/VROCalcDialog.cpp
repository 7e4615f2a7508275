/*
 * Owns the calculator window, which is built on the first ShowFor and reused by every later one.
 * Each opening sets the target and the next control, resets the keypad from the dialog's fields,
 * and shows the window. The form calls back into CalcKey and DisplayChange, which pass the call on
 * to the assigned notification.
 */
#include "documents/calculator/VROCalcDialog.h"

#include <algorithm>

#include "documents/calculator/VROCalcForm.h"

TVROCalculatorDialog::TVROCalculatorDialog() = default;

TVROCalculatorDialog::~TVROCalculatorDialog() {
    OnChange = nullptr;
    OnDisplayChange = nullptr;
    form_.reset();
}

void TVROCalculatorDialog::ShowFor(QLineEdit* target, QWidget* next) {
    TVROCalculatorForm* form = PrepareForm(next);
    form->SetTarget(target);
    form->Show();
}

void TVROCalculatorDialog::ShowFor(dbf::TField* target, QWidget* next) {
    TVROCalculatorForm* form = PrepareForm(next);
    form->SetTarget(target);
    form->Show();
}

// The keypad gets the dialog's memory_, then 'C' clears its display, status and pending operator.
// A Precision of 0 or 1 is raised to 2.
TVROCalculatorForm* TVROCalculatorDialog::PrepareForm(QWidget* next) {
    if (!form_) form_.reset(CreateCalculatorForm(this, CalculatorLayout));
    TVROCalculatorForm* form = form_.get();
    form->SetCaption(Title);
    form->SetNextControl(next);

    TVROCalculatorPanel* panel = form->CalculatorPanel();
    panel->SetMemory(memory_);
    panel->HandleKey('C');
    panel->SetPrecision(std::max<uint8_t>(Precision, 2));
    panel->SetBeepOnError(BeepOnError);
    // When Value is 0, the display keeps the 0 left by 'C'.
    if (Value != 0) panel->SetValue(Value);

    // The result is reset so that FormClose transfers a value only when OK is pressed during this
    // opening, never because of an OK from an earlier one.
    form->SetModalResult(lcl::mrNone);
    return form;
}

void TVROCalculatorDialog::Change() {
    if (OnChange) OnChange(this);
}

void TVROCalculatorDialog::CalcKey(char& key) {
    if (OnCalcKey) OnCalcKey(this, key);
}

void TVROCalculatorDialog::DisplayChange() {
    if (OnDisplayChange) OnDisplayChange(this);
}
