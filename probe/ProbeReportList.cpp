#include "probe/ProbeReportList.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <algorithm>

#include "listkits/ReportListCtrl.h"

namespace probe {
namespace {

std::string ProbeListPoint(QPoint point) { return std::to_string(point.x()) + "," + std::to_string(point.y()); }

}  // namespace

std::string ReportListReport(const QString& title) {
  const std::string head = "reportlist " + title.toStdString();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || window->windowTitle().trimmed() != title) continue;
    listkits::CReportListCtrl* list = nullptr;
    for (listkits::CReportListCtrl* candidate : window->findChildren<listkits::CReportListCtrl*>()) {
      if (candidate->isVisible()) {
        list = candidate;
        break;
      }
    }
    if (list == nullptr) continue;
    const listkits::CReportHeaderCtrl& header = *list->GetHeaderCtrl();
    std::string columns;
    for (int display = 0; display < list->GetColumnCount(); ++display) {
      const int logical = list->LogicalColumn(display);
      columns += (display == 0 ? "" : "|") + list->headerItem()->text(logical).toStdString() + ":" +
                 std::to_string(list->columnWidth(logical));
    }
    int bold = 0;
    for (int row = 0; row < list->GetItemCount(); ++row) {
      listkits::ReportCellNotify record;
      record.code = 0;
      record.row = row;
      record.itemData = list->GetItemData(row);
      if (list->NotifyOwner(&record) != 0 && (record.flags & listkits::report_answer::kBold) != 0) ++bold;
    }
    // The list beside it (the window's sources) with the centre of its second item, and the buttons.
    std::string side;
    for (const QListWidget* box : window->findChildren<QListWidget*>()) {
      if (box->isVisible()) {
        side = std::to_string(box->count()) + ":" + std::to_string(box->currentRow());
        if (box->count() > 1) {
          side += " sideitem1=" +
                  ProbeListPoint(box->viewport()->mapToGlobal(box->visualItemRect(box->item(1)).center()));
        }
        break;
      }
    }
    std::string buttons;
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
      if (!button->isVisible()) continue;
      buttons += (buttons.empty() ? "" : ";") + button->text().toStdString() + "@" +
                 ProbeListPoint(button->mapToGlobal(button->rect().center()));
    }
    QRect row0;
    if (list->GetItemCount() > 0) row0 = list->visualItemRect(list->topLevelItem(0));
    // The first row's cells in display order (blanks as "_"), the current cell and the open editor.
    std::string cells0;
    if (list->GetItemCount() > 0) {
      std::string text;
      for (int display = 0; display < list->GetColumnCount(); ++display) {
        list->GetCellText(0, display, text);
        std::replace(text.begin(), text.end(), ' ', '_');
        cells0 += (display == 0 ? "" : "|") + text;
      }
    }
    const QWidget* editor = list->OpenEditor();
    const bool editorShown = editor != nullptr && editor->isVisible();
    const std::string editing = editorShown ? editor->objectName().toStdString() : std::string("-");
    // The point near the editor's right end (the drop button of a drop list).
    const std::string editorEnd =
        editorShown ? ProbeListPoint(editor->mapToGlobal(QPoint(editor->width() - 5, editor->height() / 2))) : "-";
    const listkits::CListTipWnd& tip = list->GetTipWnd();
    // The window's status line (a label named "…Status"), blanks as "_".
    std::string status;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
      if (!label->isVisible() || !label->objectName().endsWith(QStringLiteral("Status"))) continue;
      status = label->text().toStdString();
      std::replace(status.begin(), status.end(), ' ', '_');
      break;
    }
    return head + " rows=" + std::to_string(list->GetItemCount()) + " selected=" +
           std::to_string(list->GetSelectedRow()) + " sort=" + std::to_string(header.sortColumn) +
           " header=" + ProbeListPoint(header.mapToGlobal(QPoint(0, 0))) + "," + std::to_string(header.height()) +
           " rowh=" + std::to_string(row0.height()) +
           " row0=" + ProbeListPoint(list->viewport()->mapToGlobal(row0.topLeft())) +
           " side=" + (side.empty() ? std::string("-") : side) + " bold=" + std::to_string(bold) + " buttons=" + (buttons.empty() ? std::string("-") : buttons) +
           " drag=" + (header.dragging ? "1" : "0") + " tip=" + (tip.isVisible() ? "1 " : "0 ") +
           (tip.isVisible() ? tip.Text().toStdString() : std::string("-")) + " cols=" + columns +
           " cells0=" + (cells0.empty() ? std::string("-") : cells0) + " current=" + std::to_string(list->currentColumn) +
           " editor=" + editing + " editorend=" + editorEnd +
           " status=" + (status.empty() ? std::string("-") : status) + " empty=" + list->EmptyText();
  }
  return head + " -";
}

}  // namespace probe
