// Record filters: parses a filter text once against the table's fields and tests records.
#pragma once

#include <memory>
#include <string_view>

#include "platform/dbf/RecordLayout.h"

namespace dbf {

class CompiledFilter {
  public:
    virtual ~CompiledFilter() = default;
    virtual bool Matches(const char* record) const = 0;
};

// Grammar (keywords and field names without regard to case):
//   expr       := term { "or" term }
//   term       := factor { "and" factor }
//   factor     := "not" factor | "(" expr ")" | comparison
//   comparison := operand ("=" | "<>" | "<" | ">" | "<=" | ">=") operand
//   operand    := field | number | "text" | 'text'      ("" or '' inside: one quote)
// A text field compares with text, byte for byte, trailing blanks of both sides aside; a number
// field with a number or with a text that holds a number; a date field with "YYYYMMDD" or a
// date in the short date format; a logical field with "T"/"F" (also Y/N, True/False).
// Blank numbers count as 0, blank logicals as false. Throws EFilterError with the position.
std::unique_ptr<CompiledFilter> CompileFilter(std::string_view text, const FieldLookup& lookup);

}  // namespace dbf
