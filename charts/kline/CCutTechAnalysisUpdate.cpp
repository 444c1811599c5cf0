// The K-line page after the data it shows changed elsewhere: an ex-rights record edited, a memo
// written, the bars of an instrument given back by an editor. The page's series are prepared again
// from their bars as read, so marks and adjustments are worked out anew, and every pane recalculates.

#include "charts/kline/CCutTechAnalysis.h"
#include "formula/compiler/SeriesSupport.h"

namespace charts {
namespace {

// The page's own formula data source is the default one while the notice runs.
class DefaultSourceScope {
 public:
  explicit DefaultSourceScope(formula::CZQDataSource* source) : m_previous(formula::ExchangeDefaultDataSource(source)) {}
  ~DefaultSourceScope() { formula::ExchangeDefaultDataSource(m_previous); }
  DefaultSourceScope(const DefaultSourceScope&) = delete;
  DefaultSourceScope& operator=(const DefaultSourceScope&) = delete;

 private:
  formula::CZQDataSource* m_previous;
};

}  // namespace

int CCutTechAnalysis::OnRegisteredMessage(views::CZQView* view, std::uint32_t message, std::intptr_t value) {
  if (!IsUpdateNotice(message)) return 0;
  const DefaultSourceScope scope(&m_dataSource);
  return CCutBase::OnRegisteredMessage(view, message, value);
}

int CCutTechAnalysis::OnFormulaChanged(views::CZQView* view, int code, std::intptr_t data) {
  if (view == nullptr) view = OwnView();
  if (IsUpdateNotice(code) && m_pData != nullptr && !m_klineData.empty()) PrepareSeriesAgain(view);
  return CCutBase::OnFormulaChanged(view, code, data);
}

void CCutTechAnalysis::PrepareSeriesAgain(views::CZQView* view) {
  // The bars go to the panes as a live update of the whole series, never as newly received bars.
  const std::uint8_t incremental = m_bIncremental;
  m_bIncremental = 0;
  // The memo book and the marker lists may have been edited too: they are read anew.
  m_markListsRead = false;
  if (!m_pData->SavedBars().empty()) Recalculate(m_pData, view, true, nullptr);
  for (const auto& series : m_klineData) {
    if (series == nullptr || series.get() == m_pData || series->SavedBars().empty()) continue;
    PrepareDataSource(series.get());
    series->AlignTo(m_pData);
    Recalculate(series.get(), view, false, nullptr);
  }
  m_bIncremental = incremental;
}

void CCutTechAnalysis::RefreshPaneAtBar(CDrawTechKLine* pane, int bar) {
  views::CZQView* view = OwnView();
  if (pane == nullptr) pane = GetMainPane();
  if (bar < 0) bar = m_cursorBar;
  if (m_pData != nullptr && !m_klineData.empty()) PrepareSeriesAgain(view);
  if (pane != nullptr && bar >= 0 && bar < GetBarCount()) m_cursorBar = bar;
  RedrawCut(view);
}

}  // namespace charts
