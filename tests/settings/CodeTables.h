#pragma once
// Code tables for the configuration tests, built through the market-data layer from the bytes of
// a code-table packet, as the program builds them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "platform/Profile.h"

namespace settingstest {

inline marketdata::CodeTableInstrument Instrument(foundation::MarketType type, const std::string& code,
                                                  const std::string& name = {}) {
  marketdata::CodeTableInstrument instrument;
  instrument.code = foundation::StockCode(type, code);
  instrument.name = name.empty() ? code : name;
  return instrument;
}

// A market of the group with the given type entries (each at the slot of its sub-type).
inline marketdata::CodeTableMarket Market(const std::string& name, foundation::MarketType group,
                                          std::vector<marketdata::MarketTypeEntry> entries,
                                          std::vector<marketdata::CodeTableInstrument> instruments) {
  marketdata::CodeTableMarket market;
  market.name = name;
  market.marketType = group;
  market.date = 20240105;
  market.crc = 1;
  market.entries = std::move(entries);
  market.instruments = std::move(instruments);
  market.FillEntryRanges();
  return market;
}

// One entry per sub-type from 0 to `last`, named "类型<n>".
inline std::vector<marketdata::MarketTypeEntry> NamedEntries(foundation::MarketType group, int last) {
  std::vector<marketdata::MarketTypeEntry> entries;
  for (int i = 0; i <= last; ++i) {
    entries.push_back(marketdata::MakeTypeEntry("类型" + std::to_string(i), static_cast<foundation::MarketType>(group | i)));
  }
  return entries;
}

// Builds the market into the tables; 1 on success.
inline int Build(const marketdata::CodeTableMarket& market) {
  const std::string record = marketdata::WriteMarketRecord(market);
  return marketdata::BuildMarketTables({reinterpret_cast<const std::byte*>(record.data()), record.size()});
}

inline void ResetTables() {
  marketdata::DestroyAllTables();
  platform::ClearProfileCache();
}

// The table's record of a code; null when the tables do not know it.
inline foundation::CStockRecord* Record(foundation::MarketType type, const std::string& code) {
  const foundation::StockCode wanted(type, code);
  return marketdata::FindStock(&wanted, false);
}

}  // namespace settingstest
