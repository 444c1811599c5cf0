#include <algorithm>

#include "charts/draw/CChartDC.h"
#include "charts/figures/CostDistribution.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/kline/KLineShared.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaValue.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

constexpr std::uint32_t kCostShownOption = 0x400000;
constexpr int kDailyPeriod = 6;
// The circulating capital in ten thousands of shares; negative when not known. It is the
// tradable A shares (the B shares of a B share), as the data source counts them in hundreds of
// shares, not the total share count.
double CirculatingTenThousands(formula::CZQDataSource* source) {
  if (source == nullptr) return -1.0;
  const double hundreds = source->GetCapital();
  return hundreds == formula::LowestValue || hundreds < 0 ? -1.0 : hundreds / 100.0;
}

}  // namespace

bool CDrawTechKLine::ShowsCostDistribution() const {
  const settings::CSysConfig* config = settings::GetSysConfig();
  return m_barFigure && m_mainChart != nullptr && m_mainChart->IsPriceChart() && m_periodType == kDailyPeriod &&
         config != nullptr && config->TestFlags(kCostShownOption, 0) && config->TestFlags(kCostRightEdgeOption, 0);
}

double CDrawTechKLine::CostCapitalShares() const {
  const double capital = CirculatingTenThousands(m_dataSource);
  return capital < 0 ? -1.0 : capital * 10000;
}

int CDrawTechKLine::UpdateCostDistribution(int index) {
  CostDistributionRecord& state = CostDistributionState();
  std::span<const marketdata::DayRecord> bars = FigureBars();
  if (Painter() == nullptr || bars.empty() || m_firstPoint < 0 || m_firstPoint >= static_cast<int>(bars.size())) {
    state.valid = 0;
    return 0;
  }
  int bar = index < 0 ? m_cursorIndex : index;
  if (bar < 0 || bar >= static_cast<int>(bars.size())) bar = static_cast<int>(bars.size()) - 1;
  // The bars from the first visible one to the end of the window, the index among them.
  const int end = std::min(static_cast<int>(bars.size()), m_firstPoint + std::max(m_visibleCount, 1));
  const std::span<const marketdata::DayRecord> window =
      bars.subspan(static_cast<std::size_t>(m_firstPoint), static_cast<std::size_t>(end - m_firstPoint));
  const int cursor = std::clamp(bar - m_firstPoint, 0, static_cast<int>(window.size()) - 1);
  const double capital = CirculatingTenThousands(m_dataSource);
  m_costInput = {static_cast<double>(m_firstPoint), static_cast<double>(window.size()), static_cast<double>(cursor),
                 m_rangeMax, m_rangeMin, static_cast<double>(GetPainterRect().height()),
                 static_cast<double>(CurrentCostOptions())};
  return Painter()->ComputeCostDistribution(window, state, m_rangeMax, m_rangeMin,
                                            capital < 0 ? -1.0 : capital * 10000, cursor);
}

void CDrawTechKLine::DrawCostDistributionInFigure(CChartDC& dc) {
  if (Painter() == nullptr) return;
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  const int end = std::min(static_cast<int>(bars.size()), m_firstPoint + std::max(m_visibleCount, 1));
  int bar = m_cursorIndex < 0 || m_cursorIndex >= static_cast<int>(bars.size()) ? end - 1 : m_cursorIndex;
  const std::array<double, 7> input = {static_cast<double>(m_firstPoint), static_cast<double>(end - m_firstPoint),
                                       static_cast<double>(std::clamp(bar - m_firstPoint, 0, std::max(end - m_firstPoint - 1, 0))),
                                       m_rangeMax, m_rangeMin, static_cast<double>(GetPainterRect().height()),
                                       static_cast<double>(CurrentCostOptions())};
  // The page recomputes at each cursor move; a paint after other changes catches up here.
  if (input != m_costInput || !IsCostStateValid(CostDistributionState())) UpdateCostDistribution(bar);
  const double capital = CirculatingTenThousands(m_dataSource);
  Painter()->DrawCostDistribution(dc, CostDistributionState(), GetPainterRect(),
                                  capital < 0 ? kCostMissingValue : capital * 100);
}

}  // namespace charts
