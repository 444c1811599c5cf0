// The intraday cut's title strip over the trend pane: the instrument, the mode, the captions of
// the lines and panes shown and the values at the cursor point.

#include <algorithm>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "charts/trend/CCutStockTrend.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

// Colour items of the strip.
constexpr int kStripBackground = 4;
constexpr int kStripUp = 9;
constexpr int kStripDown = 10;
constexpr int kStripFlat = 11;
constexpr int kStripVolumeText = 25;
constexpr int kStripRatioText = 26;
constexpr int kStripBuySellText = 27;
constexpr int kStripPriceLine = 30;
constexpr int kStripAverageLine = 32;

}  // namespace

std::string CCutStockTrend::PriceText(std::int32_t price) const {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(m_nPriceDecimals, 0, 6),
                m_fPriceUnit > 0 ? price / m_fPriceUnit : 0.0);
  return text;
}

int CCutStockTrend::DrawTitleItems(CChartDC& dc, CDrawTechKLine& pane) {
  // A history-day cut is a page of its own here: its strip names the day.
  if (m_stockRecord == nullptr || &pane != m_pTrendFigure || HasStyle(kTrendStyleCompact)) return 0;
  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::ColorRef inverse =
      config != nullptr ? config->Color(kStripBackground).GetInverseColor() : settings::ColorRef{0xFFFFFF};
  std::vector<CDrawTechKLine::TitleItem> items;
  items.push_back({m_stockRecord->GetName() + " " + m_stockRecord->GetCodeText(), inverse});
  std::string mode = "分时";
  if (HasStyle(kTrendStyleHistory)) {
    mode = m_strTitle + " 历史分时";
  } else if (HasStyle(kTrendStyleTick)) {
    mode = "TICK图";
  } else if (HasStyle(kTrendStyleMultiDay)) {
    mode = "最近" + std::to_string(m_nDayCount + 1) + "日分时";
  }
  items.push_back({mode, CDrawTechKLine::ItemColour(kStripPriceLine)});
  const bool forex = foundation::IsSameMarketClass(m_stockRecord->Code().marketType, foundation::kMarketClassForex);
  if (forex) {
    items.push_back({"跳动量", CDrawTechKLine::ItemColour(kStripVolumeText)});
  } else {
    items.push_back({"均线", CDrawTechKLine::ItemColour(kStripAverageLine)});
    items.push_back({"成交量", CDrawTechKLine::ItemColour(kStripVolumeText)});
  }
  switch (m_nLowerKind) {
    case kLowerBuySell: items.push_back({"买卖力道", CDrawTechKLine::ItemColour(kStripBuySellText)}); break;
    case kLowerVolumeRatio: items.push_back({"量比指标", CDrawTechKLine::ItemColour(kStripRatioText)}); break;
    case kLowerOpenInterest: items.push_back({"总持指标", CDrawTechKLine::ItemColour(kStripVolumeText)}); break;
    default: break;
  }
  // The overlays' names are drawn one by one: where each lands is where a click selects it.
  int width = pane.DrawTitleLine(dc, items);
  items.clear();
  m_overlayLabels.clear();
  const int left = pane.GetPainterRect().x();
  for (const auto& [code, overlay] : m_mapOverlays) {
    const foundation::CStockRecord* stock = overlay->GetStockRecord();
    const int end = stock != nullptr ? pane.DrawTitleLine(dc, {{stock->GetName(), overlay->LineColour()}}, width) : width;
    m_overlayLabels.emplace_back(left + width, pane.GetObjectRect().y(), std::max(0, end - width), 1);
    width = end;
  }
  // The values at the cursor point, or at the last point while there is no cursor.
  const int count = m_series.Count();
  const int at = m_cursorBar >= 0 && m_cursorBar < count ? m_cursorBar : count - 1;
  if (at >= 0 && at < static_cast<int>(m_series.Points().size())) {
    const auto index = static_cast<std::size_t>(at);
    const std::int32_t price = m_series.Points()[index].price;
    const int colour = price > m_nPrevClose ? kStripUp : (price < m_nPrevClose ? kStripDown : kStripFlat);
    items.push_back({" 价:" + PriceText(price), CDrawTechKLine::ItemColour(colour)});
    if (!forex && index < m_series.Averages().size() && m_series.Averages()[index] != kMissingPoint) {
      items.push_back({"均:" + PriceText(m_series.Averages()[index]),
                       CDrawTechKLine::ItemColour(kStripAverageLine)});
    }
    if (index < m_series.Volumes().size()) {
      const int divisor = m_nVolumeUnit > 0 ? m_nVolumeUnit : 1;
      items.push_back({"量:" + std::to_string(m_series.Volumes()[index] / divisor),
                       CDrawTechKLine::ItemColour(kStripVolumeText)});
    }
  }
  width = pane.DrawTitleLine(dc, items, width);
  m_nTitleRight = left + width;
  return std::max(1, width);
}

}  // namespace charts
