// The calculator dialog: the program's one calculator. A screen opens it beside an entry with a
// target (an edit box or a table field); the window is shown modeless and "OK" writes the
// displayed value into the target.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "documents/calculator/VROCalcPanel.h"

class QLineEdit;
class QWidget;
class TVROCalculatorForm;
namespace dbf {
class TField;
}

class TVROCalculatorDialog {
  public:
    TVROCalculatorDialog();
    // Clears OnChange and OnDisplayChange, then frees the window.
    virtual ~TVROCalculatorDialog();
    TVROCalculatorDialog(const TVROCalculatorDialog&) = delete;
    TVROCalculatorDialog& operator=(const TVROCalculatorDialog&) = delete;

    // Opens the calculator for the target: builds the window at the first call, resets the
    // display, the status, the pending operator and the memory, and shows the window modeless.
    // Returns at once. The next control gets the focus after a field has been written.
    void ShowFor(QLineEdit* target, QWidget* next = nullptr);
    void ShowFor(dbf::TField* target, QWidget* next = nullptr);

    // Raise the notification of the same name when one is assigned.
    virtual void Change();
    virtual void CalcKey(char& key);
    virtual void DisplayChange();

    std::string Title = "Kalkulačka";  // caption of the window, set at every opening
    uint8_t Precision = 15;            // significant digits and typing limit; below 2 counts as 2
    double Value = 0;                  // start value of the display when not 0
    bool BeepOnError = true;           // errors make no sound
    TVROCalculatorLayout CalculatorLayout = TVROCalculatorLayout::clNormal;

    std::function<void(TVROCalculatorDialog* sender, char& key)> OnCalcKey;
    std::function<void(TVROCalculatorDialog* sender)> OnDisplayChange;
    std::function<void(TVROCalculatorDialog* sender)> OnChange;  // never raised by ShowFor

    double Memory() const { return memory_; }
    // The window, once ShowFor has built it; nullptr before.
    TVROCalculatorForm* Form() const { return form_.get(); }

  private:
    TVROCalculatorForm* PrepareForm(QWidget* next);

    double memory_ = 0;
    std::unique_ptr<TVROCalculatorForm> form_;
};
