#pragma once
// CGridSortCache: the client-side sort of a table's own stock list by the fields that the quote
// servers do not sort: the name (10047), the code (10058), the share-capital fields 11151-11159
// and the finance fields 11172-11199. Numeric keys come from the stocks' finance records; they
// are built once per list and field and kept, so that sorting the same field in the other
// direction only reorders the cached records. One per grid.
//
// Key records are packed byte records sorted by the record sort: a numeric key is 12 bytes (a
// 32-bit index into the stocks the keys were built from, then the value as a double at byte 4),
// a text key 68 bytes (the index, then 64 bytes of text, not terminated when full).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace foundation {
class CStockRecord;
}

namespace grids {

class CZQGridCtrl;

// A table's list of stocks; leading null entries stand for its title rows.
using GridStockList = std::vector<const foundation::CStockRecord*>;

inline constexpr int kNumericSortKeyBytes = 12;
inline constexpr int kTextSortKeyBytes = 68;
inline constexpr int kSortKeyTextBytes = 64;

class CGridSortCache {
 public:
  // `grid`: its fixed-row count tells how many leading list entries are title rows; null: none.
  explicit CGridSortCache(const CZQGridCtrl* grid = nullptr) : m_grid(grid) {}
  ~CGridSortCache() { Reset(); }
  CGridSortCache(const CGridSortCache&) = delete;
  CGridSortCache& operator=(const CGridSortCache&) = delete;

  // Whether a field is one the client sorts.
  static bool IsClientSortField(int fieldId);
  static bool IsNumericSortField(int fieldId);

  // Sorts the list in place by the field, ascending when `ascending`. The title entries stay in
  // front as empty entries; entries without a stock follow the sorted stocks. Nothing is done
  // when the list, the field and the direction are those of the last sort. The numeric key
  // records after the sort (kNumericSortKeyBytes each, in list order after the title entries), or
  // null after a text sort, for a null or empty list and for a field the client does not sort.
  // The row range of the current page is not used.
  const std::byte* Sort(int firstRow, int lastRow, GridStockList* list, int fieldId, bool ascending);
  // The key of list position `index`, counted after the title entries; 0 outside the keys, or
  // when `stock` is given and is not that position's stock.
  double GetKey(int index, const foundation::CStockRecord* stock = nullptr) const;
  // Drops the keys; the next sort builds them again.
  void Reset();

  int GetKeyField() const { return m_keyField; }
  int GetKeyCount() const { return m_keyCount; }
  int GetRemovedCount() const { return m_removed; }
  // How often keys were built (a sort that could reuse them builds none).
  int GetKeyBuildCount() const { return m_builds; }

 private:
  void BuildNumericKeys(int fieldId);
  void BuildTextKeys(int fieldId);
  const foundation::CStockRecord* StockOfRecord(const std::byte* record) const;

  const CZQGridCtrl* m_grid;
  int m_keyField = -1;
  const GridStockList* m_list = nullptr;
  std::vector<std::byte> m_keys;
  int m_keyCount = 0;
  int m_removed = 0;
  int m_direction = -1;  // 1 ascending, 0 descending, -1 none yet
  int m_builds = 0;
  // The stocks the key records index, as the list held them when the keys were built.
  std::vector<const foundation::CStockRecord*> m_stocks;
};

}  // namespace grids
