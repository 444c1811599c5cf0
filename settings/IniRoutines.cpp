// The INI routines of the configuration object: a file and a second file, an empty file meaning
// the application profile.

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include "foundation/TextSplit.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"

namespace settings {
namespace {

struct ResolvedFiles {
  std::string file;
  std::string second;
};

// An empty file with a second file uses the second as the file; both empty: the profile.
ResolvedFiles Resolve(std::string_view file, std::string_view second) {
  if (file.empty() && !second.empty()) return {std::string(second), {}};
  if (file.empty()) return {GetProfileFilePath(), {}};
  return {std::string(file), std::string(second)};
}

// The lines of a section read as plain text, for sections whose lines are not key=value pairs.
void AppendSectionLines(const std::string& path, std::string_view section, std::vector<std::string>& out) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes) != platform::FileReadResult::kOk) return;
  const std::string text = platform::GbkToUtf8(bytes);
  const std::string header = "[" + std::string(section) + "]";
  bool inSection = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (inSection) {
      if (!line.empty() && line.front() == '[') return;
      if (end == text.size() && line.empty()) return;
      out.emplace_back(line);
    } else if (line == header) {
      inSection = true;
    }
    if (end == text.size()) break;
    start = end + 1;
  }
}

}  // namespace

bool CSysConfig::GetIniKeys(const std::string* section, std::vector<std::string>& out, std::string_view file,
                            std::string_view secondFile) {
  const ResolvedFiles files = Resolve(file, secondFile);
  if (files.file.empty()) return false;
  if (!platform::IsRegularFile(files.file)) {
    return !files.second.empty() && GetIniKeys(section, out, files.second);
  }
  std::string bytes;
  platform::ReadWholeFile(files.file, bytes);
  if (bytes.empty()) {
    if (!files.second.empty()) GetIniKeys(section, out, files.second);
    return false;
  }
  std::vector<std::string> names = section != nullptr ? platform::ReadProfileKeyNames(files.file, *section)
                                                      : platform::ReadProfileSectionNames(files.file);
  if (bytes.size() > 2 && names.empty() && section != nullptr) {
    AppendSectionLines(files.file, *section, out);
  } else {
    for (std::string& name : names) {
      if (!name.empty()) out.push_back(std::move(name));
    }
  }
  if (!files.second.empty()) GetIniKeys(section, out, files.second);
  return true;
}

bool CSysConfig::GetIniString(std::string_view section, std::string_view key, std::string& out,
                              std::string_view file, std::string_view secondFile) {
  const ResolvedFiles files = Resolve(file, secondFile);
  if (files.file.empty()) return false;
  if (!platform::IsRegularFile(files.file)) {
    return !files.second.empty() && GetIniString(section, key, out, files.second);
  }
  // The whole value: a value is never cut to a fixed length (which could also split a character).
  const std::string value = platform::ReadProfileString(files.file, section, key, "");
  if (value.empty()) return !files.second.empty() && GetIniString(section, key, out, files.second);
  out = value;
  if (!files.second.empty()) GetIniString(section, key, out, files.second);
  return true;
}

bool CSysConfig::GetIniInt(std::string_view section, std::string_view key, int& out, std::string_view file) {
  const std::string path = file.empty() ? GetProfileFilePath() : std::string(file);
  if (!platform::IsRegularFile(path)) return false;
  out = platform::ReadProfileInt(path, section, key, 0);
  return true;
}

bool CSysConfig::WriteIniString(std::string_view section, const std::string* key, const std::string* value,
                                std::string_view file, std::string_view secondFile) {
  const ResolvedFiles files = Resolve(file, secondFile);
  if (files.file.empty()) return false;
  if (!platform::IsRegularFile(files.file)) {
    return !files.second.empty() && WriteIniString(section, key, value, files.second);
  }
  const auto write = [&](const std::string& path) {
    if (key == nullptr) return platform::DeleteProfileSection(path, section);
    if (value == nullptr) return platform::DeleteProfileKey(path, section, *key);
    return platform::WriteProfileString(path, section, *key, *value);
  };
  bool ok = write(files.file);
  // Writing never creates a missing file.
  if (!files.second.empty() && platform::IsRegularFile(files.second)) ok = write(files.second) && ok;
  return ok;
}

bool CSysConfig::EditIniEntry(const std::string* key, std::string_view section, const std::string* file,
                              std::int8_t operation, std::string_view newKey, const std::string* secondFile) {
  std::string path;
  if (file != nullptr) {
    path = *file;
  } else if (secondFile != nullptr) {
    path = *secondFile;
  } else {
    path = GetProfileFilePath();
  }
  if (!platform::IsRegularFile(path) && !platform::WriteFileAtomically(path, std::string_view())) return false;
  if (key == nullptr) return true;
  switch (static_cast<IniEdit>(operation)) {
    case IniEdit::kAddEmpty:
      platform::WriteProfileString(path, section, *key, "");
      break;
    case IniEdit::kDeleteEverywhere:
      for (const std::string& name : platform::ReadProfileSectionNames(path)) {
        platform::DeleteProfileKey(path, name, *key);
      }
      break;
    case IniEdit::kDelete:
      platform::DeleteProfileKey(path, section, *key);
      break;
    case IniEdit::kRename:
      for (const std::string& name : platform::ReadProfileSectionNames(path)) {
        if (!platform::ReadProfileValue(path, name, *key)) continue;
        platform::DeleteProfileKey(path, name, *key);
        platform::WriteProfileString(path, name, newKey, "");
      }
      break;
  }
  return true;
}

bool CSysConfig::GetIniIntList(std::string_view section, std::string_view key, std::vector<int>& out) {
  std::string text;
  if (!GetIniString(section, key, text)) return false;
  std::vector<std::string> pieces;
  foundation::SplitFields(text, pieces, ";");
  for (const std::string& piece : pieces) out.push_back(platform::ParseProfileInt(piece));
  return true;
}

void CSysConfig::FormatStockCode(std::string& out, const foundation::StockCode* stock) {
  out = stock == nullptr ? std::string() : stock->GetCodeText();
}

QSize CSysConfig::GetTextExtent(const QPainter& painter, std::string_view text, int length) {
  if (length >= 0 && static_cast<std::size_t>(length) < text.size()) text = text.substr(0, static_cast<std::size_t>(length));
  const QFontMetrics metrics(painter.font());
  const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return QSize(metrics.horizontalAdvance(string), metrics.height());
}

}  // namespace settings
