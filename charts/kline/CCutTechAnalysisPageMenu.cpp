// What the K-line page asks its cut when it shows its own menu: the menu of the point, the text of
// the back item, and whether a moving-average group is shown (its check mark in 均线组切换).

#include <QtCore/QString>

#include "charts/kline/CCutTechAnalysis.h"

namespace charts {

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

}  // namespace charts
