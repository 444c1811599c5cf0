// The probe's reports of the left tree bar, the information-mine view and the floating
// commentary, and the points of their rows.
#include <optional>
#include <string>

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>

#include "childframe/CZQChildFrame.h"
#include "controls/OrvListCtrlBase.h"
#include "controls/OutBarCtrl.h"
#include "info/service/DlgFunctionPalette.h"
#include "info/service/DlgToolBarInfoTree.h"
#include "info/service/ViewInfoIndex.h"
#include "info/service/ZQFloatWnd.h"
#include "probe/ProbeReports.h"

namespace probe {
namespace {

// "label" of each item, children in brackets; expanded branches only.
std::string TreeItemShape(const QTreeWidgetItem* item) {
  std::string text = item->text(0).toStdString();
  if (item->childCount() > 0 && item->isExpanded()) {
    text += "[";
    for (int i = 0; i < item->childCount(); ++i) text += (i == 0 ? "" : ",") + TreeItemShape(item->child(i));
    text += "]";
  }
  return text;
}

std::string TreeShape(const QTreeWidget* tree) {
  std::string text;
  for (int i = 0; tree != nullptr && i < tree->topLevelItemCount(); ++i) {
    text += (i == 0 ? "" : " ") + TreeItemShape(tree->topLevelItem(i));
  }
  return text;
}

info::CViewInfoIndex* ShownInfoIndex() {
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return nullptr;
  for (info::CViewInfoIndex* view : frame->findChildren<info::CViewInfoIndex*>()) {
    if (view->isVisibleTo(frame)) return view;
  }
  return nullptr;
}

}  // namespace

std::string InfoTreeBarReport() {
  const info::CDlgToolBarInfoTree* bar = info::CDlgToolBarInfoTree::Instance();
  if (bar == nullptr) return "infotree -";
  const bool shown = bar->isVisible();
  const QTreeWidgetItem* selected = bar->InfoTree()->currentItem();
  return std::string("infotree shown:") + (shown ? "1" : "0") + " tab:" + bar->Tabs()->tabText(bar->Tabs()->currentIndex()).toStdString() +
         " sel:" + (selected != nullptr ? selected->text(0).toStdString() : std::string("-")) +
         " | info=" + TreeShape(bar->InfoTree()) + " | picks=" + TreeShape(bar->StockPickTree());
}

std::string FloatCommentaryReport() {
  const info::CZQFloatWnd* window = info::GetCommentaryWindow();
  if (window == nullptr || !window->isVisible()) return "floatwnd -";
  const info::CFloatInfoListBox* list = window->List();
  std::string rows;
  for (int i = 0; i < list->count(); ++i) {
    QString text = list->item(i)->text();
    text.replace(QLatin1Char('\n'), QLatin1Char('/'));
    rows += (i == 0 ? "" : "|") + text.toStdString();
  }
  return "floatwnd " + std::to_string(list->count()) + " caption=" + window->Caption() + " | " + rows;
}

std::string InfoIndexReport() {
  const info::CViewInfoIndex* view = ShownInfoIndex();
  if (view == nullptr) return "infoindex -";
  std::string rows;
  for (int i = 0; i < view->RowCount(); ++i) rows += (i == 0 ? "" : "|") + view->RowTextAt(i);
  return "infoindex " + std::to_string(view->RowCount()) + " caption=" + view->CaptionText() + " | " + rows;
}

// A point inside the item of the tree with the text, its branches opened and the item scrolled
// into view; none without the tree or the item.
namespace {
std::optional<QPoint> ProbeTreeItemPoint(info::CNewsTreeCtrl* tree, const QString& label) {
  QTreeWidgetItem* item = tree != nullptr ? tree->FindNodeByText(label.toStdString()) : nullptr;
  if (item == nullptr) return std::nullopt;
  for (QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent()) up->setExpanded(true);
  tree->scrollToItem(item);
  const QRect rect = tree->visualItemRect(item);
  if (rect.isEmpty()) return std::nullopt;
  return tree->viewport()->mapToGlobal(QPoint(rect.left() + 12, rect.center().y()));
}
}  // namespace

std::optional<QPoint> InfoTreeItemPoint(const QString& label) {
  const info::CDlgToolBarInfoTree* bar = info::CDlgToolBarInfoTree::Instance();
  if (bar == nullptr || !bar->isVisible()) return std::nullopt;
  return ProbeTreeItemPoint(qobject_cast<info::CNewsTreeCtrl*>(bar->Tabs()->currentWidget()), label);
}

// The floating function palette: shown, the selected folder and each folder's tree (expanded
// branches only); an item of the selected folder's tree and a folder's header by their texts.
std::string FunctionPaletteReport() {
  const info::CDlgFunctionPalette* palette = info::GetFunctionPalette(false);
  if (palette == nullptr) return "palette -";
  const controls::CWobCoolOutBarCtrl* bar = palette->Bar();
  std::string text = std::string("palette shown:") + (palette->isVisible() ? "1" : "0") +
                     " folder:" + bar->FolderName(bar->GetSelFolder());
  for (int i = 0; i < bar->GetFolderCount(); ++i) {
    text += " | " + bar->FolderName(i) + "=" + TreeShape(qobject_cast<const QTreeWidget*>(bar->GetFolderChild(i)));
  }
  return text;
}

std::optional<QPoint> PaletteItemPoint(const QString& label) {
  const info::CDlgFunctionPalette* palette = info::GetFunctionPalette(false);
  if (palette == nullptr || !palette->isVisible()) return std::nullopt;
  return ProbeTreeItemPoint(qobject_cast<info::CNewsTreeCtrl*>(palette->Bar()->GetFolderChild(-1)), label);
}

std::optional<QPoint> PaletteFolderPoint(const QString& name) {
  const info::CDlgFunctionPalette* palette = info::GetFunctionPalette(false);
  if (palette == nullptr || !palette->isVisible()) return std::nullopt;
  const controls::CWobCoolOutBarCtrl* bar = palette->Bar();
  for (int i = 0; i < bar->GetFolderCount(); ++i) {
    if (bar->FolderName(i) == name.toStdString()) return bar->mapToGlobal(bar->HeaderRect(i).center());
  }
  return std::nullopt;
}

std::optional<QPoint> InfoTreeTabPoint(const QString& text) {
  const info::CDlgToolBarInfoTree* bar = info::CDlgToolBarInfoTree::Instance();
  if (bar == nullptr || !bar->isVisible()) return std::nullopt;
  QTabBar* tabs = bar->Tabs()->tabBar();
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->tabText(i) == text) return tabs->mapToGlobal(tabs->tabRect(i).center());
  }
  return std::nullopt;
}

std::optional<QPoint> FloatRowPoint(int row) {
  const info::CZQFloatWnd* window = info::GetCommentaryWindow();
  if (window == nullptr || !window->isVisible() || row < 0 || row >= window->List()->count()) return std::nullopt;
  info::CFloatInfoListBox* list = window->List();
  list->scrollToItem(list->item(row));
  const QRect rect = list->RowRect(row);
  return list->viewport()->mapToGlobal(rect.center());
}

std::optional<QPoint> InfoIndexRowPoint(int row) {
  info::CViewInfoIndex* view = ShownInfoIndex();
  if (view == nullptr || view->List() == nullptr || row < 0 || row >= view->RowCount()) return std::nullopt;
  controls::COrvListCtrlBase* list = view->List();
  list->scrollToItem(list->topLevelItem(row));
  const QRect rect = list->visualItemRect(list->topLevelItem(row));
  // A point on the row's text, left of the part the list reaches past the view.
  return list->viewport()->mapToGlobal(QPoint(rect.left() + 40, rect.center().y()));
}

}  // namespace probe
