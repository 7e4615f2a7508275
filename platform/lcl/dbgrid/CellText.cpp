/*
 * Decides a grid cell's text. Null fields give an empty string, and integer, large-integer and
 * float fields with a display format go through FormatFloat. All others use the field's own text.
 */
#include "platform/lcl/dbgrid/CellText.h"

#include "platform/dbf/Field.h"
#include "platform/sysutils/SysUtils.h"

namespace lcl {

bool IsNumberField(const dbf::TField& field) {
    switch (field.DataType()) {
        case dbf::TFieldType::ftInteger:
        case dbf::TFieldType::ftLargeint:
        case dbf::TFieldType::ftFloat:
            return true;
        default:
            return false;
    }
}

std::string CellDisplayText(const dbf::TField& field, const std::string& displayFormat) {
    if (field.IsNull()) return "";
    if (!displayFormat.empty() && IsNumberField(field)) {
        return sysutils::FormatFloat(displayFormat, field.AsFloat());
    }
    return field.AsString();
}

}  // namespace lcl
