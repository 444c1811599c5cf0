// What the K-line page asks its cut when it shows its own menu: the menu of the point, the text of
// the back item, and whether a moving-average group is shown (its check mark in 均线组切换).

#include <QtCore/QString>

#include <algorithm>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/TechPageCommands.h"
#include "platform/Window.h"
#include "views/CZQView.h"
#include "frame/CommandUi.h"

namespace charts {
namespace {

constexpr std::uint32_t kMenuCrossBars = 28731;

}  // namespace

int CCutTechAnalysis::GetPageMenuId(QPoint point, views::CZQView* view) {
  // The page menu's area commands (the scale kinds among them) act on the area the menu was opened
  // over, not on the one a pane's own menu was last opened over.
  QPoint global = point;
  if (view != nullptr && view->ViewWindow() != nullptr) {
    view->LogicalToDevice(global);
    global = view->ViewWindow()->mapToGlobal(global);
  }
  SetContextMenuPoint(global);
  return GetContextMenuId(point.x(), point.y(), view);
}

std::string CCutTechAnalysis::GetPageMenuBackText() const { return GetMenuBackText(); }

bool CCutTechAnalysis::ShowsFormulaNamed(const std::string& name) const {
  const QString wanted = QString::fromStdString(name);
  if (wanted.isEmpty()) return false;
  for (const auto& owned : m_panes) {
    const auto* pane = dynamic_cast<const CDrawTechKLine*>(owned.get());
    const CTechAnalysisObj* chart = pane != nullptr && pane->IsVisible() ? pane->MainChart() : nullptr;
    if (chart == nullptr) continue;
    if (QString::fromStdString(chart->Formula().name).compare(wanted, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool CCutTechAnalysis::UpdatePageCommandState(frame::CommandUi& ui) const {
  switch (ui.command) {
    case kCmdBarModePlain:
    case kCmdBarModeTrend:
      ui.radio = static_cast<std::uint32_t>(m_nBarMode) == ui.command;
      return true;
    case kMenuCrossBars:
      ui.enabled = m_nBarMode == kCmdBarModeTrend;
      return true;
    case kCmdDeleteSignals:
      ui.enabled = !SignalPanes().empty();
      return true;
    case kCmdToggleIndicators: {
      const std::vector<CDrawTechKLine*> indicators = FirstAreaIndicatorPanes();
      const bool shown = std::any_of(indicators.begin(), indicators.end(), [](const CDrawTechKLine* pane) { return pane->IsVisible(); });
      ui.enabled = !indicators.empty();
      if (!indicators.empty()) ui.text = shown ? "隐藏指标" : "显示指标";
      return true;
    }
    default:
      return false;
  }
}

}  // namespace charts
