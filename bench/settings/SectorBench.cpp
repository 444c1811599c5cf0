// Adding the results of a screening run to a sector: 5,000 instruments appended to a sector that
// already holds 1,000 members, duplicates dropped. Goal: under 50 ms.

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "platform/ProgramFolder.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"

namespace {

constexpr int kResults = 5000;
constexpr int kHeld = 1000;

std::vector<std::unique_ptr<foundation::CStockRecord>> MakeRecords(int first, int count) {
  std::vector<std::unique_ptr<foundation::CStockRecord>> records;
  for (int i = first; i < first + count; ++i) {
    auto record = std::make_unique<foundation::CStockRecord>();
    record->SetCode(foundation::StockCode(i % 2 == 0 ? 0x1101 : 0x1201, std::to_string(600000 + i)));
    records.push_back(std::move(record));
  }
  return records;
}

void BM_AddScreeningResultsToSector(benchmark::State& state) {
  QTemporaryDir folder;
  platform::SetProgramFolder(folder.path().toStdString());
  settings::CSysConfig config;
  // Half of the held members come back in the results.
  const auto held = MakeRecords(kResults - kHeld / 2, kHeld);
  const auto results = MakeRecords(0, kResults);
  const std::vector<const foundation::CStockRecord*> heldList = [&] {
    std::vector<const foundation::CStockRecord*> list;
    for (const auto& record : held) list.push_back(record.get());
    return list;
  }();
  std::vector<const foundation::CStockRecord*> resultList;
  for (const auto& record : results) resultList.push_back(record.get());
  for (auto _ : state) {
    state.PauseTiming();
    config.UpdateBlock("条件选股", settings::BlockOperation::kClear);
    config.UpdateBlock("条件选股", settings::BlockOperation::kAddList, heldList);
    state.ResumeTiming();
    benchmark::DoNotOptimize(config.UpdateBlock("条件选股", settings::BlockOperation::kAddList, resultList));
  }
  state.SetItemsProcessed(state.iterations() * kResults);
}
BENCHMARK(BM_AddScreeningResultsToSector)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
