#pragma once
// The snapshot stores of the markets (one CMarketStore per code table, kept here by market key),
// the reading of one instrument's snapshot, trend and summary through them, and the per-thread
// workspace of the store's readers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/CBarCompressor.h"
#include "marketdata/CByteBlock.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/DayRecord.h"

namespace marketdata {

class CMarketTable;

// Opens (and with reset, first renews when its date is not the table's) the store of a table and
// lays it out for the table's stock list. 1 when the store is ready; 0 when the table has no
// store path or no stocks, or the file cannot be laid out.
int OpenMarketStore(CMarketTable& table, bool reset);
// OpenMarketStore (table, false) for every code table; the number of stores ready.
int OpenAllMarketStores();
// The store of the code's market, or null. Valid until ReleaseMarketStores.
CMarketStore* GetMarketStore(foundation::MarketType type);
// Writes back and closes every store.
void ReleaseMarketStores();
// Lets the code-table worker open each market's store (renewed) whenever a new table is built;
// onPacketDone is passed on as the worker's other hook.
void InstallMarketStoreHook(std::function<void()> onPacketDone = {});

// The instrument's 310-byte record (zeroed first); false without a store or record.
bool ReadStockSnapshot(const foundation::StockCode& code, std::span<std::byte, kSnapshotRecordBytes> out);
// The instrument's data area into block; the trend points follow the 432-byte head. Their
// number, or -1 without data.
int ReadStockTrend(const foundation::StockCode& code, CByteBlock& block);

// The summary of an instrument (208 bytes): its 52-byte code record at 0, the common block at 52,
// the first 112 bytes of the type block at 76, f64 tradable capital at 188, f64 earnings per
// share at 196, i32 trend points of its market at 204.
struct StockSummary {
  static constexpr std::size_t kSize = 208;
  std::array<std::byte, kSize> bytes{};
};
// The latest open, high, low, price, volume and amount of an instrument from the real-time bar
// cache, installed by the cache (InstallBarCache, called at start-up); false when it holds none.
using SummaryQuoteSource = std::function<bool(const foundation::StockCode&, std::array<std::int32_t, 6>&)>;
void InstallSummaryQuoteSource(SummaryQuoteSource source);
// The calling thread's summary of the instrument, or null when it has no readable record.
const StockSummary* GetStockSummary(const foundation::StockCode& code);

// The work object of the calling thread, made on first use and kept for the thread's life.
struct ThreadWorkspace {
  CBarCompressor compressor;
  CByteBlock work;
  std::vector<DayRecord> bars;
  StockSummary summary;
};
ThreadWorkspace& GetThreadWorkspace();

}  // namespace marketdata
