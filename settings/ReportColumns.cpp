#include "settings/ReportColumns.h"

#include <cmath>

#include "platform/ByteReader.h"
#include "marketdata/TradingSessions.h"
#include "settings/FinanceAccess.h"

namespace settings {
namespace {

constexpr std::uint32_t kVolumeBit = 0x4000000;
constexpr std::uint32_t kLevelVolumeBits = 0x80 | 0x200 | 0x800 | 0x2000 | 0x8000 | 0x20000 | 0x80000 | 0x200000 |
                                           0x800000 | 0x2000000;

void AddMasks(int field, std::uint32_t& a, std::uint32_t& b) {
  switch (field) {
    case 10048: a |= 0x1; break;
    case 10049: case 10050: case 10057: case 10124: a |= 0x8; break;
    case 10051: a |= 0x10 | kVolumeBit; break;
    case 10052: a |= kVolumeBit; b |= 0x2; break;
    case 10053: a |= 0x2; break;
    case 10054: a |= 0x4; break;
    case 10055: case 10061: case 10102: a |= 0x40; break;
    case 10056: case 10063: case 10112: a |= 0x10000; break;
    case 10060: case 10122: a |= 0x10; break;
    case 10062: case 10103: a |= 0x80 | kVolumeBit; break;
    case 10064: case 10113: a |= 0x20000 | kVolumeBit; break;
    case 10065: a |= kVolumeBit; b |= 0x8; break;
    case 10066: a |= kVolumeBit; b |= 0x4; break;
    case 10067: a |= 0x20; break;
    case 10069: a |= 0x20 | 0x10; break;
    case 10070: a |= 0x2 | 0x4; break;
    case 10071: a |= kLevelVolumeBits; break;
    case 10072: a |= kLevelVolumeBits | kVolumeBit; break;
    case 10104: a |= 0x100; break;
    case 10106: a |= 0x400; break;
    case 10108: a |= 0x1000; break;
    case 10110: a |= 0x4000; break;
    case 10105: a |= 0x200 | kVolumeBit; break;
    case 10107: a |= 0x800 | kVolumeBit; break;
    case 10109: a |= 0x2000 | kVolumeBit; break;
    case 10111: a |= 0x8000 | kVolumeBit; break;
    case 10114: a |= 0x40000; break;
    case 10116: a |= 0x100000; break;
    case 10118: a |= 0x400000; break;
    case 10120: a |= 0x1000000; break;
    case 10115: a |= 0x80000 | kVolumeBit; break;
    case 10117: a |= 0x200000 | kVolumeBit; break;
    case 10119: a |= 0x800000 | kVolumeBit; break;
    case 10121: a |= 0x2000000 | kVolumeBit; break;
    default: break;
  }
}

bool IsFinanceField(int field) { return (field >= 11151 && field <= 11170) || (field >= 11172 && field <= 11221); }

double FinanceColumn(const foundation::CStockRecord& record, int field) {
  const FinanceAccess& access = GetFinanceAccess();
  const foundation::StockCode& code = record.Code();
  const void* finance = access.findFinanceRecord ? access.findFinanceRecord(code) : nullptr;
  if (finance == nullptr) return 0.0;
  double value = kMissingFinanceValue;
  if (field == 11155 || field == 11157) {
    const std::int64_t shares = access.financeValue ? access.financeValue(code) : kMissingFinanceValue;
    if (shares != kMissingFinanceValue) value = static_cast<double>(shares) / 100.0;
  } else if (access.financeFloat) {
    value = access.financeFloat(finance, field);
  }
  return value == static_cast<double>(kMissingFinanceValue) ? 0.0 : value;
}

// a / b, or 0.0 when b is 0 (a column without a divisor has no value).
double Ratio(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

}  // namespace

bool QuoteNowData::Read(platform::ByteReader& reader) {
  QuoteNowData read;
  reader.ReadI32LE(read.open);
  reader.ReadI32LE(read.high);
  reader.ReadI32LE(read.low);
  reader.ReadI32LE(read.newPrice);
  reader.ReadU32LE(read.totalVolume);
  reader.ReadF32LE(read.amount);
  for (Level& level : read.buy) {
    reader.ReadI32LE(level.price);
    reader.ReadU32LE(level.volume);
  }
  for (Level& level : read.sell) {
    reader.ReadI32LE(level.price);
    reader.ReadU32LE(level.volume);
  }
  reader.ReadU16LE(read.handSize);
  if (!reader.Ok()) return false;
  *this = read;
  return true;
}

bool QuoteExtraData::Read(platform::ByteReader& reader) {
  QuoteExtraData read;
  reader.ReadU32LE(read.reserved);
  reader.ReadU32LE(read.currentVolume);
  reader.ReadU32LE(read.outerVolume);
  reader.ReadU32LE(read.innerVolume);
  if (!reader.Ok()) return false;
  *this = read;
  return true;
}

bool GetFieldRequestMasks(std::uint32_t& maskA, std::uint32_t& maskB, std::span<const int> fieldIds) {
  maskA = 0;
  maskB = 0;
  for (int field : fieldIds) {
    if (field == 0) break;
    AddMasks(field, maskA, maskB);
  }
  return maskA != 0 || maskB != 0;
}

bool GetFieldRequestMasks(std::uint32_t& maskA, std::uint32_t& maskB, std::initializer_list<int> fieldIds) {
  return GetFieldRequestMasks(maskA, maskB, std::span<const int>(fieldIds.begin(), fieldIds.size()));
}

double ComputeColumnValue(const QuoteNowData* now, const QuoteExtraData* extra, const foundation::CStockRecord* record,
                          int unit, int, int fieldId) {
  if (record == nullptr) return 0.0;
  if (IsFinanceField(fieldId)) return FinanceColumn(*record, fieldId);
  if (now == nullptr || extra == nullptr || unit == 0) return 0.0;
  const FinanceAccess& access = GetFinanceAccess();
  const foundation::StockCode& code = record->Code();
  int hand = marketdata::GetVolumeUnit(&code, now->handSize);
  if (hand == 0) hand = 1;
  const double u = unit;
  const double h = hand;
  const double prev = record->PreviousClose();
  const double change = now->newPrice == 0 ? 0.0 : static_cast<double>(now->newPrice) - prev;
  std::uint64_t buySum = 0;
  std::uint64_t sellSum = 0;
  for (const QuoteNowData::Level& level : now->buy) buySum += level.volume;
  for (const QuoteNowData::Level& level : now->sell) sellSum += level.volume;
  switch (fieldId) {
    case 10048: return now->open / u;
    case 10049: return now->newPrice / u;
    case 10050: return change / u;
    case 10051: return now->totalVolume / h;
    case 10052: return extra->currentVolume / h;
    case 10053: return now->high / u;
    case 10054: return now->low / u;
    case 10055: case 10061: return now->buy[0].price / u;
    case 10056: case 10063: return now->sell[0].price / u;
    case 10057: return Ratio(change * 100.0, prev);
    case 10059: return prev / u;
    case 10060: {
      const foundation::MarketType type = code.marketType;
      const double end = marketdata::GetTrendPointCount(type);
      const double elapsed = marketdata::GetTradingMinutesElapsed(type);
      // No five-day average volume: the ratio has no value.
      const double base = (elapsed + 1.0) * static_cast<double>(static_cast<std::uint32_t>(record->BaseVolume()));
      return std::trunc(Ratio(now->totalVolume * 100.0 * end, base)) / 100.0;
    }
    case 10062: return now->buy[0].volume / h;
    case 10064: return now->sell[0].volume / h;
    case 10065: return extra->innerVolume / h;
    case 10066: return extra->outerVolume / h;
    case 10067: return now->amount / 10000.0;
    case 10069: {
      if (now->totalVolume == 0) return 0.0;
      const float average = static_cast<float>(now->amount * static_cast<float>(unit) / static_cast<float>(now->totalVolume));
      return std::trunc(average) / u;
    }
    case 10070: return Ratio(static_cast<double>(now->high) - now->low, prev);
    case 10071: {
      const double difference = static_cast<double>(buySum) - static_cast<double>(sellSum);
      if (buySum + sellSum == 0 || difference == 0.0) return 0.0;
      return std::trunc(difference * 10000.0 / static_cast<double>(buySum + sellSum)) / 100.0;
    }
    case 10072: return (static_cast<double>(buySum) - static_cast<double>(sellSum)) / h;
    case 10122: {
      const std::int64_t stored = access.financeValue ? access.financeValue(code) : kMissingFinanceValue;
      const bool hasFinance = access.findFinanceRecord && access.findFinanceRecord(code) != nullptr;
      const double shares = (!hasFinance || stored == kMissingFinanceValue) ? 0.0 : static_cast<double>(stored);
      const double turnover = shares > 10000.0 ? now->totalVolume / (shares / 10000.0) : Ratio(now->totalVolume, shares);
      return turnover / 10000.0;
    }
    case 10123: return static_cast<std::uint32_t>(record->BaseVolume());
    case 10124: {
      const void* finance = access.findFinanceRecord ? access.findFinanceRecord(code) : nullptr;
      double eps = finance != nullptr && access.financeFloat ? access.financeFloat(finance, 11195) : 0.0;
      if (eps == static_cast<double>(kMissingFinanceValue)) eps = 0.0;
      return Ratio(now->newPrice, u * eps);
    }
    default:
      if (fieldId >= 10102 && fieldId <= 10121) {
        const int offset = fieldId - 10102;
        const QuoteNowData::Level& level = offset < 10 ? now->buy[offset / 2] : now->sell[(offset - 10) / 2];
        return offset % 2 == 0 ? level.price / u : level.volume / h;
      }
      return 0.0;
  }
}

}  // namespace settings
