#include "charts/kline/TechLocalBars.h"

#include <algorithm>

#include "charts/kline/TechBars.h"
#include "charts/kline/TechRequests.h"
#include "foundation/PacketTypes.h"
#include "marketdata/CBarCompressor.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/QuoteHelpers.h"
#include "platform/ByteWriter.h"

namespace charts {
namespace {

// The most bars one read asks for (the request's count is 16 bits).
constexpr std::uint16_t kLocalReadBars = 0xFFFF;

std::vector<marketdata::DayRecord> ReadNative(const foundation::StockCode& code, int units, int kind) {
  foundation::BarRequestBody body;
  body.units = static_cast<std::int16_t>(units);
  body.kind = static_cast<std::int16_t>(kind);
  body.wanted = kLocalReadBars;
  body.code = code;
  platform::ByteWriter writer;
  foundation::RequestHeader head;
  head.type = kKLineRequestType;
  head.count = 3;
  head.Write(writer);
  body.Write(writer);
  // Mode 0 reads the file the multiple names as it is: the newest bars, never folded again.
  const std::vector<marketdata::DayRecord>* read = marketdata::CLocalDataProvider::ReadDayData(writer.Bytes(), body, 0, 0);
  if (read == nullptr) return {};
  return {read->begin(), read->end()};
}

}  // namespace

bool PeriodBaseOf(int periodType, int customKind, int customLength, int& units, int& kind) {
  if (periodType == kPeriodCustom) {
    if (customKind == kCustomSeconds) return false;
    units = std::max(1, customLength);
    kind = customKind == kCustomMinutes ? marketdata::kDataKindMinute : marketdata::kDataKindDay;
    return true;
  }
  return marketdata::GetPeriodInfo(periodType, units, kind, nullptr) != 0;
}

std::vector<marketdata::DayRecord> ReadLocalPeriodBars(const foundation::StockCode& code, int units, int kind) {
  if (code.IsNull() || units < 1) return {};
  const auto multiple = static_cast<std::int16_t>(units);
  const std::int16_t one = 1;
  const auto fileKind = static_cast<std::uint16_t>(kind);
  // Only a multiple with a file of its own has bars of the period in the store; any other names
  // the base file.
  const bool ownFile = units == 1 || marketdata::GetDataFilePath(&code, fileKind, 0, {}, &multiple) !=
                                         marketdata::GetDataFilePath(&code, fileKind, 0, {}, &one);
  if (ownFile) {
    std::vector<marketdata::DayRecord> own = ReadNative(code, units, kind);
    if (!own.empty() || units == 1) return own;
  }
  std::vector<marketdata::DayRecord> base = ReadNative(code, 1, kind);
  if (base.empty()) return {};
  marketdata::PeriodRequest period;
  period.units = static_cast<std::int16_t>(units);
  period.kind = static_cast<std::uint16_t>(kind);
  period.code = code;
  // Where the server keeps the period itself the compressor hands the base bars back unfolded:
  // those are not bars of the period, so the page waits for the server's.
  if (marketdata::CBarCompressor::IsNative(period)) return {};
  marketdata::CBarCompressor compressor;
  const std::vector<marketdata::DayRecord>* folded = compressor.Compress(base, &period, 0, 0, false);
  if (folded == nullptr) return {};
  return *folded;
}

}  // namespace charts
