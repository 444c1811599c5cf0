// Working in the report list: sorting 10,000 rows by a numeric column (goal: 30 ms or less) and
// scrolling a list bound to a table of 100,000 rows by one page, the new page painted with its
// texts read from the table (goal: 5 ms or less).

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QWidget>

#include <string>

#include "bench/WidgetBenchMain.h"
#include "listkits/ReportListCtrl.h"
#include "listkits/ReportListRecordset.h"

namespace {

void BM_Sort10000RowsAsNumbers(benchmark::State& state) {
  QWidget parent;
  auto* list = new listkits::CReportListCtrl(&parent);
  list->AttachHeader();
  list->InsertColumnEx(0, "名称", 0, 120, 0);
  list->InsertColumnEx(1, "数值", 1, 80, listkits::report_column::kNumericSort);
  for (int row = 0; row < 10000; ++row) {
    list->InsertItem(row, "第" + std::to_string(row) + "行");
    list->SetItemText(row, 1, std::to_string((row * 7919) % 10007));
    list->SetItemData(row, row);
  }
  list->setGeometry(0, 0, 400, 600);
  parent.show();
  bool ascending = true;
  for (auto _ : state) {
    list->SortByColumn(1, ascending, false);
    ascending = !ascending;
    benchmark::DoNotOptimize(list->GetItemData(0));
  }
}
BENCHMARK(BM_Sort10000RowsAsNumbers)->Unit(benchmark::kMillisecond);

void BM_ScrollBoundTableOf100000RowsByOnePage(benchmark::State& state) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-bound"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    QSqlQuery query(db);
    query.exec(QStringLiteral("create table Rows (number integer, title text, price real, done boolean)"));
    db.transaction();
    query.prepare(QStringLiteral("insert into Rows values (?, ?, ?, ?)"));
    for (int row = 0; row < 100000; ++row) {
      query.addBindValue(row);
      query.addBindValue(QStringLiteral("第%1条记录的标题").arg(row));
      query.addBindValue(row * 0.01);
      query.addBindValue(row % 2);
      query.exec();
    }
    db.commit();
    listkits::CReportListRecordset rows;
    rows.Open(db, "Rows");
    QWidget parent;
    auto* list = new listkits::CReportListCtrl(&parent);
    list->AttachHeader();
    list->SetRecordset(&rows);
    list->BuildColumnsFromRecordset();
    list->LoadRecordset();
    list->setGeometry(0, 0, 600, 40 * list->RowHeightInUse() + list->header()->sizeHint().height() + 20);
    parent.resize(list->size());
    parent.show();
    QImage image(list->viewport()->size(), QImage::Format_RGB32);
    QScrollBar* bar = list->verticalScrollBar();
    int top = 0;
    for (auto _ : state) {
      top = top + bar->pageStep() > bar->maximum() ? 0 : top + bar->pageStep();
      bar->setValue(top);
      list->viewport()->render(&image);
      benchmark::DoNotOptimize(image.bits());
    }
    list->SetRecordset(nullptr);
    delete list;
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench-bound"));
}
BENCHMARK(BM_ScrollBoundTableOf100000RowsByOnePage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
