// The report list: painting a visible page of 40 rows of 8 columns (goal: 3 ms or less) and
// inserting 10,000 rows with their item data (goal: 50 ms or less).

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QWidget>

#include <string>

#include "bench/WidgetBenchMain.h"
#include "listkits/ReportListCtrl.h"

namespace {

void AddBenchColumns(listkits::CReportListCtrl& list) {
  for (int column = 0; column < 8; ++column) {
    list.InsertColumnEx(column, "列" + std::to_string(column), column % 3, column == 0 ? 160 : 90, 0);
  }
}

void BM_PaintPageOf40RowsOf8Columns(benchmark::State& state) {
  QWidget parent;
  auto* list = new listkits::CReportListCtrl(&parent);
  list->AttachHeader();
  AddBenchColumns(*list);
  for (int row = 0; row < 200; ++row) {
    list->InsertItem(row, "第" + std::to_string(row) + "篇文章的标题，长得放不下的时候要截断");
    for (int column = 1; column < 8; ++column) list->SetItemText(row, column, std::to_string(row * 100 + column));
    list->SetItemData(row, row);
  }
  list->SetRowHeight(0, false);
  list->topLevelItem(3)->setSelected(true);
  list->setGeometry(0, 0, 900, 40 * list->RowHeightInUse() + list->header()->sizeHint().height() + 4);
  parent.resize(list->size());
  parent.show();
  QImage image(list->viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    list->viewport()->render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_PaintPageOf40RowsOf8Columns)->Unit(benchmark::kMillisecond);

void BM_Insert10000Rows(benchmark::State& state) {
  QWidget parent;
  auto* list = new listkits::CReportListCtrl(&parent);
  list->AttachHeader();
  AddBenchColumns(*list);
  list->setGeometry(0, 0, 900, 600);
  parent.show();
  for (auto _ : state) {
    state.PauseTiming();
    list->DeleteAllRows();
    state.ResumeTiming();
    for (int row = 0; row < 10000; ++row) list->InsertCallbackRow(row, row);
    benchmark::DoNotOptimize(list->GetItemCount());
  }
}
BENCHMARK(BM_Insert10000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
