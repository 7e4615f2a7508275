// A keypad button of the calculator: its kind (1 to 28) gives its caption and what it does; its
// tag is the position of its key in the key string (kinds 1 to 22) or -1.
#pragma once

#include <QToolButton>
#include <string>

namespace calcbutton {
constexpr int Digit0 = 1;  // Digit0 + n is the digit n, up to 9
constexpr int Sign = 11;
constexpr int Separator = 12;
constexpr int Divide = 13;
constexpr int Multiply = 14;
constexpr int Subtract = 15;
constexpr int Add = 16;
constexpr int SquareRoot = 17;
constexpr int Percent = 18;
constexpr int Reciprocal = 19;
constexpr int Equals = 20;
constexpr int Backspace = 21;
constexpr int Clear = 22;
constexpr int MemoryAdd = 23;
constexpr int MemoryStore = 24;
constexpr int MemoryRecall = 25;
constexpr int MemoryClear = 26;
constexpr int Ok = 27;
constexpr int Cancel = 28;
constexpr int LastKeyKind = Clear;  // kinds up to this one send a key to the engine
}  // namespace calcbutton

class TVROCalcButton : public QToolButton {
  public:
    // The caption comes from the kind; the separator key shows the process-wide decimal
    // separator of this moment.
    TVROCalcButton(int kind, QWidget* parent);

    int Kind() const { return kind_; }
    int Tag() const { return tag_; }
    // The key the button sends to the engine (kinds 1 to 22), else 0.
    char Key() const;

    static std::string CaptionOf(int kind);

  private:
    int kind_;
    int tag_;
};
