#pragma once
// What the K-line data editor does with bars, apart from its window: a bar built from the texts
// of its edit boxes, the edited bar arrays, bar files read within their bytes, the dates a bar may
// carry, and the period's data kind and folder.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "marketdata/DayRecord.h"

namespace datamaint {

// The texts of the seven edit boxes: prices in currency units, the volume whole, the amount in
// currency units (stored in units of 1000).
struct BarTexts {
  std::string date, open, high, low, close, volume, amount;
};

// The bar of the texts; prices become whole price units, rounded to the nearest one (a typed
// 10.23 with a unit of 100 is 1023, never 1022). Nothing for a price unit below 1.
std::optional<marketdata::DayRecord> BuildBarFromTexts(const BarTexts& texts, std::int32_t priceUnit);
// The texts of a bar as the edit boxes show it: the date "%.f", prices with the unit's decimals,
// the volume "%.0f", the amount × 1000 "%.0f".
BarTexts FormatBarTexts(const marketdata::DayRecord& bar, std::int32_t priceUnit, int decimals);

// Edits of the bars: 0 replaces the bar at `index`, 1 inserts before it, 2 deletes it. Nothing for
// an index outside the bars.
enum class BarEdit { kReplace = 0, kInsertBefore = 1, kDelete = 2 };
std::optional<std::vector<marketdata::DayRecord>> EditBars(std::span<const marketdata::DayRecord> bars, int index,
                                                           BarEdit edit, const marketdata::DayRecord& bar);

// The most bars a file may give.
inline constexpr std::size_t kMaxBarFileBars = 0x0FFFFFFF / 40;
// The bars of a bar file (whole 40-byte records, nothing else); nothing for any other length.
std::optional<std::vector<marketdata::DayRecord>> ReadBarFile(std::span<const std::byte> bytes);
std::string WriteBarFileBytes(std::span<const marketdata::DayRecord> bars);

// A day YYYYMMDD of the years 1300-2999, or a minute stamp YYMMDDhhmm (years from 1990, hour at
// most 23, minute below 60).
bool IsValidBarDate(std::uint32_t date);

// The data kind and folder of a period a bar file may hold (1 one minute, 2 five minutes, 6 days).
struct PeriodFiles {
  std::uint16_t dataKind = 0;
  const char* folder = "";
};
std::optional<PeriodFiles> FilesOfPeriod(int periodType);
// The data kind and multiplier a corrected bar of the period goes to the server with.
struct UploadKind {
  std::uint32_t dataKind = 0;
  std::uint16_t multiplier = 0;
};
std::optional<UploadKind> UploadKindOfPeriod(int periodType);

}  // namespace datamaint
