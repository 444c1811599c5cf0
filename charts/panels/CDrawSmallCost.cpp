#include "charts/panels/CDrawSmallCost.h"

#include <QtGui/QPainter>
#include <algorithm>

#include "charts/draw/CChartDC.h"
#include "foundation/CStockRecord.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "views/CViewObject.h"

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
  // The summary's four lines stand whole below the plot, however tall the cost font is.
  const int summary = std::max(kCostSummaryHeight, CostSummaryHeight(nullptr));
  plot.setBottom(std::max(plot.top(), plot.bottom() - summary));
  return plot;
}

bool CDrawSmallCost::SetRectInView(const QRect& rect, views::CZQView* view) {
  CDrawTechKLine::SetRectInView(rect, view);
  if (PlotRect().height() != m_computedHeight) Compute();
  return true;
}

bool CDrawSmallCost::IsFed() const {
  return m_fed.source != nullptr && views::CViewObject::IsLive(m_fed.source) && m_fed.source->FeedsCostPane();
}

std::uint32_t CDrawSmallCost::FedCursorDate() const {
  if (m_fed.cursor < 0 || m_fed.cursor >= static_cast<int>(m_fed.bars.size())) return 0;
  return m_fed.bars[static_cast<std::size_t>(m_fed.cursor)].date;
}

bool CDrawSmallCost::TakeCostFeed(const CostPaneFeed& feed) {
  // The price figure feeds the picture on every paint: the bars are compared in place and copied
  // only when something changed.
  const bool same = m_fed.source == feed.source && m_fed.daily == feed.daily &&
                    std::ranges::equal(m_fed.bars, feed.bars) && m_fed.cursor == feed.cursor && m_fed.max == feed.max &&
                    m_fed.min == feed.min && m_fed.capital == feed.capital;
  if (same && m_computedHeight == PlotRect().height()) return false;
  m_fed.source = feed.source;
  m_fed.daily = feed.daily;
  m_fed.bars.assign(feed.bars.begin(), feed.bars.end());
  m_fed.cursor = feed.cursor;
  m_fed.max = feed.max;
  m_fed.min = feed.min;
  m_fed.capital = feed.capital;
  Compute();
  return true;
}

void CDrawSmallCost::Compute() {
  m_state = {};
  const QRect plot = PlotRect();
  m_computedHeight = plot.height();
  if (plot.height() <= 0) return;
  if (m_fed.source != nullptr) {
    // The page's window at its scale; a range of one value leaves the picture empty.
    if (!m_fed.daily || m_fed.bars.empty() || !(m_fed.max > m_fed.min)) return;
    m_high = m_fed.max;
    m_low = m_fed.min;
    ComputeCostDistribution(m_fed.bars, m_state, CostPlot{plot.height(), m_high, m_low}, m_fed.capital, m_fed.cursor,
                            GetMoveCostData(), PictureCostMode(), *m_result);
    return;
  }
  if (m_bars.empty()) return;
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
  // A page that fed the picture is gone or no longer feeds it: the picture shows its own again.
  if (m_fed.source != nullptr && !IsFed()) {
    m_fed = {};
    Compute();
  }
  if (ShowsDailyOnlyText()) {
    const settings::ColorRef old = dc.SetTextColor(kCostTextColour);
    dc.DrawText(m_rect.normalized(), Qt::AlignCenter, QString::fromUtf8(kCostDailyOnlyText).replace(u'\r', u'\n'));
    dc.SetTextColor(old);
    return;
  }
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
  const double circulating = m_fed.source != nullptr && m_fed.capital >= 0 ? m_fed.capital / 100 : kCostMissingValue;
  DrawCostDistribution(dc, m_state, GetCostColourTable(), plot, text, circulating,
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
