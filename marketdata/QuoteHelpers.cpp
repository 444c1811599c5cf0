#include "marketdata/QuoteHelpers.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <cstdio>
#include <ctime>

#include "foundation/CStockRecord.h"
#include "marketdata/DataFolders.h"
#include "platform/ByteReader.h"
#include "platform/Profile.h"

namespace marketdata {

using namespace foundation;

namespace {

struct PeriodRow {
  int period;
  const char* name;
  int dataKind;
  int units;
};

constexpr PeriodRow kPeriods[] = {
    {1, "1分", kDataKindMinute, 1},       {2, "5分", kDataKindFiveMinute, 1},
    {3, "15分", kDataKindFiveMinute, 3},  {4, "30分", kDataKindFiveMinute, 6},
    {5, "60分", kDataKindFiveMinute, 12}, {6, "日线", kDataKindDay, 1},
    {7, "周线", kDataKindDay, 7},         {8, "月线", kDataKindDay, 30},
    {10, "180分", kDataKindFiveMinute, 36},
};

struct StepRow {
  float limit;
  float step;
};

constexpr StepRow kPriceSteps[] = {{0.25f, 0.001f}, {0.5f, 0.005f}, {2.0f, 0.01f}, {5.0f, 0.025f},
                                   {30.0f, 0.05f},  {50.0f, 0.1f},  {100.0f, 0.25f}, {200.0f, 0.5f},
                                   {1000.0f, 1.0f}, {9995.0f, 2.5f}};

// Reads the values of the set bits of a mask below `bits`, in bit order, into fields by bit number.
bool ReadMasked(platform::ByteReader& reader, std::uint32_t mask, int bits, std::int32_t* fields) {
  for (int bit = 0; bit < bits; ++bit) {
    if ((mask & (1u << bit)) == 0) continue;
    std::int32_t value = 0;
    if (!reader.ReadI32LE(value)) return false;
    if (fields != nullptr) fields[bit] = value;
  }
  return true;
}

int CountBits(std::uint32_t mask, int bits) {
  return std::popcount(bits >= 32 ? mask : (mask & ((1u << bits) - 1u)));
}

}  // namespace

int GetPeriodInfo(int period, int& units, int& dataKind, std::string* name) {
  if (period == kPeriodMulti) return 1;
  for (const PeriodRow& row : kPeriods) {
    if (row.period != period) continue;
    units = row.units;
    dataKind = row.dataKind;
    if (name != nullptr) *name = row.name;
    return 1;
  }
  return 0;
}

void GetMultiPeriodInfo(int period, int& units, int& dataKind, std::string& name, int* multiKind) {
  units = 1;
  if (period != kPeriodMulti) return;
  const std::string profile = datafolders::FolderOfKind(datafolders::kSettingFolder) + "FennoStar.ini";
  const std::string section = "多日线天数";
  const int kind = platform::ReadProfileInt(profile, section, "多周期类型", 0);
  // A count that is no positive number (a damaged or hand-edited profile) counts as the default.
  auto count = [&](const char* key, int fallback) {
    const int stored = platform::ReadProfileInt(profile, section, key, fallback);
    return stored > 0 ? stored : fallback;
  };
  char buffer[64];
  if (kind == 2) {
    dataKind = kDataKindSecond;
    units = count("多秒钟", 3);
    std::snprintf(buffer, sizeof buffer, "%d秒", units);
  } else if (kind == 1) {
    dataKind = kDataKindMinute;
    units = count("多分钟", 3);
    std::snprintf(buffer, sizeof buffer, "%d分", units);
  } else {
    dataKind = kDataKindDay;
    units = count("多日线天数", 10);
    std::snprintf(buffer, sizeof buffer, "%d日", units);
  }
  name = buffer;
  if (multiKind != nullptr) *multiKind = kind;
}

bool IsIntradayPeriod(int period, int multiKind) {
  return period < 6 || (period == kPeriodMulti && (multiKind == 1 || multiKind == 2));
}

std::size_t UnpackMaskedQuote(std::span<const std::byte> record, std::uint32_t firstMask,
                              std::uint32_t secondMask, std::span<std::int32_t, 28> typeFields,
                              std::span<std::int32_t, 6> commonFields, StockCode* code) {
  const std::size_t size = StockCode::kSize + 4u * static_cast<std::size_t>(
                                                        CountBits(firstMask, 28) + CountBits(secondMask, 6));
  if (record.size() < size) return 0;
  platform::ByteReader reader(record);
  StockCode read;
  ReadStockCode(reader, read);
  ReadMasked(reader, firstMask, 28, typeFields.data());
  ReadMasked(reader, secondMask, 6, commonFields.data());
  if (code != nullptr) *code = read;
  return size;
}

std::size_t UnpackMaskedMonitorRecord(std::span<const std::byte> record,
                                      std::span<std::int32_t, 28> fields,
                                      std::span<std::int32_t, 6> commonFields,
                                      const CStockRecord* stock,
                                      std::span<std::int32_t, 20> furtherFields,
                                      std::uint32_t firstMask, std::uint32_t secondMask) {
  if (firstMask == 0 && secondMask == 0) return 0;
  const std::size_t size =
      4u * static_cast<std::size_t>(CountBits(firstMask, 28) + CountBits(secondMask, 26));
  if (record.size() < size) return 0;
  platform::ByteReader reader(record);
  ReadMasked(reader, firstMask, 28, fields.data());
  if ((firstMask & (1u << 5)) != 0 && stock != nullptr) {
    const MarketType type = stock->Code().marketType;
    if (IsSameMarketClass(type, kMarketClassForex) || IsSameMarketClass(type, kMarketClassFutures) ||
        IsSameMarketClass(type, kMarketClassForeign)) {
      fields[5] = std::bit_cast<std::int32_t>(static_cast<float>(fields[5]));
    }
  }
  for (int bit = 0; bit < 26; ++bit) {
    if ((secondMask & (1u << bit)) == 0) continue;
    std::int32_t value = 0;
    reader.ReadI32LE(value);
    if (bit <= 3 || bit == 5) {
      commonFields[static_cast<std::size_t>(bit)] = value;
    } else if (bit >= 6) {
      furtherFields[static_cast<std::size_t>(bit - 6)] = value;
    }
  }
  return size;
}

int GetRealTimeFieldIndex(std::uint16_t fieldId) {
  switch (fieldId) {
    case 10048: return 0;
    case 10053: return 1;
    case 10054: return 2;
    case 10049: return 3;
    case 10051: return 4;
    case 10067: return 5;
    case 10055: case 10061: case 10102: return 6;
    case 10062: case 10103: return 7;
    case 10104: return 8;
    case 10105: return 9;
    case 10106: return 10;
    case 10107: return 11;
    case 10108: return 12;
    case 10109: return 13;
    case 10110: return 14;
    case 10111: return 15;
    case 10056: case 10063: case 10112: return 16;
    case 10064: case 10113: return 17;
    case 10126: case 10127: return 27;
    default: break;
  }
  if (fieldId >= 10114 && fieldId <= 10121) return 18 + (fieldId - 10114);
  return -1;
}

float GetPriceStep(float price, MarketType type) {
  if (GetMarketSubType(type) == 3) return 0.05f;
  for (const StepRow& row : kPriceSteps) {
    if (row.limit >= price) return row.step;
  }
  return 0.001f;
}

std::pair<std::int32_t, std::int32_t> LimitPrices(MarketType type, std::int32_t previousClose) {
  if (GetMarketClass(type) != foundation::kMarketClassStock || foundation::IsIndexOrOtherStock(type) ||
      previousClose <= 0) {
    return {0, 0};
  }
  const std::int64_t close = previousClose;
  return {static_cast<std::int32_t>(std::min<std::int64_t>((close * 11 + 5) / 10, std::numeric_limits<std::int32_t>::max())),
          static_cast<std::int32_t>((close * 9 + 5) / 10)};
}

int SanitizeFileName(std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t titleAt = slash == std::string::npos ? 0 : slash + 1;
  // A drive part ("X:") stays; the extension starts at the title's last dot.
  std::size_t start = titleAt;
  if (slash == std::string::npos && path.size() >= 2 && path[1] == ':') start = 2;
  const std::size_t dot = path.find_last_of('.');
  const std::size_t titleEnd = (dot != std::string::npos && dot >= start) ? dot : path.size();
  const std::string title = path.substr(start, titleEnd - start);
  const std::size_t cut = title.find_first_of("/\\:*?\"<>|");
  if (cut != std::string::npos) {
    path = path.substr(0, start) + title.substr(0, cut) + path.substr(titleEnd);
  }
  return 1;
}

std::string TradeNatureText(std::int64_t volume, std::int64_t change, bool buyer) {
  if (volume + change == 0) return "双平仓";
  if (volume == change) return "双开仓";
  if (change == 0) return "换手";
  if (change < 0) return buyer ? "空平仓" : "多平仓";
  return buyer ? "多开仓" : "空开仓";
}

CalendarTime PackedTimeToTimeT(std::uint64_t value) {
  int digits = 1;
  for (std::uint64_t v = value; v >= 10; v /= 10) ++digits;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  if (digits <= 8 && value / 10000 >= 1900) {
    year = static_cast<int>(value / 10000);
    month = static_cast<int>(value / 100 % 100);
    day = static_cast<int>(value % 100);
  } else if (digits <= 8) {
    year = GetTodayNumber() / 10000;
    month = static_cast<int>(value / 1000000 % 100);
    day = static_cast<int>(value / 10000 % 100);
    hour = static_cast<int>(value / 100 % 100);
    minute = static_cast<int>(value % 100);
  } else {
    year = static_cast<int>(value / 100000000 + 1990);
    month = static_cast<int>(value / 1000000 % 100);
    day = static_cast<int>(value / 10000 % 100);
    hour = static_cast<int>(value / 100 % 100);
    minute = static_cast<int>(value % 100);
  }
  if (day < 1 || day > 31 || month < 1 || month > 12 || hour > 23 || minute > 59) return -1;
  return MakeLocalTime(year, month, day, hour, minute, 0);
}

CalendarTime PackedTimeOrNow(std::uint64_t value) {
  const CalendarTime time = PackedTimeToTimeT(value);
  return time >= 100000000 ? time : static_cast<CalendarTime>(std::time(nullptr));
}

int GetRealTimeExType() { return 0x0E05; }
int GetStockTrendAltType() { return 0x0E06; }
int GetBarsAltType() { return 0x0E07; }

int ReadNoticeExtensionBlocks(std::span<const std::byte> record, std::int32_t totalLength,
                              std::array<std::byte, 78>& block78, std::array<std::byte, 24>& block24,
                              std::array<std::byte, 14>& block14) {
  block78.fill(std::byte{0});
  block24.fill(std::byte{0});
  block14.fill(std::byte{0});
  block14[4] = block14[5] = block14[6] = block14[7] = std::byte{0xFF};
  platform::ByteReader reader(record);
  std::uint16_t flags = 0;
  std::int32_t offset = 0;
  reader.Seek(10);
  reader.ReadU16LE(flags);
  reader.Seek(20);
  reader.ReadI32LE(offset);
  if (!reader.Ok()) return 0;
  if (offset < 0 || totalLength <= 0) return flags;
  // The blocks lie within both the notice's stated length and the bytes actually received.
  const std::int64_t start = 24 + static_cast<std::int64_t>(offset);
  if (start > static_cast<std::int64_t>(record.size())) return flags;
  std::int64_t available = static_cast<std::int64_t>(totalLength) - 25 - offset;
  available = std::min<std::int64_t>(available, static_cast<std::int64_t>(record.size()) - start);
  std::size_t at = static_cast<std::size_t>(start);
  auto take = [&](std::uint16_t flag, std::span<std::byte> block) {
    if ((flags & flag) == 0 || available < static_cast<std::int64_t>(block.size())) return;
    std::copy_n(record.begin() + static_cast<std::ptrdiff_t>(at), block.size(), block.begin());
    at += block.size();
    available -= static_cast<std::int64_t>(block.size());
  };
  take(0x0200, block78);
  take(0x0800, block24);
  take(0x8000, block14);
  return flags;
}

}  // namespace marketdata
