#pragma once
// A host that answers the data source's queries from fixture data: instruments with their bars,
// price units, finance records, ex-rights items and real-time records, and sector members. It is
// installed as the host callback for the life of the fixture and counts the queries by code.
// Header-only, so that the compiler's and the built-ins' tests use the same host.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/HostRecords.h"
#include "foundation/CStockRecord.h"
#include "marketdata/DayRecord.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/HisFinance.h"
#include "platform/AtomicFile.h"
#include "platform/ByteWriter.h"

namespace formulatest {

struct HostInstrument {
  foundation::CStockRecord record;
  std::vector<marketdata::DayRecord> bars;
  std::int32_t priceUnit = 100;
  std::int32_t decimals = 2;
  std::unique_ptr<marketdata::FinanceRecord> finance;
  marketdata::ExRightsItems exRights;
  std::unique_ptr<formula::DynaQuoteRecord> quote;
};

class MarketHost {
 public:
  MarketHost() {
    s_current = this;
    formula::InstallFormulaHostCallback(&Answer);
  }
  ~MarketHost() {
    formula::InstallFormulaHostCallback(nullptr);
    s_current = nullptr;
  }
  MarketHost(const MarketHost&) = delete;
  MarketHost& operator=(const MarketHost&) = delete;

  HostInstrument& Add(std::uint16_t marketType, const std::string& code) {
    auto& made = m_instruments[code];
    made = std::make_unique<HostInstrument>();
    made->record.SetCode(foundation::StockCode(marketType, code));
    return *made;
  }
  void SetBars(const std::string& code, std::vector<marketdata::DayRecord> bars) {
    HostInstrument& instrument = *m_instruments.at(code);
    instrument.bars = std::move(bars);
  }
  void AddMember(const std::string& sector, const std::string& code) { m_members.insert(sector + "|" + code); }
  int Count(std::int32_t code) const {
    const auto found = m_queries.find(code);
    return found != m_queries.end() ? found->second : 0;
  }

 private:
  HostInstrument* Find(const std::string& code) {
    const auto found = m_instruments.find(code);
    return found != m_instruments.end() ? found->second.get() : nullptr;
  }
  HostInstrument* Find(const foundation::StockCode* code) {
    if (code == nullptr) return nullptr;
    std::string text = code->GetCodeText();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return Find(text);
  }

  static std::intptr_t Answer(std::int32_t command, std::intptr_t argument) {
    MarketHost* host = s_current;
    if (host == nullptr || argument == 0) return 0;
    ++host->m_queries[command];
    const auto* code = reinterpret_cast<const foundation::StockCode*>(argument);
    switch (command) {
      case formula::kQueryPriceUnit: {
        HostInstrument* found = host->Find(code);
        return found != nullptr ? found->priceUnit : 1;
      }
      case formula::kQueryDecimals: {
        HostInstrument* found = host->Find(code);
        return found != nullptr ? found->decimals : 0;
      }
      case formula::kQueryStockInfo: {
        HostInstrument* found = host->Find(code);
        return found != nullptr ? reinterpret_cast<std::intptr_t>(&found->record) : 0;
      }
      case formula::kQueryBars: {
        const auto* query = reinterpret_cast<const formula::BarQuery*>(argument);
        HostInstrument* found = host->Find(query->stock);
        if (query->answer == nullptr) return 0;
        query->answer->bars.clear();
        if (found == nullptr || found->bars.empty()) return 0;
        query->answer->bars = found->bars;
        return reinterpret_cast<std::intptr_t>(query->answer);
      }
      case formula::kQueryFinance: {
        HostInstrument* found = host->Find(code);
        return found != nullptr && found->finance ? reinterpret_cast<std::intptr_t>(found->finance.get()) : 0;
      }
      case formula::kQueryExRights: {
        HostInstrument* found = host->Find(code);
        return found != nullptr ? reinterpret_cast<std::intptr_t>(&found->exRights) : 0;
      }
      case formula::kQueryDynaQuote: {
        const auto* query = reinterpret_cast<const formula::DynaQuoteQuery*>(argument);
        HostInstrument* found = query->code != nullptr ? host->Find(std::string(query->code)) : nullptr;
        if (found == nullptr || !found->quote || query->answer == nullptr) return 0;
        *query->answer = *found->quote;
        return reinterpret_cast<std::intptr_t>(query->answer);
      }
      case formula::kQueryInBlock: {
        const auto* block = reinterpret_cast<const formula::HostRequestBlock*>(argument);
        if (!block->HasKind(1)) return 0;
        const std::string key = std::string(static_cast<const char*>(block->second)) + "|" +
                                static_cast<const char*>(block->first);
        return host->m_members.count(key) != 0 ? 1 : 0;
      }
      default: return 0;
    }
  }

  static inline MarketHost* s_current = nullptr;
  std::map<std::string, std::unique_ptr<HostInstrument>> m_instruments;
  std::set<std::string> m_members;
  std::map<std::int32_t, int> m_queries;
};

// A bar with the date word and prices in 1/100.
inline marketdata::DayRecord MakeBar(std::uint32_t date, std::int32_t open, std::int32_t high, std::int32_t low,
                                     std::int32_t close, std::uint32_t volume = 1000, std::int32_t amount = 5000) {
  marketdata::DayRecord bar;
  bar.date = date;
  bar.open = open;
  bar.high = high;
  bar.low = low;
  bar.close = close;
  bar.volume = volume;
  bar.amount = amount;
  return bar;
}

// Bars whose prices are all the close, on the given dates.
inline std::vector<marketdata::DayRecord> BarsOnDates(const std::vector<std::uint32_t>& dates,
                                                      const std::vector<std::int32_t>& closes) {
  std::vector<marketdata::DayRecord> bars;
  for (std::size_t i = 0; i < dates.size(); ++i) bars.push_back(MakeBar(dates[i], closes[i], closes[i], closes[i], closes[i]));
  return bars;
}

// Prepares a source of a Shanghai stock in a period with bars at price unit 100.
inline void PrepareStock(formula::CZQDataSource& source, const std::vector<marketdata::DayRecord>& bars,
                         std::uint16_t periodCode = 6, std::uint16_t marketType = 0x1101,
                         const std::string& code = "600000") {
  formula::PeriodRecord period;
  period.periodCode = periodCode;
  period.count = 1;
  source.SetCurrentStock(formula::StockCode{marketType, code}, period);
  source.Prepare(bars.data(), static_cast<std::int32_t>(bars.size()), 1, 1, 0, 100, 2);
}

// Writes the history finance file of a code: one record per (date, value 5) row, every other value
// `others`.
inline void WriteHistoryFinance(const std::string& code, const std::vector<std::pair<std::int32_t, float>>& rows,
                                float others = 0.0f) {
  platform::ByteWriter writer;
  for (const auto& [date, value] : rows) {
    writer.WriteBytes(std::string_view(code));
    writer.WriteI32LE(date);
    writer.WriteI32LE(0);
    for (int k = 0; k < marketdata::kHisFinanceValueCount; ++k) writer.WriteF32LE(k == 5 ? value : others);
  }
  const std::string path = marketdata::GetFinanceDataPath(code);
  ASSERT_FALSE(path.empty());
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(platform::WriteFileAtomically(path, writer.Bytes()));
}

}  // namespace formulatest
