// The text a grid cell shows for a field.
#pragma once

#include <string>

namespace dbf {
class TField;
}

namespace lcl {

// A blank field shows nothing; a number field with a display format shows FormatFloat of the
// format; everything else shows the field's text.
std::string CellDisplayText(const dbf::TField& field, const std::string& displayFormat);

bool IsNumberField(const dbf::TField& field);

}  // namespace lcl
