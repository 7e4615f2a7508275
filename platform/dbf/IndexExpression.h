// dBase index-key expressions: parsed once against the table's fields, evaluated per record
// into a sort key that orders by plain byte comparison.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/RecordLayout.h"

namespace dbf {

class KeyExpression {
  public:
    virtual ~KeyExpression() = default;
    char KeyType() const { return keyType_; }     // 'C' text, 'N' number, 'D' date
    int KeyLength() const { return keyLength_; }  // 'C': bytes; 'N' and 'D': 8
    // 'C': the text of KeyLength() bytes (upper-cased for a case-insensitive tag);
    // 'N', 'D': 8 bytes that sort like the number (the Julian day for a date).
    virtual std::string Evaluate(const char* record) const = 0;
    // The fields the key is computed from, as the expression names them.
    const std::vector<FieldSlot>& Inputs() const { return inputs_; }

  protected:
    char keyType_ = 'C';
    int keyLength_ = 0;
    std::vector<FieldSlot> inputs_;
};

// Expressions: field names, 'text' and "text" literals, numbers, "+" (joins texts, adds
// numbers), Str(number[, length[, decimals]]) (right-aligned, length 10 by default, "*" when
// it does not fit), Upper(text), parentheses; names without regard to case. Throws EIndexError.
std::unique_ptr<KeyExpression> CompileKeyExpression(std::string_view text,
                                                    const FieldLookup& lookup,
                                                    bool caseInsensitive);

// The 8-byte sort key of a number and back.
std::string NumberSortKey(double value);
double SortKeyNumber(std::string_view key);

}  // namespace dbf
