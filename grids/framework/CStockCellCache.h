#pragma once
// The cell cache of a report table: per instrument the last copy of each column's cell, so that a
// row rebuilt for an instrument (scrolling, paging, re-sorting) shows the values that came with
// earlier answers at once. Keys are "%i,%s" of the instrument's signed market type and its code
// text; storing a column again overwrites its copy. The cache keeps at most `Limit()` instruments
// and drops the least recently used one (stored or looked up through GetColumnMap) first.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grids/controls/GridTypes.h"

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace grids {

// A cached text: up to 15 bytes kept in place, longer texts on the heap. Sixteen bytes against a
// string's thirty-two, so that the cells of every instrument of a long list stay close together.
class CachedText {
 public:
  CachedText() { m_bytes[kLast] = 0; }
  CachedText(const CachedText& other);
  CachedText& operator=(const CachedText& other);
  CachedText(CachedText&& other) noexcept;
  CachedText& operator=(CachedText&& other) noexcept;
  ~CachedText() { Release(); }

  void Assign(std::string_view text) {
    const std::less<const char*> before;
    if (text.size() < kSize && !IsLong() && (before(text.data(), m_bytes) || !before(text.data(), m_bytes + kSize))) {
      // The usual case: a short text, not this one's own bytes, over a short one.
      CopyShort(m_bytes, text);
      m_bytes[kLast] = static_cast<char>(text.size());
      return;
    }
    AssignSlow(text);
  }
  // Whether the text is the given one: compared in place without a call for a short text.
  bool Holds(std::string_view text) const {
    if (IsLong()) return View() == text;
    const std::size_t n = text.size();
    if (n != InlineSize()) return false;
    return SameShort(m_bytes, text.data(), n);
  }
  std::string_view View() const {
    return IsLong() ? std::string_view(LongData(), LongSize()) : std::string_view(m_bytes, InlineSize());
  }
  std::string Str() const { return std::string(View()); }
  bool empty() const { return View().empty(); }
  friend bool operator==(const CachedText& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const CachedText& a, const CachedText& b) { return a.View() == b.View(); }
  friend std::ostream& operator<<(std::ostream& out, const CachedText& text) { return out << text.View(); }

 private:
  static constexpr std::size_t kSize = 16;
  static constexpr std::size_t kLast = kSize - 1;
  // The last byte: the inline length, or kLongMark when the text lives on the heap (its pointer
  // and length then take the first twelve bytes).
  static constexpr unsigned char kLongMark = 0xFF;

  bool IsLong() const { return static_cast<unsigned char>(m_bytes[kLast]) == kLongMark; }
  std::size_t InlineSize() const { return static_cast<unsigned char>(m_bytes[kLast]); }
  char* LongData() const;
  std::size_t LongSize() const;
  void Release();
  void AssignSlow(std::string_view text);
  // Compares the first and the last word of two texts of n bytes, n at least the word's size:
  // together the two words cover every byte.
  template <typename Word>
  static bool SameEnds(const char* a, const char* b, std::size_t n) {
    Word x[2];
    Word y[2];
    std::memcpy(&x[0], a, sizeof(Word));
    std::memcpy(&x[1], a + n - sizeof(Word), sizeof(Word));
    std::memcpy(&y[0], b, sizeof(Word));
    std::memcpy(&y[1], b + n - sizeof(Word), sizeof(Word));
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
  }
  // Compares fewer than sixteen bytes as CopyShort copies them.
  static bool SameShort(const char* a, const char* b, std::size_t n) {
    if (n >= 8) return SameEnds<std::uint64_t>(a, b, n);
    if (n >= 4) return SameEnds<std::uint32_t>(a, b, n);
    return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
  }
  // Copies fewer than sixteen bytes with two overlapping fixed-size moves each, never reading
  // past the text.
  static void CopyShort(char* to, std::string_view text) {
    const char* from = text.data();
    const std::size_t n = text.size();
    if (n >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  }

  alignas(8) char m_bytes[kSize];
};

// The copy of one cell: its text, the text before its last change and its data word. A copy's
// state is always 0.
struct CachedCell {
  static constexpr std::uint32_t state = 0;
  CachedText text;
  CachedText previousText;
  std::uintptr_t data = 0;
};

// The cached cells of one instrument by column id: a few dozen at most, kept side by side with
// their ids in the order they were first stored. A row is stored column after column in the same
// order each time, so a column is looked for at its place in the last row before the ids are
// searched.
class GridCellMap {
 public:
  // The copy of the column, entered empty when missing.
  CachedCell& operator[](int columnId);
  // The copy of the column, or null.
  const CachedCell* Find(int columnId) const;
  // The copy of the column; throws std::out_of_range when there is none.
  const CachedCell& at(int columnId) const;
  std::size_t size() const { return m_slots.size(); }
  // Stores the cells of a whole row under their columns' ids (a null cell stores nothing), as
  // many calls of StoreCachedCell would; quickest when the ids come in the order of the last row.
  void StoreRow(std::span<const int> columnIds, std::span<const CGridCell* const> cells);
  // Asks for the cells from memory ahead of their use (a hint only).
  void Prefetch() const;

 private:
  struct Slot {
    int id = 0;
    CachedCell cell;
  };
  std::vector<Slot> m_slots;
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
  static const CachedCell* FindCachedCell(const GridCellMap* map, int columnId);
  void Clear();

  // At most `limit` instruments (at least one); the least recently used ones beyond it go now.
  void SetLimit(std::size_t limit);
  std::size_t Limit() const { return m_limit; }
  std::size_t Size() const { return m_count; }

 private:
  struct Entry {
    GridCellMap columns;
    // When it was last used: a count of uses that only grows.
    std::uint64_t used = 0;
    std::uint64_t key = 0;
    bool live = false;
  };
  struct Use {
    std::uint64_t used;
    std::uint64_t key;
  };
  // A place of the key table: the key and its entry's index + 1 (0 for a free place).
  struct Place {
    std::uint64_t key = 0;
    std::uint32_t entry = 0;
  };
  // The place of the key, or of the free place where it would go.
  std::size_t PlaceOf(std::uint64_t key) const;
  Entry* FindEntry(std::uint64_t key) const;
  void Erase(std::uint64_t key);
  void GrowPlaces();
  void Trim();

  // The instruments' entries, each where it was entered (a deque never moves its elements), with
  // the indexes of dropped ones to be used again; the keys in an open table of linear probing.
  std::deque<Entry> m_entries;
  std::vector<std::uint32_t> m_freeEntries;
  std::vector<Place> m_places;
  std::size_t m_count = 0;
  std::uint64_t m_clock = 0;
  // The instruments by their last use at the last look, oldest first, from m_nextOut on. One
  // used since then (its count changed) or entered since then is newer than every one still
  // listed unchanged, so the first unchanged one is the least recently used; the list is made
  // again only when it runs out, and uses themselves never touch it.
  std::vector<Use> m_outOrder;
  std::size_t m_nextOut = 0;
  std::size_t m_limit = static_cast<std::size_t>(-1);
};

}  // namespace grids
