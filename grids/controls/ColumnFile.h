#pragma once
// The column file "ColProperty.cfg" as the column-property table uses it: a copy of its values
// read once when the table is built, and whole-file writes of many lines at once that keep the
// copy up to date. Private to the column-property table.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace grids {

struct ColumnFileLine {
  std::string section;
  std::string key;
  std::string value;  // empty: the key is deleted
};

class ColumnFileCopy {
 public:
  // Reads the file's values; a missing, unreadable or oversized file gives none.
  void Load(const std::string& path);
  void Reset();
  bool IsLoaded() const { return m_loaded; }
  // The value of the first line of the key in the first section of that name that has it.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  void Apply(const ColumnFileLine& line);

 private:
  static std::string MakeKey(std::string_view section, std::string_view key);

  bool m_loaded = false;
  std::unordered_map<std::string, std::string> m_values;
};

// Sets (or deletes) the lines in the file at `path` in one whole write, keeping its other lines.
// False when a text cannot stand in a profile line, when the file exists but cannot be read, or
// when it cannot be written; the file is unchanged then.
bool WriteColumnFileLines(const std::string& path, const std::vector<ColumnFileLine>& lines);

}  // namespace grids
