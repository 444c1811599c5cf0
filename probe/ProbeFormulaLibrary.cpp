// The probe's look at what the formula library's windows fill: the cells of one column of the
// shown analysis report, row by row with the row's instrument.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeWidget>

#include <string>

#include <cstdio>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/FormulaValue.h"
#include "foundation/CStockRecord.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/reports/CTableBaseWnd.h"
#include "pages/CViewCutPage.h"
#include "probe/ProbeReports.h"

namespace probe {

// "rankcells CAPTION N CODE=TEXT|…": the rows the shown report table shows, each with its
// instrument's code and its text in the column titled CAPTION; "rankcells CAPTION -" without such
// a column.
std::string RankCellsReport(const QString& caption) {
  const std::string head = "rankcells " + caption.toStdString();
  const pages::CViewCutPage* page = ActivePage();
  const grids::CTableBaseWnd* shown = nullptr;
  if (page != nullptr) {
    for (const grids::CTableBaseWnd* candidate : page->findChildren<grids::CTableBaseWnd*>()) {
      if (candidate->isVisible()) shown = candidate;
    }
  }
  const grids::CZQGridTable* table = shown != nullptr ? shown->GetGrid() : nullptr;
  if (table == nullptr) return head + " -";
  int column = -1;
  for (int col = 0; col < table->GetColumnCount(); ++col) {
    if (QString::fromStdString(table->GetItemText(0, col)).trimmed() == caption) column = col;
  }
  if (column < 0) return head + " -";
  std::string rows;
  int count = 0;
  for (int row = table->GetFixedRowCount(); row < table->GetRowCount(); ++row) {
    const foundation::CStockRecord* stock = table->GetRowStock(row);
    if (stock == nullptr) continue;
    rows += (count == 0 ? " " : "|") + stock->GetCodeText() + "=" + table->GetItemText(row, column);
    ++count;
  }
  return head + " " + std::to_string(count) + rows;
}

// "treerows TITLE N GROUP>COLUMN:COLUMN|…": every row under a group row of the first shown tree of
// the window of that title (the formula library's choosers list their formulas by kind);
// "treerows TITLE -" without the window.
std::string TreeRowsReport(const QString& title) {
  const std::string head = "treerows " + title.toStdString();
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || window->windowTitle().trimmed() != title) continue;
    for (const QTreeWidget* tree : window->findChildren<QTreeWidget*>()) {
      if (!tree->isVisible()) continue;
      std::string rows;
      int count = 0;
      for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = tree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
          QStringList columns;
          for (int column = 0; column < tree->columnCount(); ++column) columns << group->child(i)->text(column);
          rows += (count == 0 ? " " : "|") + group->text(0).toStdString() + ">" + columns.join(u':').toStdString();
          ++count;
        }
      }
      return head + " " + std::to_string(count) + rows;
    }
  }
  return head + " -";
}

// "klineat NAME LINE DATE VALUE": the value ("%.4f") that the K-line page's pane of the formula
// NAME shows for its line LINE at the day bar of DATE (yyyymmdd); "-" when the page, the pane, the
// line or the bar is not there, or the bar has no value.
std::string KLineAtReport(const std::string& name, const std::string& lineName, std::uint32_t date) {
  const std::string head = "klineat " + name + " " + lineName + " " + std::to_string(date);
  const pages::CViewCutPage* page = ActivePage();
  const auto* cut = page != nullptr ? dynamic_cast<const charts::CCutTechAnalysis*>(page->GetMainObject()) : nullptr;
  if (cut == nullptr || cut->MainData() == nullptr) return head + " -";
  const std::span<const marketdata::DayRecord> bars = cut->MainData()->Bars();
  std::int32_t bar = -1;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (bars[i].date == date) bar = static_cast<std::int32_t>(i);
  }
  if (bar < 0) return head + " -";
  for (const auto& area : cut->PaneAreas()) {
    for (std::int16_t i = 0;; ++i) {
      const charts::CZQBase* member = area->GetObjectAt(i);
      if (member == nullptr) break;
      const auto* pane = dynamic_cast<const charts::CDrawTechKLine*>(member);
      const charts::CTechAnalysisObj* chart = pane != nullptr ? pane->MainChart() : nullptr;
      if (chart == nullptr || chart->Formula().name != name) continue;
      for (int k = 0; k < chart->LineCount(); ++k) {
        const formula::FormulaLine* output = chart->GetLine(k);
        if (output == nullptr || output->GetName() != lineName || output->GetValues() == nullptr) continue;
        if (bar >= output->GetCount()) return head + " -";
        const double value = output->GetValues()[bar].GetValue();
        if (value == formula::InvalidValue) return head + " -";
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", value);
        return head + " " + text;
      }
    }
  }
  return head + " -";
}

}  // namespace probe
