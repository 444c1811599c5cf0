// Building the column-property table from a full "ColProperty.cfg" (every built-in entry with a
// line of the user's), as the page frame's start-up does. Goal: under 5 ms.

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

#include "grids/controls/CColumnPropertyTable.h"
#include "platform/ProgramFolder.h"
#include "settings/CSysConfig.h"
#include "settings/StringTable.h"

namespace {

void BM_BuildColumnTableFromFullFile(benchmark::State& state) {
  QTemporaryDir folder;
  platform::SetProgramFolder(folder.path().toStdString());
  settings::InstallStringTableLookup(&settings::LoadProgramString);
  settings::CSysConfig config;
  settings::ScopedSysConfig scoped(&config);
  // The full file, with the user's captions and widths.
  grids::InitColumnPropertyTable();
  for (const grids::CColumnPropertyTable::Item& item : grids::GetColumnPropertyTable().Groups()) {
    for (grids::FieldId id : item.group->GetListedIds()) {
      grids::CColumnProperty* entry = item.group->Lookup(id);
      entry->caption += "*";
      entry->width = 10;
    }
  }
  grids::DestroyColumnPropertyTable();
  grids::FreeRetiredColumnEntries();
  for (auto _ : state) {
    grids::InitColumnPropertyTable();
    benchmark::DoNotOptimize(grids::FindColumnProperty(10047));
    state.PauseTiming();
    grids::GetColumnPropertyTable().Clear();
    grids::FreeRetiredColumnEntries();
    state.ResumeTiming();
  }
  settings::InstallStringTableLookup({});
}
BENCHMARK(BM_BuildColumnTableFromFullFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
