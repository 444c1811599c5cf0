#pragma once
// The cell cache of a report table: per instrument the last copy of each column's cell, so that a
// row rebuilt for an instrument (scrolling, paging, re-sorting) shows the values that came with
// earlier answers at once. Keys are "%i,%s" of the instrument's signed market type and its code
// text; storing a column again overwrites its copy. The cache keeps at most `Limit()` instruments
// and drops the least recently used one (stored or looked up through GetColumnMap) first.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "grids/controls/GridTypes.h"

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace grids {

// Copies of an instrument's cells by the column's field id.
// The cached cells of one instrument by column id: a few dozen at most, kept side by side in the
// order they were first stored. A row is stored column after column in the same order each time,
// so the next store is looked for right after the last one before the ids are searched.
class GridCellMap {
 public:
  // The copy of the column, entered empty when missing.
  CGridCell& operator[](int columnId);
  // The copy of the column, or null.
  const CGridCell* Find(int columnId) const;
  // The copy of the column; throws std::out_of_range when there is none.
  const CGridCell& at(int columnId) const;
  std::size_t size() const { return m_ids.size(); }

 private:
  std::vector<int> m_ids;
  std::vector<CGridCell> m_cells;
  std::size_t m_next = 0;
};

class CStockCellCache {
 public:
  CStockCellCache() = default;
  virtual ~CStockCellCache();
  CStockCellCache(const CStockCellCache&) = delete;
  CStockCellCache& operator=(const CStockCellCache&) = delete;

  static std::string KeyOf(const foundation::CStockRecord& stock);
  // The same key packed in one word: the market type and the code bytes up to the first zero.
  static std::uint64_t PackedKeyOf(const foundation::CStockRecord& stock);
  // The column map of the instrument, created empty and entered when missing; null for a null
  // record. The instrument becomes the most recently used one; the map stays valid until another
  // instrument is entered past the limit or the cache is cleared.
  GridCellMap* GetColumnMap(const foundation::CStockRecord* stock);
  // The column map of the instrument when it has one (the order of use unchanged); null otherwise.
  const GridCellMap* Find(const foundation::CStockRecord* stock) const;
  // Copies the cell into the map under the column (its state set to 0); nothing for a null map or
  // cell.
  static void StoreCachedCell(GridCellMap* map, int columnId, const CGridCell* cell);
  // The copy of the column, or null (also for a null map).
  static const CGridCell* FindCachedCell(const GridCellMap* map, int columnId);
  void Clear();

  // At most `limit` instruments (at least one); the least recently used ones beyond it go now.
  void SetLimit(std::size_t limit);
  std::size_t Limit() const { return m_limit; }
  std::size_t Size() const { return m_stocks.size(); }

 private:
  struct Entry {
    GridCellMap columns;
    std::list<std::uint64_t>::iterator use;
  };
  void Trim();

  std::unordered_map<std::uint64_t, Entry> m_stocks;
  // Keys, most recently used first.
  std::list<std::uint64_t> m_uses;
  std::size_t m_limit = static_cast<std::size_t>(-1);
};

}  // namespace grids
