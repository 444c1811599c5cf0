#pragma once
// The copies of an instrument's record that chart objects and text tables keep, against the code
// tables: once new tables are built (a server's after the local store's), a copy takes the
// previous close of the tables' own record of its instrument, the close before the trading day
// the new tables name.

#include "foundation/CStockRecord.h"

namespace charts {

// The copy takes the previous close of the listed record of its instrument: true when that
// changed it; false, the copy unchanged, without a listed record or with a listed previous close
// below 1.
bool TakeListedPreviousClose(foundation::CStockRecord& copy);

// The trading day the code tables name for the instrument's market; 0 without a record or a table.
std::int32_t TablesDateOf(const foundation::CStockRecord* stock);

}  // namespace charts
