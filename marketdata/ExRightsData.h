#pragma once
// Ex-rights events of each instrument ("default.PWR" in the settings folder): the dates on which
// bonus shares, rights issues or cash dividends took effect, in one process-wide map from the
// instrument (market type and code, InstrumentKey.h) to its items, and the adjustment of bars
// before or after those dates. A block head of the file carries the market type in its first two
// bytes; a head of the older form leaves them 0 and its events belong to the one stock of its code.
//
// The map is guarded by a lock; items handed out stay valid until the next load or release.
// Dates travel in the file as 32-bit seconds; they are read and written as unsigned numbers, so
// that dates up to 2106 survive a save (a signed reading would turn those after 2038 into 1901).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/NoteSlotPool.h"
#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"

namespace platform {
class ByteReader;
}  // namespace platform

namespace marketdata {

struct ExRightsItem {
  std::uint8_t inUse = 1;   // only items marked 1 adjust bars
  std::int32_t date = 0;    // YYYYMMDD
  float divisor = 1;        // 1 + bonus + rights (1 when that is 0)
  float addend = 0;         // rights × rights price − dividend
  float bonus = 0;          // per share
  float rights = 0;
  float rightsPrice = 0;
  float dividend = 0;

  // An item in use with the derived divisor and addend.
  static ExRightsItem Make(std::int32_t date, float bonus, float rights, float rightsPrice,
                           float dividend);
};

using ExRightsItems = std::vector<std::unique_ptr<ExRightsItem>>;

// Reads one 20-byte event as files and server updates carry it: u32 date in seconds, then the
// bonus ratio, rights ratio, rights price and cash dividend as f32. False (reader failed) when
// the bytes end first.
bool ReadExRightsEvent(platform::ByteReader& reader, ExRightsItem& item);

// Adjustment modes.
inline constexpr int kAdjustForward = 0x20000;
inline constexpr int kAdjustBackward = 0x40000;

// "default.PWR" in the settings folder.
std::string GetDefaultExRightsPath();

// As LoadCurrentFinance: empty path loads the default file, the default path saves (gives 0),
// another path imports that file (only when at least one code block can be read from it). A load
// gives the number of codes in the map.
int LoadExRights(std::string_view path);
inline int SaveExRights() { return LoadExRights(GetDefaultExRightsPath()); }

// Imports an ex-rights file beside the events kept: every instrument the file holds takes the
// file's events (its list stays the same list), the others keep theirs, and the merged store is
// written to the default file. The number of instruments read from the file; 0, with nothing
// changed, when none can be read (a missing, empty, short or foreign file).
int ImportExRights(std::string_view path);

void ReleaseExRights(bool destroy);

// The items of an instrument (any market class); one without an entry gets a new empty one so that
// the caller can add items. A code of market type 0 names the one stock of its code text. Null for
// a null or empty code or before the first load. The caller must not change the items while
// another thread adjusts bars.
ExRightsItems* FindExRightsRecords(const foundation::StockCode* code);

// Empties items, then for a stock-class code with an entry appends its item pointers; their
// number (0 for a null code, another class, an index or no map). An index never takes the events
// of a stock with the same code text.
int CopyExRightsRecords(const foundation::StockCode* code, std::vector<const ExRightsItem*>& items);
inline int GetStockExRights(const foundation::StockCode* code,
                            std::vector<const ExRightsItem*>& items) {
  return CopyExRightsRecords(code, items);
}

// The note chains that adjusted bars point to: a bar's attachment word holds a small token of a
// chain of this pool (never an address); slot 1 of the chain points to the bar's item.
class ExRightsNotes {
 public:
  // The chain of a token, or null for 0 or a token this pool did not give.
  foundation::NoteSlot* Chain(std::uint32_t token) const;
  std::uint32_t AddChain();
  void Clear();

 private:
  foundation::NoteSlotPool m_pool;
  std::vector<foundation::NoteSlot*> m_chains;
};

// Adjusts one bar with a code's items (mode kAdjustForward, kAdjustBackward, or anything else for
// marking only) and, with notes, marks the bar of an ex-rights day. Always 1.
int AdjustBarForExRights(DayRecord& bar, std::span<const ExRightsItem* const> items, int mode,
                         int priceUnit, ExRightsNotes* notes);

// Every bar with the code's items and price unit, without notes; mode 1 stands for forward; an
// index is left as it is. The number of bars, or -1 for no bars, no code, mode 0 or no ex-rights
// data.
int AdjustBarsForExRights(std::span<DayRecord> bars, const foundation::StockCode* code, int mode);

}  // namespace marketdata
