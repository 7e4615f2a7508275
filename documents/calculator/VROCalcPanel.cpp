/*
 * Builds the calculator keypad frame around a TVROCalcEngine. Every button's click goes to
 * ButtonClick, which sends key buttons to the engine as characters and handles memory, OK and
 * Cancel itself. Typed keys from KeyPress are mapped onto the button tagged with their position in
 * calckeys::KeyString, so a keystroke takes the same path as a click. The engine's callbacks are
 * relayed to the panel's optional std::function notifications, except text changes, which first
 * refresh the display label. The memory indicator is refreshed after SetMemory and after the
 * memory buttons that change the stored value.
 */
#include "documents/calculator/VROCalcPanel.h"

#include <QLabel>

#include "documents/calculator/VROCalcButton.h"
#include "platform/lcl/Application.h"
#include "platform/sysutils/SysUtils.h"

namespace {
// Every button gets this height; keypad rows are 24 apart, which leaves 2 between them.
constexpr int kButtonHeight = 22;
}

TVROCalculatorPanel::TVROCalculatorPanel(QWidget* parent, TVROCalculatorLayout layout)
    : QFrame(parent) {
    setObjectName(QStringLiteral("CalculatorPanel"));
    setFrameShape(QFrame::NoFrame);
    // The relays check each notification when the engine fires, so handlers may be assigned after
    // the panel is built.
    engine_.OnError = [this] {
        if (OnError) OnError();
    };
    engine_.OnResult = [this] {
        if (OnResult) OnResult();
    };
    // The text relay always runs TextChanged, so the display label follows the engine even when no
    // OnTextChange handler is set.
    engine_.OnTextChanged = [this] { TextChanged(); };
    engine_.OnCalcKey = [this](char& key) {
        if (OnCalcKey) OnCalcKey(key);
    };
    engine_.OnDisplayChange = [this] {
        if (OnDisplayChange) OnDisplayChange();
    };
    (void)layout;  // every layout gets the normal keypad
    BuildNormalKeypad();
}

void TVROCalculatorPanel::BuildNormalKeypad() {
    using namespace calcbutton;
    memoryPanel_ = new QFrame(this);
    memoryPanel_->setObjectName(QStringLiteral("MemoryPanel"));
    memoryPanel_->setFrameShape(QFrame::Panel);
    memoryPanel_->setFrameShadow(QFrame::Sunken);
    memoryPanel_->setGeometry(6, 7, 34, 20);
    memoryLabel_ = new QLabel(memoryPanel_);
    memoryLabel_->setObjectName(QStringLiteral("MemoryLabel"));
    memoryLabel_->setAlignment(Qt::AlignCenter);
    memoryLabel_->setGeometry(3, 3, 26, 14);
    // The indicator copies the panel font and only turns bold off, so it keeps the family and
    // size.
    QFont plain = font();
    plain.setBold(false);
    memoryLabel_->setFont(plain);

    // The top row has OK and Cancel at the default width of 36, and Backspace and Clear at 44,
    // placed at 145 and 191.
    AddButton(Ok, 47, 6);
    AddButton(Cancel, 85, 6);
    AddButton(Backspace, 145, 6, 44);
    AddButton(Clear, 191, 6, 44);

    // The column lefts and the kind table together lay out the 4 by 6 grid; the table holds button
    // kinds, with digits as Digit0 plus their value.
    const int columns[] = {5, 47, 85, 123, 161, 199};
    const int rows[4][6] = {
        {MemoryClear, Digit0 + 7, Digit0 + 8, Digit0 + 9, Divide, SquareRoot},
        {MemoryRecall, Digit0 + 4, Digit0 + 5, Digit0 + 6, Multiply, Percent},
        {MemoryStore, Digit0 + 1, Digit0 + 2, Digit0 + 3, Subtract, Reciprocal},
        {MemoryAdd, Digit0, Sign, Separator, Add, Equals},
    };
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column) {
            // Row r sits at top 32 + 24·r, so the last row (r = 3) starts at 104 and ends at 126.
            AddButton(rows[row][column], columns[column], 32 + 24 * row);
        }
    }
}

// Buttons are kept in buttons_ in creation order, and ButtonOfKind and ButtonWithTag return the
// first match in that order; the panel is each button's Qt parent.
void TVROCalculatorPanel::AddButton(int kind, int left, int top, int width) {
    auto* button = new TVROCalcButton(kind, this);
    button->setGeometry(left, top, width, kButtonHeight);
    // The lambda captures the button, so one handler, ButtonClick, serves every button.
    lcl::OnClick(button, [this, button] { ButtonClick(button); });
    buttons_.push_back(button);
}

TVROCalcButton* TVROCalculatorPanel::ButtonOfKind(int kind) const {
    for (TVROCalcButton* button : buttons_) {
        if (button->Kind() == kind) return button;
    }
    // No button of that kind gives nullptr.
    return nullptr;
}

TVROCalcButton* TVROCalculatorPanel::ButtonWithTag(int tag) const {
    for (TVROCalcButton* button : buttons_) {
        if (button->Tag() == tag) return button;
    }
    // No button with that tag gives nullptr, and KeyPress then falls back to the engine.
    return nullptr;
}

void TVROCalculatorPanel::SetDisplayLabel(QLabel* label) {
    displayLabel_ = label;
    TextChanged();
}

void TVROCalculatorPanel::TextChanged() {
    if (displayLabel_) displayLabel_->setText(QString::fromStdString(engine_.Text()));
    if (OnTextChange) OnTextChange();
}

void TVROCalculatorPanel::HandleKey(char key) {
    engine_.HandleKey(key);
}

void TVROCalculatorPanel::KeyPress(char32_t key) {
    char32_t mapped = key;
    // Comma, point and the process-wide separator all become '.', so the separator button is
    // reached whichever of them is typed.
    if (key == U',' || key == U'.' || key == static_cast<char32_t>(sysutils::DecimalSeparator)) {
        mapped = U'.';
    } else if (key == calckeys::Enter) {
        mapped = U'=';
    } else if (key == calckeys::Escape) {
        mapped = U'C';
    }
    // Lower-case letters are folded to upper case before the lookup, so 'c' finds the same button
    // as 'C'.
    if (mapped >= U'a' && mapped <= U'z') mapped -= U'a' - U'A';
    // Only keys below 128 can be looked up; the key's position in KeyString is the tag searched
    // for.
    if (mapped < 128) {
        const size_t position = calckeys::KeyString.find(static_cast<char>(mapped));
        if (position != std::string_view::npos) {
            if (TVROCalcButton* button = ButtonWithTag(static_cast<int>(position))) {
                // Clicking runs ButtonClick, so the key behaves exactly like a mouse click on that
                // button.
                button->click();
                return;
            }
        }
    }
    // A key with no button goes to the engine as originally typed, not as mapped; keys of 128 and
    // above are dropped.
    if (key < 128) HandleKey(static_cast<char>(key));
}

void TVROCalculatorPanel::SetMemory(double value) {
    engine_.SetMemory(value);
    UpdateMemoryLabel();
}

void TVROCalculatorPanel::UpdateMemoryLabel() {
    // The indicator reads "M" whenever the memory is nonzero and is empty when it is zero.
    if (memoryLabel_)
        memoryLabel_->setText(engine_.Memory() != 0 ? QStringLiteral("M") : QString());
}

void TVROCalculatorPanel::ButtonClick(TVROCalcButton* button) {
    const int kind = button->Kind();
    // Kinds from Digit0 to LastKeyKind are key buttons whose character goes to the engine; the
    // remaining kinds are handled below.
    if (kind >= calcbutton::Digit0 && kind <= calcbutton::LastKeyKind) {
        HandleKey(button->Key());
        return;
    }
    switch (kind) {
        case calcbutton::MemoryAdd:
            engine_.MemoryAdd();
            UpdateMemoryLabel();
            break;
        case calcbutton::MemoryStore:
            engine_.MemoryStore();
            UpdateMemoryLabel();
            break;
        case calcbutton::MemoryRecall:
            // Recall changes the display, not the memory, so the indicator is not refreshed.
            engine_.MemoryRecall();
            break;
        case calcbutton::MemoryClear:
            engine_.MemoryClear();
            UpdateMemoryLabel();
            break;
        case calcbutton::Ok:
            // OnOk is raised only when the engine accepts the current entry; otherwise the click
            // has no further effect.
            if (engine_.Accept() && OnOk) OnOk();
            break;
        case calcbutton::Cancel:
            // Cancel skips the engine and only raises OnCancel.
            if (OnCancel) OnCancel();
            break;
        default:
            break;
    }
}
