#pragma once
// The request packets of the grid tables that other parts of the program build as well.

#include <cstdint>
#include <vector>

#include "childframe/RequestBatch.h"
#include "foundation/CStockRecord.h"

namespace grids {

class CZQGridTable;

// The stock-list request (0x0201) of the stocks: the tag and key given, the count at 16, the codes
// from byte 20 (a null stock leaves 8 zero bytes), the one code also in the head. Each stock is
// appended to `out` when given. Empty for no stocks.
childframe::RequestBuffer BuildStockListRequest(const std::vector<const foundation::CStockRecord*>& stocks,
                                                std::int8_t tag, std::uint32_t key,
                                                std::vector<const foundation::CStockRecord*>* out = nullptr);

// The wanted-data bits of the column groups the table shows: 0x10 for a field 10204-10215, 0x20
// for 10216-10227, 0x40 for 10228-10236 (the fields that the pushes 'j', 'k' and 'l' refresh).
std::uint16_t ColumnGroupBits(const CZQGridTable& table);

}  // namespace grids
