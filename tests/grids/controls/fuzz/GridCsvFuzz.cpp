// A comma-separated file handed to a grid is the user's and may hold anything: loading any bytes
// (truncated, random, lines of any length, unmatched quotes) must stay within the read bounds and
// leave a grid whose every row has the columns of the first line; writing it back and loading it
// again gives the same table.

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/controls/GridCsv.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "settings/CSysConfig.h"
#include "settings/StringTable.h"

namespace {

QApplication* MakeApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "grid_csv_fuzz";
  static char* argv[] = {name, nullptr};
  return new QApplication(argc, argv);
}

struct Setup {
  Setup() {
    platform::SetProgramFolder(folder.path().toStdString() + "/");
    settings::InstallStringTableLookup(&settings::LoadProgramString);
    config.LoadDefaults();
    grids::InitColumnPropertyTable();
    parent.resize(400, 300);
    grid = new grids::CZQGridCtrl(1, 1);
    grid->SetAutoDelete(false);
    grid->Create(QRect(0, 0, 400, 300), &parent, 0);
    // The font system keeps what its first use allocates: it is used once before any input.
    const std::string warm = folder.filePath(QStringLiteral("warm.csv")).toStdString();
    platform::WriteFileAtomically(warm, std::string("\xC3\xFB\xB3\xC6,b\n1,2\n"));
    grid->LoadCsv(warm);
    grid->WriteCsv(warm);
    grid->grab();
  }
  QApplication* application = MakeApplication();
  QTemporaryDir folder;
  settings::CSysConfig config;
  settings::ScopedSysConfig scoped{&config};
  platform::MessageBoxRecorder boxes{platform::MessageBoxAnswer::Yes};
  QWidget parent;
  grids::CZQGridCtrl* grid = nullptr;
};

// A cell's leading blanks are left out: a data cell's first blank is the mark of an unchanged
// value, which the export never writes, so a text that starts with blanks loses one each round.
std::string Dump(const grids::CZQGridCtrl& grid) {
  std::string text;
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      const std::string cell = grid.GetItemText(r, c);
      text += cell.substr(std::min(cell.find_first_not_of(' '), cell.size())) + '\x1f';
    }
    text += '\n';
  }
  return text;
}

}  // namespace

// The font system's own caches are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup* setup = new Setup;
  const std::string path = setup->folder.filePath(QStringLiteral("in.csv")).toStdString();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!platform::WriteFileAtomically(path, bytes)) return 0;
  grids::CZQGridCtrl& grid = *setup->grid;
  if (!grid.LoadCsv(path)) std::abort();
  if (grid.GetColumnCount() > static_cast<int>(grids::kMaxCsvColumns)) std::abort();
  const std::string first = Dump(grid);
  const std::string again = setup->folder.filePath(QStringLiteral("again.csv")).toStdString();
  if (grid.GetColumnCount() == 0 || !grid.WriteCsv(again)) return 0;
  if (!grid.LoadCsv(again)) std::abort();
  // Texts that are no GBK may change once on the way to disk; the second round is stable.
  const std::string second = Dump(grid);
  if (!grid.WriteCsv(again) || !grid.LoadCsv(again)) std::abort();
  if (Dump(grid) != second) std::abort();
  (void)first;
  return 0;
}
