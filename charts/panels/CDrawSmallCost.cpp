#include "charts/panels/CDrawSmallCost.h"

#include <QtGui/QPainter>
#include <algorithm>

#include "charts/draw/CChartDC.h"
#include "foundation/CStockRecord.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"

namespace charts {
namespace {

// The summary takes the bottom of the picture; the plot keeps a small frame margin.
constexpr int kCostSummaryHeight = 64;
constexpr int kCostMargin = 2;
constexpr settings::ColorRef kCostFrameColour = 0x00404040;
constexpr settings::ColorRef kCostTextColour = 0x00C0C0C0;

// The mode the options choose; a picture of the distribution shows the flame groups when the
// options name none.
CostMode PictureCostMode() {
  const CostMode mode = CostModeOfOptions(CurrentCostOptions());
  return mode == CostMode::kNone ? CostMode::kFlame : mode;
}

}  // namespace

CDrawSmallCost::CDrawSmallCost() : m_result(std::make_unique<CostDistributionResult>()) {}

CDrawSmallCost::~CDrawSmallCost() = default;

void CDrawSmallCost::SetStockRecord(const foundation::CStockRecord* record) {
  if (record == nullptr) return;
  const bool same = m_stockRecord != nullptr && m_stockRecord->Code() == record->Code();
  CDrawTechKLine::SetStockRecord(record);
  if (same && !m_bars.empty()) return;
  // The local store's look-up takes the code at byte 20 of a request record.
  std::vector<std::byte> lookup(28);
  platform::ByteWriter writer(lookup);
  writer.Seek(20);
  foundation::WriteStockCode(writer, record->Code());
  const std::vector<marketdata::DayRecord>* bars =
      writer.Ok() ? marketdata::CLocalDataProvider::ReadAllDayBars(lookup) : nullptr;
  SetBars(bars != nullptr ? *bars : std::vector<marketdata::DayRecord>{});
}

void CDrawSmallCost::SetBars(std::vector<marketdata::DayRecord> bars) {
  // Bars without a usable range take no part.
  std::erase_if(bars, [](const marketdata::DayRecord& bar) { return bar.high <= 0 || bar.low <= 0 || bar.high < bar.low; });
  if (bars.size() > static_cast<std::size_t>(kSmallCostBars)) {
    bars.erase(bars.begin(), bars.end() - kSmallCostBars);
  }
  m_bars = std::move(bars);
  m_computedHeight = -1;
  Compute();
}

QRect CDrawSmallCost::PlotRect() const {
  QRect plot = m_rect.normalized().adjusted(kCostMargin, kCostMargin, -kCostMargin, -kCostMargin);
  plot.setBottom(std::max(plot.top(), plot.bottom() - kCostSummaryHeight));
  return plot;
}

bool CDrawSmallCost::SetRectInView(const QRect& rect, views::CZQView* view) {
  CDrawTechKLine::SetRectInView(rect, view);
  if (PlotRect().height() != m_computedHeight) Compute();
  return true;
}

void CDrawSmallCost::Compute() {
  m_state = {};
  const QRect plot = PlotRect();
  m_computedHeight = plot.height();
  if (m_bars.empty() || plot.height() <= 0) return;
  m_low = std::min_element(m_bars.begin(), m_bars.end(), [](const auto& a, const auto& b) { return a.low < b.low; })->low;
  m_high = std::max_element(m_bars.begin(), m_bars.end(), [](const auto& a, const auto& b) { return a.high < b.high; })->high;
  if (m_high <= m_low) m_high = m_low + 1;
  const CostPlot costPlot{plot.height(), m_high, m_low};
  ComputeCostDistribution(m_bars, m_state, costPlot, -1.0, static_cast<int>(m_bars.size()) - 1, GetMoveCostData(),
                          PictureCostMode(), *m_result);
}

void CDrawSmallCost::OnDraw(CChartDC& dc, const QRect&) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr || m_rect.isEmpty()) return;
  painter->save();
  dc.SelectPen(QPen(ColourOf(kCostFrameColour)));
  painter->setBrush(Qt::NoBrush);
  const QRect plot = PlotRect();
  painter->drawRect(plot);
  const QRect text(plot.left(), plot.bottom() + 1, plot.width(), m_rect.normalized().bottom() - plot.bottom() - 1);
  if (!HasDistribution()) {
    const settings::ColorRef old = dc.SetTextColor(kCostTextColour);
    dc.DrawText(plot, Qt::AlignCenter, QStringLiteral("无成本分布数据"));
    dc.SetTextColor(old);
    painter->restore();
    return;
  }
  // Across the plot: the right-edge option belongs to the K-line page's price pane.
  DrawCostDistribution(dc, m_state, GetCostColourTable(), plot, text, kCostMissingValue,
                       CurrentCostOptions() & ~kCostRightEdgeOption, *m_result);
  // The highest and lowest price of the range at the plot's corners.
  const foundation::StockCode code = m_stockRecord != nullptr ? m_stockRecord->Code() : foundation::StockCode{};
  const int unit = std::max(1, marketdata::GetPriceUnitOfCode(&code));
  const int decimals = std::clamp(marketdata::GetCodeDecimals(&code), 0, 4);
  const settings::ColorRef old = dc.SetTextColor(kCostTextColour);
  dc.DrawText(plot.adjusted(2, 1, -2, -1), Qt::AlignRight | Qt::AlignTop, QString::number(m_high / unit, 'f', decimals));
  dc.DrawText(plot.adjusted(2, 1, -2, -1), Qt::AlignRight | Qt::AlignBottom, QString::number(m_low / unit, 'f', decimals));
  dc.SetTextColor(old);
  painter->restore();
}

}  // namespace charts
