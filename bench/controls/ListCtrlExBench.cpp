// The extended report list: hiding and showing a column of a 10,000-row list (goal: 20 ms or less
// for the pair) and painting a page of 40 owner-drawn rows of three columns (goal: 2 ms or less).

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QWidget>

#include <string>

#include "bench/WidgetBenchMain.h"
#include "controls/ListCtrlEx.h"
#include "controls/dialogs/DialogTemplate.h"

namespace {

void Fill(controls::CListCtrlEx& list, int rows) {
  list.InsertColumn(0, "文章标题", 420);
  list.InsertColumn(1, "发表时间", 180);
  list.InsertColumn(2, "作者", 120);
  for (int row = 0; row < rows; ++row) {
    list.InsertItem(row, "第" + std::to_string(row) + "篇文章的标题");
    list.SetItemText(row, 1, "2026-12-17 09:30");
    list.SetItemText(row, 2, "作者" + std::to_string(row % 50));
    list.SetItemData(row, row);
  }
}

void BM_HideAndShowColumnOf10000Rows(benchmark::State& state) {
  QWidget parent;
  parent.resize(760, 600);
  auto* list = new controls::CListCtrlEx(&parent);
  list->setGeometry(0, 0, 760, 600);
  Fill(*list, 10000);
  list->Kit().SetColumnHideable(1, true);
  parent.show();
  for (auto _ : state) {
    list->Kit().ShowColumn(1, false);
    list->Kit().ShowColumn(1, true);
    benchmark::DoNotOptimize(list->columnCount());
  }
}
BENCHMARK(BM_HideAndShowColumnOf10000Rows)->Unit(benchmark::kMillisecond);

void BM_PaintPageOf40OwnerDrawnRows(benchmark::State& state) {
  QWidget parent;
  auto* list = new controls::CListCtrlEx(&parent);
  list->ModifyStyle(0, controls::item_style::kOwnerDrawFixed);
  list->SetExtendedStyle(controls::lvs_ex::kFullRowSelect);
  list->Kit().SetShowSelectionAlways(true);
  QFont font = list->font();
  font.setPixelSize(12);
  list->setFont(font);
  Fill(*list, 200);
  list->topLevelItem(3)->setSelected(true);
  // 40 rows of 24 pixels and the header.
  list->setGeometry(0, 0, 760, 40 * 24 + list->header()->sizeHint().height() + 4);
  parent.resize(list->size());
  parent.show();
  QImage image(list->viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    list->viewport()->render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_PaintPageOf40OwnerDrawnRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
