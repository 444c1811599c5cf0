// The column file "ColProperty.cfg" is the user's and may hold anything: building the column table
// from any bytes must give every built-in entry and never read past the bytes; what the close
// writes then builds a table that writes the same file again (a first pass may mend texts: bytes
// that are no GBK, line breaks and ";" in captions).

#include <QtCore/QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "settings/CSysConfig.h"
#include "settings/StringTable.h"
#include "tests/support/MemoryFolder.h"

namespace {

struct Setup {
  Setup() {
    platform::SetProgramFolder(folder.path().toStdString());
    settings::InstallStringTableLookup(&settings::LoadProgramString);
  }
  QTemporaryDir folder{testsupport::MemoryFolderTemplate(QStringLiteral("column_file_fuzz"))};
  settings::CSysConfig config;
  settings::ScopedSysConfig scoped{&config};
};

std::size_t CountEntries() {
  std::size_t count = 0;
  for (const grids::CColumnPropertyTable::Item& item : grids::GetColumnPropertyTable().Groups()) {
    count += item.group->GetCount();
  }
  return count;
}

std::string Dump() {
  std::string text;
  for (const grids::CColumnPropertyTable::Item& item : grids::GetColumnPropertyTable().Groups()) {
    for (grids::FieldId id : item.group->GetListedIds()) {
      text += std::to_string(id) + "=" + grids::FormatColPropertyLine(*item.group->Lookup(id)) + "\n";
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  platform::WriteFileAtomically(grids::GetColumnFilePath(), bytes);
  grids::InitColumnPropertyTable();
  if (CountEntries() != 547) std::abort();
  // Look-ups, an internal entry made from the file, columns over the entries.
  for (grids::FieldId id : {10047, 10083, 11068, 11400, 11600, 11757}) {
    const grids::CGridColumn column(id);
    (void)column.GetCharWidth();
  }
  grids::DestroyColumnPropertyTable();
  grids::InitColumnPropertyTable();
  const std::string written = Dump();
  grids::DestroyColumnPropertyTable();
  grids::InitColumnPropertyTable();
  if (Dump() != written) std::abort();
  grids::GetColumnPropertyTable().Clear();
  grids::FreeRetiredColumnEntries();
  return 0;
}
