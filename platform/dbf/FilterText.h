// Helpers for code that builds filter texts from values.
#pragma once

#include <string>
#include <string_view>

namespace dbf {

// The value as a double-quoted filter literal: "text" with every double quote inside doubled
// (ab"c -> "ab""c"). The filter parser reads "" inside a "..." literal (and '' inside '...') as
// one quote character, so whatever the value holds, the comparison selects exactly the rows
// whose field equals it.
std::string QuotedFilterValue(std::string_view value);

}  // namespace dbf
