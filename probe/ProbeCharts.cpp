// The probe's reports of the numbers the chart pages draw: a bar of the K-line page's own series,
// the price scale of its price pane against the bars in view, the points of the intraday chart
// with the range its price pane draws in, and the trading day of an instrument's code table.

#include <algorithm>
#include <string>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/CDrawTStockTrend.h"
#include "foundation/CStockRecord.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "pages/CViewCutPage.h"
#include "probe/ProbeReports.h"

namespace probe {
namespace {

const charts::CCutTechAnalysis* ShownKLine() {
  const pages::CViewCutPage* page = ActivePage();
  return page != nullptr ? dynamic_cast<const charts::CCutTechAnalysis*>(page->GetMainObject()) : nullptr;
}

const charts::CCutStockTrend* ShownTrend() {
  const pages::CViewCutPage* page = ActivePage();
  return page != nullptr ? dynamic_cast<const charts::CCutStockTrend*>(page->GetMainObject()) : nullptr;
}

std::string ShownCode(const foundation::CStockRecord* stock) { return stock != nullptr ? stock->GetCodeText() : "-"; }

// A whole number of the report: a range end that is not set reads "-".
std::string RangeEnd(double value) {
  return charts::IsUsableRangeEnd(value) ? std::to_string(static_cast<long long>(value)) : std::string("-");
}

// "lastbar CODE COUNT DATE OPEN HIGH LOW CLOSE VOLUME": bar `back` from the end of the page's own
// series as its panes draw it (prices in the price unit).
std::string LastBarReport(int back) {
  const charts::CCutTechAnalysis* cut = ShownKLine();
  if (cut == nullptr || cut->MainData() == nullptr) return "lastbar -";
  const auto bars = cut->MainData()->Bars();
  const int at = static_cast<int>(bars.size()) - 1 - back;
  if (back < 0 || at < 0) return "lastbar " + ShownCode(cut->GetStockRecord()) + " " + std::to_string(bars.size()) + " -";
  const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(at)];
  return "lastbar " + ShownCode(cut->GetStockRecord()) + " " + std::to_string(bars.size()) + " " +
         std::to_string(bar.date) + " " + std::to_string(bar.open) + " " + std::to_string(bar.high) + " " +
         std::to_string(bar.low) + " " + std::to_string(bar.close) + " " + std::to_string(bar.volume);
}

// "klinescale CODE BARS BOTTOM TOP LOW HIGH": the range the price pane's scale spans and the lowest
// low and highest high of the bars in view ("-" where the pane has none).
std::string KLineScaleReport() {
  const charts::CCutTechAnalysis* cut = ShownKLine();
  const charts::CDrawTechKLine* pane = cut != nullptr ? cut->GetMainPane() : nullptr;
  if (pane == nullptr || cut->MainData() == nullptr) return "klinescale -";
  const auto bars = cut->MainData()->Bars();
  const int first = std::max(0, pane->GetStartIndex());
  const int end = std::min(static_cast<int>(bars.size()), pane->GetEndIndex());
  std::string low = "-";
  std::string high = "-";
  if (first < end) {
    std::int32_t lowest = bars[static_cast<std::size_t>(first)].low;
    std::int32_t highest = bars[static_cast<std::size_t>(first)].high;
    for (int i = first; i < end; ++i) {
      lowest = std::min(lowest, bars[static_cast<std::size_t>(i)].low);
      highest = std::max(highest, bars[static_cast<std::size_t>(i)].high);
    }
    low = std::to_string(lowest);
    high = std::to_string(highest);
  }
  return "klinescale " + ShownCode(cut->GetStockRecord()) + " " + std::to_string(bars.size()) + " " +
         RangeEnd(pane->RangeMin()) + " " + RangeEnd(pane->RangeMax()) + " " + low + " " + high;
}

// "trendline CODE POINTS CAPACITY DAYS PRECLOSE DRAWN BOTTOM TOP FIRST LAST": the intraday chart's
// points, the capacity of its series, the earlier days it holds, its reference price, the points
// its price pane draws, the range that pane draws in and the first and last point's price.
std::string TrendLineReport() {
  const charts::CCutStockTrend* cut = ShownTrend();
  if (cut == nullptr) return "trendline -";
  const charts::IntradaySeries& series = cut->Series();
  const charts::CDrawTStockTrend* pane = cut->TrendPane();
  double bottom = 0;
  double top = 0;
  double scale = 0;
  if (pane != nullptr) pane->DrawingRange(bottom, top, scale);
  const auto& points = series.Points();
  const int count = std::min(series.Count(), static_cast<int>(points.size()));
  const std::string first = count > 0 ? std::to_string(points.front().price) : std::string("-");
  const std::string last = count > 0 ? std::to_string(points[static_cast<std::size_t>(count - 1)].price) : std::string("-");
  return "trendline " + ShownCode(cut->GetStockRecord()) + " " + std::to_string(series.Count()) + " " +
         std::to_string(series.Capacity()) + " " + std::to_string(cut->Days().size()) + " " +
         std::to_string(cut->PrevClose()) + " " + std::to_string(pane != nullptr ? pane->DataCount() : 0) + " " +
         std::to_string(static_cast<long long>(bottom)) + " " + std::to_string(static_cast<long long>(top)) + " " +
         first + " " + last;
}

// "trendpt INDEX PRICE AVERAGE VOLUME": one point of the intraday chart's series.
std::string TrendPointReport(int index) {
  const charts::CCutStockTrend* cut = ShownTrend();
  if (cut == nullptr) return "trendpt -";
  const charts::IntradaySeries& series = cut->Series();
  if (index < 0 || index >= series.Count() || index >= static_cast<int>(series.Points().size())) {
    return "trendpt " + std::to_string(index) + " -";
  }
  const auto i = static_cast<std::size_t>(index);
  return "trendpt " + std::to_string(index) + " " + std::to_string(series.Points()[i].price) + " " +
         std::to_string(series.Averages()[i]) + " " + std::to_string(series.Volumes()[i]);
}

// "trendscale CODE FORMULA LABEL|LABEL|…": the value scale of the intraday chart's pane that shows
// the formula (the first pane with one when none is named), as its last paint wrote it, top to
// bottom; "trendscale CODE - FORMULA,FORMULA…" names the formulas of the panes when none shows it.
std::string TrendScaleReport(const std::string& wanted) {
  const charts::CCutStockTrend* cut = ShownTrend();
  if (cut == nullptr) return "trendscale -";
  const charts::CDrawTechKLine* panes[] = {cut->TrendPane(),   cut->VolumePane(),    cut->VolumeRatioPane(),
                                           cut->BuySellPane(), cut->TotalHoldPane(), cut->SecondTrendPane()};
  std::string shown;
  for (const charts::CDrawTechKLine* pane : panes) {
    if (pane == nullptr || pane->MainChart() == nullptr) continue;
    const std::string& name = pane->MainChart()->Formula().name;
    if (name.empty()) continue;
    shown += (shown.empty() ? "" : ",") + name;
    if (!wanted.empty() && name != wanted) continue;
    const auto* painter = dynamic_cast<const charts::CIndicatorPainter*>(pane->Painter());
    if (painter == nullptr) continue;
    std::string labels;
    for (const std::string& label : painter->ValueAxisLabels()) labels += (labels.empty() ? "" : "|") + label;
    return "trendscale " + ShownCode(cut->GetStockRecord()) + " " + name + " " + (labels.empty() ? std::string("-") : labels);
  }
  return "trendscale " + ShownCode(cut->GetStockRecord()) + " - " + (shown.empty() ? std::string("-") : shown);
}

// "marketdate CODE DATE PRECLOSE": the trading day of the code table that holds the instrument
// (the quote server's once its table has come) and the instrument's previous close in it.
std::string MarketDateReport(const std::string& code) {
  const foundation::CStockRecord* stock =
      marketdata::FindStockByText(code, 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
  if (stock == nullptr) return "marketdate " + code + " -";
  const marketdata::CMarketTable* table = marketdata::GetMarketTable(stock->Code().marketType);
  return "marketdate " + code + " " + std::to_string(table != nullptr ? table->Head().date : 0) + " " +
         std::to_string(stock->PreviousClose());
}

}  // namespace

std::string ChartNumbersReport(const QStringList& words) {
  if (words.isEmpty()) return {};
  const QString& verb = words.front();
  const int argument = words.size() >= 2 ? words[1].toInt() : 0;
  if (verb == QStringLiteral("lastbar") && words.size() <= 2) return LastBarReport(argument);
  if (verb == QStringLiteral("klinescale") && words.size() == 1) return KLineScaleReport();
  if (verb == QStringLiteral("trendline") && words.size() == 1) return TrendLineReport();
  if (verb == QStringLiteral("trendpt") && words.size() == 2) return TrendPointReport(argument);
  if (verb == QStringLiteral("trendscale") && words.size() <= 2) return TrendScaleReport(words.value(1).toStdString());
  if (verb == QStringLiteral("marketdate") && words.size() == 2) return MarketDateReport(words[1].toStdString());
  return {};
}

}  // namespace probe
