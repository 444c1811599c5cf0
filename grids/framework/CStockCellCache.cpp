#include "grids/framework/CStockCellCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "foundation/CStockRecord.h"

namespace grids {

CGridCell& GridCellMap::operator[](int columnId) {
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

const CGridCell* GridCellMap::Find(int columnId) const {
  const auto found = std::find(m_ids.begin(), m_ids.end(), columnId);
  return found != m_ids.end() ? &m_cells[static_cast<std::size_t>(found - m_ids.begin())] : nullptr;
}

const CGridCell& GridCellMap::at(int columnId) const {
  const CGridCell* cell = Find(columnId);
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
  const std::uint64_t key = PackedKeyOf(*stock);
  auto found = m_stocks.find(key);
  if (found != m_stocks.end()) {
    m_uses.splice(m_uses.begin(), m_uses, found->second.use);
    return &found->second.columns;
  }
  m_uses.push_front(key);
  Entry& entry = m_stocks[key];
  entry.use = m_uses.begin();
  Trim();
  return &entry.columns;
}

const GridCellMap* CStockCellCache::Find(const foundation::CStockRecord* stock) const {
  if (stock == nullptr) return nullptr;
  const auto found = m_stocks.find(PackedKeyOf(*stock));
  return found != m_stocks.end() ? &found->second.columns : nullptr;
}

void CStockCellCache::StoreCachedCell(GridCellMap* map, int columnId, const CGridCell* cell) {
  if (map == nullptr || cell == nullptr) return;
  CGridCell& copy = (*map)[columnId];
  copy = *cell;
  copy.state = 0;
}

const CGridCell* CStockCellCache::FindCachedCell(const GridCellMap* map, int columnId) {
  return map != nullptr ? map->Find(columnId) : nullptr;
}

void CStockCellCache::Clear() {
  m_stocks.clear();
  m_uses.clear();
}

void CStockCellCache::SetLimit(std::size_t limit) {
  m_limit = std::max<std::size_t>(limit, 1);
  Trim();
}

void CStockCellCache::Trim() {
  // The most recently used entry is never the one dropped.
  while (m_stocks.size() > m_limit && m_uses.size() > 1) {
    m_stocks.erase(m_uses.back());
    m_uses.pop_back();
  }
}

}  // namespace grids
