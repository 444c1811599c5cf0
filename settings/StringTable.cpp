#include "settings/StringTable.h"

#include <QtCore/QFile>

#include <charconv>
#include <unordered_map>
#include <utility>

#include "platform/Profile.h"
#include "settings/CSysConfig.h"

namespace settings {
namespace {

std::function<std::optional<std::string>(int)>& Lookup() {
  static std::function<std::optional<std::string>(int)> lookup;
  return lookup;
}

std::optional<std::string> KnownText(int id) {
  switch (id) {
    case kStringSystemSection: return "system";
    case kStringDefBigCodeKey: return "DefBigCode";
    case kStringColorTemplateKey: return "ColorTempl.cfg";
    case kStringFontTemplateKey: return "FontTempl.cfg";
    default: return std::nullopt;
  }
}

// The lines "<id>\t<text>" of the built-in string table; the text runs to the line's end as it
// stands. Lines beginning with "#", empty lines and lines without a number and a tab are skipped.
std::unordered_map<int, std::string> ReadProgramStrings() {
  std::unordered_map<int, std::string> texts;
  QFile file(QStringLiteral(":/res/StringTable.txt"));
  if (!file.open(QIODevice::ReadOnly)) return texts;
  const QByteArray bytes = file.readAll();
  std::string_view rest(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (line.empty() || line.front() == '#' || tab == std::string_view::npos) continue;
    int id = 0;
    const auto [end_of_number, error] = std::from_chars(line.data(), line.data() + tab, id);
    if (error != std::errc() || end_of_number != line.data() + tab) continue;
    texts.emplace(id, std::string(line.substr(tab + 1)));
  }
  return texts;
}

}  // namespace

std::optional<std::string> LoadProgramString(int id) {
  static const std::unordered_map<int, std::string> texts = ReadProgramStrings();
  const auto found = texts.find(id);
  if (found == texts.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> LoadStringText(int id) {
  if (Lookup()) {
    if (std::optional<std::string> text = Lookup()(id)) return text;
  }
  return KnownText(id);
}

void InstallStringTableLookup(StringTableLookup lookup) {
  Lookup() = std::move(lookup);
}

int GetProfileIntByIdKey(int sectionId, std::string_view key, int defaultValue) {
  const std::optional<std::string> section = LoadStringText(sectionId);
  if (!section) return 0;
  return platform::ReadProfileInt(GetProfileFilePath(), *section, key, defaultValue);
}

int GetProfileIntById(int sectionId, int keyId, int defaultValue) {
  const std::optional<std::string> key = LoadStringText(keyId);
  return key ? GetProfileIntByIdKey(sectionId, *key, defaultValue) : 0;
}

bool WriteProfileIntByIdKey(int sectionId, std::string_view key, int value) {
  return WriteProfileStringByIdKey(sectionId, key, std::to_string(value));
}

bool WriteProfileIntById(int sectionId, int keyId, int value) {
  const std::optional<std::string> key = LoadStringText(keyId);
  return key && WriteProfileIntByIdKey(sectionId, *key, value);
}

std::string GetProfileStringByIdKey(int sectionId, std::string_view key, std::string_view defaultText) {
  const std::optional<std::string> section = LoadStringText(sectionId);
  if (!section) return {};
  return platform::ReadProfileString(GetProfileFilePath(), *section, key, defaultText);
}

std::string GetProfileStringById(int sectionId, int keyId, std::string_view defaultText) {
  const std::optional<std::string> key = LoadStringText(keyId);
  return key ? GetProfileStringByIdKey(sectionId, *key, defaultText) : std::string();
}

bool WriteProfileStringByIdKey(int sectionId, std::string_view key, std::string_view value) {
  const std::optional<std::string> section = LoadStringText(sectionId);
  return section && platform::WriteProfileString(GetProfileFilePath(), *section, key, value);
}

bool WriteProfileStringById(int sectionId, int keyId, std::string_view value) {
  const std::optional<std::string> key = LoadStringText(keyId);
  return key && WriteProfileStringByIdKey(sectionId, *key, value);
}

}  // namespace settings
