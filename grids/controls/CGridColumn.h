#pragma once
// CGridColumn: the column object of every table. It binds a table column to its entry of the
// column-property table and is at the same time the item descriptor of the column's header cell:
// its mask and format pointers lead into the entry (the column flags and the header format), so a
// change of the entry shows at once in every table that has the column. Without an entry the
// column owns the two words itself. User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "grids/controls/CColumnProperty.h"
#include "grids/controls/CGridItem.h"

namespace grids {

class CGridColumn : public CGridItem {
 public:
  // Looks the entry up (which may make an internal one), fills in its column flags and header
  // format when they are not yet set, and points the header item at the entry, the caption, the
  // background colour (item 4 "背景") and the caption colour. Row, column and state stay 0 until
  // the table writes the header cell's place into the item.
  explicit CGridColumn(FieldId id);
  ~CGridColumn() override;
  CGridColumn(const CGridColumn&) = delete;
  CGridColumn& operator=(const CGridColumn&) = delete;

  FieldId GetFieldId() const { return m_fieldId; }
  // The cached entry; while it is null, each call looks the id up again and caches the result.
  CColumnProperty* GetProperty();
  // A copy of the entry's caption, or the table's caption for the id ("无" without an entry).
  std::string GetCaption();
  // The entry's cell mask and cell format (the table's default words without an entry): what the
  // table gives to the column's data cells.
  std::int32_t* GetCellMask();
  std::int32_t* GetCellFormat();
  // cells non-zero: writes the cell format of the id's entry; otherwise the word behind the
  // column's format pointer (the entry's header format or the column's own word).
  void SetFormat(std::int32_t value, int cells);
  // The signed width in characters of the id's entry, 7 without one.
  int GetCharWidth() const;
  // Sets the width of the id's entry; nothing without one.
  void SetCharWidth(int width);

  // Which of the mask and format words the column owns (kOwnsMask, kOwnsFormat); they go with it.
  static constexpr std::uint8_t kOwnsMask = 0x01;
  static constexpr std::uint8_t kOwnsFormat = 0x02;
  std::uint8_t GetOwnership() const { return m_ownership; }

  // Width override in characters; 0: the entry's width applies.
  std::int32_t GetWidthOverride() const { return m_widthOverride; }
  void SetWidthOverride(std::int32_t characters) { m_widthOverride = characters; }
  // The largest and smallest value over the visible cells, which scale a bar graphic.
  float GetMaxValue() const { return m_maxValue; }
  float GetMinValue() const { return m_minValue; }
  void SetValueRange(float smallest, float largest) {
    m_minValue = smallest;
    m_maxValue = largest;
  }

 private:
  std::uint8_t m_ownership = 0;
  // The words the header item points at when the field has no entry.
  std::unique_ptr<std::int32_t> m_ownMask;
  std::unique_ptr<std::int32_t> m_ownFormat;
  FieldId m_fieldId = 0;
  CColumnProperty* m_property = nullptr;  // not owned
  std::int32_t m_widthOverride = 0;
  float m_maxValue = 0.0f;
  float m_minValue = 0.0f;
};

// The colour of item 4 "背景", the same for every id.
settings::ColorRef* GetHeaderBackColorPtr(FieldId id);
// The colour of the item whose id is the low 16 bits of colourId, or of item 127 "报表动态文本"
// when there is none.
settings::ColorRef* GetCaptionColorPtr(std::int32_t colourId);
// The default column flags of a field are GetDefaultHeaderAttributes | 0x75 | GetDefaultColumnType.
std::int32_t GetDefaultHeaderAttributes(FieldId id);
std::int32_t GetDefaultColumnType(FieldId id);
std::int32_t GetDefaultColumnFlags(FieldId id);

}  // namespace grids
