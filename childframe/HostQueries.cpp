// The page frame's answers to the host commands of the formula library and the data source. The
// data source's queries are answered from the local store: instruments from the code tables,
// bars from the bar files, finance and ex-rights from their tables, quotes from the snapshot
// stores, sector membership from the sector files. The library's own host commands go on to
// OnLibraryCommand.

#include <algorithm>
#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "formula/compiler/HostRecords.h"
#include "foundation/PacketTypes.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketStores.h"
#include "marketdata/QuoteFieldValues.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "settings/CSysConfig.h"

namespace childframe {

using foundation::PacketType;
using foundation::ToWord;
namespace {

// The bar file kind and period multiplier of a chart period (1 one minute … 6 day, 7 week,
// 8 month, 9 several days, 10 three hours).
bool BarFileOfPeriod(const formula::BarRequestBlock& request, std::int16_t& kind, std::int16_t& units) {
  switch (request.periodType) {
    case 1: kind = 0x00C0; units = 1; return true;
    case 2: kind = 0x0030; units = 1; return true;
    case 3: kind = 0x0030; units = 3; return true;
    case 4: kind = 0x0030; units = 6; return true;
    case 5: kind = 0x0030; units = 12; return true;
    case 6: kind = 0x0010; units = 1; return true;
    case 7: kind = 0x0010; units = 7; return true;
    case 8: kind = 0x0010; units = 30; return true;
    case 9: kind = 0x0010; units = static_cast<std::int16_t>(std::clamp(request.periodCount, 1, 360)); return true;
    case 10: kind = 0x0030; units = 36; return true;
    default: return false;
  }
}

// The bars of a query, from the local bar files compressed to its period, copied into the
// asker's answer: the reader's buffers are this thread's and the next question reuses them.
const formula::HostBarArray* AnswerBars(const formula::BarQuery* query) {
  if (query == nullptr || query->answer == nullptr) return nullptr;
  query->answer->bars.clear();
  if (query->request == nullptr) return nullptr;
  foundation::BarRequestBody body;
  if (!BarFileOfPeriod(*query->request, body.kind, body.units)) return nullptr;
  body.code = query->stock != nullptr ? *query->stock : query->request->code;
  // The record the data source was given names the bar file (an index asked for by its formula
  // name is the store's index of that exchange).
  if (query->stockRecord != nullptr) body.code = static_cast<const foundation::CStockRecord*>(query->stockRecord)->Code();
  platform::ByteWriter writer;
  foundation::RequestHeader head;
  head.type = ToWord(PacketType::Bars);
  head.count = 3;
  head.Write(writer);
  body.Write(writer);
  const std::vector<std::byte> request = writer.TakeBytes();
  const std::vector<marketdata::DayRecord>* bars = marketdata::CLocalDataProvider::ReadDayData(request, body, 1, 0);
  if ((bars == nullptr || bars->empty()) && body.units != 1) {
    // The store keeps no file of this period: the base file (days, five minutes), compressed.
    foundation::BarRequestBody base = body;
    base.units = 1;
    const std::vector<marketdata::DayRecord>* stored =
        marketdata::CLocalDataProvider::ReadDayData(request, base, 2, 0);
    if (stored != nullptr && !stored->empty()) {
      std::vector<marketdata::DayRecord> source(*stored);
      marketdata::PeriodRequest period;
      period.units = body.units;
      period.kind = static_cast<std::uint16_t>(body.kind);
      period.code = body.code;
      bars = marketdata::GetThreadWorkspace().compressor.Compress(source, &period, 1, 0, true);
    }
  }
  if (bars == nullptr || bars->empty()) return nullptr;
  query->answer->bars = *bars;
  return query->answer;
}

std::int32_t I32At(const marketdata::StockSummary& summary, std::size_t offset) {
  platform::ByteReader reader(summary.bytes);
  std::int32_t value = 0;
  return reader.Seek(offset) && reader.ReadI32LE(value) ? value : 0;
}

// The quote record of a code text, from the instrument's snapshot, written into the asker's
// record.
const formula::DynaQuoteRecord* AnswerDynaQuote(const formula::DynaQuoteQuery* query) {
  if (query == nullptr || query->answer == nullptr || query->code == nullptr) return nullptr;
  const char* codeText = query->code;
  formula::DynaQuoteRecord& record = *query->answer;
  const foundation::CStockRecord* stock =
      marketdata::FindStockByText(std::string_view(codeText, ::strnlen(codeText, 6)), 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
  if (stock == nullptr) return nullptr;
  const marketdata::StockSummary* summary = marketdata::GetStockSummary(stock->Code());
  if (summary == nullptr) return nullptr;
  namespace field = marketdata::summary_field;
  const auto u32 = [&](std::size_t offset) { return static_cast<std::uint32_t>(I32At(*summary, offset)); };
  record = formula::DynaQuoteRecord();
  record.code = stock->Code();
  record.previousClose = I32At(*summary, field::kPreviousClose);
  record.averageVolume5 = I32At(*summary, field::kBaseVolume);
  record.elapsedMinutes = static_cast<std::uint16_t>(u32(field::kMinutesElapsed) & 0xFFFF);
  record.currentVolume = u32(field::kCurrentVolume);
  record.outerVolume = u32(field::kOuterVolume);
  record.innerVolume = u32(field::kInnerVolume);
  record.open = I32At(*summary, field::kOpen);
  record.high = I32At(*summary, field::kHigh);
  record.low = I32At(*summary, field::kLow);
  record.last = I32At(*summary, field::kLast);
  record.totalVolume = u32(field::kTotalVolume);
  platform::ByteReader reader(summary->bytes);
  reader.Seek(field::kAmount);
  reader.ReadF32LE(record.amount);
  for (std::size_t level = 0; level < 5; ++level) {
    record.bidPrice[level] = I32At(*summary, field::kBidPrice1 + 8 * level);
    record.bidVolume[level] = u32(field::kBidPrice1 + 8 * level + 4);
    record.askPrice[level] = I32At(*summary, field::kAskPrice1 + 8 * level);
    record.askVolume[level] = u32(field::kAskPrice1 + 8 * level + 4);
  }
  record.handSize = I32At(*summary, field::kTradingUnit);
  reader.Seek(field::kCapital);
  reader.ReadF64LE(record.capital);
  reader.ReadF64LE(record.earningsPerShare);
  record.dayMinutes = std::max(I32At(*summary, field::kTrendPoints) - 1, 0);
  return query->answer;
}

// The store's instrument of a code, or, for the exchange indices the data source asks for by their
// formula names ("1A0001" Shanghai, "2A01" Shenzhen), the first index of that exchange in the code
// tables when the store keeps it under its own code.
const foundation::CStockRecord* AnswerStockInfo(const foundation::StockCode* code) {
  if (code == nullptr) return nullptr;
  if (const foundation::CStockRecord* found = marketdata::FindStock(code, false)) return found;
  const int kind = marketdata::GetIndexKindOfCode(std::string_view(code->code.data(), foundation::StockCode::kCodeLength));
  if (kind == 18) return marketdata::GetFirstStockOfType(0x1100);
  if (kind == 27) return marketdata::GetFirstStockOfType(0x1200);
  return nullptr;
}

bool IsSectorMember(const formula::HostRequestBlock* block) {
  if (block == nullptr || !block->HasKind(1) || block->first == nullptr || block->second == nullptr) return false;
  const auto* codeText = static_cast<const char*>(block->first);
  const foundation::CStockRecord* stock = marketdata::FindStockByText(codeText, 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
  if (stock == nullptr) return false;
  const foundation::StockCode code = stock->Code();
  return settings::GetSysConfig()->ReadBlockMembers(nullptr, static_cast<const char*>(block->second), 1, &code) == 1;
}

}  // namespace

std::intptr_t CZQChildFrame::OnHostCommand(std::int32_t command, std::intptr_t argument) {
  const auto* code = reinterpret_cast<const foundation::StockCode*>(argument);
  switch (command) {
    case formula::kQueryStockByText:
      return argument == 0 ? 0
                           : reinterpret_cast<std::intptr_t>(
                                 marketdata::FindStockByText(reinterpret_cast<const char*>(argument), 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false));
    case formula::kQueryStockInfo:
      return reinterpret_cast<std::intptr_t>(AnswerStockInfo(code));
    case formula::kQueryPriceUnit:
      return code ? marketdata::GetPriceUnitOfCode(code) : 0;
    case formula::kQueryDecimals:
      return code ? marketdata::GetCodeDecimals(code) : 0;
    case formula::kQueryBars:
      return reinterpret_cast<std::intptr_t>(AnswerBars(reinterpret_cast<const formula::BarQuery*>(argument)));
    case formula::kQueryFinance:
      return reinterpret_cast<std::intptr_t>(code ? marketdata::FindFinanceRecord(code) : nullptr);
    case formula::kQueryExRights:
      return reinterpret_cast<std::intptr_t>(code ? marketdata::FindExRightsRecords(code) : nullptr);
    case formula::kQueryDynaQuote:
      return reinterpret_cast<std::intptr_t>(AnswerDynaQuote(reinterpret_cast<const formula::DynaQuoteQuery*>(argument)));
    case formula::kQueryInBlock:
      return IsSectorMember(reinterpret_cast<const formula::HostRequestBlock*>(argument)) ? 1 : 0;
    default:
      return OnLibraryCommand(command, argument);
  }
}

}  // namespace childframe
