#pragma once
// The order-line file of an instrument: "<code>.exchange" in the chart-line order folder, a run of
// 17516-byte entries that the trading tools write, each becoming an order line of the K-line
// page's main pane when its validity flag is set. The code is a plain file name in that folder or
// nothing is read; a file that is not a whole run of entries is left as it is and loads nothing.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace charts {

class CDrawTechKLine;

inline constexpr std::size_t kOrderLineEntryBytes = 17516;
inline constexpr std::size_t kOrderLineValidFlagAt = 17000;
// The most entries a file may hold before it is taken as damaged.
inline constexpr std::size_t kMaxOrderLineEntries = 1024;

enum class OrderLineFileState {
  Missing,   // no file, or the code is not a plain file name
  Damaged,   // not a whole run of entries: set aside as its damaged copy, named in the run log
  NoneValid, // read whole, no valid entry: the file is removed
  Loaded,    // at least one valid entry
};

// The valid entries of the code's file in the folder (with its trailing '/').
OrderLineFileState ReadOrderLineFile(const std::string& folder, const std::string& codeText,
                                     std::vector<std::vector<std::byte>>& entries);

// Turns an entry into the pane's order line number `number` (1, 2, …); empty until the trading
// tools install it, and no order line is drawn.
using OrderLineEntryHook = std::function<void(CDrawTechKLine* pane, int number, std::span<const std::byte> entry)>;
void InstallOrderLineEntries(OrderLineEntryHook hook);
const OrderLineEntryHook& OrderLineEntries();

}  // namespace charts
