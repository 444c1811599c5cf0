// What the K-line page asks its cut when it shows its own menu: the menu of the point, the text of
// the back item, and whether a moving-average group is shown (its check mark in 均线组切换).

#include <QtCore/QString>

#include "charts/kline/CCutTechAnalysis.h"
#include "shell/CommandUi.h"

namespace charts {
namespace {

constexpr std::uint32_t kMenuBarModePlain = 28748;
constexpr std::uint32_t kMenuBarModeTrend = 28749;
constexpr std::uint32_t kMenuCrossBars = 28731;
constexpr std::uint32_t kMenuDeleteSignals = 28750;
constexpr std::uint32_t kMenuToggleIndicators = 28751;

}  // namespace

int CCutTechAnalysis::GetPageMenuId(QPoint point, views::CZQView* view) {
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

bool CCutTechAnalysis::UpdatePageCommandState(shell::CommandUi& ui) const {
  switch (ui.command) {
    case kMenuBarModePlain:
    case kMenuBarModeTrend:
      ui.radio = static_cast<std::uint32_t>(m_nBarMode) == ui.command;
      return true;
    case kMenuCrossBars:
      ui.enabled = static_cast<std::uint32_t>(m_nBarMode) == kMenuBarModeTrend;
      return true;
    case kMenuDeleteSignals: {
      bool any = false;
      for (const auto& owned : m_panes) {
        const auto* pane = dynamic_cast<const CDrawTechKLine*>(owned.get());
        any = any || (pane != nullptr && pane->MainChart() != nullptr && pane->MainChart()->HasFormulaKind(kFormulaKindSignals));
      }
      ui.enabled = any;
      return true;
    }
    case kMenuToggleIndicators: {
      bool any = false;
      bool shown = false;
      if (const CDragObjManager* first = GetFirstGroup()) {
        for (std::uint32_t id : first->MemberIds()) {
          const CDrawTechKLine* pane = FindPane(id);
          if (pane == nullptr || pane->MainChart() == nullptr || !pane->MainChart()->HasFormulaKind(kFormulaKindIndicator)) continue;
          any = true;
          shown = shown || pane->IsVisible();
        }
      }
      ui.enabled = any;
      if (any) ui.text = shown ? "隐藏指标" : "显示指标";
      return true;
    }
    default:
      return false;
  }
}

}  // namespace charts
