// Where a field lies in a record buffer; shared by the filter and index-expression compilers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dbf {

struct FieldSlot {
    std::string name;
    char type = 'C';  // 'C', 'N', 'F', 'D', 'L'
    int offset = 0;   // from the start of the record (the deleted flag is byte 0)
    int width = 0;
    int decimals = 0;

    std::string_view Bytes(const char* record) const {
        return std::string_view(record + offset, static_cast<size_t>(width));
    }
    bool IsNumeric() const { return type == 'N' || type == 'F'; }
};

// Finds a field by name without regard to case.
using FieldLookup = std::function<std::optional<FieldSlot>(std::string_view name)>;

}  // namespace dbf
