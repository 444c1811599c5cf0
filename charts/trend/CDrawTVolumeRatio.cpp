#include "charts/trend/CDrawTVolumeRatio.h"

#include <cstdio>

#include "charts/draw/CChartDC.h"

namespace charts {
namespace {

constexpr int kVolumeRatioLegendHeight = 17;
// The pane redraws its legend on a cursor move from this height on.
constexpr int kVolumeRatioMinLegendPane = 2;
constexpr int kVolumeRatioTitleColour = 27;
constexpr int kVolumeRatioLineColour = 35;
constexpr int kVolumeRatioUnit = 100;
constexpr int kVolumeRatioDecimals = 2;

}  // namespace

CDrawTVolumeRatio::CDrawTVolumeRatio(const QRect& rect, const QMargins& margins)
    : CMinuteSeriesPane(rect, margins, 1, kVolumeRatioLegendHeight, kVolumeRatioMinLegendPane) {
  SetName("[量比指标]");
  // The ratio is kept in hundredths: the scale shows 1.23 for 123.
  SetPriceUnit(kVolumeRatioUnit, kVolumeRatioDecimals, false);
  CDrawTVolumeRatio::RecalAxisScalePos(0);
}

CDrawTVolumeRatio::~CDrawTVolumeRatio() = default;

void CDrawTVolumeRatio::OnDraw(CChartDC& dc, const QRect& rect) {
  if (m_pointCount < 1) return;
  DrawFrame(dc, rect);
  const int count = m_series[0].empty() ? 0 : DrawablePoints();
  if (count > 0) {
    DrawValueLine(dc, ItemColour(kVolumeRatioLineColour), m_firstPoint, count,
                  [this](int index) { return static_cast<double>(SeriesValue(0, index)); }, m_min, m_max, false);
  }
  m_legendDrawn = -1;
  DrawLegend(dc);
  DrawExtras(dc, rect);
}

std::vector<CDrawTechKLine::TitleItem> CDrawTVolumeRatio::LegendItems() const {
  const std::int32_t ratio = SeriesValue(0, m_legendPoint);
  if (m_legendPoint < 0 || ratio == kMissingPoint) return {};
  std::string value = " 量比：";
  if (ratio != 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ratio / 100.0);
    value += text;
  }
  return {{"量比指标   ", ItemColour(kVolumeRatioTitleColour)}, {value, ItemColour(kVolumeRatioLineColour)}};
}

}  // namespace charts
