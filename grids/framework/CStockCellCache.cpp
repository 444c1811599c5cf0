#include "grids/framework/CStockCellCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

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
  std::size_t at = m_next < m_ids.size() && m_ids[m_next] == columnId
                       ? m_next
                       : static_cast<std::size_t>(std::find(m_ids.begin(), m_ids.end(), columnId) - m_ids.begin());
  if (at == m_ids.size()) {
    m_ids.push_back(columnId);
    m_cells.emplace_back();
  }
  m_next = at + 1;
  return m_cells[at];
}

void GridCellMap::StoreRow(std::span<const int> columnIds, std::span<const CGridCell* const> cells) {
  const std::size_t n = std::min(columnIds.size(), cells.size());
  const bool sameOrder =
      m_ids.size() >= n && std::equal(columnIds.begin(), columnIds.begin() + static_cast<std::ptrdiff_t>(n), m_ids.begin());
  for (std::size_t i = 0; i < n; ++i) {
    const CGridCell* cell = cells[i];
    if (cell == nullptr) continue;
    CachedCell& copy = sameOrder ? m_cells[i] : (*this)[columnIds[i]];
    // Most cells come again as they were: those are only read, never written.
    if (!copy.text.Holds(cell->text)) copy.text.Assign(cell->text);
    if (!copy.previousText.Holds(cell->previousText)) copy.previousText.Assign(cell->previousText);
    if (copy.data != cell->data) copy.data = cell->data;
  }
  if (sameOrder && n > 0) m_next = n;
}

const CachedCell* GridCellMap::Find(int columnId) const {
  const auto found = std::find(m_ids.begin(), m_ids.end(), columnId);
  return found != m_ids.end() ? &m_cells[static_cast<std::size_t>(found - m_ids.begin())] : nullptr;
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

GridCellMap* CStockCellCache::GetColumnMap(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return nullptr;
  const auto [found, entered] = m_stocks.try_emplace(PackedKeyOf(*stock));
  found->second.used = ++m_clock;
  if (entered && m_stocks.size() > m_limit) {
    GridCellMap* columns = &found->second.columns;
    Trim();
    return columns;
  }
  return &found->second.columns;
}

const GridCellMap* CStockCellCache::Find(const foundation::CStockRecord* stock) const {
  if (stock == nullptr) return nullptr;
  const auto found = m_stocks.find(PackedKeyOf(*stock));
  return found != m_stocks.end() ? &found->second.columns : nullptr;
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
  m_stocks.clear();
  m_outOrder.clear();
  m_nextOut = 0;
}

void CStockCellCache::SetLimit(std::size_t limit) {
  m_limit = std::max<std::size_t>(limit, 1);
  if (m_stocks.size() > m_limit) Trim();
}

void CStockCellCache::Trim() {
  // The most recently used entry is never the one dropped.
  while (m_stocks.size() > m_limit && m_stocks.size() > 1) {
    if (m_nextOut == m_outOrder.size()) {
      m_outOrder.clear();
      m_nextOut = 0;
      for (const auto& [key, entry] : m_stocks) m_outOrder.push_back({entry.used, key});
      std::sort(m_outOrder.begin(), m_outOrder.end(), [](const Use& a, const Use& b) { return a.used < b.used; });
    }
    const Use oldest = m_outOrder[m_nextOut++];
    const auto found = m_stocks.find(oldest.key);
    if (found != m_stocks.end() && found->second.used == oldest.used && oldest.used != m_clock) m_stocks.erase(found);
  }
}

}  // namespace grids
