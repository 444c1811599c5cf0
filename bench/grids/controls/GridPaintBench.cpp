// A full offscreen paint of a 1280 × 1024 quote grid of 45 rows and 30 columns of signed prices,
// as the live tables repaint it on each push. Goal: 5 ms or less.

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <memory>
#include <string>
#include <vector>

#include "bench/WidgetBenchMain.h"
#include "charts/draw/CChartDC.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/CZQGridCtrl.h"
#include "platform/ProgramFolder.h"
#include "settings/CSysConfig.h"
#include "settings/StringTable.h"

namespace {

void BM_PaintFullGrid(benchmark::State& state) {
  QTemporaryDir folder;
  platform::SetProgramFolder(folder.path().toStdString());
  settings::InstallStringTableLookup(&settings::LoadProgramString);
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scoped(&config);
  grids::InitColumnPropertyTable();
  {
    constexpr int kRows = 45;
    constexpr int kCols = 30;
    QWidget parent;
    parent.resize(1280, 1024);
    auto* grid = new grids::CZQGridCtrl(1 + kRows, kCols, 1, 2);
    grid->SetAutoDelete(false);
    grid->Create(QRect(0, 0, 1280, 1024), &parent, 0);
    std::vector<std::unique_ptr<grids::CGridColumn>> columns;
    const int fields[] = {10058, 10047, 10158, 10049, 10159, 10050, 10052, 10055, 10056, 10057};
    for (int c = 0; c < kCols; ++c) {
      columns.push_back(std::make_unique<grids::CGridColumn>(fields[c % 10]));
      grid->GetCell(0, c)->data = reinterpret_cast<std::uintptr_t>(columns.back().get());
    }
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        const std::string text = (r + c) % 3 == 0 ? "-12.34" : ((r + c) % 3 == 1 ? "+5.67" : " 8.90");
        grid->SetCellText(r, c, text);
      }
    }
    grid->AutoSize();
    QImage image(1280, 1024, QImage::Format_RGB32);
    for (auto _ : state) {
      QPainter painter(&image);
      charts::CChartDC dc(painter);
      grid->OnDrawGroups(dc);
      painter.end();
      benchmark::DoNotOptimize(image.bits());
    }
    delete grid;
  }
  grids::DestroyColumnPropertyTable();
  settings::InstallStringTableLookup({});
}
BENCHMARK(BM_PaintFullGrid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
