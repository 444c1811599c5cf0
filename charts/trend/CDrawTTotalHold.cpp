#include "charts/trend/CDrawTTotalHold.h"

#include <cmath>

#include "charts/draw/CChartDC.h"

namespace charts {
namespace {

constexpr int kHoldLegendHeight = 15;
constexpr int kHoldMinLegendPane = 1;
constexpr int kHoldTitleColour = 27;
constexpr int kHoldLineColour = 35;
constexpr std::uint32_t kLongShortStateBits = 0x6000;
constexpr int kLongShortTextColour = 29;
constexpr int kLongShortLineColour = 37;

}  // namespace

CDrawTTotalHold::CDrawTTotalHold(const QRect& rect, const QMargins& margins)
    : CMinuteSeriesPane(rect, margins, 1, kHoldLegendHeight, kHoldMinLegendPane) {
  SetName("[总持指标]");
  // Holdings lie far from 0: the first block of a day starts the range at its first value.
  m_rangeFromFirstBlock = true;
}

CDrawTTotalHold::~CDrawTTotalHold() = default;

void CDrawTTotalHold::OnDraw(CChartDC& dc, const QRect& rect) {
  if (m_pointCount < 1) return;
  DrawFrame(dc, rect);
  const int count = m_series[0].empty() ? 0 : DrawablePoints();
  if (count > 0) {
    DrawValueLine(dc, ItemColour(kHoldLineColour), m_firstPoint, count,
                  [this](int index) { return static_cast<double>(SeriesValue(0, index)); }, m_min, m_max, false);
  }
  m_legendDrawn = -1;
  if (!m_overVolume) DrawLegend(dc);
  DrawExtras(dc, rect);
}

std::vector<CDrawTechKLine::TitleItem> CDrawTTotalHold::LegendItems() const {
  const std::int32_t hold = SeriesValue(0, m_legendPoint);
  if (m_legendPoint < 0 || hold == kMissingPoint) return {};
  return {{"总持指标", ItemColour(kHoldTitleColour)}, {LegendText("总持:", hold), ItemColour(kHoldLineColour)}};
}

CDrawTLongShort::CDrawTLongShort(const QRect& rect, const QMargins& margins)
    : CMinuteSeriesPane(rect, margins, 1, kHoldLegendHeight, kHoldMinLegendPane) {
  SetName("[大盘-多空指标]");
  if (m_painter != nullptr) m_painter->SetState(kLongShortStateBits);
  CDrawTLongShort::RecalAxisScalePos(0);
}

CDrawTLongShort::~CDrawTLongShort() = default;

void CDrawTLongShort::OnDraw(CChartDC& dc, const QRect& rect) {
  if (AxisHeight() < 1 || m_pointCount < 1) return;
  CZQMinuteFigure::OnDraw(dc, rect);
  if (m_max == m_min || m_series[0].empty()) return;
  DrawAreaFrame(dc, false);
  const int count = DrawablePoints();
  if (count > 0) {
    DrawValueLine(dc, ItemColour(kLongShortLineColour), m_firstPoint, count,
                  [this](int index) { return static_cast<double>(SeriesValue(0, index)); }, m_min, m_max, false);
  }
  m_legendDrawn = -1;
  DrawLegend(dc);
  DrawExtras(dc, rect);
}

void CDrawTLongShort::MoveCursor(int index, views::CZQView* view) {
  if (index >= 0) {
    SetCursorPoint(index, view, nullptr);
    return;
  }
  CDrawTechKLine::MoveCursor(index, view);
  m_legendPoint = -1;
}

std::vector<CDrawTechKLine::TitleItem> CDrawTLongShort::LegendItems() const {
  const std::int32_t value = SeriesValue(0, m_legendPoint);
  if (m_legendPoint < 0 || value == kMissingPoint) return {};
  const int unit = PriceUnit() > 0 ? PriceUnit() : 1;
  const auto shown = static_cast<std::int32_t>(std::lround(static_cast<double>(value) / unit));
  return {{"多空指标   ", ItemColour(kLongShortTextColour)}, {LegendText(" 多空：", shown), ItemColour(kLongShortLineColour)}};
}

}  // namespace charts
