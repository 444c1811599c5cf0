#include "grids/framework/CStockCellCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "foundation/CStockRecord.h"

namespace grids {

CStockCellCache::~CStockCellCache() { Clear(); }

std::string CStockCellCache::KeyOf(const foundation::CStockRecord& stock) {
  char type[16];
  std::snprintf(type, sizeof type, "%i,", static_cast<int>(static_cast<std::int16_t>(stock.Code().marketType)));
  return type + stock.GetCodeText();
}

GridCellMap* CStockCellCache::GetColumnMap(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return nullptr;
  std::string key = KeyOf(*stock);
  auto found = m_stocks.find(key);
  if (found != m_stocks.end()) {
    m_uses.splice(m_uses.begin(), m_uses, found->second.use);
    return &found->second.columns;
  }
  m_uses.push_front(key);
  Entry& entry = m_stocks[std::move(key)];
  entry.use = m_uses.begin();
  Trim();
  return &entry.columns;
}

const GridCellMap* CStockCellCache::Find(const foundation::CStockRecord* stock) const {
  if (stock == nullptr) return nullptr;
  const auto found = m_stocks.find(KeyOf(*stock));
  return found != m_stocks.end() ? &found->second.columns : nullptr;
}

void CStockCellCache::StoreCachedCell(GridCellMap* map, int columnId, const CGridCell* cell) {
  if (map == nullptr || cell == nullptr) return;
  CGridCell& copy = (*map)[columnId];
  copy = *cell;
  copy.state = 0;
}

const CGridCell* CStockCellCache::FindCachedCell(const GridCellMap* map, int columnId) {
  if (map == nullptr) return nullptr;
  const auto found = map->find(columnId);
  return found != map->end() ? &found->second : nullptr;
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
