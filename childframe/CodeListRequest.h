#pragma once
// The code-list request (0x0A01) and the refresh-list request (0x0A0A) by which a requester tells
// the server which instruments to push: the 20-byte head (the tag, the kind in byte 3, key 0, no
// code, the count at 16), one StockCode per instrument and 8 zero bytes: 28 + 8 x n bytes.

#include <cstdint>
#include <vector>

#include "foundation/CStockRecord.h"

namespace childframe {

using RequestBuffer = std::vector<std::byte>;
// Instruments a requester wants pushed; the requester owns the records.
using StockItemList = std::vector<const foundation::CStockRecord*>;

// The most codes one list carries (the count is a 16-bit field).
inline constexpr std::size_t kMaxCodeListItems = 0x7FFF;

// Whether an item with the same market type and code text is in the list.
bool ContainsStockCode(const foundation::CStockRecord* item, const StockItemList& list);
// Appends the non-null items served by the kind (every item for kind 0) whose code is not in
// `out` yet; the size of `out`.
std::size_t CollectItemsByKind(const StockItemList& items, StockItemList& out, int kind);
// Appends the non-null items of the market groups 0x4400, 0x4900 and 0x5900 that the kind serves
// (any, when the kind is 0 or its own login grants it), skipping codes already in `out`.
std::size_t CollectItemsToRefresh(const StockItemList& items, StockItemList& out, int kind);
// Whether a market group needs the refresh list.
bool NeedsRefreshList(foundation::MarketType type);

// The 0x0A01 request over CollectItemsByKind, and the 0x0A0A request over
// CollectItemsToRefresh; always built, also for an empty choice.
RequestBuffer BuildCodeListRequest(const StockItemList& items, std::int8_t tag, int kind);
RequestBuffer BuildCodeListRequestEx(const StockItemList& items, std::int8_t tag, int kind);

}  // namespace childframe
