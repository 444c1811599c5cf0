#include "grids/reports/DetailTexts.h"

#include <array>
#include <cstdio>

#include "charts/model/AnswerHelpers.h"
#include "foundation/MarketType.h"
#include "marketdata/MarketTables.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"
#include "settings/CurrentStock.h"
#include "settings/ValueFormat.h"

namespace grids::detail_texts {
namespace {

constexpr std::size_t kNowData = 32;

bool ReadI32(std::span<const std::byte> bytes, std::size_t at, std::int32_t& out) {
  platform::ByteReader reader(bytes);
  return reader.Seek(at) && reader.ReadI32LE(out);
}

}  // namespace

std::string Signed(std::int32_t value, std::int32_t reference, std::int32_t unit, std::int16_t decimals) {
  std::array<char, settings::kValueTextSize> text{};
  const std::size_t length = settings::FormatSignedValue(value, reference, unit, decimals, text, 0);
  return std::string(text.data(), length);
}

std::string SignedDouble(double value, std::int32_t reference, std::int32_t unit, std::int16_t decimals) {
  std::array<char, settings::kValueTextSize> text{};
  const std::size_t length = settings::FormatSignedDouble(value, reference, unit, decimals, text, 0);
  return std::string(text.data(), length);
}

bool CompleteAnswer(const CommEvent& event, std::span<const std::byte>& answer) {
  if (event.state != comm_event::kAnswerComplete || event.answer == nullptr || event.totalLength < 2) return false;
  if (event.receivedLength > 0 && event.receivedLength < event.totalLength) return false;
  answer = std::span<const std::byte>(event.answer, static_cast<std::size_t>(event.totalLength));
  return charts::IsCurrentAnswer(answer);
}

std::uint16_t AnswerType(std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  std::uint16_t type = 0;
  return reader.ReadU16LE(type) ? type : 0;
}

int CurrentMinute(foundation::MarketType type) {
  const marketdata::MarketTypeEntry* entry = marketdata::GetMarketTypeEntry(type);
  return entry != nullptr ? entry->minutesElapsed : -1;
}

int MarketLotSize(foundation::MarketType type) {
  const foundation::MarketType marketClass = foundation::GetMarketClass(type);
  if (marketClass == foundation::kMarketClassFutures || marketClass == foundation::kMarketClassForeign ||
      marketClass == foundation::kMarketClassForex) {
    return 1;
  }
  if (marketClass == foundation::kMarketClassStock &&
      (foundation::GetMarketSubTypeIndex(type) == 3 || foundation::IsIndexOrOtherStock(type))) {
    return 1;
  }
  return 100;
}

QuoteFields ReadQuote(std::span<const std::byte> record, foundation::MarketType type) {
  QuoteFields quote;
  const foundation::MarketType marketClass = foundation::GetMarketClass(type);
  const bool shortBook = marketClass == foundation::kMarketClassFutures || marketClass == foundation::kMarketClassForeign;
  const std::size_t askAt = kNowData + (shortBook ? 32 : 64);
  platform::ByteReader reader(record);
  std::int16_t minute = 0;
  std::uint8_t sequence = 0;
  if (!reader.Seek(8) || !reader.ReadI16LE(minute) || !reader.ReadU8(sequence)) return quote;
  if (!ReadI32(record, kNowData + 12, quote.price) || !ReadI32(record, kNowData + 16, quote.volume) ||
      !ReadI32(record, kNowData + 24, quote.bid) || !ReadI32(record, askAt, quote.ask)) {
    return quote;
  }
  if (shortBook && !ReadI32(record, kNowData + 20, quote.openInterest)) return quote;
  quote.minute = minute;
  quote.sequence = static_cast<std::int8_t>(sequence);
  quote.valid = true;
  return quote;
}

bool TickTimeText(foundation::MarketType type, const detail::TickRecord& tick, int lastShownMinute, std::string& out) {
  const marketdata::MarketTypeEntry* entry = marketdata::GetMarketTypeEntry(type);
  char text[32] = {};
  const char kind = static_cast<char>(tick.extra & 0xFF);
  if (foundation::GetMarketClass(type) == foundation::kMarketClassHongKong && kind != 'A') {
    const int clock = marketdata::TrendIndexToClock(tick.minute, nullptr, entry);
    std::snprintf(text, sizeof text, "%02d:%02d%c", clock / 60 % 24, clock % 60, kind != 0 ? kind : ' ');
    out = text;
    return true;
  }
  if (entry == nullptr) return false;
  const int clock = marketdata::TrendIndexToClock(tick.minute, nullptr, entry);
  if (tick.minute == lastShownMinute && tick.sequence != 0) {
    std::snprintf(text, sizeof text, "%3s.%02d", "", static_cast<int>(tick.sequence));
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d", clock / 60 % 24, clock % 60);
  }
  out = text;
  return true;
}

childframe::RequestBuffer BuildDetailRequests(const foundation::CStockRecord& stock, std::int8_t tag,
                                              std::uint32_t key, childframe::StockItemList* stockList,
                                              childframe::RequestList* requests) {
  const foundation::StockCode code = stock.Code();
  if (stockList != nullptr) {
    const foundation::CStockRecord* listed = settings::GetStockInfo(&code, false);
    stockList->push_back(listed != nullptr ? listed : &stock);
  }
  if (requests != nullptr && foundation::GetMarketClass(code.marketType) == foundation::kMarketClassHongKong) {
    requests->push_back(detail::BuildTickRequest(0x0A06, tag, key, code));
  }
  return detail::BuildTickRequest(0x0601, tag, key, code);
}

}  // namespace grids::detail_texts
