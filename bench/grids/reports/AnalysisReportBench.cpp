// An analysis report at the end of a run over 5,000 instruments, offscreen at 1280x1024: every
// instrument's 14 computed values taken in through AddResult, then the rows sorted by a computed
// column and the first page shown, as at the end of a run (goal: 20 ms or less for the whole).

#include <benchmark/benchmark.h>

#include <QtWidgets/QWidget>

#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "bench/WidgetBenchMain.h"
#include "foundation/CalcResults.h"
#include "frame/RegisteredMessages.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/reports/AnalysisReports.h"

namespace {

constexpr int kInstruments = 5000;

void BM_AnalysisResultsAndSortOf5000Rows(benchmark::State& state) {
  grids::InitColumnPropertyTable();
  std::deque<foundation::CStockRecord> stocks;
  for (int i = 0; i < kInstruments; ++i) {
    foundation::CStockRecord& stock = stocks.emplace_back();
    char code[8];
    std::snprintf(code, sizeof code, "%06d", 600000 + i);
    stock.SetCode(foundation::StockCode(0x1101, code));
    stock.SetName("股票" + std::to_string(i));
    stock.SetPreviousClose(10000 + i % 900);
  }
  QWidget parent;
  parent.resize(1280, 1024);
  auto* report = new grids::CGridPhaseReport();
  report->SetAutoDelete(false);
  report->CreateReport(QRect(0, 0, 1280, 1024), &parent, 0);
  grids::CTableInitParam param;
  report->InitTable(&param);
  parent.show();
  // The engine's announcement of the 14 columns.
  foundation::CalcResultHolder columns;
  int key = grids::kFirstAnalysisField;
  for (const grids::AnalysisColumn& column : report->AnalysisColumns()) columns.AddColumn(key++, column.caption);
  foundation::CalcProgressEvent announce;
  announce.holder = &columns;
  platform::SendMessage(report->Handle(), frame::CompileDataMessage(), 30, reinterpret_cast<platform::LParam>(&announce));
  std::vector<std::vector<foundation::CalcResultHolder>> holders(kInstruments);
  for (int i = 0; i < kInstruments; ++i) {
    holders[i].resize(1);
    for (int c = 0; c < 14; ++c) {
      holders[i][0].SetValue(grids::kFirstAnalysisField + c, (i * 7919 + c * 104729) % 200000 / 100.0 - 500.0);
    }
  }
  const int sortField = report->FieldIdFromCaption("涨跌(%)");
  for (auto _ : state) {
    report->ClearResults(true, -1);
    for (int i = 0; i < kInstruments; ++i) {
      foundation::CalcResultItem item;
      item.holders = &holders[static_cast<std::size_t>(i)];
      item.instrument = &stocks[static_cast<std::size_t>(i)];
      report->AddResult(&item);
    }
    // As at the end of a run: the paged rows for the results, then the sort and the first page.
    grids::CTableInitParam rows;
    rows.mask = grids::init_mask::kRows;
    rows.rows = kInstruments;
    report->InitTable(&rows);
    report->SetSortColumn(4, false);
    report->SortRows(sortField);
    benchmark::DoNotOptimize(report->RowStocks().data());
  }
  if (report->ResultRowCount() != kInstruments) state.SkipWithError("rows missing");
  report->DestroyWindow();
  delete report;
}
BENCHMARK(BM_AnalysisResultsAndSortOf5000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
