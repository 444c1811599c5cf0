#include "grids/controls/CColumnProperty.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridItem.h"
#include "settings/StringTable.h"

namespace grids {
namespace {

// The string-table text of a caption that is a decimal number (an entry made from its id); the
// caption stays when it is no number or the string table has no text (or an empty one) for it.
void LoadStringCaption(CColumnProperty& property) {
  const std::string& caption = property.caption;
  if (caption.empty() || caption.size() > 9 || !std::all_of(caption.begin(), caption.end(), [](char c) {
        return c >= '0' && c <= '9';
      })) {
    return;
  }
  const std::optional<std::string> text = settings::LoadStringText(std::stoi(caption));
  if (text && !text->empty()) property.caption = *text;
}

}  // namespace

CColumnProperty::CColumnProperty(FieldId id, std::int32_t cellMask, std::int32_t cellFormat, std::int32_t flags,
                                 std::int32_t headerFormat, std::int32_t captionColour, std::int8_t width)
    : caption(std::to_string(id)),
      cellMask(cellMask == -1 ? kDefaultItemMask : cellMask),
      cellFormat(cellFormat == -1 ? kDefaultCellFormat : cellFormat),
      flags(flags),
      headerFormat(headerFormat),
      captionColour(captionColour),
      width(width),
      storedWidth(width) {}

CColumnProperty::CColumnProperty(std::string caption, std::int32_t cellMask, std::int32_t cellFormat,
                                 std::int32_t flags, std::int32_t headerFormat, std::int8_t width)
    : caption(std::move(caption)),
      cellMask(cellMask == -1 ? kDefaultItemMask : cellMask),
      cellFormat(cellFormat == -1 ? kDefaultCellFormat : cellFormat),
      flags(flags),
      headerFormat(headerFormat),
      captionColour(kUnset),
      width(width),
      storedWidth(width) {}

CColumnPropertyGroup::~CColumnPropertyGroup() = default;

void CColumnPropertyGroup::InitHashTable(unsigned buckets) { m_map.rehash(buckets); }

void CColumnPropertyGroup::SetKind(int kind) {
  m_attributes = (m_attributes & ~0xFF00u) | ((static_cast<std::uint32_t>(kind) & 0xFFu) << 8);
}

void CColumnPropertyGroup::SetFlags(int set, int clear) {
  std::uint32_t flags = (m_attributes >> 16) | (static_cast<std::uint32_t>(set) & 0xFFFFu);
  flags &= ~(static_cast<std::uint32_t>(clear) & 0xFFFFu);
  m_attributes = (m_attributes & 0xFFFFu) | (flags << 16);
}

CColumnProperty* CColumnPropertyGroup::AddProperty(FieldId id, std::unique_ptr<CColumnProperty> property,
                                                   std::string_view section) {
  if (!property) return nullptr;
  bool fullLine = false;
  if (HasFlag(kGroupPersistent)) {
    if (const std::optional<std::string> line = ReadColPropertyValue(id, section)) {
      fullLine = ApplyColPropertyLine(*line, *property, HasFlag(kGroupKeepsCaptions) != 0);
    }
  }
  if (!fullLine) LoadStringCaption(*property);
  return Store(id, std::move(property));
}

CColumnProperty* CColumnPropertyGroup::AddPropertyPlain(FieldId id, std::unique_ptr<CColumnProperty> property) {
  if (!property) return nullptr;
  return Store(id, std::move(property));
}

CColumnProperty* CColumnPropertyGroup::Store(FieldId id, std::unique_ptr<CColumnProperty> property) {
  CColumnProperty* entry = property.get();
  m_entries.push_back(std::move(property));
  m_order.push_back(id);
  // An entry already stored under the id stays in m_entries: table columns may point at it.
  m_map[id] = entry;
  return entry;
}

CColumnProperty* CColumnPropertyGroup::Lookup(FieldId id) const {
  const auto found = m_map.find(id);
  return found == m_map.end() ? nullptr : found->second;
}

bool CColumnPropertyGroup::RemoveKey(FieldId id) { return m_map.erase(id) != 0; }

std::vector<FieldId> CColumnPropertyGroup::GetListedIds() const {
  std::vector<FieldId> ids;
  ids.reserve(m_map.size());
  std::unordered_set<FieldId> seen;
  for (FieldId id : m_order) {
    if (m_map.count(id) != 0 && seen.insert(id).second) ids.push_back(id);
  }
  return ids;
}

std::vector<std::unique_ptr<CColumnProperty>> CColumnPropertyGroup::ReleaseEntries() {
  m_map.clear();
  m_order.clear();
  return std::exchange(m_entries, {});
}

}  // namespace grids
