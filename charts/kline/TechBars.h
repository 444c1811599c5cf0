#pragma once
// The bar work of the technical-analysis cut that needs no window: merging received bars into the
// bars held, turning a real-time quote into an update of the last bar or a new bar of the period,
// the date keys of the periods, the trend merge of runs of bars and the calendar steps of the
// forecast. Every function works on the values it is given; the cut supplies them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/MarketType.h"
#include "foundation/PackedDate.h"
#include "marketdata/DayRecord.h"

namespace marketdata {
struct MarketTypeEntry;
}

namespace charts {

// Flag word of a bar: the bar came from a server (a local-provider bar carries 0).
inline constexpr std::uint32_t kBarFromServer = 0x0800;

// Period types of the cut.
inline constexpr int kPeriod1Min = 1;
inline constexpr int kPeriod5Min = 2;
inline constexpr int kPeriod15Min = 3;
inline constexpr int kPeriod30Min = 4;
inline constexpr int kPeriod60Min = 5;
inline constexpr int kPeriodDay = 6;
inline constexpr int kPeriodWeek = 7;
inline constexpr int kPeriodMonth = 8;
inline constexpr int kPeriodCustom = 9;
inline constexpr int kPeriod180Min = 10;

// Unit kinds of the user-defined period.
inline constexpr int kCustomDays = 0;
inline constexpr int kCustomMinutes = 1;
inline constexpr int kCustomSeconds = 2;

// A period of the cut: its type, the unit kind of the user-defined period and its length.
struct TechPeriod {
  int type = kPeriodDay;
  int custom = kCustomDays;
  int length = 1;  // the user-defined period's length (the period block's multiple)

  // Periods counted in minutes: 1 to 5, 10 and the user-defined minutes or seconds.
  bool IsMinuteType() const;
  // Periods counted in days: 6, 7, 8 and the user-defined days.
  bool IsDayType() const { return !IsMinuteType(); }
  bool IsCustomSeconds() const { return type == kPeriodCustom && custom == kCustomSeconds; }
  bool IsCustomMinutes() const { return type == kPeriodCustom && custom == kCustomMinutes; }
};

// The caption of a period type ("日线" for an unknown one); the user-defined period has none here.
const char* PeriodCaption(int type);

// A bar is usable when it has a date and all four prices are above zero.
bool IsUsableBar(const marketdata::DayRecord& bar);

// The text of a bar's date key: "20241231" for a day, "20241231 15:00" for a minute key, "1231
// 14:30:05" for the seconds key of the user-defined seconds period (`seconds`).
std::string BarDateText(std::uint32_t date, bool seconds = false);

// The bars held merged with the bars received: oldest first, one bar per date, unusable bars
// left out, the server flag cleared. Where both have a date, the held bar stays unless the
// received one came from a server. With nothing held the usable received bars in their order.
std::vector<marketdata::DayRecord> MergeBars(std::span<const marketdata::DayRecord> held,
                                             std::span<const marketdata::DayRecord> received);

// Runs of bars in one direction of the close folded into one bar each, in place; the new count.
// A run takes the bars whose direction is unchanged or flat; its bar has the date and close of its
// last bar, the open, reference word, flags and attachment of its first, the extremes and the sums.
int MergeTrendBars(std::span<marketdata::DayRecord> bars);

// The date key of a time for the period: minute periods (1 to 5, 10) the packed minute key, the
// user-defined minutes the same with the year field of that period, the user-defined seconds
// MMDDhhmmss, day periods yyyymmdd. 0 for no time, an unknown period, or a minute key that does not
// fit its 32 bits (from 2033 on).
std::uint32_t MakeDateKey(foundation::CalendarTime time, const TechPeriod& period);

// What a real-time quote brings to a bar (prices in the price unit).
struct LiveQuote {
  int minute = 0;               // trading minutes since the day's first open
  std::int32_t price = 0;       // current price
  std::int32_t open = 0;        // day open, high and low
  std::int32_t high = 0;
  std::int32_t low = 0;
  std::uint32_t volume = 0;     // cumulative day volume
  float amount = 0;             // cumulative day amount
  std::int32_t amountWord = 0;  // the integer amount word of futures and foreign markets
  std::int32_t sharesPerLot = 0;
  std::int32_t accrued = 0;     // accrued interest of bonds, net value of funds (word 108 of the now data)
  int seconds = 0;              // the quote head's seconds
  foundation::CalendarTime stamp = 0;  // the quote head's time stamp (0: none)
  bool dayRange = true;         // open, high and low are the day's (false: the quote has its price alone)
};

// Where the instrument stands for building bars from quotes.
struct LiveMarket {
  foundation::MarketType type = 0;
  int date = 0;                 // the market's current date, yyyymmdd
  const marketdata::MarketTypeEntry* entry = nullptr;  // trading sessions
  int lotSize = 1;              // the code's volume unit
  int priceUnit = 1000;
  foundation::CalendarTime now = 0;  // the present time (0: the clock)
};

// The baselines a series keeps between quotes: the cumulative values of the last quote taken and
// the start of the last bar.
struct LiveBaseline {
  std::uint32_t volume = 0;
  float amount = 0;
  foundation::CalendarTime lastBarStart = 0;
};

// Earlier: the quote's trading day (or, on minute periods, its minute) lies before the last bar's,
// so the quote belongs to no bar at the end of the series.
enum class LiveBarResult { Update, NewBar, Earlier };

// Fills `bar` (a copy of the last bar, or zeros) from the quote and tells whether it updates the
// last bar or starts a new one; the baselines move on to the quote's values (an earlier quote
// changes neither). The quote's trading day is the market's date: on a daily chart a last bar of
// an earlier day stays and the quote's day is a new bar, and the bar of the quote's day takes the
// quote's open, high, low, price and day totals whole. A new bar of days holds the day's totals.
// On minute periods a bar of the quote's own key that lies outside the day's high and low was not
// traded today and starts anew from the quote. `held` are the bars the series holds (for the
// user-defined seconds period).
LiveBarResult BuildBarFromQuote(marketdata::DayRecord& bar, const LiveQuote& quote, const TechPeriod& period,
                                const LiveMarket& market, LiveBaseline& baseline,
                                std::span<const marketdata::DayRecord> held);

// What a quote did to the bars held.
enum class LiveApply {
  Baseline,   // the first quote: only the baselines were set
  Unchanged,  // the last bar was stored again as it was; nothing to recalculate
  Changed,    // a bar changed or was added: recalculate
};

// The real-time update of the bars held: the last bar updated or a bar appended. `index` (when
// given) receives the bar touched. The first quote of a series only sets the baselines, except on
// a daily chart, whose bar needs none.
LiveApply ApplyQuoteToBars(std::vector<marketdata::DayRecord>& held, const LiveQuote& quote, const TechPeriod& period,
                           const LiveMarket& market, LiveBaseline& baseline, int* index = nullptr);

// A date and time of the forecast's calendar.
struct CalendarStep {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t weekday = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
};

int DaysInMonth(int year, int month);
void AddMonths(CalendarStep& date, int months);
// Moves on by n days and sets the weekday value (0 Sunday … 6 Saturday); a Saturday moves on to
// the following Monday, so that a day's bar after a Friday is dated Monday.
void AddDays(CalendarStep& date, int days);
// The next bar time of a minute period (1 to 5) in the standard trading day; other periods are
// left unchanged.
void StepBarTime(CalendarStep& date, int period);

}  // namespace charts
