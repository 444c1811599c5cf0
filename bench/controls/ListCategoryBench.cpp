// A report list of 10,000 rows grouped into 100 text categories: the categories built and the list
// filled with their header rows (goal: at most 20 ms for both), and filled again with every
// category expanded.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/WidgetBenchMain.h"
#include "controls/ListCategorySet.h"
#include "controls/ListCtrl.h"

namespace {

constexpr int kRows = 10000;
constexpr int kCategories = 100;

void FillRows(controls::CListCtrl& list) {
  list.DeleteAllItems();
  for (int i = 0; i < kRows; ++i) {
    list.InsertItem(i, std::string());
    list.SetItemData(i, i);
  }
}

// Files row values by their remainder: 100 categories of 100 rows.
void ByRemainder(void*, controls::CListCategorySet& set, controls::ListRowValue* row) {
  const std::string key = std::to_string(*row % kCategories);
  int position = set.FindTextCategory(key);
  if (position < 0) position = set.AddTextCategory("第" + key + "类", key);
  set.AddToCategory(position, *row);
}

void BM_BuildAndFill10000RowsIn100Categories(benchmark::State& state) {
  controls::CListCtrl list;
  list.InsertColumn(0, "名称", 100);
  for (auto _ : state) {
    state.PauseTiming();
    FillRows(list);
    state.ResumeTiming();
    controls::CListCategorySet set;
    set.SetRowCallback(&ByRemainder);
    set.BuildCategories(list);
    benchmark::DoNotOptimize(list.GetItemCount());
  }
  state.counters["rows"] = list.GetItemCount();
}
BENCHMARK(BM_BuildAndFill10000RowsIn100Categories)->Unit(benchmark::kMillisecond);

void BM_FillAllExpanded(benchmark::State& state) {
  controls::CListCtrl list;
  list.InsertColumn(0, "名称", 100);
  FillRows(list);
  controls::CListCategorySet set;
  set.SetRowCallback(&ByRemainder);
  set.BuildCategories(list);
  for (auto& category : set.Categories()) category.expanded = true;
  for (auto _ : state) {
    set.FillCategories(list);
    benchmark::DoNotOptimize(list.GetItemCount());
  }
  state.counters["rows"] = list.GetItemCount();
}
BENCHMARK(BM_FillAllExpanded)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
