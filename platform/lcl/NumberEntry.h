// Number entry: the input-method hints of a field that takes a number, so that the on-screen
// keyboard opens on its number layout instead of the letters; a field that takes a decimal
// number also takes both decimal keys as the separator.
#pragma once

#include <QtCore/qnamespace.h>

#include "platform/dbf/FieldDefs.h"

class QWidget;

namespace lcl {

enum class TNumberEntry {
    None,          // text: the letters
    Digits,        // a whole number of digits only (a document number, a count)
    Decimal,       // a number with a sign and the decimal separator (an amount, a quantity)
    PreferDigits,  // free text that is mostly a number: digits first, the letters one key away
};

Qt::InputMethodHints NumberEntryHints(TNumberEntry entry);

// The entry of a table field typed into a grid cell: numbers are decimal, the rest text.
TNumberEntry NumberEntryOfField(dbf::TFieldType type);

// Gives the control the hints of the entry (replacing its hints); a decimal entry also takes
// "." and "," as the decimal separator (DecimalKeys.h).
void SetNumberEntry(QWidget& control, TNumberEntry entry);

}  // namespace lcl
