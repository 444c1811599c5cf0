// The client share of a quote list's sort: the sort cache over 5,000 stocks by name and by a
// finance field (keys built afresh, as after a new list), and the row sort of 5,000 stored rows
// by a price column. Goal: 5 ms or less each.

#include <benchmark/benchmark.h>

#include <QtWidgets/QWidget>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/WidgetBenchMain.h"
#include "bench/grids/controls/GridBenchEnvironment.h"
#include "foundation/CStockRecord.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/CGridSortCache.h"
#include "grids/controls/CZQGridCtrl.h"
#include "marketdata/FinanceData.h"

namespace {

constexpr int kStocks = 5000;

// A scrambled but fixed order of values.
int Scrambled(int i) { return static_cast<int>((static_cast<unsigned>(i) * 2654435761u) % 100000u); }

std::vector<std::unique_ptr<foundation::CStockRecord>> MakeStocks() {
  std::vector<std::unique_ptr<foundation::CStockRecord>> stocks;
  for (int i = 0; i < kStocks; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "%06d", 600000 + i);
    auto stock = std::make_unique<foundation::CStockRecord>();
    stock->SetCode(foundation::StockCode(0x1101, code));
    stock->SetName("股票" + std::to_string(Scrambled(i)));
    marketdata::FinanceRecord record;
    record.words.fill(static_cast<float>(Scrambled(i)) / 7.0f);
    marketdata::SetFinanceRecord(stock->Code(), record);
    stocks.push_back(std::move(stock));
  }
  return stocks;
}

void SortCache(benchmark::State& state, int field) {
  const auto stocks = MakeStocks();
  grids::GridStockList original;
  for (const auto& stock : stocks) original.push_back(stock.get());
  grids::CGridSortCache cache;
  bool ascending = true;
  for (auto _ : state) {
    grids::GridStockList list = original;
    cache.Reset();
    cache.Sort(0, 0, &list, field, ascending);
    ascending = !ascending;
    benchmark::DoNotOptimize(list.data());
  }
  marketdata::ReleaseCurrentFinance(false);
}

void BM_SortCacheByName(benchmark::State& state) { SortCache(state, grids::kFieldName); }
BENCHMARK(BM_SortCacheByName)->Unit(benchmark::kMillisecond);

void BM_SortCacheByFinanceField(benchmark::State& state) { SortCache(state, 11172); }
BENCHMARK(BM_SortCacheByFinanceField)->Unit(benchmark::kMillisecond);

void BM_SortByColumnOfStoredRows(benchmark::State& state) {
  const benchsupport::GridBenchEnvironment environment;
  {
    QWidget parent;
    parent.resize(800, 600);
    auto* grid = new grids::CZQGridCtrl(1 + kStocks, 3, 1, 1);
    grid->SetAutoDelete(false);
    grid->Create(QRect(0, 0, 800, 600), &parent, 0);
    parent.show();
    grids::CGridColumn name(10047);
    grids::CGridColumn price(10049);
    *price.mask |= 0x40000;
    grid->GetCell(0, 0)->data = reinterpret_cast<std::uintptr_t>(&name);
    grid->GetCell(0, 1)->data = reinterpret_cast<std::uintptr_t>(&price);
    for (int r = 1; r <= kStocks; ++r) {
      grid->SetCellText(r, 0, "股票" + std::to_string(r));
      char text[32];
      std::snprintf(text, sizeof text, "%c%d.%02d", r % 3 == 0 ? '-' : '+', Scrambled(r) / 100, Scrambled(r) % 100);
      grid->SetCellText(r, 1, text);
    }
    bool ascending = true;
    for (auto _ : state) {
      grid->SortByColumn(1, ascending, true);
      ascending = !ascending;
    }
    delete grid;
  }
}
BENCHMARK(BM_SortByColumnOfStoredRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
