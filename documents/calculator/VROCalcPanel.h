// The calculator's keypad panel: the keypad buttons, the memory indicator and the engine; it
// writes the display into the window's display label and routes typed keys to the buttons.
#pragma once

#include <QFrame>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

#include "documents/calculator/VROCalcEngine.h"

class QLabel;
class TVROCalcButton;

enum class TVROCalculatorLayout { clNormal, clSimple };

class TVROCalculatorPanel : public QFrame {
  public:
    // Builds the keypad of the layout (only the normal layout has one of its own) with the
    // process-wide decimal separator as the separator key's caption.
    TVROCalculatorPanel(QWidget* parent, TVROCalculatorLayout layout);

    // The engine: one key character.
    void HandleKey(char key);
    // A typed key: ",", "." and the decimal separator become ".", Enter "=", Escape "C"; upper
    // case; a key of the key string clicks the button tagged with its position. Any other key
    // goes to the engine as typed.
    void KeyPress(char32_t key);
    // The click of every keypad button.
    void ButtonClick(TVROCalcButton* button);

    // The display label the panel writes into (none: the text is only kept).
    void SetDisplayLabel(QLabel* label);
    // Copies the display text into the display label and raises OnTextChange.
    virtual void TextChanged();

    double DisplayValue() const { return engine_.DisplayValue(); }
    const std::string& Text() const { return engine_.Text(); }
    TCalcState Status() const { return engine_.Status(); }
    double Memory() const { return engine_.Memory(); }
    // Sets the memory and updates the indicator.
    void SetMemory(double value);
    void SetPrecision(uint8_t value) { engine_.SetPrecision(value); }
    uint8_t Precision() const { return engine_.Precision(); }
    void SetBeepOnError(bool value) { engine_.SetBeepOnError(value); }
    // A start value: display, status NewNumber, pending operator "=".
    void SetValue(double value) { engine_.SetValue(value); }

    TVROCalcButton* ButtonOfKind(int kind) const;
    TVROCalcButton* ButtonWithTag(int tag) const;
    QLabel* MemoryLabel() const { return memoryLabel_; }

    // Notifications; each is optional.
    std::function<void()> OnError;
    std::function<void()> OnOk;
    std::function<void()> OnCancel;
    std::function<void()> OnResult;
    std::function<void()> OnTextChange;
    std::function<void(char& key)> OnCalcKey;
    std::function<void()> OnDisplayChange;

  private:
    void BuildNormalKeypad();
    void AddButton(int kind, int left, int top, int width = 36);
    void UpdateMemoryLabel();

    TVROCalcEngine engine_;
    std::vector<TVROCalcButton*> buttons_;
    QFrame* memoryPanel_ = nullptr;
    QLabel* memoryLabel_ = nullptr;
    QPointer<QLabel> displayLabel_;
};
