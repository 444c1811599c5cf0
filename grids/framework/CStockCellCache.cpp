#include "grids/framework/CStockCellCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include "foundation/CStockRecord.h"

namespace grids {

CachedText::CachedText(const CachedText& other) {
  m_bytes[kLast] = 0;
  AssignSlow(other.View());
}

CachedText& CachedText::operator=(const CachedText& other) {
  if (this != &other) Assign(other.View());
  return *this;
}

CachedText::CachedText(CachedText&& other) noexcept {
  std::memcpy(m_bytes, other.m_bytes, kSize);
  other.m_bytes[kLast] = 0;
}

CachedText& CachedText::operator=(CachedText&& other) noexcept {
  if (this != &other) {
    Release();
    std::memcpy(m_bytes, other.m_bytes, kSize);
    other.m_bytes[kLast] = 0;
  }
  return *this;
}

char* CachedText::LongData() const {
  char* data = nullptr;
  std::memcpy(&data, m_bytes, sizeof data);
  return data;
}

std::size_t CachedText::LongSize() const {
  std::uint32_t size = 0;
  std::memcpy(&size, m_bytes + sizeof(char*), sizeof size);
  return size;
}

void CachedText::Release() {
  if (IsLong()) delete[] LongData();
  m_bytes[kLast] = 0;
}

void CachedText::AssignSlow(std::string_view text) {
  const std::string_view own = View();
  const std::less<const char*> before;
  if (!text.empty() && !before(text.data(), own.data()) && before(text.data(), own.data() + own.size())) {
    // A part of this very text: taken from a copy.
    const std::string copy(text);
    AssignSlow(copy);
    return;
  }
  if (IsLong() && LongSize() == text.size()) {
    std::memcpy(LongData(), text.data(), text.size());
    return;
  }
  Release();
  if (text.size() < kSize) {
    CopyShort(m_bytes, text);
    m_bytes[kLast] = static_cast<char>(text.size());
    return;
  }
  char* data = new char[text.size()];
  std::memcpy(data, text.data(), text.size());
  const auto size = static_cast<std::uint32_t>(text.size());
  std::memcpy(m_bytes, &data, sizeof data);
  std::memcpy(m_bytes + sizeof(char*), &size, sizeof size);
  m_bytes[kLast] = static_cast<char>(kLongMark);
}

CachedCell& GridCellMap::operator[](int columnId) {
  std::size_t at = m_next;
  if (at >= m_slots.size() || m_slots[at].id != columnId) {
    at = 0;
    while (at < m_slots.size() && m_slots[at].id != columnId) ++at;
    if (at == m_slots.size()) m_slots.emplace_back().id = columnId;
  }
  m_next = at + 1;
  return m_slots[at].cell;
}

void GridCellMap::StoreRow(std::span<const int> columnIds, std::span<const CGridCell* const> cells) {
  const std::size_t n = std::min(columnIds.size(), cells.size());
  if (m_slots.empty()) {
    // A first row: its slots in one block of the row's size.
    m_slots.reserve(n);
  } else {
    // The slots are read one after the other below, each behind a few compares: asked for all at
    // once, they come from memory together rather than one by one.
    Prefetch();
  }
  Slot* slots = m_slots.data();
  std::size_t count = m_slots.size();
  for (std::size_t i = 0; i < n; ++i) {
    const CGridCell* cell = cells[i];
    if (cell == nullptr) continue;
    // Ids are never entered twice, so a slot at the column's own place in the row is its slot.
    CachedCell* copy = nullptr;
    if (i < count && slots[i].id == columnIds[i]) {
      copy = &slots[i].cell;
      m_next = i + 1;
    } else {
      copy = &(*this)[columnIds[i]];
      slots = m_slots.data();
      count = m_slots.size();
    }
    // Most cells come again as they were: those are only read, never written.
    if (!copy->text.Holds(cell->text)) copy->text.Assign(cell->text);
    if (!copy->previousText.Holds(cell->previousText)) copy->previousText.Assign(cell->previousText);
    if (copy->data != cell->data) copy->data = cell->data;
  }
}

void GridCellMap::Prefetch() const {
  const char* bytes = reinterpret_cast<const char*>(m_slots.data());
  const std::size_t size = m_slots.size() * sizeof(Slot);
  for (std::size_t at = 0; at < size; at += 64) __builtin_prefetch(bytes + at);
}

const CachedCell* GridCellMap::Find(int columnId) const {
  for (const Slot& slot : m_slots) {
    if (slot.id == columnId) return &slot.cell;
  }
  return nullptr;
}

const CachedCell& GridCellMap::at(int columnId) const {
  const CachedCell* cell = Find(columnId);
  if (cell == nullptr) throw std::out_of_range("no cached cell of the column");
  return *cell;
}

CStockCellCache::~CStockCellCache() { Clear(); }

std::string CStockCellCache::KeyOf(const foundation::CStockRecord& stock) {
  char type[16];
  std::snprintf(type, sizeof type, "%i,", static_cast<int>(static_cast<std::int16_t>(stock.Code().marketType)));
  return type + stock.GetCodeText();
}

std::uint64_t CStockCellCache::PackedKeyOf(const foundation::CStockRecord& stock) {
  const foundation::StockCode& code = stock.Code();
  std::uint64_t key = code.marketType;
  for (std::size_t i = 0; i < code.code.size() && code.code[i] != '\0'; ++i) {
    key |= static_cast<std::uint64_t>(static_cast<unsigned char>(code.code[i])) << (16 + 8 * i);
  }
  return key;
}

namespace {

// The first place of a key in a table of `mask` + 1 places: the packed keys differ mostly in their
// high code bytes, so every bit is mixed into the low ones that are taken.
std::size_t CellCacheHomePlace(std::uint64_t key, std::size_t mask) {
  std::uint64_t h = key;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return static_cast<std::size_t>(h) & mask;
}

}  // namespace

std::size_t CStockCellCache::PlaceOf(std::uint64_t key) const {
  const std::size_t mask = m_places.size() - 1;
  std::size_t at = CellCacheHomePlace(key, mask);
  while (m_places[at].entry != 0 && m_places[at].key != key) at = (at + 1) & mask;
  return at;
}

CStockCellCache::Entry* CStockCellCache::FindEntry(std::uint64_t key) const {
  if (m_places.empty()) return nullptr;
  const Place& place = m_places[PlaceOf(key)];
  return place.entry != 0 ? const_cast<Entry*>(&m_entries[place.entry - 1]) : nullptr;
}

void CStockCellCache::GrowPlaces() {
  std::vector<Place> old = std::move(m_places);
  m_places.assign(std::max<std::size_t>(16, old.size() * 2), Place{});
  for (const Place& place : old) {
    if (place.entry != 0) m_places[PlaceOf(place.key)] = place;
  }
}

void CStockCellCache::Erase(std::uint64_t key) {
  if (m_places.empty()) return;
  std::size_t hole = PlaceOf(key);
  if (m_places[hole].entry == 0) return;
  const std::uint32_t index = m_places[hole].entry - 1;
  Entry& entry = m_entries[index];
  entry.columns = GridCellMap();
  entry.live = false;
  entry.used = 0;
  m_freeEntries.push_back(index);
  --m_count;
  // The keys after the hole that could not take their first place move back into it, so that
  // every key stays reachable from its first place without a gap.
  const std::size_t mask = m_places.size() - 1;
  for (std::size_t at = (hole + 1) & mask; m_places[at].entry != 0; at = (at + 1) & mask) {
    const std::size_t home = CellCacheHomePlace(m_places[at].key, mask);
    const bool stays = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
    if (!stays) {
      m_places[hole] = m_places[at];
      hole = at;
    }
  }
  m_places[hole] = Place{};
}

GridCellMap* CStockCellCache::GetColumnMap(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return nullptr;
  const std::uint64_t key = PackedKeyOf(*stock);
  if (m_places.empty()) GrowPlaces();
  std::size_t at = PlaceOf(key);
  if (m_places[at].entry != 0) {
    const std::size_t index = m_places[at].entry - 1;
    Entry& entry = m_entries[index];
    entry.used = ++m_clock;
    // Rows are mostly stored again in the order they were first stored, which is the order of the
    // entries: the next ones are asked for from memory now, the entry after next itself and the
    // cells of the next, whose entry came with the call before.
    if (index + 2 < m_entries.size()) __builtin_prefetch(&m_entries[index + 2]);
    if (index + 1 < m_entries.size()) m_entries[index + 1].columns.Prefetch();
    return &entry.columns;
  }
  if ((m_count + 1) * 2 > m_places.size()) {
    GrowPlaces();
    at = PlaceOf(key);
  }
  std::uint32_t index = 0;
  if (!m_freeEntries.empty()) {
    index = m_freeEntries.back();
    m_freeEntries.pop_back();
  } else {
    index = static_cast<std::uint32_t>(m_entries.size());
    m_entries.emplace_back();
  }
  Entry& entry = m_entries[index];
  entry.key = key;
  entry.live = true;
  entry.used = ++m_clock;
  m_places[at] = Place{key, index + 1};
  ++m_count;
  if (m_count > m_limit) Trim();
  return &entry.columns;
}

const GridCellMap* CStockCellCache::Find(const foundation::CStockRecord* stock) const {
  if (stock == nullptr) return nullptr;
  const Entry* entry = FindEntry(PackedKeyOf(*stock));
  return entry != nullptr ? &entry->columns : nullptr;
}

void CStockCellCache::StoreCachedCell(GridCellMap* map, int columnId, const CGridCell* cell) {
  if (map == nullptr || cell == nullptr) return;
  CachedCell& copy = (*map)[columnId];
  copy.text.Assign(cell->text);
  copy.previousText.Assign(cell->previousText);
  copy.data = cell->data;
}

const CachedCell* CStockCellCache::FindCachedCell(const GridCellMap* map, int columnId) {
  return map != nullptr ? map->Find(columnId) : nullptr;
}

void CStockCellCache::Clear() {
  m_entries.clear();
  m_freeEntries.clear();
  m_places.clear();
  m_count = 0;
  m_outOrder.clear();
  m_nextOut = 0;
}

void CStockCellCache::SetLimit(std::size_t limit) {
  m_limit = std::max<std::size_t>(limit, 1);
  if (m_count > m_limit) Trim();
}

void CStockCellCache::Trim() {
  // The most recently used entry is never the one dropped.
  while (m_count > m_limit && m_count > 1) {
    if (m_nextOut == m_outOrder.size()) {
      m_outOrder.clear();
      m_nextOut = 0;
      for (const Entry& entry : m_entries) {
        if (entry.live) m_outOrder.push_back({entry.used, entry.key});
      }
      std::sort(m_outOrder.begin(), m_outOrder.end(), [](const Use& a, const Use& b) { return a.used < b.used; });
    }
    const Use oldest = m_outOrder[m_nextOut++];
    const Entry* found = FindEntry(oldest.key);
    if (found != nullptr && found->used == oldest.used && oldest.used != m_clock) Erase(oldest.key);
  }
}

}  // namespace grids
