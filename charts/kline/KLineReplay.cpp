// The K-line figure's bar-by-bar replay: the replay bar begins and ends it, steps through the
// bars as if they arrived one after the other, asks the date of a replay bar and the bar nearest a
// chosen date; the figure draws only the bars replayed so far.

#include <QtGui/QPainter>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CTechAnalysisObj.h"

namespace charts {
namespace {

// The zoom step of a replay (width 5, or 80 with the wide table).
constexpr int kReplayZoomStep = 6;
// The candlestick kind of the price chart.
constexpr int kReplayCandleKind = 28724;
// Replay state slots: replayed bars, first bar, end bar, window start.
constexpr int kReplayPos = 0;
constexpr int kReplayFirst = 1;
constexpr int kReplayEnd = 2;
constexpr int kReplayWindow = 3;

bool IsMinutePeriod(int period) { return period >= 1 && period <= 5; }
bool IsDayPeriod(int period) { return period >= 6 && period <= 9; }

}  // namespace

bool CDrawTechKLine::BarDateToTime(std::uint32_t date, int period, ReplayTime& out) {
  out = ReplayTime();
  if (IsMinutePeriod(period)) {
    out.year = static_cast<std::uint16_t>(date / 100000000 + 1990);
    out.month = static_cast<std::uint16_t>(date / 1000000 % 100);
    out.day = static_cast<std::uint16_t>(date / 10000 % 100);
    out.hour = static_cast<std::uint16_t>(date / 100 % 100);
    out.minute = static_cast<std::uint16_t>(date % 100);
    return true;
  }
  if (IsDayPeriod(period)) {
    out.year = static_cast<std::uint16_t>(date / 10000);
    out.month = static_cast<std::uint16_t>(date / 100 % 100);
    out.day = static_cast<std::uint16_t>(date % 100);
    return true;
  }
  return false;
}

std::uint32_t CDrawTechKLine::TimeToBarDate(const ReplayTime& time, int period) {
  if (IsMinutePeriod(period)) {
    return (time.year >= 1990 ? time.year - 1990u : 0u) * 100000000u + time.month * 1000000u + time.day * 10000u +
           time.hour * 100u + time.minute;
  }
  if (IsDayPeriod(period)) return time.year * 10000u + time.month * 100u + time.day;
  return 0;
}

void CDrawTechKLine::BeginReplay() {
  m_replay.on = 1;
  m_replay.values[kReplayWindow] = 0;
  m_replay.values[kReplayFirst] = 0;
  m_replay.values[kReplayEnd] = GetEndIndex();
  m_replay.values[kReplayPos] = 0;
  views::CZQView* view = OwnView();
  m_savedZoom = m_zoomStep;
  SetBarWidth(kReplayZoomStep, nullptr, nullptr, -1);
  // The relayout keeps the window's end; replay starts with the first bar at the left.
  Scroll(view, 0, kScrollWindow);
  InvalidateIn(this, view);
}

void CDrawTechKLine::EndReplay() {
  views::CZQView* view = OwnView();
  const int end = m_replay.values[kReplayEnd];
  SetBarWidth(m_savedZoom, nullptr, nullptr, -1);
  Scroll(view, end - m_visibleCount, kScrollWindow);
  m_replay.on = 0;
  for (std::int32_t& value : m_replay.values) value = 0;
  InvalidateIn(this, view);
}

void CDrawTechKLine::StepReplay(int n) {
  if (m_replay.on == 0) return;
  std::int32_t* state = m_replay.values;
  const int first = state[kReplayFirst];
  const int position = std::clamp(state[kReplayPos] + n, 0, std::max(state[kReplayEnd] - first, 0));
  if (position == state[kReplayPos]) return;
  state[kReplayPos] = position;
  views::CZQView* view = OwnView();
  if (first + position < state[kReplayWindow]) {
    state[kReplayWindow] = first + position;
    Scroll(view, state[kReplayWindow], kScrollWindow);
  } else if (position - (state[kReplayWindow] - first) > m_visibleCount) {
    state[kReplayWindow] = first + position - m_visibleCount;
    Scroll(view, state[kReplayWindow], kScrollWindow);
  } else if (m_mainChart != nullptr && m_mainChart->IsKindId(kReplayCandleKind)) {
    m_mainChart->CalcRange(this, state[kReplayWindow], first + position, 2);
    double max = 0;
    double min = 0;
    m_mainChart->GetRange(max, min);
    SetRange(max, min);
  }
  InvalidateIn(this, view);
}

bool CDrawTechKLine::GetReplayBarTime(int offset, ReplayTime* out) const {
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  if (out == nullptr || m_mainChart == nullptr || !m_mainChart->IsKindId(kReplayCandleKind) || HasStyle(0x40000)) {
    return false;
  }
  const int bar = m_replay.values[kReplayFirst] + offset;
  if (bar < 0 || bar >= static_cast<int>(bars.size())) return false;
  BarDateToTime(bars[static_cast<std::size_t>(bar)].date, PeriodType(), *out);
  return true;
}

int CDrawTechKLine::FindBarByTime(const ReplayTime& time) const {
  const int first = m_replay.values[kReplayFirst];
  const int end = m_replay.values[kReplayEnd];
  int best = -1;
  long long bestDistance = 0;
  const auto consider = [&](int index, long long distance) {
    if (best < 0 || distance < bestDistance) {
      best = index - first;
      bestDistance = distance;
    }
  };
  if (!m_barFigure) {
    // Trend panes: the minute key of the axis text of each point.
    if (m_parent == nullptr) return -1;
    const long long target = time.minute + time.hour * 100LL + time.day * 10000LL + time.month * 1000000LL;
    for (int i = first; i < end; ++i) {
      std::string text;
      m_parent->FormatAxisText(text, i, 0, 0);
      consider(i, std::llabs(std::atoll(text.c_str()) - target));
    }
    return best;
  }
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  if (m_mainChart == nullptr || !m_mainChart->IsKindId(kReplayCandleKind) || HasStyle(0x40000) || bars.empty()) return -1;
  const long long target = TimeToBarDate(time, PeriodType());
  for (int i = std::max(first, 0); i < std::min(end, static_cast<int>(bars.size())); ++i) {
    consider(i, std::llabs(static_cast<long long>(bars[static_cast<std::size_t>(i)].date) - target));
  }
  return best;
}

void CDrawTechKLine::DrawReplay(QPainter& painter, const QRect& rect) {
  CChartDC dc(painter);
  if (!m_barFigure) {
    OnDraw(dc, rect);
    return;
  }
  DrawBarFigure(dc, rect, m_replay.values[kReplayFirst] + m_replay.values[kReplayPos]);
}

}  // namespace charts
