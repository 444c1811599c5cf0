#include "grids/controls/CColumnPropertyTable.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <utility>

#include "foundation/ProgramPaths.h"
#include "foundation/RunLog.h"
#include "foundation/TextSplit.h"
#include "grids/controls/BuiltinColumns.h"
#include "grids/controls/CGridItem.h"
#include "grids/controls/ColumnFile.h"
#include "platform/Profile.h"
#include "settings/SharedStores.h"

namespace grids {
namespace {

constexpr std::string_view kColumnFileName = "ColProperty.cfg";
constexpr std::string_view kNoCaption = "无";
constexpr std::string_view kInternalGroup = "内部使用";

// Entries that left the table (replaced, removed, or emptied out at the close): table columns may
// still point at them, so they live to the end of the program.
std::vector<std::unique_ptr<CColumnProperty>>& KeptEntries() {
  static std::vector<std::unique_ptr<CColumnProperty>> entries;
  return entries;
}

void KeepEntriesOf(CColumnPropertyGroup& group) {
  std::vector<std::unique_ptr<CColumnProperty>> entries = group.ReleaseEntries();
  std::vector<std::unique_ptr<CColumnProperty>>& kept = KeptEntries();
  kept.insert(kept.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
}

// The column file as read when the table was built.
ColumnFileCopy& FileCopy() {
  static ColumnFileCopy copy;
  return copy;
}

struct IdRange {
  FieldId first;
  FieldId last;
  std::string_view group;
};

// Tested in this order, both ends inclusive. "DDE决策系统" has a range of its own so that its
// entries are found by id and saved under their own section like every other group's.
constexpr std::array<IdRange, 16> kGroupRanges = {{
    {10000, 10099, "股票行情字段"},
    {10203, 10502, "股票扩展行情"},
    {10101, 10150, "股票扩展行情"},
    {11000, 11150, "明细表"},
    {11151, 11170, "股本数据"},
    {11172, 11221, "财务数据"},
    {11223, 11322, "联动分析"},
    {11778, 11827, "level2"},
    {11829, 11838, "单笔撤单字段"},
    {11840, 11849, "累计撤单字段"},
    {11851, 11860, "买卖队列字段"},
    {10152, 10201, "期货行情"},
    {11726, 11755, "资讯/EMAIL字段"},
    {11324, 11523, "自定义"},
    {11525, 11724, "内部使用"},
    {11757, 11768, "DDE决策系统"},
}};

// A signed decimal number as the column file holds it: leading blanks skipped, an optional sign,
// digits up to the first other character; no digits give 0; beyond the 32-bit range the nearest
// 32-bit value.
std::int32_t ReadColumnNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::int64_t{INT32_MAX} + 1);
  }
  if (negative) value = -value;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The caption as a line holds it: ";" would split it, a line break would end the line.
std::string LineCaption(std::string_view caption) {
  std::string text;
  text.reserve(caption.size());
  for (char c : caption) {
    if (c == ';') {
      text += "\xEF\xBC\x9B";  // "；"
    } else if (c == '\r' || c == '\n') {
      text += ' ';
    } else {
      text += c;
    }
  }
  return text;
}

std::string KeyOf(FieldId id) { return std::to_string(id); }

bool IsDefaultColumnFile(std::string_view path) { return path.empty() || path == GetColumnFilePath(); }

// Writes lines to the column file (whole) and keeps the copy read at the build up to date.
bool WriteLines(std::string_view filePath, const std::vector<ColumnFileLine>& lines) {
  if (lines.empty()) return true;
  const bool columnFile = IsDefaultColumnFile(filePath);
  const std::string path = columnFile ? GetColumnFilePath() : std::string(filePath);
  if (!WriteColumnFileLines(path, lines)) return false;
  if (columnFile) {
    for (const ColumnFileLine& line : lines) FileCopy().Apply(line);
  }
  return true;
}

}  // namespace

CColumnPropertyGroup* CColumnPropertyTable::Lookup(std::string_view name) const {
  for (const Item& item : m_groups) {
    if (item.name == name) return item.group.get();
  }
  return nullptr;
}

CColumnPropertyGroup* CColumnPropertyTable::Register(std::string_view name,
                                                     std::unique_ptr<CColumnPropertyGroup> group) {
  for (Item& item : m_groups) {
    if (item.name == name) {
      KeepEntriesOf(*item.group);
      item.group = std::move(group);
      return item.group.get();
    }
  }
  m_groups.push_back({std::string(name), std::move(group)});
  return m_groups.back().group.get();
}

void CColumnPropertyTable::Clear() {
  for (Item& item : m_groups) KeepEntriesOf(*item.group);
  m_groups.clear();
}

CColumnPropertyTable& GetColumnPropertyTable() {
  static CColumnPropertyTable table;
  return table;
}

void InitColumnPropertyTable() {
  CColumnPropertyTable& table = GetColumnPropertyTable();
  if (table.IsBuilt()) return;
  FileCopy().Load(GetColumnFilePath());
  BuildBuiltinColumns();
  settings::ColumnPropertyTablePointer() = &table;
}

bool SaveColumnPropertyTable() {
  std::vector<ColumnFileLine> lines;
  for (const CColumnPropertyTable::Item& item : GetColumnPropertyTable().Groups()) {
    if (!item.group->HasFlag(kGroupPersistent)) continue;
    for (FieldId id : item.group->GetListedIds()) {
      CColumnProperty* entry = item.group->Lookup(id);
      entry->storedWidth = entry->width;
      lines.push_back({item.name, KeyOf(id), FormatColPropertyLine(*entry)});
    }
  }
  return WriteLines({}, lines);
}

void DestroyColumnPropertyTable() {
  CColumnPropertyTable& table = GetColumnPropertyTable();
  if (!table.IsBuilt()) return;
  if (!SaveColumnPropertyTable()) foundation::WriteRunLog("列属性文件 " + GetColumnFilePath() + " 未能写入");
  table.Clear();
  FileCopy().Reset();
  settings::ColumnPropertyTablePointer() = nullptr;
}

void FreeRetiredColumnEntries() { KeptEntries().clear(); }

std::string_view GetColumnGroupName(FieldId id) {
  for (const IdRange& range : kGroupRanges) {
    if (id >= range.first && id <= range.last) return range.group;
  }
  return {};
}

CColumnPropertyGroup* GetColumnGroupByName(std::string_view name) {
  return GetColumnPropertyTable().Lookup(name);
}

CColumnPropertyGroup* GetColumnGroupOfId(FieldId id) {
  const std::string_view name = GetColumnGroupName(id);
  return name.empty() ? nullptr : GetColumnGroupByName(name);
}

CColumnPropertyGroup* RegisterColumnGroup(std::string_view name, std::unique_ptr<CColumnPropertyGroup> group) {
  if (!group || name.empty()) return nullptr;
  return GetColumnPropertyTable().Register(name, std::move(group));
}

std::unique_ptr<CColumnPropertyGroup> NewColumnGroup() { return std::make_unique<CColumnPropertyGroup>(); }

CColumnProperty* FindColumnProperty(FieldId id) {
  CColumnPropertyGroup* group = GetColumnGroupOfId(id);
  if (group == nullptr) return nullptr;
  if (CColumnProperty* entry = group->Lookup(id)) return entry;
  if (group->GetKind() != kGroupInternal) return nullptr;
  return group->AddProperty(id, std::make_unique<CColumnProperty>(id, -1, -1, -1, -1, -1, 12), kInternalGroup);
}

bool IsColumnDefined(FieldId id) {
  const CColumnPropertyGroup* group = GetColumnGroupOfId(id);
  return group != nullptr && group->Lookup(id) != nullptr;
}

std::string GetColumnCaption(FieldId id) {
  const CColumnProperty* entry = FindColumnProperty(id);
  return entry != nullptr ? entry->caption : std::string(kNoCaption);
}

std::int32_t* GetColumnPropertyFlags(FieldId id) {
  CColumnProperty* entry = FindColumnProperty(id);
  return entry != nullptr ? &entry->flags : nullptr;
}

std::int32_t* GetColumnHeaderFormat(FieldId id) {
  CColumnProperty* entry = FindColumnProperty(id);
  return entry != nullptr ? &entry->headerFormat : nullptr;
}

std::int32_t* GetColumnCellMask(FieldId id) {
  static std::int32_t defaultMask = kDefaultItemMask;
  if (CColumnProperty* entry = FindColumnProperty(id)) return &entry->cellMask;
  defaultMask = kDefaultItemMask;
  return &defaultMask;
}

std::int32_t* GetColumnCellFormat(FieldId id) {
  static std::int32_t defaultFormat = kDefaultCellFormat;
  if (CColumnProperty* entry = FindColumnProperty(id)) return &entry->cellFormat;
  defaultFormat = kDefaultCellFormat;
  return &defaultFormat;
}

void RemoveColumnProperty(FieldId id) {
  CColumnPropertyGroup* group = GetColumnGroupOfId(id);
  if (group == nullptr || group->IsEmpty() || !group->HasFlag(kGroupPersistent)) return;
  if (FindColumnProperty(id) != nullptr) {
    WriteLines({}, {{std::string(GetColumnGroupName(id)), KeyOf(id), {}}});
  }
  // The entry stays with its group: a column may still point at it.
  group->RemoveKey(id);
}

void SetSubColumns(std::string_view groupCaption, FieldId headId, std::initializer_list<int> subIds) {
  CColumnProperty* head = FindColumnProperty(headId);
  if (head == nullptr) return;
  for (int subId : subIds) {
    if (subId == 0 || subId == -1) break;
    if (subId < 0 || subId > 0xFFFF) continue;
    if (CColumnProperty* sub = FindColumnProperty(static_cast<FieldId>(subId))) {
      head->groupCaption = std::string(groupCaption);
      head->subColumns.push_back(sub);
    }
  }
}

std::string GetColumnFilePath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + std::string(kColumnFileName);
}

std::optional<std::string> ReadColPropertyValue(FieldId id, std::string_view section) {
  std::optional<std::string> value = FileCopy().IsLoaded()
                                         ? FileCopy().Find(section, KeyOf(id))
                                         : platform::ReadProfileValue(GetColumnFilePath(), section, KeyOf(id));
  if (value && value->empty()) return std::nullopt;
  return value;
}

bool WriteColProperty(FieldId id, CColumnProperty* property, std::string_view section, std::string_view filePath) {
  if (property == nullptr) property = FindColumnProperty(id);
  if (property == nullptr) return false;
  property->storedWidth = property->width;
  const std::string sectionName(section.empty() ? GetColumnGroupName(id) : section);
  if (sectionName.empty()) return false;
  return WriteLines(filePath, {{sectionName, KeyOf(id), FormatColPropertyLine(*property)}});
}

std::string FormatColPropertyLine(const CColumnProperty& property) {
  std::string line = LineCaption(property.caption);
  for (std::int32_t value : {property.cellMask, property.cellFormat, property.flags, property.headerFormat,
                             property.captionColour, static_cast<std::int32_t>(property.width)}) {
    line += ';';
    line += std::to_string(value);
  }
  // Reading a profile value drops its leading blanks unless the value is quoted.
  const char first = line.front();
  if (first == ' ' || (first >= '\t' && first <= '\r')) line = '"' + line + '"';
  return line;
}

bool ApplyColPropertyLine(std::string_view line, CColumnProperty& property, bool keepCaption) {
  std::vector<std::string> pieces;
  if (foundation::SplitString(line, ";", pieces) < 7) return false;
  if (!keepCaption) property.caption = pieces[0];
  property.cellMask = ReadColumnNumber(pieces[1]);
  property.cellFormat = ReadColumnNumber(pieces[2]);
  property.flags = ReadColumnNumber(pieces[3]);
  property.headerFormat = ReadColumnNumber(pieces[4]);
  property.captionColour = ReadColumnNumber(pieces[5]);
  // The width keeps the low 8 bits of its number, as a signed value.
  property.width = static_cast<std::int8_t>(static_cast<std::uint8_t>(ReadColumnNumber(pieces[6]) & 0xFF));
  property.storedWidth = property.width;
  return true;
}

}  // namespace grids
