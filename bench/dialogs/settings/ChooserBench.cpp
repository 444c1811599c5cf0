// The contract chooser's right list filled with a category of 5,000 instruments (goal: at most
// 50 ms a fill).

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/WidgetBenchMain.h"
#include "dialogs/settings/SelectContractDlg.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "settings/CMainHost.h"

namespace {

constexpr int kInstruments = 5000;
constexpr foundation::MarketType kCategory = 0x1101;

void BuildLargeCategory() {
  marketdata::CodeTableMarket market;
  market.name = "上海";
  market.marketType = 0x1100;
  market.date = 20240105;
  market.crc = 1;
  market.entries = {marketdata::MakeTypeEntry("指数", 0x1100), marketdata::MakeTypeEntry("Ａ股", kCategory)};
  for (int i = 0; i < kInstruments; ++i) {
    marketdata::CodeTableInstrument instrument;
    char code[8];
    std::snprintf(code, sizeof code, "%06d", 600000 + i);
    instrument.code = foundation::StockCode(kCategory, code);
    instrument.name = std::string("股票") + code;
    market.instruments.push_back(instrument);
  }
  market.FillEntryRanges();
  const std::string record = marketdata::WriteMarketRecord(market);
  marketdata::BuildMarketTables({reinterpret_cast<const std::byte*>(record.data()), record.size()});
}

void BM_FillCategoryOf5000(benchmark::State& state) {
  marketdata::DestroyAllTables();
  BuildLargeCategory();
  settings::CMainHost host;
  dialogs::CSelectContractDlg dialog;
  dialog.m_mode = dialogs::kSelectOpen;
  dialog.Create(dialogs::kSelectContractTemplate);
  for (auto _ : state) {
    dialog.FillInstruments(dialogs::CSelectContractDlg::CategoryInstruments(kCategory));
    benchmark::DoNotOptimize(dialog.RightList().GetItemCount());
  }
  state.counters["rows"] = dialog.RightList().GetItemCount();
  marketdata::DestroyAllTables();
}
BENCHMARK(BM_FillCategoryOf5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
