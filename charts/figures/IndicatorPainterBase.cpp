#include "charts/figures/IndicatorPainterBase.h"

#include "charts/figures/CZQMinuteFigure.h"

namespace charts {
namespace {

PainterMakerHook& PainterMaker() {
  static PainterMakerHook hook;
  return hook;
}

}  // namespace

QRect CIndicatorPainterBase::DrawingRect() const {
  if (m_figure == nullptr) return {};
  return m_figure->DataRect().marginsRemoved(m_margins);
}

QRect CIndicatorPainterBase::GetTitleRect() const {
  if (m_figure == nullptr) return {};
  const QRect area = DrawingRect();
  const QRect pane = m_figure->DataRect();
  // The band between the figure's top and its drawing rectangle, one pixel in.
  if (area.top() - 1 <= pane.top() + 1) return {};
  return QRect(QPoint(area.left() + 1, pane.top() + 1), QPoint(area.right(), area.top() - 1));
}

int CIndicatorPainterBase::ComputeCostDistribution(std::span<const marketdata::DayRecord> bars,
                                                   CostDistributionRecord& state, double max, double min,
                                                   double capital, int cursor) {
  state.valid = 0;
  if (m_figure == nullptr) return 0;
  const CostPlot plot{DrawingRect().height(), max, min};
  return charts::ComputeCostDistribution(bars, state, plot, capital, cursor, GetMoveCostData(),
                                         CostModeOfOptions(CurrentCostOptions()), GetCostDistribution());
}

int CIndicatorPainterBase::DrawCostDistribution(CChartDC& dc, const CostDistributionRecord& state,
                                                const QRect& textRect, double circulating) {
  if (m_figure == nullptr) return 0;
  return charts::DrawCostDistribution(dc, state, GetCostColourTable(), DrawingRect(), textRect, circulating,
                                      CurrentCostOptions(), GetCostDistribution());
}

void InstallPainterMaker(PainterMakerHook hook) { PainterMaker() = std::move(hook); }

std::unique_ptr<CIndicatorPainterBase> MakeFigurePainter(CZQMinuteFigure* figure) {
  if (PainterMaker()) {
    if (auto painter = PainterMaker()(figure)) return painter;
  }
  return std::make_unique<CIndicatorPainterBase>(figure);
}

}  // namespace charts
