#include "settings/StringTable.h"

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

}  // namespace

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
