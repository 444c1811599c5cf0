#include "charts/kline/TechBars.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "marketdata/MarketTypeEntry.h"
#include "marketdata/TradingSessions.h"
#include "platform/CheckedSize.h"

namespace charts {
namespace {

using marketdata::DayRecord;

// Bar fields computed from quote words: a server may send any word, so a result that the field
// cannot hold leaves the field as it was instead of converting out of range.
template <typename T>
void SetIfFits(T& field, double value) {
  T fitted{};
  if (platform::CheckedFromDouble(value, fitted)) field = fitted;
}

struct LocalClock {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 0 Sunday
};

LocalClock ClockOf(foundation::CalendarTime time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

// Bar length in minutes of the fixed minute periods.
int MinutesOfPeriod(int type) {
  switch (type) {
    case kPeriod1Min: return 1;
    case kPeriod5Min: return 5;
    case kPeriod15Min: return 15;
    case kPeriod30Min: return 30;
    case kPeriod60Min: return 60;
    case kPeriod180Min: return 180;
    default: return 1;
  }
}

bool IsFixedMinutePeriod(int type) { return (type >= kPeriod1Min && type <= kPeriod60Min) || type == kPeriod180Min; }

// The clock minute of a trading-minute offset; the standard day when the market has no table.
int ClockOfOffset(int offset, const marketdata::MarketTypeEntry* entry) {
  if (entry != nullptr) return marketdata::TrendIndexToClock(offset, nullptr, entry);
  return offset <= 120 ? 570 + offset : 780 + (offset - 120);
}

// The packed minute key of the end of a bucket: `offset` trading minutes after the first open. The
// end is the minute after the bucket's last trading minute, so that a bucket closing a session is
// keyed to the session's close rather than to the next session's open.
std::uint32_t BucketKey(int offset, const LiveMarket& market) {
  const int last = std::max(0, offset - 1);
  const int clock = ClockOfOffset(last, market.entry) + 1;
  const int date = market.entry != nullptr ? marketdata::GetTrendPointDate(market.entry, last, market.date)
                                           : market.date;
  return marketdata::MakeMinuteDateKey(date / 10000, date / 100 % 100, date % 100, clock / 60 % 24, clock % 60)
      .value_or(0);
}

std::span<const marketdata::TradingSession> SessionsOf(const LiveMarket& market) {
  if (market.entry == nullptr) return {};
  return std::span<const marketdata::TradingSession>(market.entry->sessions);
}

bool IsFutures(foundation::MarketType type) { return foundation::GetMarketClass(type) == foundation::kMarketClassFutures; }
bool IsForeign(foundation::MarketType type) { return foundation::GetMarketClass(type) == foundation::kMarketClassForeign; }
bool IsForex(foundation::MarketType type) { return foundation::GetMarketClass(type) == foundation::kMarketClassForex; }

std::int64_t Now(const LiveMarket& market) { return market.now != 0 ? market.now : std::time(nullptr); }

}  // namespace

bool TechPeriod::IsMinuteType() const {
  if (type == kPeriodCustom) return custom == kCustomMinutes || custom == kCustomSeconds;
  return type < kPeriodDay || type == kPeriod180Min;
}

const char* PeriodCaption(int type) {
  switch (type) {
    case kPeriod1Min: return "1分钟";
    case kPeriod5Min: return "5分钟";
    case kPeriod15Min: return "15分钟";
    case kPeriod30Min: return "30分钟";
    case kPeriod60Min: return "60分钟";
    case kPeriodWeek: return "周线";
    case kPeriodMonth: return "月线";
    case kPeriod180Min: return "180分";
    default: return "日线";
  }
}

bool IsUsableBar(const DayRecord& bar) {
  return bar.date != 0 && bar.open > 0 && bar.high > 0 && bar.low > 0 && bar.close > 0;
}

std::vector<DayRecord> MergeBars(std::span<const DayRecord> held, std::span<const DayRecord> received) {
  std::vector<DayRecord> out;
  if (held.empty()) {
    out.reserve(received.size());
    for (const DayRecord& bar : received) {
      if (!IsUsableBar(bar)) continue;
      out.push_back(bar);
      out.back().flags &= ~kBarFromServer;
    }
    return out;
  }
  // The held bars go first so that, among bars of one date, a held bar is met before a received one.
  std::vector<DayRecord> all(held.begin(), held.end());
  all.insert(all.end(), received.begin(), received.end());
  std::stable_sort(all.begin(), all.end(), [](const DayRecord& a, const DayRecord& b) { return a.date < b.date; });
  out.reserve(all.size());
  for (const DayRecord& bar : all) {
    if (!IsUsableBar(bar)) continue;
    DayRecord kept = bar;
    kept.flags &= ~kBarFromServer;
    if (out.empty() || out.back().date != bar.date) {
      out.push_back(kept);
    } else if ((bar.flags & kBarFromServer) != 0) {
      out.back() = kept;
    }
  }
  return out;
}

int MergeTrendBars(std::span<DayRecord> bars) {
  const std::size_t n = bars.size();
  if (n == 0) return 0;
  auto direction = [&](std::size_t i) {
    if (i == 0 || bars[i].close == 0 || bars[i - 1].close == 0) return 0;
    return bars[i].close > bars[i - 1].close ? 1 : (bars[i].close < bars[i - 1].close ? -1 : 0);
  };
  std::vector<int> directions(n);
  for (std::size_t i = 0; i < n; ++i) directions[i] = direction(i);

  std::size_t written = 0;
  std::size_t start = 0;
  while (start < n) {
    const int runDirection = directions[start];
    std::size_t end = start + 1;
    while (end < n && (directions[end] == 0 || directions[end] == runDirection)) ++end;
    DayRecord run = bars[start];
    std::int64_t amount = 0;
    std::uint64_t volume = 0;
    for (std::size_t i = start; i < end; ++i) {
      run.high = std::max(run.high, bars[i].high);
      run.low = std::min(run.low, bars[i].low);
      amount += bars[i].amount;
      volume += bars[i].volume;
    }
    run.date = bars[end - 1].date;
    run.close = bars[end - 1].close;
    run.amount = static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, INT32_MIN, INT32_MAX));
    run.volume = static_cast<std::uint32_t>(std::min<std::uint64_t>(volume, UINT32_MAX));
    bars[written++] = run;
    start = end;
  }
  return static_cast<int>(written);
}

std::string BarDateText(std::uint32_t date, bool seconds) {
  char text[32];
  if (seconds) {
    std::snprintf(text, sizeof text, "%02u%02u %02u:%02u:%02u", date / 100000000u, date / 1000000u % 100u,
                  date / 10000u % 100u, date / 100u % 100u, date % 100u);
  } else if (marketdata::IsMinuteDate(date)) {
    std::snprintf(text, sizeof text, "%08u %02u:%02u", marketdata::DayOfDateKey(date), date / 100u % 100u, date % 100u);
  } else {
    std::snprintf(text, sizeof text, "%u", date);
  }
  return text;
}

std::uint32_t MakeDateKey(foundation::CalendarTime time, const TechPeriod& period) {
  if (time == 0) return 0;
  const LocalClock c = ClockOf(time);
  if (IsFixedMinutePeriod(period.type)) {
    return marketdata::MakeMinuteDateKey(c.year, c.month, c.day, c.hour, c.minute).value_or(0);
  }
  if (period.type < kPeriodDay || period.type > kPeriodCustom) return 0;
  if (period.type == kPeriodCustom && period.custom == kCustomMinutes) {
    if (c.year == 0) return 0;
    const std::uint64_t lead = c.year / 100 >= 20 ? static_cast<std::uint64_t>(c.year % 100 + 10)
                                                  : static_cast<std::uint64_t>(c.year % 10);
    const std::uint64_t key = lead * 100000000ull + static_cast<std::uint64_t>(c.month) * 1000000ull +
                              static_cast<std::uint64_t>(c.day) * 10000ull +
                              static_cast<std::uint64_t>(c.hour) * 100ull + static_cast<std::uint64_t>(c.minute);
    return key > 0xFFFFFFFFull ? 0 : static_cast<std::uint32_t>(key);
  }
  if (period.type == kPeriodCustom && period.custom == kCustomSeconds) {
    return static_cast<std::uint32_t>(c.month) * 100000000u + static_cast<std::uint32_t>(c.day) * 1000000u +
           static_cast<std::uint32_t>(c.hour) * 10000u + static_cast<std::uint32_t>(c.minute) * 100u +
           static_cast<std::uint32_t>(c.second);
  }
  return static_cast<std::uint32_t>(c.year * 10000 + c.month * 100 + c.day);
}

LiveBarResult BuildBarFromQuote(DayRecord& bar, const LiveQuote& quote, const TechPeriod& period,
                                const LiveMarket& market, LiveBaseline& baseline, std::span<const DayRecord> held) {
  const bool minuteType = period.IsMinuteType();
  const int r = MinutesOfPeriod(period.type);

  // The trading date of the quote: the market's. A quote of a day before the last bar's belongs to
  // no bar at the end of the series.
  int date = market.date;
  if (bar.date != 0) {
    if (period.IsCustomSeconds()) {
      date = std::max(market.date, ClockOf(Now(market)).year * 10000 + static_cast<int>(bar.date / 1000000));
    } else if (period.IsDayType()) {
      if (market.date < static_cast<int>(bar.date)) return LiveBarResult::Earlier;
    } else if (minuteType) {
      if (market.date < static_cast<int>(marketdata::DayOfDateKey(bar.date))) return LiveBarResult::Earlier;
    }
  }
  // The quote's time.
  const bool noSeconds = IsFixedMinutePeriod(period.type) || period.IsCustomMinutes();
  int clock = market.entry != nullptr ? ClockOfOffset(quote.minute, market.entry) : 0;
  if (market.entry == nullptr) {
    int minute = quote.minute;
    if (IsFixedMinutePeriod(period.type) && r > 1) minute = (minute + r - 1) / r * r;
    clock = ClockOfOffset(minute, nullptr);
  }
  foundation::CalendarTime t = foundation::MakeLocalTime(date / 10000, date / 100 % 100, date % 100, clock / 60 % 24,
                                                         clock % 60, noSeconds ? 0 : quote.seconds);
  if (foundation::GetMarketClass(market.type) != foundation::kMarketClassStock && minuteType && quote.stamp > 0) {
    t = quote.stamp;
  }

  // Volume divisor and amount multiplier.
  int m = 1;
  int o = 1;
  if (!IsForex(market.type)) {
    if (foundation::IsIndexOrOtherStock(market.type)) {
      o = 100;
    } else if (market.type == 0x110A) {
      m = quote.sharesPerLot;
    } else {
      m = market.lotSize;
    }
  }
  if (m == 0) m = 1;

  LiveBarResult result = LiveBarResult::Update;
  std::uint32_t bucketKey = 0;
  auto minuteBucket = [&](int length, int idx) {
    bucketKey = BucketKey((idx + 1) * length, market);
    if (bar.date < bucketKey) {
      result = LiveBarResult::NewBar;
      baseline.lastBarStart = t;
    } else if (bar.date > bucketKey) {
      result = LiveBarResult::Earlier;
    }
  };
  if (bar.date == 0) {
    result = LiveBarResult::NewBar;
  } else {
    const foundation::CalendarTime start = foundation::PackedDateToTime(bar.date, period.type, period.custom);
    if (IsFixedMinutePeriod(period.type)) {
      minuteBucket(r, std::max(0, quote.minute / r));
    } else if (period.type == kPeriodDay) {
      // Today's bar is the quote's day: a last bar of an earlier day stays as it is.
      if (static_cast<int>(bar.date) < market.date) result = LiveBarResult::NewBar;
    } else if (period.type == kPeriodWeek) {
      const LocalClock u = ClockOf(start);
      const LocalClock now = ClockOf(t);
      // Monday first: a Sunday counts as the week's last day.
      const int tw = (now.weekday + 6) % 7;
      const int uw = (u.weekday + 6) % 7;
      if (!(tw >= uw && t < start + 7 * 86400)) result = LiveBarResult::NewBar;
    } else if (period.type == kPeriodMonth) {
      const LocalClock u = ClockOf(start);
      const LocalClock now = ClockOf(t);
      if (now.month != u.month || now.year != u.year) result = LiveBarResult::NewBar;
    } else if (period.IsCustomMinutes()) {
      if (period.length > 0) minuteBucket(period.length, std::max(0, (quote.minute - 1) / period.length));
    } else if (period.IsCustomSeconds() && period.length > 0) {
      if (baseline.lastBarStart == 0) {
        baseline.lastBarStart = held.size() >= 3 ? foundation::PackedDateToTime(held[held.size() - 2].date,
                                                                                period.type, period.custom)
                                                 : start;
      }
      const auto sessions = SessionsOf(market);
      foundation::CalendarTime lastEnd = 0;
      foundation::CalendarTime quoteEnd = 0;
      foundation::CalendarTime sessionStart = 0;
      const bool lastIn = marketdata::GetSessionPeriodEnd(sessions, period.length, baseline.lastBarStart, lastEnd);
      const bool quoteIn = marketdata::GetSessionPeriodEnd(sessions, period.length, t, quoteEnd, &sessionStart);
      if (lastIn && quoteIn && t - sessionStart > 0 && lastEnd != quoteEnd) {
        result = LiveBarResult::NewBar;
        baseline.lastBarStart = t;
        bucketKey = MakeDateKey(quoteEnd, period);
      }
    }
  }
  if (result == LiveBarResult::Earlier) return result;
  // The day's open, high and low as the quote gives them, within reach of its price.
  const std::int32_t dayOpen = quote.dayRange && quote.open > 0 ? quote.open : quote.price;
  const std::int32_t dayHigh = std::max({quote.dayRange ? quote.high : 0, quote.price, dayOpen});
  const std::int32_t dayLow = std::min({quote.dayRange && quote.low > 0 ? quote.low : quote.price, quote.price, dayOpen});
  // A minute bar of the quote's own key that lies outside the day's range was not traded today
  // (bars kept from another source): the quote's trades start it anew.
  const bool foreignBar = result == LiveBarResult::Update && minuteType && quote.dayRange && quote.high > 0 &&
                          quote.low > 0 && (bar.high > quote.high || bar.low < quote.low);

  const bool futuresLike = IsFutures(market.type) || IsForeign(market.type);
  const bool volumeMoved = baseline.volume != 0 && baseline.volume != quote.volume;
  const std::int64_t volumeStep = volumeMoved ? (static_cast<std::int64_t>(quote.volume) - baseline.volume) / m : 0;
  const double amountStep = static_cast<double>(o) * (static_cast<double>(quote.amount) - baseline.amount) / 1000.0;
  // The day's volume and amount, which a bar of days holds from the day's start.
  auto takeDayTotals = [&] {
    bar.volume = quote.volume / static_cast<std::uint32_t>(std::max(1, m));
    if (IsFutures(market.type)) {
      bar.amount = quote.amountWord;
    } else {
      SetIfFits(bar.amount, static_cast<double>(o) * quote.amount / std::max(1, market.priceUnit));
    }
  };
  if (result == LiveBarResult::NewBar || foreignBar) {
    bar.date = bucketKey != 0 ? bucketKey : MakeDateKey(t, period);
    if (minuteType) {
      bar.open = bar.high = bar.low = quote.price;
    } else {
      bar.open = dayOpen;
      bar.high = dayHigh;
      bar.low = dayLow;
    }
    bar.close = quote.price;
    if (!IsForex(market.type)) {
      if (!minuteType) {
        takeDayTotals();
      } else {
        bar.volume = static_cast<std::uint32_t>(std::max<std::int64_t>(0, volumeStep));
        bar.amount = 0;
        if (futuresLike) {
          bar.amount = quote.amountWord;
        } else if (baseline.amount > 0) {
          SetIfFits(bar.amount, amountStep);
        }
      }
    }
  } else {
    if (bucketKey == 0 && !(period.IsCustomSeconds() && bar.date != 0)) bar.date = MakeDateKey(t, period);
    bar.close = quote.price;
    if (period.type == kPeriodDay) {
      // The bar of the quote's day is the quote's day as a whole: nothing of a bar held for that
      // date stays beside it.
      bar.open = dayOpen;
      bar.high = dayHigh;
      bar.low = dayLow;
    } else {
      bar.high = std::max(bar.high, quote.price);
      bar.low = bar.low > 0 ? std::min(bar.low, quote.price) : quote.price;
    }
    if (!IsForex(market.type)) {
      auto growAmount = [&] {
        if (IsFutures(market.type)) {
          SetIfFits(bar.amount, bar.amount + (static_cast<double>(quote.amountWord) - baseline.amount));
        } else if (baseline.amount > 0) {
          SetIfFits(bar.amount, bar.amount + amountStep);
        }
      };
      if (period.type == kPeriodDay) {
        takeDayTotals();
      } else {
        bar.volume = static_cast<std::uint32_t>(std::max<std::int64_t>(0, bar.volume + volumeStep));
        if (minuteType && IsFutures(market.type)) {
          bar.amount = quote.amountWord;
        } else {
          growAmount();
        }
      }
    }
  }
  if (!IsForex(market.type)) {
    baseline.volume = quote.volume;
    baseline.amount = IsFutures(market.type) ? static_cast<float>(quote.amountWord) : quote.amount;
    // Ten times the accrued word, when the 32-bit reference holds it (a server may send any word).
    SetIfFits(bar.reference, 10.0 * quote.accrued);
  }
  return result;
}

LiveApply ApplyQuoteToBars(std::vector<DayRecord>& held, const LiveQuote& quote, const TechPeriod& period,
                           const LiveMarket& market, LiveBaseline& baseline, int* index) {
  const bool futuresLike = IsFutures(market.type) || IsForeign(market.type);
  // A day's bar takes the day's values as they stand; the bars of other periods add what the
  // quotes traded since the first one.
  if (!IsForex(market.type) && !IsForeign(market.type) && baseline.volume == 0 && period.type != kPeriodDay) {
    baseline.volume = quote.volume;
    baseline.amount = IsFutures(market.type) ? static_cast<float>(quote.amountWord) : quote.amount;
    return LiveApply::Baseline;
  }
  DayRecord bar{};
  if (!held.empty()) {
    bar = held.back();
    bar.flags = 0;
    bar.attachment = 0;
  }
  const LiveBarResult result = BuildBarFromQuote(bar, quote, period, market, baseline, held);
  if (result == LiveBarResult::Earlier) return LiveApply::Unchanged;
  if (result == LiveBarResult::NewBar || held.empty()) {
    held.push_back(bar);
    if (index != nullptr) *index = static_cast<int>(held.size()) - 1;
    return LiveApply::Changed;
  }
  DayRecord& stored = held.back();
  if (index != nullptr) *index = static_cast<int>(held.size()) - 1;
  if (stored.open == bar.open && stored.high == bar.high && stored.low == bar.low && stored.close == bar.close) {
    const bool sameTrade = stored.volume == bar.volume && stored.amount == bar.amount;
    stored = bar;
    if (futuresLike || IsForex(market.type) || sameTrade) return LiveApply::Unchanged;
    return LiveApply::Changed;
  }
  stored = bar;
  return LiveApply::Changed;
}

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

void AddMonths(CalendarStep& date, int months) {
  const int zeroBased = date.month + months - 1;
  int years = zeroBased / 12;
  int month = zeroBased % 12;
  if (month < 0) {
    month += 12;
    --years;
  }
  date.year = static_cast<std::uint16_t>(date.year + years);
  date.month = static_cast<std::uint16_t>(month + 1);
}

namespace {

void AdvanceDays(CalendarStep& date, int days) {
  int day = date.day + days;
  int month = date.month;
  int year = date.year;
  while (month >= 1 && month <= 12 && day > DaysInMonth(year, month)) {
    day -= DaysInMonth(year, month);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  date.day = static_cast<std::uint16_t>(day);
  date.month = static_cast<std::uint16_t>(month);
  date.year = static_cast<std::uint16_t>(year);
}

// 0 Sunday … 6 Saturday. January and February count as months 13 and 14 of the year before.
int WeekdayValue(const CalendarStep& date) {
  int m = date.month;
  int y = date.year;
  if (m < 3) {
    m += 12;
    --y;
  }
  // The sum counts Monday as 0; one day more makes Sunday 0.
  return (date.day + 2 * m + (3 * m + 3) / 5 + y + y / 4 + y / 400 - y / 100 + 1) % 7;
}

}  // namespace

void AddDays(CalendarStep& date, int days) {
  AdvanceDays(date, days);
  date.weekday = static_cast<std::uint16_t>(WeekdayValue(date));
  if (date.weekday == 6) {
    AdvanceDays(date, 2);
    date.weekday = static_cast<std::uint16_t>(WeekdayValue(date));
  }
}

void StepBarTime(CalendarStep& date, int period) {
  struct Steps {
    int step;
    int first;
    int morningLast;
    int afternoon;
    int close;
  };
  static constexpr std::array<Steps, 5> kSteps = {{{1, 931, 1129, 1300, 1459},
                                                   {5, 935, 1125, 1300, 1500},
                                                   {15, 945, 1115, 1300, 1500},
                                                   {30, 1000, 1100, 1300, 1500},
                                                   {60, 1030, 1030, 1300, 1500}}};
  if (period < 1 || period > 5) return;
  const Steps& s = kSteps[static_cast<std::size_t>(period - 1)];
  const int hhmm = date.hour * 100 + date.minute;
  auto set = [&](int value) {
    date.hour = static_cast<std::uint16_t>(value / 100);
    date.minute = static_cast<std::uint16_t>(value % 100);
  };
  if (hhmm == s.close) {
    AddDays(date, 1);
    set(s.first);
  } else if (hhmm == s.morningLast) {
    set(s.afternoon);
  } else {
    int minute = date.minute + s.step;
    int hour = date.hour;
    while (minute >= 60) {
      minute -= 60;
      ++hour;
    }
    date.hour = static_cast<std::uint16_t>(hour);
    date.minute = static_cast<std::uint16_t>(minute);
  }
}

}  // namespace charts
