// The probe's reports and points of the Level-2 page's bars.

#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QStyle>

#include "charts/panels/COrderFlowPie.h"
#include "childframe/CZQChildFrame.h"
#include "pages/CViewRight.h"
#include "pages/FrameBarHost.h"
#include "pages/rightpanels/CTabRight.h"
#include "pages/rightpanels/Level2Bars.h"
#include "probe/ProbeReports.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"

namespace probe {
namespace {

using pages::rightpanels::CDlgToolBarBase;
namespace bar_style = pages::rightpanels::bar_style;

const char* SideLetter(std::uint32_t side) {
  switch (side) {
    case bar_style::kAlignLeft: return "L";
    case bar_style::kAlignTop: return "T";
    case bar_style::kAlignRight: return "R";
    case bar_style::kAlignBottom: return "B";
    default: return "F";
  }
}

CDlgToolBarBase* ActiveBar(int id) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  return frame != nullptr ? pages::rightpanels::FindFrameBar(*frame, id) : nullptr;
}

}  // namespace

std::string Level2BarsReport() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return "lvl2bars -";
  std::string line;
  for (const int id : {pages::rightpanels::kLevel2RightBarId, pages::rightpanels::kLevel2SimpleBarId,
                       pages::rightpanels::kLevel2BottomBarId}) {
    CDlgToolBarBase* bar = pages::rightpanels::FindFrameBar(*frame, id);
    if (bar == nullptr) continue;
    line += " " + std::to_string(id) + ":" + std::to_string(bar->width()) + "x" + std::to_string(bar->height()) + ":" +
            SideLetter(bar->DockSide()) + ":" + (bar->IsBarShown() ? "shown" : "hidden");
    if (auto* sized = dynamic_cast<pages::rightpanels::CLvl2SizedBar*>(bar); sized != nullptr && sized->HostedView()) {
      line += ":panel" + std::to_string(sized->PanelKind());
    }
  }
  if (line.empty()) return "lvl2bars -";
  const settings::CSysConfig* config = settings::GetSysConfig();
  line += std::string(" flag80:") +
          (config != nullptr && config->TestFlags(settings::display_flag::kRightInfoBar, 0) ? "1" : "0");
  auto* simple = dynamic_cast<pages::rightpanels::CLvl2Simple*>(ActiveBar(pages::rightpanels::kLevel2SimpleBarId));
  std::string tabs;
  if (simple != nullptr && simple->RightTab() != nullptr) {
    const pages::rightpanels::CTabRight* strip = simple->RightTab();
    for (int i = 0; i < strip->GetItemCount(); ++i) {
      tabs += (i == 0 ? "" : "|") + strip->GetItemPtr(i)->text + (i == strip->GetCurSel() ? "*" : "");
    }
  }
  line += " tabs:" + (tabs.empty() ? std::string("-") : tabs);
  const pages::CViewRight* view = simple != nullptr ? simple->HostedView() : nullptr;
  line += " picture:" + (view != nullptr ? std::to_string(view->CurrentPicture()) : std::string("-"));
  line += std::string(" host:") + (pages::FrameBarHost(*frame, false) != nullptr ? "1" : "0");
  return "lvl2bars" + line;
}

std::string OrderFlowReport() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return "orderflow -";
  // The pie lies in the frame's page or in a bar of the frame docked beside it.
  for (QWidget* widget : QApplication::allWidgets()) {
    const auto* pie = dynamic_cast<charts::COrderFlowPieWindow*>(widget);
    if (pie == nullptr || !pie->isVisible()) continue;
    const charts::OrderFlowData& data = pie->Data();
    std::string line = "orderflow " + std::to_string(pie->LastType());
    for (std::int32_t value : data.buy) line += " " + std::to_string(value);
    for (std::int32_t value : data.sell) line += " " + std::to_string(value);
    return line;
  }
  return "orderflow -";
}

std::optional<QPoint> Level2EdgePoint(int id) {
  CDlgToolBarBase* bar = ActiveBar(id);
  QDockWidget* dock = bar != nullptr ? bar->DockWidget() : nullptr;
  if (dock == nullptr || !dock->isVisible() || dock->isFloating()) return std::nullopt;
  QWidget* host = dock->parentWidget();
  if (host == nullptr) return std::nullopt;
  // The separator lies just outside the dock, on the side facing the page.
  const int extent = std::max(host->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, host), 1);
  const QRect area = dock->geometry();
  QPoint point;
  switch (bar->DockSide()) {
    case bar_style::kAlignRight: point = QPoint(area.left() - 1 - extent / 2, area.center().y()); break;
    case bar_style::kAlignLeft: point = QPoint(area.right() + 1 + extent / 2, area.center().y()); break;
    case bar_style::kAlignBottom: point = QPoint(area.center().x(), area.top() - 1 - extent / 2); break;
    case bar_style::kAlignTop: point = QPoint(area.center().x(), area.bottom() + 1 + extent / 2); break;
    default: return std::nullopt;
  }
  return host->mapToGlobal(point);
}

std::optional<QPoint> Level2TabPoint(const QString& text) {
  auto* simple = dynamic_cast<pages::rightpanels::CLvl2Simple*>(ActiveBar(pages::rightpanels::kLevel2SimpleBarId));
  const pages::rightpanels::CTabRight* strip = simple != nullptr ? simple->RightTab() : nullptr;
  if (strip == nullptr || !strip->isVisible()) return std::nullopt;
  for (int i = 0; i < strip->GetItemCount(); ++i) {
    const grids::CCoolTabItem* item = strip->GetItemPtr(i);
    if (QString::fromStdString(item->text) == text && !item->rect.isEmpty()) return strip->mapToGlobal(item->rect.center());
  }
  return std::nullopt;
}

}  // namespace probe
