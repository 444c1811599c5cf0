// The nine-ranking grid taking one comprehensive answer of 9 kinds × 30 records: the answer split
// into its blocks, each table filled from its block and all nine painted offscreen. One iteration
// is all of it. Goal: at most 5 ms, well inside the 5 s refresh.

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

#include <string>
#include <vector>

#include "bench/WidgetBenchMain.h"
#include "childframe/RequestTag.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "marketdata/StockLookup.h"
#include "pages/CViewMulti.h"
#include "pages/CViewSortReport.h"
#include "platform/ByteWriter.h"
#include "platform/ProgramFolder.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "tools/quoteserver/ProgramFolderData.h"
#include "tools/quoteserver/QuoteAnswers.h"
#include "tools/sampledata/SampleData.h"

namespace {

constexpr int kRecords = 30;

std::string NineKindAnswer(const std::vector<foundation::CStockRecord*>& stocks) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0205);
  writer.WriteI8(childframe::AdvanceRequestTag(0));
  writer.WriteZeros(13);
  writer.WriteU16LE(0x1FF);
  writer.WriteI16LE(kRecords);
  writer.WriteI16LE(static_cast<std::int16_t>(stocks.size()));
  writer.WriteI16LE(0);
  for (int kind = 0; kind < 9; ++kind) {
    for (int r = 0; r < kRecords; ++r) {
      const foundation::CStockRecord* stock = stocks[static_cast<std::size_t>(r) % stocks.size()];
      foundation::WriteStockCode(writer, stock->Code());
      writer.WriteU32LE(static_cast<std::uint32_t>(stock->PreviousClose() + r * 10));
      writer.WriteI32LE(5000 - r * 100);
    }
  }
  return writer.ToString();
}

void BM_NineRankingAnswer(benchmark::State& state) {
  QTemporaryDir folder;
  const std::string root = folder.path().toStdString() + "/";
  platform::SetProgramFolder(root);
  settings::GetSysConfig()->LoadDefaults();
  sampledata::SampleOptions options;
  options.years = 1;
  options.minuteDays = 1;
  options.fiveMinuteDays = 1;
  std::string error;
  quoteserver::QuoteAnswers server;
  if (!sampledata::WriteSampleData(options, nullptr, &error) || !quoteserver::ServeProgramFolder(server, root, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  settings::CMainHost host;
  grids::InitColumnPropertyTable();
  pages::RegisterRankingPageViews();
  std::vector<foundation::CStockRecord*> stocks;
  for (const foundation::MarketType type : {0x1101, 0x1201}) marketdata::GetStocksOfType(type, stocks);
  pages::CViewMulti page;
  page.resize(1200, 900);
  settings::CodeRecord record;
  record.code = foundation::StockCode(0x1101, "");
  page.OnPageRecordCommand(record, pages::kGridRankingB, 0, 0);
  const std::string answer = NineKindAnswer(stocks);
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(answer.data()), answer.size());
  for (auto _ : state) {
    page.TakeRankingAnswer(bytes, true);
    for (pages::COrvGridTableSpe* table : page.RankingTables()) benchmark::DoNotOptimize(table->RenderToImage());
  }
  state.counters["tables"] = static_cast<double>(page.RankingTables().size());
}
BENCHMARK(BM_NineRankingAnswer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
