#include "charts/trend/CDrawTBuySellForce.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

#include "charts/draw/CChartDC.h"

namespace charts {
namespace {

constexpr int kBuySellLegendHeight = 15;
// The pane redraws its legend on a cursor move from this height on.
constexpr int kBuySellMinLegendPane = 1;
constexpr int kBuySellUpColour = 9;
constexpr int kBuySellDownColour = 10;
constexpr int kBuySellTextColour = 27;
constexpr int kBuySellBuyColour = 38;
constexpr int kBuySellSellColour = 39;
// An item of the configuration without a name of its own colours the difference value.
constexpr int kBuySellDiffColour = 8;

}  // namespace

int BuySellZeroLine(int bottom, int height, std::int32_t maxDiff, std::int32_t minDiff) {
  if (maxDiff <= minDiff || height <= 0) return bottom - height / 2;
  const double h = height;
  const double share = h * (-static_cast<double>(minDiff)) / (static_cast<double>(maxDiff) - minDiff) / 2.0;
  return bottom - static_cast<int>(std::trunc(share + h / 4.0 + 0.5));
}

CDrawTBuySellForce::CDrawTBuySellForce(const QRect& rect, const QMargins& margins)
    : CMinuteSeriesPane(rect, margins, 2, kBuySellLegendHeight, kBuySellMinLegendPane) {
  SetName("[买卖力道]");
  AllocDiffSeries(m_pointCount);
}

CDrawTBuySellForce::~CDrawTBuySellForce() = default;

void CDrawTBuySellForce::AllocDiffSeries(int capacity) {
  const int wanted = std::max(0, capacity);
  if (static_cast<int>(m_diff.size()) == wanted) return;
  m_diff.assign(static_cast<std::size_t>(wanted), 0);
}

void CDrawTBuySellForce::OnDraw(CChartDC& dc, const QRect& rect) {
  m_zeroLine = -1;
  if (m_pointCount < 1) return;
  AllocDiffSeries(m_pointCount);
  DrawFrame(dc, rect);
  const int count = m_series[0].empty() || m_series[1].empty() ? 0 : DrawablePoints();
  if (count > 0) {
    DrawSticks(dc, count);
    DrawValueLine(dc, ItemColour(kBuySellBuyColour), m_firstPoint, count,
                  [this](int index) { return static_cast<double>(SeriesValue(0, index)); }, m_min, m_max, false);
    DrawValueLine(dc, ItemColour(kBuySellSellColour), m_firstPoint, count,
                  [this](int index) { return static_cast<double>(SeriesValue(1, index)); }, m_min, m_max, false);
  }
  m_legendDrawn = -1;
  DrawLegend(dc);
  DrawExtras(dc, rect);
}

void CDrawTBuySellForce::DrawSticks(CChartDC& dc, int count) {
  // The differences from the first visible point to the last point held in every series and in
  // the difference buffer; both extremes start at 0 so that the zero line lies inside the range.
  const int end = std::min({m_dataCount, static_cast<int>(m_diff.size()), static_cast<int>(m_series[0].size()),
                            static_cast<int>(m_series[1].size())});
  std::int32_t maxDiff = 0;
  std::int32_t minDiff = 0;
  for (int index = m_firstPoint; index < end; ++index) {
    const std::int32_t buy = m_series[0][static_cast<std::size_t>(index)];
    const std::int32_t sell = m_series[1][static_cast<std::size_t>(index)];
    const std::int64_t diff = buy == kMissingPoint || sell == kMissingPoint ? 0 : std::int64_t{buy} - sell;
    const std::int32_t clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(diff, -2147483647, 2147483646));
    m_diff[static_cast<std::size_t>(index)] = clamped;
    maxDiff = std::max(maxDiff, clamped);
    minDiff = std::min(minDiff, clamped);
  }
  if (maxDiff == minDiff) return;
  QPainter* painter = dc.Painter();
  const QRect area = GetPainterRect();
  if (painter == nullptr || area.height() <= 0) return;
  const int bottom = area.y() + area.height();
  m_zeroLine = BuySellZeroLine(bottom, area.height(), maxDiff, minDiff);
  // The sticks span twice the range over the whole height: they fill the middle half.
  const double perPixel = 2.0 * (static_cast<double>(maxDiff) - minDiff) / area.height();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  const int last = std::min({m_firstPoint + count, end, static_cast<int>(m_pointX.size())});
  for (int index = m_firstPoint; index < last; ++index) {
    const std::int32_t diff = m_diff[static_cast<std::size_t>(index)];
    if (diff == 0) continue;
    const int length = static_cast<int>(std::trunc(diff / perPixel));
    if (length == 0) continue;
    dc.SelectPen(QPen(ColourOf(ItemColour(diff > 0 ? kBuySellUpColour : kBuySellDownColour)), 0));
    const int x = static_cast<int>(m_pointX[static_cast<std::size_t>(index)].x);
    painter->drawLine(x, m_zeroLine - (diff > 0 ? 1 : 0), x, m_zeroLine - length);
  }
  painter->restore();
}

std::vector<CDrawTechKLine::TitleItem> CDrawTBuySellForce::LegendItems() const {
  const std::int32_t buy = SeriesValue(0, m_legendPoint);
  const std::int32_t sell = SeriesValue(1, m_legendPoint);
  if (m_legendPoint < 0 || buy == kMissingPoint || sell == kMissingPoint) return {};
  const std::int32_t unit = std::max(1, m_priceUnit);
  const std::int32_t b = buy / unit;
  const std::int32_t s = sell / unit;
  const std::int64_t diff = std::int64_t{b} - s;
  return {
      {"买卖力道   ", ItemColour(kBuySellTextColour)},
      {LegendText(" 买量：", b), ItemColour(kBuySellBuyColour)},
      {LegendText(" 卖量：", s), ItemColour(kBuySellSellColour)},
      {diff == 0 ? std::string(" 差量：") : " 差量：" + std::to_string(diff), ItemColour(kBuySellDiffColour)},
  };
}

}  // namespace charts
