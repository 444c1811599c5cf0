// The probe's look at the browser page's favourites and history window and at the association of
// a browser page inside a split page.

#include <QtWidgets/QTreeWidget>

#include <optional>
#include <string>

#include "childframe/CZQChildFrame.h"
#include "html/CZQHtmlManView.h"
#include "html/CZQIEView.h"
#include "html/ZQDialogFavHis.h"
#include "pages/CZQTabManagerView.h"
#include "probe/ProbeReports.h"

namespace probe {
namespace {

// The items of a tree: "|" between them, "+" after one with children not shown, the children of
// an open one in brackets.
std::string FavouriteItemsText(const QTreeWidget& tree, const QTreeWidgetItem* parent) {
  std::string text;
  const int count = parent != nullptr ? parent->childCount() : tree.topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    const QTreeWidgetItem* item = parent != nullptr ? parent->child(i) : tree.topLevelItem(i);
    text += (i == 0 ? "" : "|") + item->text(0).toStdString();
    if (item->childCount() > 0) text += item->isExpanded() ? "[" + FavouriteItemsText(tree, item) + "]" : "+";
  }
  return text;
}

}  // namespace

std::string FavouritesWindowReport() {
  const html::CZQDialogFavHis* dialog = html::FavHisDialog();
  if (dialog == nullptr || !dialog->IsCreated()) return "favhis -";
  const html::CZQDirTreeCtrl& tree = dialog->Tree();
  const QTreeWidgetItem* current = tree.currentItem();
  return "favhis shown:" + std::string(dialog->isVisible() ? "1" : "0") + " mode:" + std::to_string(tree.Mode()) +
         " current=" + (current != nullptr ? current->text(0).toStdString() : std::string("-")) +
         " | items=" + FavouriteItemsText(tree, nullptr);
}

std::string RelationReport() {
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return "relation -";
  for (const html::CZQHtmlManView* page : frame->findChildren<html::CZQHtmlManView*>()) {
    if (!page->isVisibleTo(frame)) continue;
    std::string caption = "-";
    for (const QWidget* parent = page->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
      if (const auto* manager = qobject_cast<const pages::CZQTabManagerView*>(parent)) {
        for (int i = 0; i < manager->TabCount(); ++i) {
          if (manager->TabView(i) == page) caption = manager->TabCaption(i);
        }
        break;
      }
    }
    return "relation name=" + page->GetRelationName() + " string=" + page->GetRelationString() + " | tab=" + caption;
  }
  return "relation -";
}

std::string RelationUrlReport() {
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return "relationurl -";
  for (const html::CZQHtmlManView* page : frame->findChildren<html::CZQHtmlManView*>()) {
    if (!page->isVisibleTo(frame)) continue;
    const html::CZQIEView* view = page->GetActiveIEView();
    return "relationurl " + (view != nullptr && !view->LocationUrl().empty() ? view->LocationUrl() : std::string("-"));
  }
  return "relationurl -";
}

std::optional<QPoint> FavouriteItemPoint(const QString& text) {
  const html::CZQDialogFavHis* dialog = html::FavHisDialog();
  if (dialog == nullptr || !dialog->isVisible()) return std::nullopt;
  const html::CZQDirTreeCtrl& tree = dialog->Tree();
  for (const QTreeWidgetItem* item : tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive)) {
    const QRect rect = tree.visualItemRect(item);
    if (!rect.isEmpty() && tree.viewport()->rect().contains(rect.center())) {
      return tree.viewport()->mapToGlobal(rect.center());
    }
  }
  return std::nullopt;
}

}  // namespace probe
