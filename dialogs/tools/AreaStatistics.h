#pragma once
// The numbers of the interval statistics ("区间统计"): the day's ticks between two times of day split
// into active buying and selling, big and small orders; the bars between two indices of a chart
// with their sums; the quantity texts both forms show. Pure functions over copies, so that every
// paint can recompute them and tests can check them without a window.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundation/MarketType.h"
#include "grids/reports/DetailRecords.h"
#include "marketdata/DayRecord.h"

namespace dialogs::area {

using grids::detail::TickRecord;

// The tick request: 36 bytes asking for up to 0xFFF0 ticks of the instrument's day.
inline constexpr std::size_t kTickRequestBytes = 36;
inline constexpr std::uint16_t kTickRequestType = 0x0601;
std::vector<std::byte> BuildTickRequest(std::int8_t tag, std::uint32_t key, const foundation::StockCode& code);
// The ticks of an answer addressed to `key`: empty (nothing to take) for another type, another key,
// a count of 0 or less, or bytes too short for the head. A count beyond the bytes keeps only the
// whole records present.
std::vector<TickRecord> ReadTickAnswer(std::span<const std::byte> answer, std::uint32_t key);

// The minute of the day (minutes after midnight) of a tick's minute index on the two-session day
// of 9:30-11:30 and 13:00-15:00.
int TickMinuteOfDay(int index);
// The minutes an interval of times of day (hhmm) spans on that day; without a start time (0 or
// less) the whole day of `tradingMinutes`.
int IntervalMinutes(int startHhmm, int endHhmm, int tradingMinutes);

struct BigOrderEntry {
  std::string direction;  // "主买" or "主卖"
  int price = 0;          // price units
  int volume = 0;         // lots
  int priceUnit = 1;
  std::string date;       // "MM/dd"
  std::string time;       // " hh:mm"
};

inline constexpr char kActiveBuy[] = "主买";
inline constexpr char kActiveSell[] = "主卖";

struct TickStatsInput {
  std::span<const TickRecord> ticks;
  int startTime = 0;  // hhmm; 0 or less: the whole day
  int endTime = 0;
  int lotSize = 100;
  int threshold = 500;  // lots: a tick of at least this many lots is a big order
  bool ownVolumes = false;  // Hong Kong: each tick carries its own volume, not the day's total
  int priceUnit = 1;
  int month = 1;
  int day = 1;
  // The minute of the day of a tick's index; empty: TickMinuteOfDay.
  std::function<int(int index)> minuteOf;
};

struct TickStats {
  int count = 0;
  int first = 0;
  int last = 0;
  int highest = 0;
  int lowest = 0;
  std::int64_t totalVolume = 0;  // lots
  double priceVolume = 0.0;
  // Index 0 active buying, 1 active selling.
  std::array<std::int64_t, 2> bigVolume{};
  std::array<std::int64_t, 2> smallVolume{};
  std::array<int, 2> bigCount{};
  std::array<int, 2> smallCount{};
  std::vector<BigOrderEntry> bigOrders;
};

// The statistics of the ticks in the interval; false when none lies in it. A trade at the bid
// price was started by the seller (主卖, 内盘); any other trade counts as active buying (主买, 外盘).
bool CalcTickStats(const TickStatsInput& input, TickStats& out);

// The five pie shares in whole percents: big buying, small buying, big selling, small selling and
// the rest ("不明成交", never below 0). All 0 without volume.
std::array<int, 5> PieShares(const TickStats& stats);
// Whether a slice's percentage label is drawn: always from 50 up, else only when twice the label's
// width fits into the distance between the slice's two arc points.
bool PieLabelShown(int share, int labelWidth, double chord);

// The display text of a volume (lots) or an amount (thousands of yuan) in `unit`s, and the shown
// value scaled back.
double FormatQuantity(std::string& text, std::int64_t value, int unit, bool amount);

// ---- Bars ----

struct BarStats {
  int count = 0;
  int first = 0;      // open of the first bar
  int last = 0;       // close of the last bar
  int highest = 0;
  int lowest = 0;
  std::int64_t volume = 0;
  std::int64_t amount = 0;
  bool volumeThousands = false;  // the sum is in thousands (it would not fit 32 bits)
  bool amountThousands = false;
};
// The bars from `first` up to, not including, `end`; false when the indices do not name bars.
bool CalcBarStats(std::span<const marketdata::DayRecord> bars, int first, int end, BarStats& out);
// The volume-weighted average price in price units of the market.
double WeightedAveragePrice(const BarStats& stats, int lotSize, foundation::MarketType type);
// The turnover in percent of a capital (`GetFinanceValue`), 0 without one.
double TurnoverPercent(const BarStats& stats, double capital, int lotSize);

// "%.Nf" of a price in units of 1/priceUnit.
std::string PriceText(int price, int priceUnit, int decimals);
// The price text of a difference followed by "(x.xx%)" of it against `base` (0 when base is 0).
std::string ChangeText(int difference, int base, int priceUnit, int decimals);

}  // namespace dialogs::area
