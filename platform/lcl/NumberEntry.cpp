/*
 * Maps a number-entry kind to Qt input-method hints, chooses a kind from a table field type, and
 * applies the hints to a control; only the decimal kind also turns on the decimal keys.
 */
#include "platform/lcl/NumberEntry.h"

#include <QWidget>

#include "platform/lcl/DecimalKeys.h"

namespace lcl {

Qt::InputMethodHints NumberEntryHints(TNumberEntry entry) {
    switch (entry) {
        case TNumberEntry::Digits:
            return Qt::ImhDigitsOnly;
        case TNumberEntry::Decimal:
            return Qt::ImhFormattedNumbersOnly;
        case TNumberEntry::PreferDigits:
            return Qt::ImhPreferNumbers;
        case TNumberEntry::None:
            break;
    }
    // None falls through to here and gets no hints.
    return Qt::ImhNone;
}

TNumberEntry NumberEntryOfField(dbf::TFieldType type) {
    switch (type) {
        case dbf::TFieldType::ftInteger:
        case dbf::TFieldType::ftLargeint:
        case dbf::TFieldType::ftFloat:
            // Integer fields also get Decimal, so their keyboard offers the sign and separator.
            return TNumberEntry::Decimal;
        default:
            return TNumberEntry::None;
    }
}

void SetNumberEntry(QWidget& control, TNumberEntry entry) {
    control.setInputMethodHints(NumberEntryHints(entry));
    if (entry == TNumberEntry::Decimal) UseDecimalKeys();
}

}  // namespace lcl
