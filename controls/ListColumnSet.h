#pragma once
// CListColumnSet: the column definitions of one report list: every column the list can show, which
// of them are visible and in what order, and what the user may change of each (width, alignment,
// kind, captions). It builds the list's columns from that state, reads the user's moves and widths
// back from the header, and keeps the state per list in "Gfx-Column.ini" of the settings folder,
// one section "GfxLists\<list name>" per named list. A set with an empty list name is never stored.
//
// Column ids equal the definitions' positions and are the columns' bit numbers in the list's kind
// masks (0 to 31); column 0 is the list's anchor column, always visible first, with no caption.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace controls {

class CListCtrl;

// Column kind flags of a definition.
namespace column_kind {
inline constexpr std::uint32_t kDropList = 0x1;      // edited by choosing from a fixed list
inline constexpr std::uint32_t kDropDown = 0x2;      // choices plus free typing
inline constexpr std::uint32_t kEdit = 0x4;          // edited as free text
inline constexpr std::uint32_t kNumeric = 0x8;       // sorted by the integer value of its text
inline constexpr std::uint32_t kCurrency = 0x10;     // sorted by the integer value without '.'
inline constexpr std::uint32_t kHeaderFlag20 = 0x20;
inline constexpr std::uint32_t kImage = 0x40;        // cells show images
inline constexpr std::uint32_t kHeaderFlag80 = 0x80;
inline constexpr std::uint32_t kFixedWidth = 0x100;  // the user cannot resize it
inline constexpr std::uint32_t kHeaderImage = 0x200; // the header shows the definition's image
}  // namespace column_kind

// Column alignments (the list-view column format).
namespace column_align {
inline constexpr int kLeft = 0;
inline constexpr int kRight = 1;
inline constexpr int kCentre = 2;
}  // namespace column_align

// The header item roles (Qt::UserRole + 20 and + 21) under which built columns keep their column id
// and their list-view format.
inline constexpr int kHeaderColumnIdRole = 0x0100 + 20;
inline constexpr int kHeaderColumnFormatRole = 0x0100 + 21;

// The format bit every built column carries beside its alignment.
inline constexpr int kColumnHasImages = 0x8000;

// The nine column masks of a report list, one bit per column id.
struct ReportListMasks {
  std::uint32_t dropList = 0;
  std::uint32_t dropDown = 0;
  std::uint32_t edit = 0;
  std::uint32_t numeric = 0;
  std::uint32_t currency = 0;
  std::uint32_t image = 0;
  std::uint32_t header20 = 0;
  std::uint32_t header80 = 0;
  std::uint32_t fixedWidth = 0;  // while a column's bit is set the list refuses width changes
};

// Where a drop-list column takes its choices from; the list control reads them.
class ListLookupSource {
 public:
  virtual ~ListLookupSource() = default;
  // The records' fields as texts.
  virtual std::vector<std::vector<std::string>> Records() const = 0;
};

struct ListColumnDef {
  int id = 0;
  int align = column_align::kLeft;
  int width = 0;   // pixels
  int image = -1;  // header image, used with kHeaderImage
  std::uint32_t flags = 0;
  std::optional<std::string> text;   // the caption
  std::optional<std::string> text2;  // a second text, stored as "textdt"
  std::optional<std::string> descr;  // listed in the dialogs for an image column
  const ListLookupSource* lookup = nullptr;  // not owned
  int lookupKeyField = -1;
  int lookupTextField = 0;
};

class CListColumnSet {
 public:
  // An empty set whose store is "Gfx-Column.ini" in the settings folder.
  CListColumnSet();
  CListColumnSet(const CListColumnSet&) = default;
  CListColumnSet& operator=(const CListColumnSet&) = default;
  CListColumnSet(CListColumnSet&&) noexcept = default;
  CListColumnSet& operator=(CListColumnSet&&) noexcept = default;

  int AddColumn(int id, const std::optional<std::string>& text, const std::optional<std::string>& text2, int align,
                int width, std::uint32_t flags, int image, const std::optional<std::string>& descr);
  int FindColumn(int id) const;
  int VisibleIndexOf(int id) const;
  bool IsColumnVisible(int id) const { return VisibleIndexOf(id) >= 0; }
  // A count below 1 empties the visible order and answers false.
  bool SetVisibleColumns(int count, const int* ids);
  bool SetVisibleColumns(const std::vector<int>& ids) {
    return SetVisibleColumns(static_cast<int>(ids.size()), ids.data());
  }
  // Makes the column a drop list choosing from `source`; false when no definition has the id.
  bool BindDropList(int id, const ListLookupSource* source, int keyField, int textField);

  // Rebuilds the list's columns from the visible order and sets the masks; false (nothing
  // changed) without a list or header.
  bool InsertColumns(CListCtrl* list, ReportListMasks& masks) const;
  // Takes the shown order and widths from the list's header; false without a list or header.
  bool ReadHeaderLayout(const CListCtrl* list);

  // The store: LoadColumns keeps the set as it is when the section holds no "NumDef".
  void LoadColumns(const std::string& listName);
  bool SaveColumns(const std::string& listName) const;
  // Reads the header layout and saves under the list name; nothing for an unnamed set.
  bool SaveColumnsIfNamed(const CListCtrl* list);
  bool DeleteStoredColumns() const;

  const std::string& ListName() const { return m_listName; }
  void SetListName(std::string name) { m_listName = std::move(name); }
  const std::string& StorePath() const { return m_storePath; }
  void SetStorePath(std::string path) { m_storePath = std::move(path); }

  const std::vector<ListColumnDef>& Columns() const { return m_columns; }
  std::vector<ListColumnDef>& Columns() { return m_columns; }
  const std::vector<int>& VisibleOrder() const { return m_visible; }

  // The section of a list name in the store.
  static std::string SectionOf(const std::string& listName);

 private:
  std::string m_storePath;
  std::vector<ListColumnDef> m_columns;
  std::vector<int> m_visible;
  std::string m_listName;
};

// The store's file name in the settings folder.
inline constexpr const char* kColumnStoreFile = "Gfx-Column.ini";

}  // namespace controls
