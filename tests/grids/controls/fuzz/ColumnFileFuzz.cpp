// The column file "ColProperty.cfg" is the user's and may hold anything. Its reader, the one the
// column table builds from (the profile lines, and each line applied to an entry), must read any
// bytes within them; a line applied to an entry writes a line that reads back to the same entry
// (a first pass may mend texts: bytes that are no GBK, line breaks and ";" in captions). The target
// calls the reader, not the whole table, so that a run costs microseconds; the table built once
// gives the entries the lines are applied to.

#include <QtCore/QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "grids/controls/CColumnProperty.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/ColumnFile.h"
#include "platform/AtomicFile.h"
#include "platform/ProfileDocument.h"
#include "platform/ProgramFolder.h"
#include "settings/CSysConfig.h"
#include "settings/StringTable.h"
#include "tests/support/MemoryFolder.h"

namespace {

struct Setup {
  Setup() {
    platform::SetProgramFolder(folder.path().toStdString());
    settings::InstallStringTableLookup(&settings::LoadProgramString);
    grids::InitColumnPropertyTable();
  }
  QTemporaryDir folder{testsupport::MemoryFolderTemplate(QStringLiteral("column_file_fuzz"))};
  settings::CSysConfig config;
  settings::ScopedSysConfig scoped{&config};
};

// A copy of an entry's fields (entries themselves are not copied).
void CopyFields(const grids::CColumnProperty& from, grids::CColumnProperty& to) {
  to.caption = from.caption;
  to.cellMask = from.cellMask;
  to.cellFormat = from.cellFormat;
  to.flags = from.flags;
  to.headerFormat = from.headerFormat;
  to.captionColour = from.captionColour;
  to.width = from.width;
}

// A line as the table writes it into the file and reads it back; none for a line that no profile
// line can hold (the table's write then leaves the file as it was).
std::optional<std::string> ThroughFile(const std::string& line) {
  if (!platform::IsValidProfileValue(line)) return std::nullopt;
  platform::ProfileDocument written;
  written.Set("列属性", "1", line);
  return platform::ProfileDocument(written.Serialize()).Find("列属性", "1").value_or(std::string());
}

// Applies a line to a copy of the entry its key names (a plain entry for a key that names none), and
// checks that the line written from it reads back to it.
void ApplyLine(const std::string& key, const std::string& value) {
  grids::CColumnProperty applied(0, -1, -1, -1, -1, -1, 8);
  char* end = nullptr;
  const long id = std::strtol(key.c_str(), &end, 10);
  if (end != key.c_str() && *end == '\0' && id > 0 && id < 100000) {
    if (const grids::CColumnProperty* entry = grids::FindColumnProperty(static_cast<grids::FieldId>(id))) {
      CopyFields(*entry, applied);
    }
  }
  const bool keepCaption = (value.size() & 1) != 0;
  if (!grids::ApplyColPropertyLine(value, applied, keepCaption)) return;
  // The first write may mend the caption; from then on the line, written to a file and read back,
  // gives itself again.
  const std::optional<std::string> first = ThroughFile(grids::FormatColPropertyLine(applied));
  if (!first) return;
  grids::CColumnProperty again(0, -1, -1, -1, -1, -1, 8);
  if (!grids::ApplyColPropertyLine(*first, again, false)) std::abort();
  const std::string second = grids::FormatColPropertyLine(again);
  const std::optional<std::string> read = ThroughFile(second);
  grids::CColumnProperty third(0, -1, -1, -1, -1, -1, 8);
  if (!read || !grids::ApplyColPropertyLine(*read, third, false) || grids::FormatColPropertyLine(third) != second) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The copy the table reads the file into, from the file as it lies on disk.
  platform::WriteFileAtomically(grids::GetColumnFilePath(), bytes);
  grids::ColumnFileCopy copy;
  copy.Load(grids::GetColumnFilePath());
  // Every line of every section, as the table takes them: applied to its entry.
  const platform::ProfileDocument document(bytes);
  for (const std::string& section : document.SectionNames()) {
    for (const auto& [key, value] : document.Entries(section)) {
      const std::optional<std::string> found = copy.Find(section, key);
      if (copy.IsLoaded() && !value.empty() && !found.has_value()) std::abort();
      ApplyLine(key, found.value_or(value));
    }
  }
  return 0;
}
