#include "charts/trend/IntradaySeries.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace charts {
namespace {

using foundation::kMarketClassForeign;
using foundation::kMarketClassForex;
using foundation::kMarketClassFutures;
using foundation::kMarketClassHongKong;
using foundation::kMarketClassStock;

template <class T>
T SeriesRead(std::span<const std::byte> bytes, std::size_t offset) {
  T value{};
  if (offset <= bytes.size() && bytes.size() - offset >= sizeof(T)) std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

// Truncates toward zero; values beyond the 32-bit range stop at its ends.
std::int32_t SeriesTrunc(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// The records of `stride` bytes from `from` that both the stated count and the bytes allow.
int RecordsPresent(std::span<const std::byte> answer, std::size_t from, std::size_t stride, std::int64_t stated) {
  if (stated <= 0 || answer.size() <= from || stride == 0) return 0;
  const auto present = static_cast<std::int64_t>((answer.size() - from) / stride);
  return static_cast<int>(std::min(stated, present));
}

template <class T>
void InsertZeros(std::vector<T>& series, int position, int n) {
  series.insert(series.begin() + position, static_cast<std::size_t>(n), T{});
}

}  // namespace

struct IntradaySeries::Rules {
  SeriesInstrument* instrument = nullptr;
  std::int32_t open = 0;
  std::int32_t fallback = 0;
  // The cumulative rule for every class (0x0302, ticks); else foreign exchange takes raw volumes
  // and Hong Kong adds them.
  bool cumulativeOnly = false;
  bool hongKongAdds = false;
  // A point with volume takes its price whatever the class (0x0302, ticks).
  bool priceOnAnyVolume = false;
  bool ratio = false;
  // Today's trend: a record without previous close takes the first traded price, and a stock
  // shows the opening price up to its first traded minute.
  bool today = false;
  bool beforeFirstVolume = true;
  bool averageFromRatio = false;
  float averageRatio = 0.0f;
};

bool ReadRealTimeRow(std::span<const std::byte> row, TrendUpdate& update, TrendDayInfo* day) {
  // Rows of every class carry the prices and the volume; the open interest, the bid and ask
  // levels and the average ratio only where the row is long enough (not in index rows).
  constexpr std::size_t kNowAt = 8 + kStatusBlockBytes;
  if (row.size() < kNowAt + 20) return false;
  const std::size_t now = std::min(kNowDataBytes, row.size() - kNowAt);
  update = TrendUpdate{};
  update.time = SeriesRead<std::uint16_t>(row, 8);
  update.high = SeriesRead<std::int32_t>(row, kNowAt + 4);
  update.low = SeriesRead<std::int32_t>(row, kNowAt + 8);
  update.price = SeriesRead<std::int32_t>(row, kNowAt + 12);
  update.volume = SeriesRead<std::uint32_t>(row, kNowAt + 16);
  update.openInterest = SeriesRead<std::int32_t>(row, kNowAt + 20);
  update.openInterestFloat = SeriesRead<float>(row, kNowAt + 20);
  if (now >= 104) {
    update.averageRatio = SeriesRead<std::int16_t>(row, kNowAt + 42);
    for (int level = 0; level < 5; ++level) {
      update.bidSum += SeriesRead<std::int32_t>(row, kNowAt + 24 + 8 * level + 4);
      update.askSum += SeriesRead<std::int32_t>(row, kNowAt + 64 + 8 * level + 4);
    }
  }
  if (day != nullptr) {
    std::memcpy(day->status.data(), row.data() + 8, kStatusBlockBytes);
    day->nowData.fill(std::byte{0});
    std::memcpy(day->nowData.data(), row.data() + kNowAt, now);
  }
  return true;
}

bool ReadPerStockItem(std::span<const std::byte> record, TrendUpdate& update) {
  if (record.size() < 12 + 24 || SeriesRead<std::int32_t>(record, 8) < 1) return false;
  update = TrendUpdate{};
  update.time = SeriesRead<std::int16_t>(record, 12);
  update.price = SeriesRead<std::int32_t>(record, 12 + 4);
  update.volume = SeriesRead<std::uint32_t>(record, 12 + 8);
  return true;
}

// --- Capacity ---

void IntradaySeries::Allocate(int n) {
  m_capacity = std::max(0, n);
  const auto size = static_cast<std::size_t>(m_capacity);
  m_points.assign(size, TrendPointRec{});
  for (auto* series : {&m_volumes, &m_averages, &m_ratios, &m_buy, &m_sell, &m_openInterest}) series->assign(size, 0);
  m_lineSet1.SetCapacity(m_capacity);
  m_lineSet2.SetCapacity(m_capacity);
}

void IntradaySeries::SetCapacity(int n) {
  if (std::max(0, n) == m_capacity && static_cast<int>(m_points.size()) == m_capacity) return;
  ResetCapacity(n);
}

void IntradaySeries::ResetCapacity(int n) {
  m_count = 0;
  Allocate(n);
}

bool IntradaySeries::GrowCapacity(int n, int margin, int position) {
  if (n < 1 || m_count + margin < m_capacity) return false;
  if (position < 0) {
    m_capacity += n;
    const auto size = static_cast<std::size_t>(m_capacity);
    m_points.resize(size);
    for (auto* series : {&m_volumes, &m_averages, &m_ratios, &m_buy, &m_sell, &m_openInterest}) series->resize(size, 0);
  } else {
    const int at = std::min(position, m_capacity);
    InsertZeros(m_points, at, n);
    for (auto* series : {&m_volumes, &m_averages, &m_ratios, &m_buy, &m_sell, &m_openInterest}) InsertZeros(*series, at, n);
    m_capacity += n;
  }
  m_lineSet1.SetCapacity(m_capacity);
  m_lineSet2.SetCapacity(m_capacity);
  return true;
}

void IntradaySeries::DropFront(int k) {
  k = std::clamp(k, 0, m_capacity);
  if (k == 0) return;
  m_points.erase(m_points.begin(), m_points.begin() + k);
  for (auto* series : {&m_volumes, &m_averages, &m_ratios, &m_buy, &m_sell, &m_openInterest}) {
    series->erase(series->begin(), series->begin() + k);
  }
  m_capacity -= k;
  m_count = std::max(0, m_count - k);
  m_lineSet1.SetCapacity(m_capacity);
  m_lineSet2.SetCapacity(m_capacity);
}

void IntradaySeries::Clear() {
  ResetTotals();
  m_count = 0;
  std::fill(m_points.begin(), m_points.end(), TrendPointRec{});
}

void IntradaySeries::SetCount(int count) { m_count = std::clamp(count, 0, m_capacity); }

// --- The series rules ---

// The volume so far in lots (the base's unit) against the base's share of the points elapsed, in
// hundredths.
std::int32_t IntradaySeries::RatioAt(int index, const SeriesInstrument& instrument) const {
  if (instrument.volumeBase == 0) return 0;
  return SeriesTrunc(m_totalVolume / std::max(1, instrument.volumeUnit) * 100.0 * (m_capacity - 1) /
                     (static_cast<double>(instrument.volumeBase) * (index + 1)));
}

std::int32_t IntradaySeries::TickRatioAt(int minute, const SeriesInstrument& instrument) const {
  if (instrument.volumeBase == 0) return 0;
  const int at = std::clamp(minute, 0, m_pointsPerDay - 1);
  return SeriesTrunc(m_totalVolume / std::max(1, instrument.volumeUnit) * 100.0 * (m_pointsPerDay - 1) /
                     (static_cast<double>(instrument.volumeBase) * (at + 1)));
}

void IntradaySeries::FillPoint(int index, std::int32_t price, std::uint32_t volume, Rules& rules) {
  const SeriesInstrument& instrument = *rules.instrument;
  const bool forex = instrument.Is(kMarketClassForex);
  const auto i = static_cast<std::size_t>(index);
  TrendPointRec& point = m_points[i];
  point.mark = 0;
  std::int32_t pointVolume = 0;
  if (!rules.cumulativeOnly && forex) {
    if (volume > 0) pointVolume = SeriesTrunc(volume);
  } else if (!rules.cumulativeOnly && rules.hongKongAdds && instrument.Is(kMarketClassHongKong)) {
    if (volume > 0) {
      pointVolume = SeriesTrunc(volume);
      m_totalVolume += volume;
    }
  } else if (volume > 0 && volume > m_totalVolume) {
    pointVolume = SeriesTrunc(volume - m_totalVolume);
    m_totalVolume = volume;
  }
  m_volumes[i] = pointVolume;

  std::int32_t amountPrice = price;
  if ((pointVolume > 0 && (!forex || rules.priceOnAnyVolume)) || price > 0) {
    point.price = price;
    if (rules.today && rules.instrument->preClose <= 0) {
      rules.instrument->preClose = price;
      rules.fallback = price;
    }
    if (rules.today && rules.beforeFirstVolume && instrument.Is(kMarketClassStock) && rules.open > 0 && price > 0) {
      point.price = rules.open;
    }
  } else if (index == 0) {
    point.price = rules.open > 0 ? rules.open : rules.fallback;
    amountPrice = point.price;
  } else {
    point = m_points[i - 1];
    amountPrice = point.price;
  }
  if (pointVolume > 0) rules.beforeFirstVolume = false;
  m_totalAmount += static_cast<double>(amountPrice) * pointVolume;

  std::int32_t average = rules.open > 0 ? rules.open : rules.fallback;
  if (m_totalVolume > 0 && !forex) average = SeriesTrunc(m_totalAmount / m_totalVolume + 0.5);
  if (rules.averageFromRatio) average = SeriesTrunc((rules.averageRatio / 10000.0 + 1.0) * rules.fallback);
  if (rules.today && m_totalVolume == 0 && instrument.Is(kMarketClassStock) && price > 0) average = point.price;
  m_averages[i] = average;
  if (rules.ratio) m_ratios[i] = RatioAt(index, instrument);
}

void IntradaySeries::FillRecords(std::span<const std::byte> answer, std::size_t from, std::size_t stride, int n,
                                 Rules& rules) {
  ResetTotals();
  for (int i = 0; i < n; ++i) {
    const std::size_t at = from + stride * static_cast<std::size_t>(i);
    // Day answers carry the average line as a ratio in their third field.
    if (rules.averageFromRatio) rules.averageRatio = SeriesRead<float>(answer, at + 8);
    FillPoint(i, SeriesRead<std::int32_t>(answer, at), SeriesRead<std::uint32_t>(answer, at + 4), rules);
  }
  m_count = n;
}

void IntradaySeries::ClearPrices() {
  std::fill(m_points.begin(), m_points.end(), TrendPointRec{});
  std::fill(m_volumes.begin(), m_volumes.end(), 0);
  std::fill(m_averages.begin(), m_averages.end(), 0);
}

bool IntradaySeries::TakeTodayTrend(std::span<const std::byte> answer, SeriesInstrument& instrument, TrendDayInfo& day,
                                    bool capabilityPreClose) {
  constexpr std::size_t kPointsAt = 156;
  if (answer.size() < kPointsAt) return false;
  const std::int64_t stated = std::max<std::int16_t>(0, SeriesRead<std::int16_t>(answer, 16));
  if (instrument.Is(kMarketClassFutures)) {
    instrument.preClose = SeriesRead<std::int32_t>(answer, 84);
  } else {
    const auto status = static_cast<std::int32_t>(SeriesRead<std::uint32_t>(answer, 36));
    if (capabilityPreClose && status != 0 && status != instrument.preClose) instrument.preClose = status;
  }
  std::memcpy(day.status.data(), answer.data() + 20, kStatusBlockBytes);
  std::memcpy(day.nowData.data(), answer.data() + 44, kNowDataBytes);
  // Records beyond the n points, in whole records, come first and are skipped.
  std::size_t from = kPointsAt;
  const std::int64_t extra = static_cast<std::int64_t>(answer.size()) - static_cast<std::int64_t>(kPointsAt) - 8 * stated;
  if (extra > 0 && extra % 8 == 0) from += static_cast<std::size_t>(extra);
  const int n = std::min(RecordsPresent(answer, from, 8, stated), m_capacity);
  Rules rules;
  rules.instrument = &instrument;
  rules.open = SeriesRead<std::int32_t>(answer, 44);
  rules.fallback = instrument.preClose;
  rules.hongKongAdds = true;
  rules.ratio = true;
  rules.today = true;
  FillRecords(answer, from, 8, n, rules);
  return true;
}

bool IntradaySeries::TakeMinuteTrend(std::span<const std::byte> answer, SeriesInstrument& instrument,
                                     TrendDayInfo& day) {
  constexpr std::size_t kPointsAt = 156;
  if (answer.size() < kPointsAt) return false;
  std::memcpy(day.status.data(), answer.data() + 20, kStatusBlockBytes);
  std::memcpy(day.nowData.data(), answer.data() + 44, kNowDataBytes);
  const int n = std::min(RecordsPresent(answer, kPointsAt, 8, SeriesRead<std::int16_t>(answer, 16)), m_capacity);
  Rules rules;
  rules.instrument = &instrument;
  rules.open = SeriesRead<std::int32_t>(answer, 44);
  rules.fallback = instrument.preClose;
  rules.cumulativeOnly = true;
  rules.priceOnAnyVolume = true;
  rules.ratio = true;
  FillRecords(answer, kPointsAt, 8, n, rules);
  return true;
}

bool IntradaySeries::TakeDayTrend(std::span<const std::byte> answer, const SeriesInstrument& instrument,
                                  std::int32_t fallback, bool averageFromRatio) {
  constexpr std::size_t kPointsAt = 140;
  if (answer.size() < kPointsAt) return false;
  const int n = std::min(RecordsPresent(answer, kPointsAt, 20, SeriesRead<std::uint16_t>(answer, 136)), m_capacity);
  SeriesInstrument copy = instrument;
  Rules rules;
  rules.instrument = &copy;
  rules.open = SeriesRead<std::int32_t>(answer, 24);
  rules.fallback = fallback;
  rules.hongKongAdds = true;
  rules.averageFromRatio = averageFromRatio;
  ClearPrices();
  FillRecords(answer, kPointsAt, 20, n, rules);
  return true;
}

bool IntradaySeries::TakeTrend0703(std::span<const std::byte> answer, const SeriesInstrument& instrument) {
  constexpr std::size_t kPointsAt = 100;
  if (answer.size() < kPointsAt) return false;
  const int n = std::min(RecordsPresent(answer, kPointsAt, 8, SeriesRead<std::uint16_t>(answer, 96)), m_capacity);
  SeriesInstrument copy = instrument;
  Rules rules;
  rules.instrument = &copy;
  rules.open = SeriesRead<std::int32_t>(answer, 16);
  rules.fallback = instrument.preClose;
  ClearPrices();
  FillRecords(answer, kPointsAt, 8, n, rules);
  return true;
}

bool IntradaySeries::TakeTickList(std::span<const std::byte> answer, const SeriesInstrument& instrument,
                                  TrendDayInfo& day) {
  constexpr std::size_t kTicksAt = 156;
  constexpr std::size_t kTickBytes = 24;
  if (answer.size() < kTicksAt) return false;
  const int n = RecordsPresent(answer, kTicksAt, kTickBytes, SeriesRead<std::int32_t>(answer, 152));
  if (n <= 0) return false;
  std::memcpy(day.nowData.data(), answer.data() + 40, kNowDataBytes);
  SetCapacity(n);
  m_count = n;
  SeriesInstrument copy = instrument;
  Rules rules;
  rules.instrument = &copy;
  rules.open = SeriesRead<std::int32_t>(answer, 40);
  rules.fallback = instrument.preClose;
  rules.cumulativeOnly = true;
  rules.priceOnAnyVolume = true;
  rules.ratio = true;
  ResetTotals();
  auto cumulative = [&](int i) {
    return SeriesRead<std::uint32_t>(answer, kTicksAt + kTickBytes * static_cast<std::size_t>(i) + 8);
  };
  for (int i = 0; i < n; ++i) {
    const std::size_t at = kTicksAt + kTickBytes * static_cast<std::size_t>(i);
    const auto i0 = static_cast<std::size_t>(i);
    const std::uint32_t total = cumulative(i);
    const bool trade = (i == 0 || total > cumulative(i - 1)) && (i == n - 1 || cumulative(i + 1) > total);
    std::int32_t price = SeriesRead<std::int32_t>(answer, at + 4);
    std::uint32_t volume = total;
    if (!trade) {
      // Not a trade: no volume, and the price of the point before.
      volume = 0;
      if (i > 0) price = m_points[i0 - 1].price;
    }
    FillPoint(i, price, volume, rules);
    m_points[i0].spare = SeriesRead<std::int16_t>(answer, at);
    m_ratios[i0] = TickRatioAt(m_points[i0].spare, instrument);
  }
  return true;
}

// --- Updates ---

void IntradaySeries::FillGap(int upTo, const SeriesInstrument& instrument) {
  upTo = std::min(upTo, m_capacity);
  while (m_count < upTo && m_count > 0) {
    const auto at = static_cast<std::size_t>(m_count);
    m_points[at] = m_points[at - 1];
    m_points[at].mark = 0;
    m_volumes[at] = 0;
    m_buy[at] = 0;
    m_sell[at] = 0;
    m_ratios[at] = RatioAt(m_count, instrument);
    m_averages[at] = m_averages[at - 1];
    ++m_count;
  }
}

int IntradaySeries::TakeMinuteUpdate(const TrendUpdate& update, const SeriesInstrument& instrument, int offset,
                                     bool averageFromRatio) {
  if (m_count < 1 || m_count > m_capacity) return -1;
  const int u = update.time + offset;
  if (u < 0 || u >= m_capacity) return -1;
  const bool forex = instrument.Is(kMarketClassForex);
  // A cumulative volume below the total carries no trade: it adds nothing and keeps the total.
  const double delta = update.volume >= m_totalVolume ? std::trunc(update.volume - m_totalVolume) : 0.0;
  int t = u;
  if (u < m_count) {
    t = m_count - 1;
    const auto at = static_cast<std::size_t>(t);
    const std::int32_t before = m_points[at].price;
    if (update.price > 0) {
      m_points[at].mark = 0;
      m_points[at].price = update.price;
    }
    m_volumes[at] += forex ? (update.price != before ? 1 : 0) : SeriesTrunc(delta);
  } else {
    FillGap(u, instrument);
    const auto at = static_cast<std::size_t>(t);
    m_points[at] = m_points[at - 1];
    m_points[at].mark = 0;
    if (update.price > 0) m_points[at].price = update.price;
    m_volumes[at] = forex ? 1 : SeriesTrunc(delta);
    m_count = u + 1;
  }
  m_totalAmount += static_cast<double>(update.price) * delta;
  if (update.volume >= m_totalVolume) m_totalVolume = update.volume;
  const auto at = static_cast<std::size_t>(t);
  if (averageFromRatio) {
    m_averages[at] = SeriesTrunc((update.averageRatio / 10000.0 + 1.0) * instrument.preClose);
  } else if (m_totalVolume > 0 && !forex) {
    m_averages[at] = SeriesTrunc(m_totalAmount / m_totalVolume + 0.5);
  } else {
    m_averages[at] = instrument.preClose;
  }
  if (!instrument.Is(kMarketClassFutures)) {
    m_buy[at] = update.bidSum;
    m_sell[at] = update.askSum;
  }
  m_ratios[at] = RatioAt(t, instrument);
  if (instrument.Is(kMarketClassFutures) || instrument.Is(kMarketClassForeign)) {
    m_openInterest[at] = update.openInterest != 0 || t == 0 ? update.openInterest : m_openInterest[at - 1];
  }
  return t;
}

int IntradaySeries::TakeTickUpdate(const TrendUpdate& update, const SeriesInstrument& instrument) {
  if (update.volume <= m_totalVolume) return -1;
  GrowCapacity(100, 3, -1);
  const int t = m_count;
  if (t < 0 || t >= m_capacity) return -1;
  ++m_count;
  const bool forex = instrument.Is(kMarketClassForex);
  const auto at = static_cast<std::size_t>(t);
  m_points[at].mark = 0;
  m_points[at].spare = update.time;
  std::int32_t volume = 0;
  if (update.volume != 0 && !forex) {
    volume = SeriesTrunc(update.volume - m_totalVolume);
    m_totalVolume = update.volume;
  }
  m_volumes[at] = volume;
  if (t == 0 || volume > 0 || update.price > 0) m_points[at].price = update.price;
  else m_points[at].price = m_points[at - 1].price;
  m_totalAmount = std::max(0.0, m_totalAmount + static_cast<double>(m_points[at].price) * volume);
  if (m_totalVolume > 0) {
    m_averages[at] = forex ? instrument.preClose : SeriesTrunc(m_totalAmount / m_totalVolume + 0.5);
  } else {
    m_averages[at] = instrument.preClose;
  }
  m_ratios[at] = TickRatioAt(update.time, instrument);
  // The open interest is an integer where the markets carry one (futures and foreign markets).
  std::int32_t interest = 0;
  if (instrument.Is(kMarketClassFutures) || instrument.Is(kMarketClassForeign)) interest = update.openInterest;
  m_openInterest[at] = interest != 0 || t == 0 ? interest : m_openInterest[at - 1];
  return t;
}

int IntradaySeries::TakePerStockUpdate(const TrendUpdate& update, const SeriesInstrument& instrument) {
  int t = update.time;
  if (t < 0 || t >= m_capacity || m_count > m_capacity) return -1;
  bool newPoint = false;
  if (m_count > 0 && t < m_count) {
    t = m_count - 1;
  } else {
    if (m_count == 0) {
      // The first point of an empty day: the minutes before it take its price, without volume.
      m_points[0] = TrendPointRec{update.price, 0, 0};
      m_averages[0] = instrument.preClose;
      m_count = 1;
    }
    FillGap(t, instrument);
    const auto at = static_cast<std::size_t>(t);
    if (t > 0) m_points[at] = m_points[at - 1];
    m_points[at].mark = 0;
    m_volumes[at] = 0;
    m_buy[at] = 0;
    m_sell[at] = 0;
    m_count = t + 1;
    newPoint = true;
  }
  const auto at = static_cast<std::size_t>(t);
  if (update.price > 0) {
    m_points[at].mark = 0;
    m_points[at].price = update.price;
    double delta = 0.0;
    if (instrument.Is(kMarketClassForeign)) {
      if (update.volume > 0) {
        delta = std::max(0.0, update.volume - m_totalVolume);
        m_totalVolume = std::max<double>(m_totalVolume, update.volume);
      }
    } else {
      delta = update.volume;
      m_totalVolume += update.volume;
    }
    m_totalAmount += static_cast<double>(update.price) * delta;
    m_volumes[at] += SeriesTrunc(delta);
  }
  if (m_totalVolume > 0) m_averages[at] = SeriesTrunc(m_totalAmount / m_totalVolume + 0.5);
  else if (!newPoint && t > 0) m_averages[at] = m_averages[at - 1];
  else m_averages[at] = instrument.preClose;
  return t;
}

// --- Side series ---

bool IntradaySeries::TakeBuySell(std::span<const std::byte> answer, int pointsPerDay) {
  if (answer.size() < 20) return false;
  SetCapacity(pointsPerDay);
  const int n = std::min(RecordsPresent(answer, 20, 8, SeriesRead<std::int16_t>(answer, 16)), m_capacity);
  m_count = n;
  for (int i = 0; i < n; ++i) {
    const std::size_t at = 20 + 8 * static_cast<std::size_t>(i);
    m_buy[static_cast<std::size_t>(i)] = SeriesRead<std::int32_t>(answer, at);
    m_sell[static_cast<std::size_t>(i)] = SeriesRead<std::int32_t>(answer, at + 4);
  }
  return true;
}

bool IntradaySeries::TakeOpenInterest(std::span<const std::byte> answer, int pointsPerDay) {
  if (answer.size() < 20) return false;
  SetCapacity(pointsPerDay);
  const int n = std::min(RecordsPresent(answer, 20, 4, SeriesRead<std::int16_t>(answer, 16)), m_capacity);
  m_count = n;
  for (int i = 0; i < n; ++i) {
    const std::int32_t value = SeriesRead<std::int32_t>(answer, 20 + 4 * static_cast<std::size_t>(i));
    const auto at = static_cast<std::size_t>(i);
    m_openInterest[at] = value != 0 || i == 0 ? value : m_openInterest[at - 1];
  }
  return true;
}

// --- Multi-day trend ---

bool IntradaySeries::MergeDay(const TrendDayInfo& blockIn, std::span<const std::byte> points, std::size_t stride,
                              std::int32_t instrumentPreClose, std::int32_t marketDate, int pointsPerDay,
                              int dayCount, std::vector<TrendDayInfo>& days, TrendDayInfo& today) {
  if (blockIn.pointCount <= 0 || stride < 8) return false;
  TrendDayInfo block = blockIn;
  if (block.date < 1) block.date = marketDate;
  const int d = std::max(0, pointsPerDay);
  if (d == 0) return false;
  int b = 0;
  const auto held = std::find_if(days.begin(), days.end(), [&](const TrendDayInfo& day) { return day.date == block.date; });
  if (held != days.end()) {
    *held = block;
    b = d * static_cast<int>(held - days.begin());
  } else if (block.date < marketDate) {
    if (dayCount < 1) return false;
    auto j = static_cast<int>(std::find_if(days.begin(), days.end(), [&](const TrendDayInfo& day) {
                                return day.date > block.date;
                              }) - days.begin());
    b = d * j;
    if (static_cast<int>(days.size()) < dayCount) {
      if (m_capacity < d * static_cast<int>(days.size())) ResetCapacity(d * static_cast<int>(days.size()));
      const bool shifts = b < m_count;
      GrowCapacity(d, m_capacity, b);
      // The points after the new day moved up by a whole day.
      if (shifts) m_count = std::min(m_capacity, m_count + d);
    } else {
      // Full: the oldest day goes, the days before the new one move down over it.
      if (j == 0) return false;
      b = std::max(b - d, 0);
      auto shiftDown = [&](auto& series) {
        std::move(series.begin() + d, series.begin() + d + b, series.begin());
      };
      if (d + b > m_capacity) return false;
      shiftDown(m_points);
      for (auto* series : {&m_volumes, &m_averages, &m_ratios, &m_buy, &m_sell, &m_openInterest}) shiftDown(*series);
      days.erase(days.begin());
      j = std::max(j - 1, 0);
    }
    TrendDayInfo record;
    record.date = block.date;
    record.preClose = block.preClose;
    record.nowData = block.nowData;
    record.pointCount = block.pointCount;
    days.insert(days.begin() + j, record);
  } else {
    b = d * static_cast<int>(days.size());
    // Today's place exists once; a repeated answer for today is written over it.
    if (b + d > m_capacity) {
      if (days.empty()) SetCapacity(d);
      else GrowCapacity(d, m_capacity, b);
    }
    today = block;
  }
  const int n = std::min<int>(block.pointCount, d);
  const int present = static_cast<int>(points.size() / stride);
  const int taken = std::min(n, present);
  if (b + n > m_capacity) return false;
  for (int i = b; i < b + n; ++i) {
    m_points[static_cast<std::size_t>(i)] = TrendPointRec{};
    m_volumes[static_cast<std::size_t>(i)] = 0;
    m_averages[static_cast<std::size_t>(i)] = 0;
  }
  const std::int32_t p = block.preClose != 0 ? block.preClose : instrumentPreClose;
  double e = 0.0, sum = 0.0;
  for (int j = 0; j < taken; ++j) {
    const auto at = static_cast<std::size_t>(b + j);
    const std::int32_t price = SeriesRead<std::int32_t>(points, stride * static_cast<std::size_t>(j));
    const std::uint32_t cumulative = SeriesRead<std::uint32_t>(points, stride * static_cast<std::size_t>(j) + 4);
    std::int32_t volume = 0;
    if (cumulative != 0) {
      volume = SeriesTrunc(std::max(0.0, cumulative - e));
      e = cumulative;
    }
    m_points[at].mark = 0;
    if (volume > 0 || price > 0) m_points[at].price = price;
    else m_points[at].price = j == 0 ? p : m_points[at - 1].price;
    m_volumes[at] = volume;
    sum += static_cast<double>(m_points[at].price) * volume;
    m_averages[at] = e > 0 ? SeriesTrunc(sum / e + 0.5) : p;
  }
  m_count = std::min(m_capacity, std::max(m_count, b + taken));
  return true;
}

bool IntradaySeries::TrimDays(int dayCount, int pointsPerDay, std::vector<TrendDayInfo>& days) {
  const int c = std::max(0, dayCount);
  if (static_cast<int>(days.size()) <= c) return false;
  const int drop = static_cast<int>(days.size()) - c;
  days.erase(days.begin(), days.begin() + drop);
  DropFront(drop * std::max(0, pointsPerDay));
  return true;
}

}  // namespace charts
