// The coordinates of the line studies on a K-line figure: a study's time coordinate is the date
// of its bar, so it stays on its bars when the chart scrolls, zooms or receives new bars.

#include <algorithm>
#include <cmath>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"

namespace charts {
namespace {

// The bars of the figure; empty without a series.
std::span<const marketdata::DayRecord> BarsOf(const CKLineData* data) {
  return data != nullptr ? data->Bars() : std::span<const marketdata::DayRecord>();
}

}  // namespace

int CDrawTechKLine::IndexToDate(int index, std::uint32_t& date) const {
  const std::span<const marketdata::DayRecord> bars = BarsOf(GetKLineData());
  if (bars.empty()) return 0;
  if (index < 0) {
    date = bars.front().date;
    return 1;
  }
  if (index >= static_cast<int>(bars.size())) {
    date = bars.back().date;
    return 3;
  }
  date = bars[static_cast<std::size_t>(index)].date;
  return 2;
}

int CDrawTechKLine::DateToIndex(std::uint32_t date, int& index) const {
  const std::span<const marketdata::DayRecord> bars = BarsOf(GetKLineData());
  const auto found = std::lower_bound(bars.begin(), bars.end(), date,
                                      [](const marketdata::DayRecord& bar, std::uint32_t key) { return bar.date < key; });
  if (found == bars.end()) return 0;
  index = static_cast<int>(found - bars.begin());
  return 1;
}

std::span<const marketdata::DayRecord> CDrawTechKLine::StudyBars() const { return BarsOf(GetKLineData()); }

std::optional<int> CDrawTechKLine::IndexFromDate(std::uint32_t date) const {
  int index = 0;
  if (DateToIndex(date, index) == 0) return std::nullopt;
  return index;
}

std::optional<std::uint32_t> CDrawTechKLine::BarDate(int index) const {
  std::uint32_t date = 0;
  if (IndexToDate(index, date) == 0) return std::nullopt;
  return date;
}

int CDrawTechKLine::ClampAnchorDates(StudyAnchors& out, const StudyAnchors& anchors) const {
  const std::span<const marketdata::DayRecord> bars = BarsOf(GetKLineData());
  if (bars.empty()) return 1;
  if (SelectedStudy() == nullptr || SelectedHandle() >= 0) return 0;
  const double first = bars.front().date, last = bars.back().date;
  if (out.firstTime <= first) {
    out.firstTime = first;
    out.secondTime = anchors.secondTime;
    return 1;
  }
  if (out.secondTime < last) return 0;
  out.firstTime = anchors.firstTime;
  out.secondTime = last;
  return 2;
}

void CDrawTechKLine::ClampToData(StudyAnchors& converted, const StudyAnchors& previous) const {
  if (BarsOf(GetKLineData()).empty()) return;
  ClampAnchorDates(converted, previous);
}

// The bar the x positions start from, its x and the width of one bar. The bar figure lists the
// visible bars from the first one; the minute panes list every point from point 0.
CDrawTechKLine::StudyAxis CDrawTechKLine::StudyAxisOf() const {
  StudyAxis axis;
  if (m_barFigure) {
    axis.originIndex = m_firstPoint;
    axis.originX = m_pointX.front().x;
    axis.width = m_barWidth;
    return axis;
  }
  axis.originIndex = std::clamp(m_firstPoint, 0, static_cast<int>(m_pointX.size()) - 1);
  axis.originX = m_pointX[static_cast<std::size_t>(axis.originIndex)].x;
  axis.width = m_pointX.size() > 1 ? m_pointX[1].x - m_pointX[0].x : 1.0;
  return axis;
}

// The x of every bar index from the first visible bar and the bar width, left of the window too.
std::optional<int> CDrawTechKLine::XOfTime(double time) const {
  const std::span<const marketdata::DayRecord> bars = BarsOf(GetKLineData());
  if (bars.empty()) return CZQMinuteFigure::XOfTime(time);
  if (!std::isfinite(time) || time < 0 || time > 4294967295.0 || m_pointX.empty()) return std::nullopt;
  int index = 0;
  if (DateToIndex(static_cast<std::uint32_t>(time), index) == 0) return std::nullopt;
  const StudyAxis axis = StudyAxisOf();
  const double x = axis.originX + (index - axis.originIndex) * axis.width;
  if (std::abs(x) > 1.0e8) return std::nullopt;
  return static_cast<int>(x);
}

double CDrawTechKLine::TimeAtX(int x) const {
  const std::span<const marketdata::DayRecord> bars = BarsOf(GetKLineData());
  if (bars.empty()) return CZQMinuteFigure::TimeAtX(x);
  if (m_pointX.empty()) return std::nan("");
  const StudyAxis axis = StudyAxisOf();
  const double position = axis.width > 0 ? (x - axis.originX + axis.width / 2) / axis.width : 0.0;
  const int index = axis.originIndex + static_cast<int>(std::floor(position));
  std::uint32_t date = 0;
  IndexToDate(index, date);
  return date;
}

QPoint CDrawTechKLine::AnchorToPoint(std::uint32_t date, double value) const {
  if (m_axisTop == m_axisBottom) return {-1, -1};
  const std::optional<QPoint> placed = ValueToPoint(date, value);
  if (placed) return *placed;
  const std::optional<QPoint> onAxis = ValueToPoint(m_klineData != nullptr && m_klineData->Count() > 0
                                                        ? m_klineData->Bars().front().date
                                                        : 0.0,
                                                    value);
  const int y = onAxis ? onAxis->y() : 0;
  return {m_pointX.empty() ? -1 : kUnplacedCoordinate, y};
}

}  // namespace charts
