// Code-table packets from the network: splitting, reading every market record and building the
// tables from them must never read past the bytes given, whatever they hold.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "marketdata/CodeTablePacket.h"
#include "marketdata/HKStaticData.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"

using namespace foundation;
using namespace marketdata;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
  std::vector<MarketRecordView> records;
  SplitCodeTablePacket(bytes, records);
  for (const MarketRecordView& view : records) {
    ParsedMarketRecord parsed;
    if (ParseMarketRecord(view.bytes, parsed)) ApplyMarketRecord(parsed);
  }
  // Whatever was built answers look-ups.
  std::vector<CStockRecord*> all;
  GetAllStocks(&all, 0);
  for (const CStockRecord* record : all) {
    if (record != nullptr) FindStock(&record->Code(), false);
  }
  DestroyAllTables();
  HKStaticRecord hk;
  ParseHKStaticRecord(bytes, hk);
  return 0;
}
