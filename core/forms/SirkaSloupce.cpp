/*
 * A zero Tag stores the column's width and widens it; otherwise the stored width comes back and
 * Tag returns to 0.
 */
#include "core/forms/SirkaSloupce.h"

#include "platform/dbf/Field.h"
#include "platform/lcl/dbgrid/DBGrid.h"

void PrepniSirkuSloupce(lcl::TDBGrid& grid, lcl::TColumn& column) {
    dbf::TField* field = column.Field();
    if (field == nullptr) return;
    if (field->Tag() == 0) {
        field->SetTag(column.Width());
        column.SetWidth(grid.ClientWidth());
    } else {
        column.SetWidth(field->Tag());
        field->SetTag(0);
    }
}
