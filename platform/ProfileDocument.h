#pragma once
// One parsed profile (INI) file. The file's lines are kept as their GBK bytes so that a rewrite
// changes only the lines it touches: comments, odd lines and bytes that are not valid GBK
// survive untouched. Names and values are handed out as UTF-8. Section and key names match
// without regard to ASCII case; values lose surrounding blanks and one pair of enclosing quotes.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class ProfileDocument {
 public:
  ProfileDocument() = default;
  // Parses the bytes of a profile file.
  explicit ProfileDocument(std::string_view gbk);

  // The file's bytes (GBK): every line with its own line ending (a last line without one gets
  // the file's usual ending).
  std::string Serialize() const;

  // The value of the first entry of `key` in the first section named `section` that has it.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  // Section names in file order, each once.
  std::vector<std::string> SectionNames() const;
  // Key names of a section (all its occurrences) in file order; empty when it is missing.
  std::vector<std::string> KeyNames(std::string_view section) const;
  // (key, value) pairs of a section in file order.
  std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;

  // Whether the bytes were no profile but a damaged one: lines that are neither sections, entries,
  // comments nor blank outnumber those that are, or there are lines but no section at all.
  bool LooksDamaged() const;

  // Sets a value: the first existing entry is rewritten in place (keeping its key's spelling);
  // a new key goes after the last entry of the first section of that name; a new section is
  // appended at the end. The caller has checked the texts (see IsValidProfile*).
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes every entry of the key in every section of that name; true when one was removed.
  bool RemoveKey(std::string_view section, std::string_view key);
  // Removes every section of that name with all its lines; true when one was removed.
  bool RemoveSection(std::string_view section);

 private:
  enum class LineKind { kOther, kSection, kEntry };
  struct Line {
    std::string raw;     // the line's GBK bytes without its line ending
    bool crlf = false;   // ended by CR LF (else by LF); lines added here take the file's style
    LineKind kind = LineKind::kOther;
    std::string name;    // section or key name, UTF-8
    std::string folded;  // name in ASCII lower case, for matching
    std::string value;   // entry value, UTF-8
  };
  struct Section {
    std::string name;
    std::string folded;
    std::size_t header = 0;  // index of the section line
    std::size_t end = 0;     // one past its last line
  };

  static Line ParseLine(std::string raw);
  void Index();
  std::vector<const Section*> SectionsNamed(std::string_view section) const;

  std::vector<Line> m_lines;
  std::vector<Section> m_sections;
  // The sections of each folded name, by their place in m_sections (files of many sections are
  // looked up section by section).
  std::unordered_map<std::string, std::vector<std::size_t>> m_sectionsByName;
  std::string m_newline = "\r\n";
};

// ASCII lower case of UTF-8 text (other bytes unchanged).
std::string FoldProfileName(std::string_view name);

// Texts that a profile line can hold without changing the file's structure.
bool IsValidProfileSection(std::string_view section);
bool IsValidProfileKey(std::string_view key);
bool IsValidProfileValue(std::string_view value);

}  // namespace platform
