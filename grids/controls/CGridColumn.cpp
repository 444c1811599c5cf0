#include "grids/controls/CGridColumn.h"

#include "grids/controls/CColumnPropertyTable.h"
#include "settings/CColorItem.h"
#include "settings/CSysConfig.h"

namespace grids {
namespace {

constexpr int kHeaderBackColourItem = 4;      // "背景"
constexpr int kDynamicTextColourItem = 127;   // "报表动态文本"

// The colour of the configuration's item of that id: a listed item, else the fixed slot of a
// built-in one that the settings dialog does not list; null for an id no item has.
settings::ColorRef* ColourOfItem(int id) {
  settings::CSysConfig& config = *settings::GetSysConfig();
  if (settings::CColorItem* item = config.FindColorItem(id)) return &item->colour;
  settings::CColorItem& slot = config.Color(id);
  return id >= 0 && slot.id == id ? &slot.colour : nullptr;
}

// The item's colour; its fixed slot in the configuration when the item is not listed (the
// configuration's defaults not loaded).
settings::ColorRef* ColourOfBuiltinItem(int id) {
  if (settings::ColorRef* colour = ColourOfItem(id)) return colour;
  return &settings::GetSysConfig()->Color(id).colour;
}

}  // namespace

settings::ColorRef* GetHeaderBackColorPtr(FieldId) { return ColourOfBuiltinItem(kHeaderBackColourItem); }

settings::ColorRef* GetCaptionColorPtr(std::int32_t colourId) {
  const int id = colourId & 0xFFFF;
  // Item ids are 16-bit signed numbers: -1 (0xFFFF) and the ids above 0x7FFF name no item.
  if (id <= 0x7FFF) {
    if (settings::ColorRef* colour = ColourOfItem(id)) return colour;
  }
  return ColourOfBuiltinItem(kDynamicTextColourItem);
}

std::int32_t GetDefaultColumnType(FieldId id) {
  switch (id) {
    case 10047: case 11000: case 11020: case 11040: case 11060:
      return column_flags::kTypeText;
    case 11068:
      return column_flags::kTypeHorizontalBar;
    default:
      return column_flags::kTypeNumber;
  }
}

std::int32_t GetDefaultHeaderAttributes(FieldId id) {
  switch (id) {
    case 10048: case 10049: case 10053: case 10054: case 10055: case 10056:
    case 11001: case 11003: case 11004: case 11042: case 11043: case 11061: case 11066:
      return column_flags::kTextUnderline;
    case 10050:
      return column_flags::kTextArrowsUnderline;
    case 10057: case 11002: case 11007:
      return column_flags::kTextSignUnderline;
    default:
      break;
  }
  if (id >= 11021 && id <= 11028) return column_flags::kTextUnderline;
  if ((id >= 10128 && id <= 10146) || (id >= 10204 && id <= 10215) || (id >= 10228 && id <= 10236)) {
    return column_flags::kTwoLineHeader;
  }
  if (id >= 10216 && id <= 10227) return column_flags::kTwoLineHeader | column_flags::kTypeGraphicText;
  return column_flags::kTextAuto;
}

std::int32_t GetDefaultColumnFlags(FieldId id) {
  return GetDefaultHeaderAttributes(id) | 0x75 | GetDefaultColumnType(id);
}

CGridColumn::CGridColumn(FieldId id) : m_fieldId(id) {
  CColumnProperty* entry = FindColumnProperty(id);
  if (entry != nullptr) {
    mask = &entry->flags;
    format = &entry->headerFormat;
  } else {
    m_ownMask = std::make_unique<std::int32_t>(kUnset);
    m_ownFormat = std::make_unique<std::int32_t>(kUnset);
    mask = m_ownMask.get();
    format = m_ownFormat.get();
    m_ownership = kOwnsMask | kOwnsFormat;
  }
  // The first column of a field fills in what its entry leaves unset; later ones find it there.
  if (*mask == kUnset) *mask = GetDefaultColumnFlags(id);
  if (*format == kUnset) *format = kDefaultHeaderFormat;
  text = GetColumnCaption(id);
  backColor = GetHeaderBackColorPtr(id);
  textColor = entry != nullptr ? GetCaptionColorPtr(entry->captionColour) : ColourOfBuiltinItem(kDynamicTextColourItem);
  data = reinterpret_cast<std::uintptr_t>(this);
  m_property = entry;
}

CGridColumn::~CGridColumn() = default;

CColumnProperty* CGridColumn::GetProperty() {
  if (m_property == nullptr) m_property = FindColumnProperty(m_fieldId);
  return m_property;
}

std::string CGridColumn::GetCaption() {
  if (const CColumnProperty* entry = GetProperty()) return entry->caption;
  return GetColumnCaption(m_fieldId);
}

std::int32_t* CGridColumn::GetCellMask() {
  if (CColumnProperty* entry = GetProperty()) return &entry->cellMask;
  return GetColumnCellMask(m_fieldId);
}

std::int32_t* CGridColumn::GetCellFormat() {
  if (CColumnProperty* entry = GetProperty()) return &entry->cellFormat;
  return GetColumnCellFormat(m_fieldId);
}

void CGridColumn::SetFormat(std::int32_t value, int cells) {
  if (cells != 0) {
    *GetColumnCellFormat(m_fieldId) = value;
  } else if (format != nullptr) {
    *format = value;
  }
}

int CGridColumn::GetCharWidth() const {
  const CColumnProperty* entry = FindColumnProperty(m_fieldId);
  return entry != nullptr ? entry->width : 7;
}

void CGridColumn::SetCharWidth(int width) {
  if (CColumnProperty* entry = FindColumnProperty(m_fieldId)) entry->width = static_cast<std::int8_t>(width);
}

}  // namespace grids
