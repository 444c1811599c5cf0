#include "grids/controls/ColumnFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/ProfileDocument.h"

namespace grids {
namespace {

// The column file of the built-in table is some 30 KB; a much larger one is damaged.
constexpr std::size_t kMaxColumnFileBytes = std::size_t{16} << 20;

}  // namespace

std::string ColumnFileCopy::MakeKey(std::string_view section, std::string_view key) {
  std::string folded = platform::FoldProfileName(section);
  folded += '\n';
  folded += platform::FoldProfileName(key);
  return folded;
}

void ColumnFileCopy::Load(const std::string& path) {
  Reset();
  m_loaded = true;
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxColumnFileBytes) != platform::FileReadResult::kOk) return;
  const platform::ProfileDocument document(bytes);
  for (const std::string& section : document.SectionNames()) {
    for (auto& [key, value] : document.Entries(section)) {
      // The first line of a key counts, as in every profile look-up.
      m_values.emplace(MakeKey(section, key), std::move(value));
    }
  }
}

void ColumnFileCopy::Reset() {
  m_loaded = false;
  m_values.clear();
}

std::optional<std::string> ColumnFileCopy::Find(std::string_view section, std::string_view key) const {
  const auto found = m_values.find(MakeKey(section, key));
  if (found == m_values.end()) return std::nullopt;
  return found->second;
}

void ColumnFileCopy::Apply(const ColumnFileLine& line) {
  if (!m_loaded) return;
  if (line.value.empty()) {
    m_values.erase(MakeKey(line.section, line.key));
  } else {
    m_values[MakeKey(line.section, line.key)] = line.value;
  }
}

bool WriteColumnFileLines(const std::string& path, const std::vector<ColumnFileLine>& lines) {
  for (const ColumnFileLine& line : lines) {
    if (!platform::IsValidProfileSection(line.section) || !platform::IsValidProfileKey(line.key) ||
        !platform::IsValidProfileValue(line.value)) {
      return false;
    }
  }
  std::string bytes;
  switch (platform::ReadWholeFile(path, bytes, kMaxColumnFileBytes)) {
    case platform::FileReadResult::kOk:
    case platform::FileReadResult::kMissing:
      break;
    default:
      return false;
  }
  platform::ProfileDocument document(bytes);
  for (const ColumnFileLine& line : lines) {
    if (line.value.empty()) {
      document.RemoveKey(line.section, line.key);
    } else {
      document.Set(line.section, line.key, line.value);
    }
  }
  return platform::WriteFileAtomically(path, std::string_view(document.Serialize()));
}

}  // namespace grids
