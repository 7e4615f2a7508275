// The calculator window, built in code: the display and the keypad panel. It routes every typed
// key to the keypad, and on closing with "OK" writes the displayed value into its target, an edit
// box (as text) or a table field (as a number).
#pragma once

#include <QPointer>
#include <string>

#include "documents/calculator/VROCalcPanel.h"
#include "platform/lcl/Forms.h"

class QFrame;
class QLabel;
class QLineEdit;
class TVROCalculatorDialog;
namespace dbf {
class TDbf;
class TField;
}  // namespace dbf

class TVROCalculatorForm : public lcl::TForm {
  public:
    explicit TVROCalculatorForm(TVROCalculatorDialog* owner);

    // Builds the main panel, the display and the keypad panel of the layout.
    virtual void BuildControls(TVROCalculatorLayout layout);

    // The target written on "OK" and the control focused after a field is written; a new
    // target replaces the old one.
    void SetTarget(QLineEdit* edit);
    void SetTarget(dbf::TField* field);
    void SetNextControl(QWidget* next) { nextControl_ = next; }
    QWidget* NextControl() const { return nextControl_; }

    // Notifications of the keypad panel.
    void OkClick();
    void CancelClick();
    void CalcKey(char& key);
    void DisplayChange();

    // Writes the displayed value into the target (see the class comment).
    void TransferResult();

    TVROCalculatorPanel* CalculatorPanel() const { return calculatorPanel_; }
    QLabel* DisplayLabel() const { return displayLabel_; }
    QFrame* DisplayPanel() const { return displayPanel_; }
    QFrame* MainPanel() const { return mainPanel_; }

  private:
    void FormKeyPress(char32_t& key);
    void FormClose(lcl::TCloseAction& action);

    TVROCalculatorDialog* owner_;
    QFrame* mainPanel_ = nullptr;
    QFrame* displayPanel_ = nullptr;
    QLabel* displayLabel_ = nullptr;
    TVROCalculatorPanel* calculatorPanel_ = nullptr;

    // Target: an edit box, or a table field kept by its table and name (the table outlives
    // the window; its field objects may be made anew when it is reopened).
    QPointer<QLineEdit> targetEdit_;
    dbf::TDbf* targetTable_ = nullptr;
    std::string targetFieldName_;
    QPointer<QWidget> nextControl_;
};

// Makes the calculator window for the dialog: the window in the normal layout, centred on the
// screen.
TVROCalculatorForm* CreateCalculatorForm(TVROCalculatorDialog* owner, TVROCalculatorLayout layout);
