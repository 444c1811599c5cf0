// Opening a quote list: the quote report table loads a record that lists all 5,000 instruments of
// the full sample set (its ten Shanghai and Shenzhen markets), with the caption look-up, the row
// list and the paged rows, offscreen at 1280 x 1024. Goal: 5 ms or less.

#include <benchmark/benchmark.h>

#include <QtWidgets/QWidget>

#include <string>

#include "bench/WidgetBenchMain.h"
#include "bench/grids/controls/GridBenchEnvironment.h"
#include "grids/reports/CGridTableReport.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "platform/Profile.h"
#include "settings/CMainHost.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SettingsFiles.h"

namespace {

class BenchReport : public grids::CGridTableReport {
 public:
  using CGridTableReport::LoadMarketRecord;
  settings::CMainHost* host = nullptr;
  settings::CMainHost* GetRecordHost() const override { return host; }
};

void BM_LoadMarketOfAllInstruments(benchmark::State& state) {
  const benchsupport::GridBenchEnvironment environment;
  sampledata::SampleOptions options;
  options.full = true;
  options.years = 1;
  options.minuteDays = 1;
  options.fiveMinuteDays = 1;
  std::string error;
  if (!sampledata::WriteSampleData(options, nullptr, &error) || !sampledata::WriteSettingsFiles(true, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  platform::ClearProfileCache();
  marketdata::DestroyAllTables();
  marketdata::LoadStockFiles("");
  settings::CMainHost frame;
  {
    QWidget parent;
    parent.resize(1280, 1024);
    auto* table = new BenchReport();
    table->SetAutoDelete(false);
    table->host = &frame;
    table->Create(QRect(0, 0, 1280, 1024), &parent, 0);
    parent.show();
    settings::CodeRecord all;
    all.kind = 130;
    all.flags = 0x100;
    const std::uint16_t markets[] = {0x1100, 0x1101, 0x1102, 0x1103, 0x1104, 0x1200, 0x1201, 0x1202, 0x1203, 0x1204};
    for (std::size_t i = 0; i < std::size(markets); ++i) all.marketList[i] = markets[i];
    all.code.marketType = 0x1101;
    table->SetCurrentMarket(all);
    grids::CTableInitParam columns;
    table->InitTable(&columns);
    table->LoadMarketRecord(all, true);
    if (table->GetStockRowCount() != 5001) {
      state.SkipWithError(("rows: " + std::to_string(table->GetStockRowCount())).c_str());
    }
    for (auto _ : state) {
      benchmark::DoNotOptimize(table->LoadMarketRecord(all, true));
    }
    table->DestroyWindow();
    delete table;
  }
  marketdata::DestroyAllTables();
}
BENCHMARK(BM_LoadMarketOfAllInstruments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
