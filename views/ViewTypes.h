#pragma once
// The records and small rules that views share: the archive form of a CodeRecord, code
// comparison, market-type tests, display kinds and their page modes, period stepping, the history
// entry of a shown main object and the code-list provider through which a view reaches the
// instrument lists of its page frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/CStockRecord.h"
#include "settings/CurrentStock.h"

namespace platform {
class Archive;
}  // namespace platform

namespace views {

class CViewObject;

// The right-hand side pane of a chart page: the width it starts with and the least width it can be
// made, at which every panel in it still shows each value whole.
inline constexpr int kSidePaneWidth = 200;
inline constexpr int kSidePaneMinWidth = 170;

// Display kinds that the view switches on.
inline constexpr int kKindKLine = 105;
inline constexpr int kKindIndexKLine = 36;
inline constexpr int kKindTrend = 96;
inline constexpr int kKindInfoPage = 80;
inline constexpr int kKindReport = 130;

// Writes or reads the archive form of a record: kind, flags, market type, the code as text (at
// most 6 characters kept), bytes 16-47 one by one, then twelve words, which a load reads only
// when the archive's version in force is above 0. A short load leaves the record unchanged and
// answers false.
bool SerializeCodeRecord(platform::Archive& archive, settings::CodeRecord& record);
// The 72 bytes of a record, for whole-record comparison.
bool IsSameRecord(const settings::CodeRecord& a, const settings::CodeRecord& b);
// False when either is null; else equal market types and equal code texts.
bool IsSameStockCode(const settings::CodeRecord* a, const settings::CodeRecord* b);

// Market-type parts and the index test used by the instrument switch.
constexpr int MarketSubType(int type) { return type & 0xF; }
constexpr int MarketClass(int type) { return type & 0xF000; }
constexpr int MarketExchange(int type) { return type & 0x0F00; }
constexpr bool IsIndexType(int type) {
  return MarketClass(type) == 0x1000 && MarketExchange(type) != 0 &&
         (MarketSubType(type) == 0 || MarketSubType(type) == 14);
}
// The index page kind of a stock: 16-34 for a built-in index, 40 for any other index, 96 for a
// stock that is no index.
int GetIndexPageKind(const foundation::CStockRecord& stock);

// The page mode that shows a display kind.
int PageModeOfKind(int kind);
// Period stepping of the period keys.
int NextPeriodOf(int period);
int PreviousPeriodOf(int period);

// One shown main object and the record it was shown with. The entry owns its object.
struct HistoryEntry {
  CViewObject* object = nullptr;
  settings::CodeRecord record;
  const foundation::CStockRecord* stock = nullptr;
};
using HistoryList = std::vector<std::unique_ptr<HistoryEntry>>;

// The host of a view's page frame that supplies its instrument lists.
class CCodeListProvider {
 public:
  virtual ~CCodeListProvider() = default;
  // Appends the instruments that a record stands for (a market, a list of markets, a sector).
  virtual void FillInstrumentList(const settings::CodeRecord& record,
                                  std::vector<foundation::CStockRecord*>& list) = 0;
  // The next or previous instrument of the stock's market type, wrapping round; null for none.
  virtual foundation::CStockRecord* NextStockInType(const foundation::CStockRecord& stock) = 0;
  virtual foundation::CStockRecord* PrevStockInType(const foundation::CStockRecord& stock) = 0;
  // Told after a switch of instrument that looked the stock up.
  virtual void OnViewCodeChanged() {}
};

}  // namespace views
