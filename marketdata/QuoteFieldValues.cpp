#include "marketdata/QuoteFieldValues.h"

#include <cstring>

#include "marketdata/FinanceData.h"
#include "platform/ByteReader.h"

namespace marketdata {
namespace {

namespace f = summary_field;

std::int32_t I32(const StockSummary& s, std::size_t offset) {
  platform::ByteReader reader(s.bytes);
  std::int32_t value = 0;
  reader.Seek(offset);
  reader.ReadI32LE(value);
  return value;
}
std::uint32_t U32(const StockSummary& s, std::size_t offset) { return static_cast<std::uint32_t>(I32(s, offset)); }
float F32(const StockSummary& s, std::size_t offset) {
  platform::ByteReader reader(s.bytes);
  float value = 0;
  reader.Seek(offset);
  reader.ReadF32LE(value);
  return value;
}
double F64(const StockSummary& s, std::size_t offset) {
  platform::ByteReader reader(s.bytes);
  double value = 0;
  reader.Seek(offset);
  reader.ReadF64LE(value);
  return value;
}
std::uint16_t U16(const StockSummary& s, std::size_t offset) {
  platform::ByteReader reader(s.bytes);
  std::uint16_t value = 0;
  reader.Seek(offset);
  reader.ReadU16LE(value);
  return value;
}

std::size_t BidPrice(int level) { return f::kBidPrice1 + 8 * static_cast<std::size_t>(level - 1); }
std::size_t BidVolume(int level) { return BidPrice(level) + 4; }
std::size_t AskPrice(int level) { return f::kAskPrice1 + 8 * static_cast<std::size_t>(level - 1); }
std::size_t AskVolume(int level) { return AskPrice(level) + 4; }

}  // namespace

int QuoteFieldOfFieldId(std::uint16_t fieldId) {
  switch (fieldId) {
    case 10059: return 3;
    case 10048: return 4;
    case 10053: return 5;
    case 10054: return 6;
    case 10049: return 7;
    case 10051: return 8;
    case 10052: return 9;
    case 10067: return 10;
    case 10069: return 11;
    case 10050: return 12;
    case 10070: return 13;
    case 10057: return 14;
    case 10071: return 15;
    case 10072: return 16;
    case 10060: return 17;
    case 10062: return 18;
    case 10064: return 19;
    case 10061: return 20;
    case 10063: return 21;
    case 10065: return 22;
    case 10066: return 23;
    case 10122: return 37;
    case 10123: return 38;
    case 10124: return 39;
    default: return 0;
  }
}

double GetQuoteFieldValue(const StockSummary& s, int field, double priceUnit) {
  if (field >= 10000) field = QuoteFieldOfFieldId(static_cast<std::uint16_t>(field));
  const double unit = priceUnit > 0 ? priceUnit : 1.0;
  std::int32_t tradingUnit = I32(s, f::kTradingUnit);
  if (tradingUnit < 1) tradingUnit = 100;
  const auto lots = [&](std::size_t offset) { return static_cast<double>(U32(s, offset) / static_cast<std::uint32_t>(tradingUnit)); };
  const double previous = I32(s, f::kPreviousClose);
  const double last = I32(s, f::kLast);
  std::uint32_t bids = 0;
  std::uint32_t asks = 0;
  for (int level = 1; level <= 5; ++level) {
    bids += U32(s, BidVolume(level));
    asks += U32(s, AskVolume(level));
  }
  switch (field) {
    case 3: return previous / unit;
    case 4: return I32(s, f::kOpen) / unit;
    case 5: return I32(s, f::kHigh) / unit;
    case 6: return I32(s, f::kLow) / unit;
    case 7: return last / unit;
    case 8: return lots(f::kTotalVolume);
    case 9: return lots(f::kCurrentVolume);
    case 10: return F32(s, f::kAmount) / 10000.0;
    case 11: {
      const std::uint32_t volume = U32(s, f::kTotalVolume);
      return volume != 0 ? F32(s, f::kAmount) / static_cast<double>(volume) : kNoFinanceValue;
    }
    case 12: return (last - previous) / unit;
    case 13:
      return previous != 0 ? (I32(s, f::kHigh) - static_cast<double>(I32(s, f::kLow))) * 100.0 / previous
                           : kNoFinanceValue;
    case 14:
      return (previous != 0 && last != 0) ? (last - previous) * 100.0 / previous : kNoFinanceValue;
    case 15: {
      const auto difference = static_cast<std::int32_t>(bids - asks);
      const auto sum = static_cast<std::int32_t>(bids + asks);
      // Equal sides are a balance of 0, not a missing value.
      if (sum == 0) return kNoFinanceValue;
      return static_cast<double>(difference) * 10000.0 / sum / 100.0;
    }
    case 16: return static_cast<double>(static_cast<std::int32_t>(bids - asks) / tradingUnit);
    case 17: {
      const std::uint32_t base = U32(s, f::kBaseVolume);
      if (base == 0) return kNoFinanceValue;
      return static_cast<double>(U32(s, f::kTotalVolume)) * 100.0 * I32(s, f::kTrendPoints) /
             (static_cast<double>(base) * (U16(s, f::kMinutesElapsed) + 1)) / 100.0;
    }
    case 18: case 25: return lots(BidVolume(1));
    case 19: case 31: return lots(AskVolume(1));
    case 20: case 28: return I32(s, BidPrice(1)) / unit;
    case 21: case 34: return I32(s, AskPrice(1)) / unit;
    case 22: return lots(f::kInnerVolume);
    case 23: return lots(f::kOuterVolume);
    case 26: return lots(BidVolume(2));
    case 27: return lots(BidVolume(3));
    case 29: return I32(s, BidPrice(2)) / unit;
    case 30: return I32(s, BidPrice(3)) / unit;
    case 32: return lots(AskVolume(2));
    case 33: return lots(AskVolume(3));
    case 35: return I32(s, AskPrice(2)) / unit;
    case 36: return I32(s, AskPrice(3)) / unit;
    case 37: {
      const double capital = F64(s, f::kCapital);
      const double volume = U32(s, f::kTotalVolume);
      double v = 0;
      if (capital > 10000) v = volume / (capital / 10000.0);
      else if (capital != 0) v = volume / capital;
      return v / 10000.0;
    }
    case 38: return lots(f::kBaseVolume);
    case 39: {
      const double divisor = F64(s, f::kEarnings) * unit;
      return (divisor != 0 && last != 0) ? last / divisor : kNoFinanceValue;
    }
    case 41: {
      const std::int32_t amount = I32(s, f::kAmount);
      const std::int32_t ask2 = I32(s, AskPrice(2));
      return (amount != 0 && ask2 != 0) ? static_cast<double>(amount) - ask2 : 0.0;
    }
    case 42: return I32(s, f::kAmount);
    case 43: return I32(s, AskPrice(2));
    default: return kNoFinanceValue;
  }
}

bool HasNoQuotePrice(const StockSummary& s) {
  return I32(s, f::kLast) == 0 && I32(s, f::kPreviousClose) == 0;
}

}  // namespace marketdata
