/*
 * Builds a keypad button from its kind and maps the kind to a caption and to the key it sends the
 * engine. The tag is the kind less one for kinds 1 to 22, so it indexes calckeys::KeyString
 * directly; every other kind gets tag -1 and sends no key.
 */
#include "documents/calculator/VROCalcButton.h"

#include "documents/calculator/VROCalcEngine.h"
#include "platform/sysutils/SysUtils.h"

// Example: kind 13 (Divide) gives tag 12, and KeyString[12] is '/'; kind 11 (Sign) gives tag 10,
// the '_' that the engine reads as negate.
TVROCalcButton::TVROCalcButton(int kind, QWidget* parent)
    : QToolButton(parent),
      kind_(kind),
      tag_(kind >= 1 && kind <= calcbutton::LastKeyKind ? kind - 1 : -1) {
    setObjectName(QStringLiteral("CalcButton%1").arg(kind));
    setText(QString::fromStdString(CaptionOf(kind)));
    // The button never takes the focus, so clicking it leaves the focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
}

char TVROCalcButton::Key() const {
    // The separator sends the current decimal separator instead of the '.' at its place in the key
    // string, because AppendSeparator looks for that separator in the display text.
    if (kind_ == calcbutton::Separator) return sysutils::DecimalSeparator;
    if (tag_ < 0) return 0;
    return calckeys::KeyString[static_cast<size_t>(tag_)];
}

std::string TVROCalcButton::CaptionOf(int kind) {
    // Kinds 1 to 10 are the digits: kind 4 gives '0' + 3, the caption "3".
    if (kind >= calcbutton::Digit0 && kind < calcbutton::Digit0 + 10) {
        return std::string(1, static_cast<char>('0' + kind - calcbutton::Digit0));
    }
    switch (kind) {
        case calcbutton::Sign:
            return "±";
        case calcbutton::Separator:
            return std::string(1, sysutils::DecimalSeparator);
        case calcbutton::Divide:
            return "/";
        case calcbutton::Multiply:
            return "*";
        case calcbutton::Subtract:
            return "-";
        case calcbutton::Add:
            return "+";
        case calcbutton::SquareRoot:
            return "sqrt";
        case calcbutton::Percent:
            return "%";
        case calcbutton::Reciprocal:
            return "1/x";
        case calcbutton::Equals:
            return "=";
        case calcbutton::Backspace:
            return "<-";
        case calcbutton::Clear:
            return "C";
        case calcbutton::MemoryAdd:
            return "MP";
        case calcbutton::MemoryStore:
            return "MS";
        case calcbutton::MemoryRecall:
            return "MR";
        case calcbutton::MemoryClear:
            return "MC";
        case calcbutton::Ok:
            return "OK";
        case calcbutton::Cancel:
            return "Esc";
        // Kinds outside 1 to 28 get an empty caption.
        default:
            return "";
    }
}
