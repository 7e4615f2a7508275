/*
 * A calculator driven one key character at a time. HandleKey sends each key to number entry
 * (BeginNumber, AppendDigit, AppendSeparator, RemoveLastCharacter), to the unary keys, or to
 * ApplyOperator, which folds the display into the pending operator and the stored operand. The
 * display is held as text: DisplayValue parses it, and SetDisplayValue formats a double into it. A
 * result that is not finite, a division by zero, or an invalid square root or reciprocal sets
 * status Failed, and then only the clear keys act. Status NewNumber makes the next digit replace
 * the display instead of extending it.
 */
#include "documents/calculator/VROCalcEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/sysutils/SysUtils.h"

namespace {

bool IsOperatorKey(char key) {
    switch (key) {
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
        case '%':
        case calckeys::Enter:
            return true;
        default:
            return false;
    }
}

// After these keys are applied, OnResult is raised.
bool IsResultKey(char key) {
    return key == '=' || key == '%' || key == calckeys::Enter;
}

}  // namespace

TVROCalcEngine::TVROCalcEngine() = default;

int TVROCalcEngine::EffectivePrecision() const {
    return std::max<int>(precision_, 2);
}

bool TVROCalcEngine::IsSeparatorKey(char key) {
    return key == ',' || key == '.' || key == sysutils::DecimalSeparator;
}

void TVROCalcEngine::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    if (OnTextChanged) OnTextChanged();
}

// Trailing characters are dropped one at a time until what is left parses as a finite number, so
// "1.5E-" yields 1.5 at the latest once it is cut to "1.5". An empty text gives 0.
double TVROCalcEngine::DisplayValue() const {
    if (status_ == TCalcState::Failed) return 0;
    std::string text = sysutils::Trim(text_);
    double value = 0;
    while (!text.empty()) {
        if (sysutils::TryStrToFloat(text, value) && std::isfinite(value)) return value;
        text.pop_back();
    }
    return 0;
}

// A value that formats to the text already shown raises neither OnTextChanged nor OnDisplayChange.
void TVROCalcEngine::SetDisplayValue(double value) {
    if (!std::isfinite(value)) {
        SetError();
        return;
    }
    const std::string text = sysutils::FloatToStrGeneral(value, EffectivePrecision());
    if (text == text_) return;
    SetText(text);
    if (OnDisplayChange) OnDisplayChange();
}

void TVROCalcEngine::SetError() {
    status_ = TCalcState::Failed;
    SetText("Error");
    if (OnError) OnError();
}

// Status is set before the display so that SetDisplayValue writes "0" over "Error".
void TVROCalcEngine::Clear() {
    status_ = TCalcState::NewNumber;
    SetDisplayValue(0);
    operator_ = '=';
}

void TVROCalcEngine::SetValue(double value) {
    SetDisplayValue(value);
    if (status_ == TCalcState::Failed) return;
    status_ = TCalcState::NewNumber;
    operator_ = '=';
}

// Only the first key of a new number resets the text to "0"; later keys extend what is typed.
void TVROCalcEngine::BeginNumber() {
    if (status_ != TCalcState::NewNumber) return;
    status_ = TCalcState::Entering;
    SetText("0");
}

void TVROCalcEngine::AppendSeparator() {
    BeginNumber();
    if (text_.find(sysutils::DecimalSeparator) == std::string::npos) {
        SetText(text_ + sysutils::DecimalSeparator);
    }
}

// A display of "0" counts as empty, so typing 7 gives "7", not "07". The sign does not count
// toward the limit: with precision 15, "-12" may grow to 16 characters. In exponent form no digit
// is added.
void TVROCalcEngine::AppendDigit(char digit) {
    BeginNumber();
    std::string text = text_ == "0" ? std::string() : text_;
    if (text.find('E') == std::string::npos) {
        const size_t limit =
            static_cast<size_t>(EffectivePrecision()) + (text.find('-') != std::string::npos);
        if (text.size() < limit) text += digit;
    }
    SetText(text.empty() ? "0" : text);
}

// After a result, BeginNumber first sets "0", so backspace shows 0. One character, or a sign and
// one digit, becomes "0"; "12.5" becomes "12.".
void TVROCalcEngine::RemoveLastCharacter() {
    BeginNumber();
    if (text_.size() == 1 || (text_.size() == 2 && text_[0] == '-')) {
        SetText("0");
    } else {
        SetText(text_.substr(0, text_.size() - 1));
    }
}

// A pending operator is applied only if a number was typed since the last one. Two operators in a
// row just replace the pending one. Percent example: 200 + 10 % gives r = 200*10/100 = 20 and
// shows 220; 200 * 10 % gives r = 0.1 and shows 20.
void TVROCalcEngine::ApplyOperator(char key) {
    if (status_ == TCalcState::Entering) {
        status_ = TCalcState::NewNumber;
        double r = DisplayValue();
        if (key == '%') {
            if (operator_ == '+' || operator_ == '-') {
                r = operand_ * r / 100;
            } else if (operator_ == '*' || operator_ == '/') {
                r = r / 100;
            }
        }
        switch (operator_) {
            case '+':
                SetDisplayValue(operand_ + r);
                break;
            case '-':
                SetDisplayValue(operand_ - r);
                break;
            case '*':
                SetDisplayValue(operand_ * r);
                break;
            case '/':
                if (r == 0) {
                    SetError();
                } else {
                    SetDisplayValue(operand_ / r);
                }
                break;
            default:
                break;
        }
        // On an error, the pending operator and the operand stay as they were.
        if (status_ == TCalcState::Failed) return;
    }
    // The result becomes the next operand: 2 + 3 + shows 5 and keeps 5 with '+' pending.
    operator_ = key;
    operand_ = DisplayValue();
    if (IsResultKey(key) && OnResult) OnResult();
}

// The drop test runs twice because OnCalcKey takes the key by reference and may change it.
void TVROCalcEngine::HandleKey(char key) {
    const auto dropped = [this](char k) {
        return status_ == TCalcState::Failed && k != 'C' && k != calckeys::Escape;
    };
    if (dropped(key)) return;
    if (OnCalcKey) OnCalcKey(key);
    if (dropped(key)) return;  // the notification may have replaced the key

    if (IsSeparatorKey(key)) {
        AppendSeparator();
    } else if (key >= '0' && key <= '9') {
        AppendDigit(key);
    } else if (key == calckeys::Backspace) {
        RemoveLastCharacter();
    } else if (key == '_') {
        SetDisplayValue(-DisplayValue());
    } else if (key == 'Q') {
        // Square root and reciprocal end the entry, so the next digit starts a new number. sqrt of
        // -4, or 1/x of 0, gives Error; 1/x of 4 shows 0.25.
        status_ = TCalcState::NewNumber;
        const double value = DisplayValue();
        if (value < 0) {
            SetError();
        } else {
            SetDisplayValue(std::sqrt(value));
        }
    } else if (key == 'R') {
        status_ = TCalcState::NewNumber;
        const double value = DisplayValue();
        if (value == 0) {
            SetError();
        } else {
            SetDisplayValue(1 / value);
        }
    } else if (IsOperatorKey(key)) {
        ApplyOperator(key);
    } else if (key == 'C' || key == calckeys::Escape) {
        Clear();
    }
    // Ctrl+C, Ctrl+V and every other key: nothing.
}

// The memory keys end the entry, so the next digit starts a new number.
void TVROCalcEngine::MemoryAdd() {
    if (status_ == TCalcState::Failed) return;
    status_ = TCalcState::NewNumber;
    memory_ += DisplayValue();
}

void TVROCalcEngine::MemoryStore() {
    if (status_ == TCalcState::Failed) return;
    status_ = TCalcState::NewNumber;
    memory_ = DisplayValue();
}

void TVROCalcEngine::MemoryRecall() {
    if (status_ == TCalcState::Failed) return;
    status_ = TCalcState::NewNumber;
    // BeginNumber switches status to Entering, so the recalled value counts as typed: an operator
    // that follows applies it.
    BeginNumber();
    SetDisplayValue(memory_);
}

void TVROCalcEngine::MemoryClear() {
    memory_ = 0;
}

// The display is reformatted from its own value here, so a typed "1." becomes "1".
bool TVROCalcEngine::Accept() {
    if (status_ == TCalcState::Failed) return false;
    SetDisplayValue(DisplayValue());
    return true;
}
