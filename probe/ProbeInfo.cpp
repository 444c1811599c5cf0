// The probe's report of the information page (个股资料, 特色资讯, 浏览器).
#include <optional>
#include <string>

#include <QtCore/QPoint>
#include <QtCore/QString>

#include "childframe/CZQChildFrame.h"
#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CZQListBoxIndex.h"
#include "info/service/CViewInfo.h"
#include "info/service/InfoBrowserPane.h"
#include "info/service/InfoTextCtrl.h"
#include "platform/Window.h"
#include "probe/ProbeReports.h"

namespace probe {

namespace {

// The information page shown: the active view of the active frame, else the page in a visible
// unit of a split page.
const info::CViewInfo* ProbeShownInfoView() {
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  const platform::Window* active = frame != nullptr ? platform::Window::FromHandle(frame->ActiveView()) : nullptr;
  const auto* view = dynamic_cast<const info::CViewInfo*>(active);
  // Else the page shown in a unit of a split page.
  if (view == nullptr && frame != nullptr) {
    for (const info::CViewInfo* unit : frame->findChildren<info::CViewInfo*>()) {
      if (unit->isVisibleTo(frame)) {
        view = unit;
        break;
      }
    }
  }
  return view;
}

// The list a title strip in list mode shows in place of its tabs, or null.
grids::CZQListBoxIndex* ProbeInfoTabList(const info::CViewInfo& view) {
  grids::COrvCoolTab* tabs = view.TabStrip();
  if (tabs == nullptr || !tabs->IsListMode()) return nullptr;
  return tabs->findChild<grids::CZQListBoxIndex*>(QString::number(grids::kCoolTabListBoxId),
                                                   Qt::FindDirectChildrenOnly);
}

// " | tablist sel:N height:H rows=A|B|…" for a title strip in list mode (H the strip's height, 0
// once a row's double click folded the list away); nothing otherwise.
std::string TabListReport(const info::CViewInfo& view) {
  const grids::CZQListBoxIndex* list = ProbeInfoTabList(view);
  if (list == nullptr) return {};
  std::string rows;
  for (int row = 0; row < list->count(); ++row) {
    rows += (row == 0 ? "" : "|") + list->item(row)->text().toStdString();
  }
  return " | tablist sel:" + std::to_string(list->currentRow()) +
         " height:" + std::to_string(view.TabStrip()->isVisible() ? view.TabStrip()->height() : 0) + " rows=" + rows;
}

}  // namespace

std::string InfoViewReport() {
  const info::CViewInfo* view = ProbeShownInfoView();
  if (view == nullptr) return "infoview -";
  const grids::COrvCoolTab* tabs = view->TabStrip();
  std::string titles;
  const int count = tabs != nullptr ? tabs->GetItemCount() : 0;
  for (int i = 0; i < count; ++i) {
    if (const grids::CCoolTabItem* item = tabs->GetItemPtr(i)) titles += (i == 0 ? "" : "|") + item->text;
  }
  std::string text = view->TextPane() != nullptr ? view->TextPane()->toPlainText().toStdString() : std::string();
  text = text.substr(0, text.find('\n'));
  const info::CInfoBrowserPane* pane = view->BrowserPane();
  return "infoview sub:" + std::to_string(view->GetCodeRecord()->flags) + " browser:" +
         std::to_string(view->BrowserMode()) + " tab:" + std::to_string(view->GetTabMode()) + " list:" +
         (view->ListMode() ? "1" : "0") + " tabs:" + std::to_string(count) + " sel:" +
         std::to_string(tabs != nullptr ? tabs->GetCurSel() : -1) + " provider:" +
         (tabs != nullptr && tabs->HasFixedItem(info::info_view::kProviderItem) ? "1" : "0") +
         " address:" + (pane != nullptr && !pane->GetAddress().empty() ? pane->GetAddress() : std::string("-")) +
         " caption=" + view->GetPageTitle() + " | titles=" + titles + " | text=" + text + TabListReport(*view);
}

std::optional<QPoint> InfoTabPoint(const QString& text) {
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  const platform::Window* active = frame != nullptr ? platform::Window::FromHandle(frame->ActiveView()) : nullptr;
  const auto* view = dynamic_cast<const info::CViewInfo*>(active);
  grids::COrvCoolTab* tabs = view != nullptr ? view->TabStrip() : nullptr;
  if (tabs == nullptr || !tabs->isVisible()) return std::nullopt;
  tabs->Layout();
  const auto at = [&](const grids::CCoolTabItem* item) -> std::optional<QPoint> {
    if (item == nullptr || QString::fromStdString(item->text) != text || item->rect.isEmpty()) return std::nullopt;
    return tabs->mapToGlobal(item->rect.center());
  };
  for (int i = 0; i < tabs->GetItemCount(); ++i) {
    if (auto point = at(tabs->GetItemPtr(i))) return point;
  }
  for (int i = 0; i < tabs->GetFixedItemCount(); ++i) {
    if (auto point = at(tabs->GetFixedItem(i))) return point;
  }
  for (int i = 0; i < tabs->GetRightItemCount(); ++i) {
    if (auto point = at(tabs->GetRightItem(i))) return point;
  }
  return std::nullopt;
}

std::optional<QPoint> InfoTabRowPoint(int row) {
  const info::CViewInfo* view = ProbeShownInfoView();
  grids::CZQListBoxIndex* list = view != nullptr ? ProbeInfoTabList(*view) : nullptr;
  if (list == nullptr || !list->isVisible() || list->height() <= 0 || list->item(row) == nullptr) return std::nullopt;
  const QRect rect = list->visualItemRect(list->item(row));
  if (rect.isEmpty()) return std::nullopt;
  return list->viewport()->mapToGlobal(rect.center());
}

}  // namespace probe
