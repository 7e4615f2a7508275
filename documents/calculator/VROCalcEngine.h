// The calculating engine of the calculator: display text, status, pending operator, operand and
// memory, driven one key character at a time. No widgets; the keypad panel wraps it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Status of the display: the next digit starts a new number, a number is being typed, or the
// display shows the error.
enum class TCalcState { NewNumber, Entering, Failed };

// Key characters the engine knows besides digits, operators and separators.
namespace calckeys {
constexpr char Backspace = 8;
constexpr char Enter = 13;
constexpr char Escape = 27;
constexpr char CtrlC = 3;
constexpr char CtrlV = 22;
// Keys of the keypad buttons of kinds 1 to 22, by position (the buttons' tags).
constexpr std::string_view KeyString = "0123456789_./*-+Q%R=\bC";
}  // namespace calckeys

class TVROCalcEngine {
  public:
    TVROCalcEngine();

    // One key character: digits, separators, operators, "_", "Q", "R", backspace, "C" or
    // Escape; in status Failed only "C" and Escape act.
    void HandleKey(char key);

    // Clear: status NewNumber, display 0, pending operator "="; memory and operand stay.
    void Clear();
    // A start value: the display shows it, status NewNumber, pending operator "=".
    void SetValue(double value);

    // Memory keys. MemoryAdd, MemoryStore and MemoryRecall do nothing in status Failed;
    // MemoryClear acts in any status.
    void MemoryAdd();
    void MemoryStore();
    void MemoryRecall();
    void MemoryClear();

    // The "OK" key: false in status Failed; otherwise writes the display again from its own
    // value (normalising what was typed) and returns true.
    bool Accept();

    // Reading the display: 0 in status Failed, otherwise the number the text shows. A text
    // cut short (an exponent form shortened by backspace, for example "1.5E-") reads as the
    // longest beginning of it that is a number, so reading never fails.
    double DisplayValue() const;
    // Writing the display: general number format with the effective precision (at most 15
    // significant digits, what a double holds); a value that is not finite is an error; only
    // a text that differs from the current one is shown and raises OnDisplayChange.
    void SetDisplayValue(double value);

    const std::string& Text() const { return text_; }
    TCalcState Status() const { return status_; }
    char Operator() const { return operator_; }
    double Operand() const { return operand_; }
    double Memory() const { return memory_; }
    void SetMemory(double value) { memory_ = value; }
    uint8_t Precision() const { return precision_; }
    void SetPrecision(uint8_t value) { precision_ = value; }
    // Effective precision: the precision, but at least 2.
    int EffectivePrecision() const;
    bool BeepOnError() const { return beepOnError_; }
    void SetBeepOnError(bool value) { beepOnError_ = value; }  // errors make no sound anyway
    // Sets the display text as it is (no number formatting) and raises OnTextChanged when it
    // differs.
    void SetText(const std::string& text);

    // Notifications; each is optional.
    std::function<void()> OnError;
    std::function<void()> OnResult;
    std::function<void()> OnTextChanged;
    std::function<void(char& key)> OnCalcKey;
    std::function<void()> OnDisplayChange;

  private:
    void BeginNumber();
    void AppendSeparator();
    void AppendDigit(char digit);
    void RemoveLastCharacter();
    void ApplyOperator(char key);
    void SetError();
    static bool IsSeparatorKey(char key);

    std::string text_ = "0";
    TCalcState status_ = TCalcState::NewNumber;
    char operator_ = '=';
    double operand_ = 0;
    double memory_ = 0;
    uint8_t precision_ = 15;
    bool beepOnError_ = true;
};
