#include "settings/SchemeFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/ProgramPaths.h"
#include "foundation/TextSplit.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "settings/CSysConfig.h"

namespace settings {
namespace {

constexpr int kColorRecord = 1;
constexpr int kFontRecord = 2;
constexpr int kOptionRecord = 8;

std::string_view FileNameOf(TemplateKind kind) {
  switch (kind) {
    case TemplateKind::kColor: return "ColorTempl.cfg";
    case TemplateKind::kFont: return "FontTempl.cfg";
    case TemplateKind::kColumnGroup: return "TableColGroup.cfg";
    case TemplateKind::kOption:
    case TemplateKind::kOutsidePrograms: break;
  }
  return {};
}

// A scheme file read whole, changed in memory and written whole.
class SchemeDocument {
 public:
  explicit SchemeDocument(TemplateKind kind) : m_path(GetTemplateFilePath(kind)) {
    std::string bytes;
    const platform::FileReadResult read = m_path.empty() ? platform::FileReadResult::kMissing
                                                         : platform::ReadWholeFile(m_path, bytes);
    m_readable = !m_path.empty() && (read == platform::FileReadResult::kOk || read == platform::FileReadResult::kMissing);
    if (m_readable) m_document = platform::ProfileDocument(bytes);
  }
  bool Readable() const { return m_readable; }
  platform::ProfileDocument& Document() {
    m_changed = true;
    return m_document;
  }
  bool Write() {
    if (!m_changed) return true;
    if (!m_readable) return false;
    const bool written = platform::WriteFileAtomically(m_path, m_document.Serialize());
    platform::ClearProfileCache();
    return written;
  }

 private:
  std::string m_path;
  platform::ProfileDocument m_document;
  bool m_readable = false;
  bool m_changed = false;
};

void SetRecord(platform::ProfileDocument& document, std::string_view section, const std::string& key,
               const std::string& value) {
  if (platform::IsValidProfileKey(key) && platform::IsValidProfileValue(value)) document.Set(section, key, value);
}

int RoundToInt(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double kMax = std::numeric_limits<int>::max();
  constexpr double kMin = std::numeric_limits<int>::min();
  if (value >= kMax) return std::numeric_limits<int>::max();
  if (value <= kMin) return std::numeric_limits<int>::min();
  return static_cast<int>(std::lround(value));
}

std::vector<std::string> SplitRecord(const std::string& value) {
  std::vector<std::string> fields;
  foundation::SplitString(value, ";", fields);
  return fields;
}

int Field(const std::vector<std::string>& fields, std::size_t index) {
  return platform::ParseProfileInt(fields[index]);
}

// Writes a scheme section as a whole: the old section goes, the records follow in order.
bool WriteSection(TemplateKind kind, std::string_view name,
                  const std::vector<std::pair<std::string, std::string>>& records) {
  const std::string path = GetTemplateFilePath(kind);
  if (path.empty() || !platform::IsValidProfileSection(name)) return false;
  std::string bytes;
  const platform::FileReadResult read = platform::ReadWholeFile(path, bytes);
  if (read != platform::FileReadResult::kOk && read != platform::FileReadResult::kMissing) return false;
  platform::ProfileDocument document(bytes);
  document.RemoveSection(name);
  for (const auto& [key, value] : records) {
    if (!platform::IsValidProfileKey(key) || !platform::IsValidProfileValue(value)) continue;
    document.Set(name, key, value);
  }
  const bool written = platform::WriteFileAtomically(path, document.Serialize());
  platform::ClearProfileCache();
  return written;
}

std::string ColorRecord(const CColorItem& item) {
  char text[96];
  std::snprintf(text, sizeof text, "%i;%i;%i;%i;%i", kColorRecord, item.id, item.penStyle, item.penWidth,
                static_cast<int>(item.colour));
  return text;
}

std::string OptionRecord(const CSysConfig& config, const CSysOptionItem& option) {
  char head[64];
  if (option.kind == OptionKind::kFlag) {
    const int state = config.TestFlags(option.key, 0) ? 1 : 0;
    std::snprintf(head, sizeof head, "%i;%i;%i;%i", kOptionRecord, option.id, 1, state);
    return head;
  }
  std::snprintf(head, sizeof head, "%i;%i;%i;", kOptionRecord, option.id, 2);
  return head + option.value;
}

std::string FontRecord(const CFontItem& item, double zoom) {
  const CItemFont* font = item.GetItemFont();
  const LogFont logical = font != nullptr ? font->Logical() : LogFont{};
  int height = UnzoomFontUnits(logical.height, zoom);
  int width = UnzoomFontUnits(logical.width, zoom);
  if (font != nullptr && font->GetSchemeSize()) {
    height = font->GetSchemeSize()->height;
    width = font->GetSchemeSize()->width;
  }
  char head[192];
  std::snprintf(head, sizeof head, "%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;", kFontRecord, item.id, height,
                width, logical.escapement, logical.orientation, logical.weight, logical.italic, logical.underline,
                logical.strikeOut, logical.charSet, logical.outPrecision, logical.clipPrecision, logical.quality,
                logical.pitchAndFamily);
  return head + logical.faceName;
}

// The scheme name the caller gave, else the current one, else the profile copy.
std::string SchemeName(CSysConfig& config, std::string_view given, TemplateKind kind) {
  if (!given.empty()) return std::string(given);
  std::string colour;
  std::string font;
  std::string shortcut;
  config.ReadTemplateNames(colour, font, shortcut);
  std::string name = kind == TemplateKind::kColor ? colour : font;
  if (name.empty()) name = platform::ReadProfileString(GetProfileFilePath(), "system", FileNameOf(kind), "");
  return name;
}

}  // namespace

std::string SchemeKey(std::string_view name, int id) { return std::string(name) + "-" + std::to_string(id); }

int ZoomFontUnits(int stored, double zoom) { return RoundToInt(stored * zoom); }

int UnzoomFontUnits(int shown, double zoom) { return RoundToInt(zoom == 0.0 ? shown : shown / zoom); }

TemplateKind TemplateKindOf(int kindMask) {
  if ((kindMask & 1) != 0) return TemplateKind::kColor;
  if ((kindMask & 2) != 0) return TemplateKind::kFont;
  if ((kindMask & 0x80) != 0) return TemplateKind::kOutsidePrograms;
  return TemplateKind::kColumnGroup;
}

std::string GetTemplateFileName(int kindMask) {
  const TemplateKind kind = TemplateKindOf(kindMask);
  if (kind == TemplateKind::kOutsidePrograms) return "外部程序";
  return std::string(FileNameOf(kind));
}

std::string GetTemplateFilePath(int kindMask) { return GetTemplateFilePath(TemplateKindOf(kindMask)); }

std::string GetTemplateFilePath(TemplateKind kind) {
  const std::string_view file = FileNameOf(kind);
  if (file.empty()) return {};
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + std::string(file);
  if (!platform::IsRegularFile(path)) platform::WriteFileAtomically(path, std::string_view());
  return path;
}

int GetTemplateNames(std::vector<std::string>& out, TemplateKind kind) {
  const std::string path = GetTemplateFilePath(kind);
  if (path.empty()) return 0;
  const std::vector<std::string> names = platform::ReadProfileSectionNames(path);
  out.insert(out.end(), names.begin(), names.end());
  return static_cast<int>(names.size());
}

int ApplyTemplate(std::string_view name, TemplateKind kind, std::vector<std::vector<std::string>>& out) {
  return LoadTemplateSection(name, out, kind);
}

int ApplyTemplate(CSysConfig& config, std::string_view name, int kindMask) {
  if (kindMask == static_cast<int>(TemplateKind::kFont)) return ApplyTemplateItems(config, {}, name, kApplyFonts);
  return ApplyTemplateItems(config, name, {}, kindMask & (kApplyColors | kApplyFonts));
}

int LoadTemplateSection(std::string_view name, std::vector<std::vector<std::string>>& out, TemplateKind kind) {
  const std::string path = GetTemplateFilePath(kind);
  if (path.empty() || name.empty()) return 0;
  const std::vector<std::pair<std::string, std::string>> records = platform::ReadProfileSection(path, name);
  for (const auto& record : records) out.push_back(SplitRecord(record.second));
  return static_cast<int>(out.size());
}

bool ApplyColorScheme(CSysConfig& config, std::string_view name) {
  const std::string path = GetTemplateFilePath(TemplateKind::kColor);
  const std::vector<std::pair<std::string, std::string>> records = platform::ReadProfileSection(path, name);
  if (records.empty()) return false;
  for (const auto& record : records) {
    const std::vector<std::string> fields = SplitRecord(record.second);
    if (fields.empty()) continue;
    const int type = Field(fields, 0);
    if (type == kColorRecord && fields.size() > 4) {
      CColorItem* item = config.FindColorItem(Field(fields, 1));
      if (item == nullptr) continue;
      item->penStyle = Field(fields, 2);
      item->penWidth = Field(fields, 3);
      item->colour = static_cast<ColorRef>(Field(fields, 4));
    } else if (type == kOptionRecord && fields.size() > 3) {
      CSysOptionItem* option = config.FindOptionItem(Field(fields, 1));
      if (option == nullptr) continue;
      if (Field(fields, 2) == 1) {
        if (Field(fields, 3) != 0) {
          config.SetFlags(option->key, 0);
        } else {
          config.ClearFlags(option->key, 0);
        }
      } else {
        option->value = fields[3];
      }
    }
  }
  return true;
}

bool ApplyFontScheme(CSysConfig& config, std::string_view name) {
  const std::string path = GetTemplateFilePath(TemplateKind::kFont);
  const std::vector<std::pair<std::string, std::string>> records = platform::ReadProfileSection(path, name);
  if (records.empty()) return false;
  const double zoom = config.GetFontZoom();
  for (const auto& record : records) {
    const std::vector<std::string> fields = SplitRecord(record.second);
    if (fields.size() <= 15 || Field(fields, 0) != kFontRecord) continue;
    const CItemFont::SchemeSize stored{Field(fields, 2), Field(fields, 3)};
    LogFont logical;
    logical.height = ZoomFontUnits(stored.height, zoom);
    logical.width = ZoomFontUnits(stored.width, zoom);
    logical.escapement = Field(fields, 4);
    logical.orientation = Field(fields, 5);
    logical.weight = Field(fields, 6);
    logical.italic = static_cast<std::uint8_t>(Field(fields, 7));
    logical.underline = static_cast<std::uint8_t>(Field(fields, 8));
    logical.strikeOut = static_cast<std::uint8_t>(Field(fields, 9));
    logical.charSet = static_cast<std::uint8_t>(Field(fields, 10));
    logical.outPrecision = static_cast<std::uint8_t>(Field(fields, 11));
    logical.clipPrecision = static_cast<std::uint8_t>(Field(fields, 12));
    logical.quality = static_cast<std::uint8_t>(Field(fields, 13));
    logical.pitchAndFamily = static_cast<std::uint8_t>(Field(fields, 14));
    logical.faceName = fields[15];
    CFontItem* item = config.FindFontItem(Field(fields, 1));
    if (item == nullptr) continue;
    std::unique_ptr<CItemFont> font = CItemFont::Create(logical);
    if (font) font->SetSchemeSize(stored);
    item->SetItemFont(std::move(font));
  }
  return true;
}

int ApplyTemplateItems(CSysConfig& config, std::string_view colorName, std::string_view fontName, int kindMask) {
  int result = 0;
  if ((kindMask & kApplyColors) != 0) {
    const std::string name = SchemeName(config, colorName, TemplateKind::kColor);
    if (name.empty()) {
      result = -1;
    } else {
      ApplyColorScheme(config, name);
    }
  }
  if ((kindMask & kApplyFonts) != 0) {
    const std::string name = SchemeName(config, fontName, TemplateKind::kFont);
    if (name.empty()) {
      result = -1;
    } else {
      ApplyFontScheme(config, name);
    }
  }
  return result;
}

bool WriteTemplateValue(std::string_view key, std::string_view value, TemplateKind kind) {
  const std::string name = platform::ReadProfileString(GetProfileFilePath(), "system", FileNameOf(kind), "");
  if (name.empty() || !platform::IsValidProfileSection(name) || !platform::IsValidProfileKey(key) ||
      !platform::IsValidProfileValue(value)) {
    return false;
  }
  const std::string path = GetTemplateFilePath(kind);
  return !path.empty() && platform::WriteProfileString(path, name, key, value);
}

bool SaveColorScheme(CSysConfig& config, std::string_view name) {
  std::vector<std::pair<std::string, std::string>> records;
  for (const CColorItem* item : config.GetColorList().items) {
    records.emplace_back(SchemeKey(item->name, item->id), ColorRecord(*item));
  }
  for (const std::unique_ptr<CSysOptionItem>& option : config.GetOptionList().items) {
    records.emplace_back(SchemeKey(option->name, option->id), OptionRecord(config, *option));
  }
  return WriteSection(TemplateKind::kColor, name, records);
}

bool SaveFontScheme(CSysConfig& config, std::string_view name) {
  std::vector<std::pair<std::string, std::string>> records;
  const double zoom = config.GetFontZoom();
  for (const CFontItem* item : config.GetFontList().items) {
    records.emplace_back(SchemeKey(item->name, item->id), FontRecord(*item, zoom));
  }
  return WriteSection(TemplateKind::kFont, name, records);
}

bool SaveTemplate(CSysConfig& config, std::string_view name, std::span<const SchemeEntry> entries, int kindMask) {
  if (name.empty()) return true;
  if (!platform::IsValidProfileSection(name)) return false;
  SchemeDocument colours(TemplateKind::kColor);
  SchemeDocument fonts(TemplateKind::kFont);
  bool cleared = false;
  bool colourSection = false;
  int savedKind = 0;
  const double zoom = config.GetFontZoom();
  std::vector<int> optionIds;
  for (const SchemeEntry& entry : entries) {
    const int id = static_cast<std::int16_t>(entry.id & 0xFFFF);
    if (entry.kind == kColorRecord || entry.kind == kFontRecord) {
      SchemeDocument& file = entry.kind == kColorRecord ? colours : fonts;
      if (!cleared) {
        if (!file.Readable()) return false;
        file.Document().RemoveSection(name);
        colourSection = entry.kind == kColorRecord;
        cleared = true;
      }
      savedKind = entry.kind;
    }
    if (entry.kind == kColorRecord) {
      if (const CColorItem* item = config.FindColorItem(id)) {
        SetRecord(colours.Document(), name, SchemeKey(item->name, item->id), ColorRecord(*item));
      }
    } else if (entry.kind == kFontRecord) {
      if (const CFontItem* item = config.FindFontItem(id)) {
        SetRecord(fonts.Document(), name, SchemeKey(item->name, entry.id), FontRecord(*item, zoom));
      }
    } else if (entry.kind == kOptionRecord) {
      if (const CSysOptionItem* option = config.FindOptionItem(id)) {
        if (!colours.Readable()) return false;
        SetRecord(colours.Document(), name, SchemeKey(option->name, option->id), OptionRecord(config, *option));
        optionIds.push_back(option->id);
      }
    }
  }
  if (colourSection) {
    // The value options, which the list does not show, stay in the rewritten section.
    for (const std::unique_ptr<CSysOptionItem>& option : config.GetOptionList().items) {
      if (option->kind == OptionKind::kFlag || std::find(optionIds.begin(), optionIds.end(), option->id) != optionIds.end()) {
        continue;
      }
      SetRecord(colours.Document(), name, SchemeKey(option->name, option->id), OptionRecord(config, *option));
    }
  }
  const bool written = colours.Write() && fonts.Write();
  if (entries.empty()) {
    const std::string key = GetTemplateFileName(kindMask);
    const std::string profile = GetProfileFilePath();
    if (platform::ReadProfileString(profile, "system", key, "") == name) platform::DeleteProfileKey(profile, "system", key);
    return written;
  }
  if (savedKind == kColorRecord) config.SaveTemplateNames(name, {}, {});
  if (savedKind == kFontRecord) config.SaveTemplateNames({}, name, {});
  return written;
}

bool SaveColumnGroup(std::string_view name, std::span<const std::int32_t> itemData,
                     const std::function<bool(int fieldId)>& known) {
  if (name.empty()) return true;
  std::vector<std::pair<std::string, std::string>> records;
  for (std::size_t row = 0; row < itemData.size(); ++row) {
    if (known && !known(itemData[row] & 0xFFFF)) continue;
    records.emplace_back(std::to_string(row), std::to_string(itemData[row]));
  }
  return WriteSection(TemplateKind::kColumnGroup, name, records);
}

bool DeleteTemplate(std::string_view name, int kindMask) {
  const TemplateKind kind = TemplateKindOf(kindMask);
  if (FileNameOf(kind).empty() || name.empty()) return false;
  SchemeDocument file(kind);
  if (!file.Readable()) return false;
  file.Document().RemoveSection(name);
  return file.Write();
}

bool SaveToCurrentScheme(CSysOptionItem& option, int entryKind, std::string_view value) {
  char head[64];
  std::string record;
  if (option.kind == OptionKind::kFlag) {
    const CSysConfig* config = GetSysConfig();
    const int state = config != nullptr && config->TestFlags(option.key, 0) ? 1 : 0;
    std::snprintf(head, sizeof head, "%i;%i;%i;%i", entryKind, option.id, 1, state);
    record = head;
  } else {
    option.value = std::string(value);
    StoreOptionValue(option);
    std::snprintf(head, sizeof head, "%i;%i;%i;", entryKind, option.id, static_cast<int>(option.kind));
    record = head + option.value;
  }
  return WriteTemplateValue(SchemeKey(option.name, option.id), record, TemplateKind::kColor);
}

bool MatchesValue(const CSysOptionItem& option, std::string_view text) {
  return !option.value.empty() && !text.empty() && option.value.front() == text.front();
}

void ApplyStoredOptionValues(CSysConfig& config) {
  const std::string profile = GetProfileFilePath();
  for (const auto& [key, value] : platform::ReadProfileSection(profile, kOptionValuesSection)) {
    for (const std::unique_ptr<CSysOptionItem>& option : config.GetOptionList().items) {
      if (option->kind == OptionKind::kValue && platform::FoldProfileName(option->name) == platform::FoldProfileName(key)) {
        option->value = value;
      }
    }
  }
}

bool StoreOptionValue(const CSysOptionItem& option) {
  if (option.kind != OptionKind::kValue || !platform::IsValidProfileKey(option.name) ||
      !platform::IsValidProfileValue(option.value)) {
    return false;
  }
  return platform::WriteProfileString(GetProfileFilePath(), kOptionValuesSection, option.name, option.value);
}

}  // namespace settings
