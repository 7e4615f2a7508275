// The title tap of the grids: widens a column to the grid's client width and back again. The
// column's field keeps the width from before in its Tag (0 = not widened).
#pragma once

namespace lcl {
class TDBGrid;
class TColumn;
}  // namespace lcl

void PrepniSirkuSloupce(lcl::TDBGrid& grid, lcl::TColumn& column);
