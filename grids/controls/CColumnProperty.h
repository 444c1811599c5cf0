#pragma once
// One column definition of the program-wide column-property table (CColumnProperty) and one
// named group of them (CColumnPropertyGroup). Every quote list, report and detail table takes the
// caption, cell mask and format, flags, header format, caption colour and width of a column from
// its entry; table columns point at entries, so an entry, once made, lives until the program ends
// (see CColumnPropertyTable.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace grids {

// The id of a table column; the caption of a built-in column is the string-table text of the
// same number.
using FieldId = std::uint16_t;

// Column flags: the low 7 bits are the header cell's item mask; the bits above are the column's
// attributes. The text attribute is the field kTextAttributeMask, the value type the field
// kValueTypeMask; a change of either replaces the whole field.
namespace column_flags {
inline constexpr std::int32_t kHeaderMaskBits = 0x7F;
inline constexpr std::int32_t kTextAttributeMask = 0xF00;
inline constexpr std::int32_t kTextAuto = 0x100;               // 自动
inline constexpr std::int32_t kTextArrows = 0x200;             // 上下箭头
inline constexpr std::int32_t kTextUnderline = 0x400;          // 下划线（小数表达法）
inline constexpr std::int32_t kTextSign = 0x800;               // ＋－符号
inline constexpr std::int32_t kTextArrowsUnderline = 0x600;    // 上下箭头和下划线（小数）组合
inline constexpr std::int32_t kTextSignUnderline = 0xC00;      // ＋－符号和下划线（小数）组合
inline constexpr std::int32_t kRowTextColour = 0x1000;         // 列文本和行文本使用同样的颜色
inline constexpr std::int32_t kValueTypeMask = 0xE1F0000;
inline constexpr std::int32_t kTypeText = 0x10000;             // 字符型
inline constexpr std::int32_t kTypeNumber = 0x20000;           // 数字或整型
inline constexpr std::int32_t kTypeFloat = 0x40000;            // 浮点型
inline constexpr std::int32_t kTypeDate = 0x80000;             // 日期型
inline constexpr std::int32_t kTypeMemo = 0x100000;            // 备注型
inline constexpr std::int32_t kTypeHorizontalBar = 0x2000000;  // 横向绘图
inline constexpr std::int32_t kTypeVerticalBar = 0x4000000;    // 纵向绘图
inline constexpr std::int32_t kTypeGraphicText = 0x8000000;    // 图文结合
inline constexpr std::int32_t kFixedColumn = 0x200000;         // 设定为固定字段（列）
inline constexpr std::int32_t kBestFitWidth = 0x400000;        // 最佳匹配
inline constexpr std::int32_t kSortAbsolute = 0x800000;        // 列排序时将数值取绝对值
inline constexpr std::int32_t kTwoLineHeader = 0x10000000;     // under a group caption
}  // namespace column_flags

// "Not yet set" for the column flags and the header format; "none" for the caption colour.
inline constexpr std::int32_t kUnset = -1;

class CColumnProperty {
 public:
  // Caption = the id in decimal; a cell mask of -1 becomes 117 and a cell format of -1 0x26; the
  // stored width equals the width.
  CColumnProperty(FieldId id, std::int32_t cellMask, std::int32_t cellFormat, std::int32_t flags,
                  std::int32_t headerFormat, std::int32_t captionColour, std::int8_t width);
  // The same with a caption of the caller's and no caption colour (a custom indicator column).
  CColumnProperty(std::string caption, std::int32_t cellMask, std::int32_t cellFormat, std::int32_t flags,
                  std::int32_t headerFormat, std::int8_t width);
  CColumnProperty(const CColumnProperty&) = delete;
  CColumnProperty& operator=(const CColumnProperty&) = delete;

  std::string caption;
  std::int32_t cellMask = 117;       // item mask of the column's data cells
  std::int32_t cellFormat = 0x26;    // text format of the column's data cells
  std::int32_t flags = kUnset;       // column flags; -1 until the first table column sets them
  std::int32_t headerFormat = kUnset;  // text format of the header cell; -1 until set
  std::int32_t captionColour = kUnset;  // low 16 bits: a colour item id; -1: item 127
  std::int8_t width = 8;             // in characters of the table's font
  std::int8_t storedWidth = 8;       // as last read from or written to the column file
  std::string groupCaption;          // set on the head of a group of sub-columns
  std::vector<CColumnProperty*> subColumns;  // other entries of the table, not owned
};

// Group kinds.
inline constexpr int kGroupOrdinary = 1;
inline constexpr int kGroupInternal = 2;  // FindColumnProperty makes missing entries here
inline constexpr int kGroupCustom = 3;    // custom indicator columns
inline constexpr int kGroupInfo = 4;      // information and e-mail fields
// Group flags.
inline constexpr int kGroupPersistent = 1;    // read from and written to the column file
inline constexpr int kGroupKeepsCaptions = 2;  // a caption in the column file is ignored

// A group maps field ids to entries and keeps the order in which they were added. It owns every
// entry ever added to it: an entry that another replaces, or whose key is removed, stays alive
// (table columns may point at it) and leaves with the group.
class CColumnPropertyGroup {
 public:
  // Attribute word 0x10000: persistent, kind 0.
  CColumnPropertyGroup() = default;
  virtual ~CColumnPropertyGroup();
  CColumnPropertyGroup(const CColumnPropertyGroup&) = delete;
  CColumnPropertyGroup& operator=(const CColumnPropertyGroup&) = delete;

  // Sizes the hash map for about that many entries.
  void InitHashTable(unsigned buckets);

  int GetKind() const { return static_cast<int>((m_attributes >> 8) & 0xFF); }
  void SetKind(int kind);
  // Non-zero when any of the flag bits is set.
  int HasFlag(int flags) const { return static_cast<int>(m_attributes >> 16) & flags; }
  // Sets the flag bits `set`, then clears the bits `clear`.
  void SetFlags(int set, int clear);
  std::uint32_t GetAttributes() const { return m_attributes; }

  // Adds an entry, taking its values from section `section` of the column file when the group is
  // persistent and the file has a full line for the id (not the caption when the group keeps its
  // captions), else the string-table text of its caption when that is a number (an entry made
  // from its id). An entry already stored under the id is replaced. The entry.
  CColumnProperty* AddProperty(FieldId id, std::unique_ptr<CColumnProperty> property, std::string_view section);
  // Adds an entry as it is: no column file, no string-table caption.
  CColumnProperty* AddPropertyPlain(FieldId id, std::unique_ptr<CColumnProperty> property);

  // The entry stored under the id, or null.
  CColumnProperty* Lookup(FieldId id) const;
  // Removes the id's key; the entry stays alive with the group. True when the key was there.
  bool RemoveKey(FieldId id);
  std::size_t GetCount() const { return m_map.size(); }
  bool IsEmpty() const { return m_map.empty(); }
  // Every id in the order it was added (an id added twice appears twice, a removed one stays).
  const std::vector<FieldId>& GetOrder() const { return m_order; }
  // The ids the group holds now, each once, in the order of their first addition: what lists of
  // the group's columns show.
  std::vector<FieldId> GetListedIds() const;

  // Hands over every entry the group owns and empties it (the table keeps them alive).
  std::vector<std::unique_ptr<CColumnProperty>> ReleaseEntries();

 private:
  CColumnProperty* Store(FieldId id, std::unique_ptr<CColumnProperty> property);

  std::unordered_map<FieldId, CColumnProperty*> m_map;
  std::uint32_t m_attributes = 0x10000;
  std::vector<FieldId> m_order;
  std::vector<std::unique_ptr<CColumnProperty>> m_entries;
};

}  // namespace grids
