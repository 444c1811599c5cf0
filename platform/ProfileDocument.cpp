#include "platform/ProfileDocument.h"

#include "platform/Gbk.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The offset of the first `c` in GBK text that is a character of its own (not the second byte
// of a double-byte character), or npos.
std::size_t FindGbkChar(std::string_view gbk, char c) {
  std::size_t pos = 0;
  while (pos < gbk.size()) {
    const auto b = static_cast<unsigned char>(gbk[pos]);
    if (IsGbkLeadByte(b) && pos + 1 < gbk.size() &&
        IsGbkTrailByte(static_cast<unsigned char>(gbk[pos + 1]))) {
      pos += 2;
      continue;
    }
    if (gbk[pos] == c) return pos;
    ++pos;
  }
  return std::string_view::npos;
}

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

bool HasLineBreak(std::string_view s) {
  return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos ||
         s.find('\0') != std::string_view::npos;
}

}  // namespace

std::string FoldProfileName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool IsValidProfileSection(std::string_view section) {
  return !section.empty() && !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool IsValidProfileKey(std::string_view key) {
  const std::string_view trimmed = Trim(key);
  return !trimmed.empty() && trimmed.size() == key.size() && !HasLineBreak(key) &&
         key.find('=') == std::string_view::npos && key.front() != '[' && key.front() != ';';
}

bool IsValidProfileValue(std::string_view value) { return !HasLineBreak(value); }

ProfileDocument::ProfileDocument(std::string_view gbk) {
  std::size_t pos = 0;
  bool newlineKnown = false;
  while (pos < gbk.size()) {
    std::size_t end = gbk.find('\n', pos);
    const bool last = end == std::string_view::npos;
    if (last) end = gbk.size();
    std::string_view line = gbk.substr(pos, end - pos);
    const bool crlf = !line.empty() && line.back() == '\r';
    if (crlf) line.remove_suffix(1);
    if (!last && !newlineKnown) {
      m_newline = crlf ? "\r\n" : "\n";
      newlineKnown = true;
    }
    m_lines.push_back(ParseLine(std::string(line)));
    m_lines.back().crlf = last ? m_newline == "\r\n" : crlf;
    pos = end + 1;
  }
  Index();
}

ProfileDocument::Line ProfileDocument::ParseLine(std::string raw) {
  Line line;
  line.raw = std::move(raw);
  const std::string_view text = Trim(line.raw);
  if (text.empty() || text.front() == ';') return line;
  if (text.front() == '[') {
    std::string_view name = text.substr(1);
    const std::size_t close = FindGbkChar(name, ']');
    if (close != std::string_view::npos) name = name.substr(0, close);
    line.kind = LineKind::kSection;
    line.name = GbkToUtf8(Trim(name));
  } else {
    const std::size_t eq = text.find('=');  // '=' is never the second byte of a character
    if (eq == std::string_view::npos) return line;
    const std::string_view key = Trim(text.substr(0, eq));
    if (key.empty()) return line;
    line.kind = LineKind::kEntry;
    line.name = GbkToUtf8(key);
    line.value = GbkToUtf8(StripQuotes(Trim(text.substr(eq + 1))));
  }
  line.folded = FoldProfileName(line.name);
  return line;
}

bool ProfileDocument::LooksDamaged() const {
  std::size_t sections = 0;
  std::size_t entries = 0;
  std::size_t other = 0;
  for (const Line& line : m_lines) {
    switch (line.kind) {
      case LineKind::kSection: ++sections; break;
      case LineKind::kEntry: ++entries; break;
      case LineKind::kOther: {
        const std::string_view text = Trim(line.raw);
        if (!text.empty() && text.front() != ';' && text.front() != '#') ++other;
        break;
      }
    }
  }
  if (sections + entries + other == 0) return false;
  return sections == 0 || other > sections + entries;
}

void ProfileDocument::Index() {
  m_sections.clear();
  m_sectionsByName.clear();
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (m_lines[i].kind != LineKind::kSection) continue;
    if (!m_sections.empty()) m_sections.back().end = i;
    m_sectionsByName[m_lines[i].folded].push_back(m_sections.size());
    m_sections.push_back(Section{m_lines[i].name, m_lines[i].folded, i, m_lines.size()});
  }
}

std::vector<const ProfileDocument::Section*> ProfileDocument::SectionsNamed(
    std::string_view section) const {
  std::vector<const Section*> out;
  const auto named = m_sectionsByName.find(FoldProfileName(section));
  if (named == m_sectionsByName.end()) return out;
  for (const std::size_t index : named->second) out.push_back(&m_sections[index]);
  return out;
}

std::string ProfileDocument::Serialize() const {
  std::string out;
  for (const Line& line : m_lines) {
    out += line.raw;
    out += line.crlf ? "\r\n" : "\n";
  }
  return out;
}

std::optional<std::string> ProfileDocument::Find(std::string_view section,
                                                 std::string_view key) const {
  const std::string folded = FoldProfileName(key);
  for (const Section* s : SectionsNamed(section)) {
    for (std::size_t i = s->header + 1; i < s->end; ++i) {
      if (m_lines[i].kind == LineKind::kEntry && m_lines[i].folded == folded) {
        return m_lines[i].value;
      }
    }
  }
  return std::nullopt;
}

bool ProfileDocument::HasSection(std::string_view section) const {
  return !SectionsNamed(section).empty();
}

std::vector<std::string> ProfileDocument::SectionNames() const {
  std::vector<std::string> names;
  std::vector<std::string> seen;
  for (const Section& s : m_sections) {
    if (std::find(seen.begin(), seen.end(), s.folded) != seen.end()) continue;
    seen.push_back(s.folded);
    names.push_back(s.name);
  }
  return names;
}

std::vector<std::string> ProfileDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  for (const auto& [key, value] : Entries(section)) names.push_back(key);
  return names;
}

std::vector<std::pair<std::string, std::string>> ProfileDocument::Entries(
    std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const Section* s : SectionsNamed(section)) {
    for (std::size_t i = s->header + 1; i < s->end; ++i) {
      if (m_lines[i].kind == LineKind::kEntry) entries.emplace_back(m_lines[i].name, m_lines[i].value);
    }
  }
  return entries;
}

void ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string folded = FoldProfileName(key);
  const std::vector<const Section*> sections = SectionsNamed(section);
  for (const Section* s : sections) {
    for (std::size_t i = s->header + 1; i < s->end; ++i) {
      Line& line = m_lines[i];
      if (line.kind == LineKind::kEntry && line.folded == folded) {
        // Keep the key's own bytes and spacing; only the value changes.
        const std::size_t eq = line.raw.find('=');
        const bool crlf = line.crlf;
        line = ParseLine(line.raw.substr(0, eq) + "=" + Utf8ToGbk(value));
        line.crlf = crlf;
        return;
      }
    }
  }
  const bool crlf = m_newline == "\r\n";
  Line entry = ParseLine(Utf8ToGbk(key) + "=" + Utf8ToGbk(value));
  entry.crlf = crlf;
  if (sections.empty()) {
    std::string headerText = "[";
    headerText += Utf8ToGbk(section);
    headerText += ']';
    Line header = ParseLine(std::move(headerText));
    header.crlf = crlf;
    m_lines.push_back(std::move(header));
    m_lines.push_back(std::move(entry));
    Index();
    return;
  }
  // After the section's last entry, or right after its header when it has none.
  const Section* s = sections.front();
  std::size_t at = s->header + 1;
  for (std::size_t i = s->header + 1; i < s->end; ++i) {
    if (m_lines[i].kind == LineKind::kEntry) at = i + 1;
  }
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  // One line more: the sections from the insertion on move by one, the one that took it grows; a
  // file of many keys set one by one is not indexed anew for each.
  for (Section& section : m_sections) {
    if (section.header >= at) ++section.header;
    if (section.end >= at) ++section.end;
  }
}

bool ProfileDocument::RemoveKey(std::string_view section, std::string_view key) {
  const std::string folded = FoldProfileName(key);
  std::vector<bool> remove(m_lines.size(), false);
  bool any = false;
  for (const Section* s : SectionsNamed(section)) {
    for (std::size_t i = s->header + 1; i < s->end; ++i) {
      if (m_lines[i].kind == LineKind::kEntry && m_lines[i].folded == folded) {
        remove[i] = true;
        any = true;
      }
    }
  }
  if (!any) return false;
  std::vector<Line> kept;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (!remove[i]) kept.push_back(std::move(m_lines[i]));
  }
  m_lines = std::move(kept);
  Index();
  return true;
}

bool ProfileDocument::RemoveSection(std::string_view section) {
  std::vector<bool> remove(m_lines.size(), false);
  bool any = false;
  for (const Section* s : SectionsNamed(section)) {
    for (std::size_t i = s->header; i < s->end; ++i) remove[i] = true;
    any = true;
  }
  if (!any) return false;
  std::vector<Line> kept;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (!remove[i]) kept.push_back(std::move(m_lines[i]));
  }
  m_lines = std::move(kept);
  Index();
  return true;
}

}  // namespace platform
