/*
 * Wraps the value in double quotes and writes each inner double quote twice, so the filter parser
 * reads the literal back as the same value.
 */
#include "platform/dbf/FilterText.h"

namespace dbf {

std::string QuotedFilterValue(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace dbf
