#include "shell/StartupProbeColumns.h"

#include <cstdint>
#include <cstdio>

#include "grids/controls/CColumnPropertyTable.h"

namespace startup {
namespace {

// FNV-1a, the same in every run.
std::uint64_t Digest(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::string ProbeColumns(const QStringList& words) {
  if (words.size() == 2) {
    const grids::CColumnProperty* entry = grids::FindColumnProperty(static_cast<grids::FieldId>(words[1].toUInt()));
    return "columns " + words[1].toStdString() + " " + (entry != nullptr ? grids::FormatColPropertyLine(*entry) : "-");
  }
  std::size_t count = 0;
  std::string text;
  for (const grids::CColumnPropertyTable::Item& item : grids::GetColumnPropertyTable().Groups()) {
    for (grids::FieldId id : item.group->GetListedIds()) {
      text += item.name + "/" + std::to_string(id) + "=" + grids::FormatColPropertyLine(*item.group->Lookup(id)) + "\n";
      ++count;
    }
  }
  char digest[32];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(Digest(text)));
  return "columns " + std::to_string(count) + " " + digest;
}

}  // namespace startup
