#pragma once
// The built-in column definitions, which InitColumnPropertyTable adds to the empty table.

namespace grids {

void BuildBuiltinColumns();

}  // namespace grids
