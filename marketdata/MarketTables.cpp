#include "marketdata/MarketTables.h"

#include <algorithm>

#include "marketdata/MarketTableLock.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr int kShanghaiMenuOffset = 70;
constexpr MarketType kShanghaiGroup = 0x1100;

struct PseudoCategory {
  MarketType type;
  const char* name;
};

constexpr PseudoCategory kPseudoCategories[] = {
    {0x1140, "所有指数"}, {0x1141, "所有A股"},   {0x1142, "所有B股"},
    {0x1143, "所有债券"}, {0x1144, "所有基金 "}, {0x114A, "所有权证 "},
};
constexpr int kFirstPseudoSlot = 30;

bool EntryHasInstruments(const MarketTypeEntry& entry) { return entry.stockCount > 0; }

int EntryLimit(const CMarketTable& table) {
  return std::clamp<int>(table.Head().entryCount, 0, MarketTableHead::kMaxEntries);
}

// The entry that the type counts come from (see GetTypeStockCount).
const MarketTypeEntry* CountingEntry(MarketType type) {
  const CMarketTable* table = GetMarketTable(type);
  if (table == nullptr) return nullptr;
  const MarketTableHead& head = table->Head();
  const int count = head.entryCount;
  if (count <= 0) return nullptr;
  int slot = GetSubTypeSlot(type);
  if (slot < 0 || slot >= count) slot = 0;
  if (slot >= MarketTableHead::kMaxEntries) slot = 0;
  // A type without a named entry of its own counts as the market's last type.
  if (count >= 1 && count <= MarketTableHead::kMaxEntries - 1 &&
      head.entries[static_cast<std::size_t>(slot)].name.empty()) {
    return &head.entries[static_cast<std::size_t>(count - 1)];
  }
  return &head.entries[static_cast<std::size_t>(slot)];
}

}  // namespace

int CMarketTableMap::BucketOf(MarketType key) {
  const auto widened = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(key)));
  return static_cast<int>((widened >> 4) % kBucketCount);
}

CMarketTable* CMarketTableMap::Find(MarketType key) const {
  for (const auto& table : m_buckets[BucketOf(key)]) {
    if (table->Key() == key) return table.get();
  }
  return nullptr;
}

bool CMarketTableMap::Insert(std::unique_ptr<CMarketTable>& table) {
  if (!table || Find(table->Key()) != nullptr) return false;
  m_buckets[BucketOf(table->Key())].push_back(std::move(table));
  Reorder();
  return true;
}

std::unique_ptr<CMarketTable> CMarketTableMap::Remove(MarketType key) {
  auto& bucket = m_buckets[BucketOf(key)];
  for (auto it = bucket.begin(); it != bucket.end(); ++it) {
    if ((*it)->Key() == key) {
      std::unique_ptr<CMarketTable> table = std::move(*it);
      bucket.erase(it);
      Reorder();
      return table;
    }
  }
  return nullptr;
}

void CMarketTableMap::Clear() {
  for (auto& bucket : m_buckets) bucket.clear();
  m_ordered.clear();
}

void CMarketTableMap::Reorder() {
  m_ordered.clear();
  for (const auto& bucket : m_buckets) {
    for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) m_ordered.push_back(it->get());
  }
}

CMarketTableMap& GetMarketTableMap() {
  static CMarketTableMap map;
  return map;
}

CMarketTable* FindMarketTable(MarketType key) {
  if (key == 0) return nullptr;
  const CMarketTableMap& map = GetMarketTableMap();
  if (CMarketTable* table = map.Find(key)) return table;
  const MarketType marketClass = GetMarketClass(key);
  if (marketClass == 0) return nullptr;
  return map.Find(marketClass);
}

CMarketTable* GetMarketTable(MarketType type) { return FindMarketTable(GetMarketGroup(type)); }

int RegisterMarketTable(std::unique_ptr<CMarketTable>& table) {
  if (!table || table->Key() == 0) return 0;
  MarketTablesWriteLock lock;
  return GetMarketTableMap().Insert(table) ? 1 : 0;
}

int RemoveMarketTable(MarketType type) {
  MarketTablesWriteLock lock;
  std::unique_ptr<CMarketTable> table = GetMarketTableMap().Remove(GetMarketGroup(type));
  if (!table) return 0;
  table->ClearStocks();
  return 1;
}

void CreateBuiltInTables() {
  MarketTablesWriteLock lock;
  for (MarketType key : {kMarketSectorIndex, kMarketFormerNames}) {
    auto table = std::make_unique<CMarketTable>(key);
    GetMarketTableMap().Insert(table);
  }
}

void DestroyAllTables() {
  MarketTablesWriteLock lock;
  for (CMarketTable* table : GetMarketTableMap().Tables()) table->ClearStocks();
  GetMarketTableMap().Clear();
}

int GetSubTypeSlot(MarketType type) {
  return std::min(GetMarketSubTypeIndex(type), MarketTableHead::kMaxEntries);
}

const MarketTypeEntry* GetMarketTypeEntry(MarketType type) {
  const CMarketTable* table = GetMarketTable(type);
  if (table == nullptr) return nullptr;
  int slot = GetSubTypeSlot(type);
  if (slot < 0 || slot >= table->Head().entryCount || slot >= MarketTableHead::kMaxEntries) slot = 0;
  return &table->Head().entries[static_cast<std::size_t>(slot)];
}

int GetTypeStockCount(MarketType type) {
  const MarketTypeEntry* entry = CountingEntry(type);
  return entry != nullptr ? entry->stockCount : 0;
}

int GetTypeFirstIndex(MarketType type) {
  const MarketTypeEntry* entry = CountingEntry(type);
  return entry != nullptr ? entry->firstIndex : 0;
}

int GetListedTypes(const CMarketTable* table, std::vector<MarketType>& out) {
  if (table == nullptr) return 0;
  const int limit = EntryLimit(*table);
  for (int i = 0; i < limit; ++i) {
    const MarketTypeEntry& entry = table->Head().entries[static_cast<std::size_t>(i)];
    if (EntryHasInstruments(entry)) out.push_back(entry.marketType);
  }
  return static_cast<int>(out.size());
}

bool HasFuturesTypes() {
  const CMarketTable* table = GetMarketTable(kMarketClassFutures);
  return table != nullptr && table->Head().entryCount > 0;
}

int SetStockAlias(std::string_view text, MarketType type, const StockAlias& alias) {
  MarketTablesWriteLock lock;
  CMarketTable* table = GetMarketTable(type);
  return table != nullptr ? table->SetAlias(text, alias) : 0;
}

const StockAlias* GetStockAlias(std::string_view text, MarketType type) {
  const CMarketTable* table = GetMarketTable(type);
  return table != nullptr ? table->GetAlias(text) : nullptr;
}

int GetMarketMenuBaseId(MarketType type) {
  switch (GetMarketClass(type)) {
    case 0x1000: return 26637;
    case 0x2000: return 26717;
    case 0x8000: return 26937;
    case 0x5000: return 26837;
    case 0x4000: return 26576;
    default: return -1;
  }
}

int AssignMarketMenuIds(MarketType type) {
  MarketTablesWriteLock lock;
  int next = GetMarketMenuBaseId(type);
  for (CMarketTable* table : GetMarketTableMap().Tables()) {
    if (!IsSameMarketClass(table->Key(), type)) continue;
    MarketTableHead& head = table->Head();
    head.menuIds.fill(0);
    for (int i = 0; i < MarketTableHead::kMaxEntries; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      if (!head.typeNames[slot].empty() || EntryHasInstruments(head.entries[slot])) {
        head.menuIds[slot] = static_cast<std::uint32_t>(next++);
      }
    }
  }
  return 1;
}

int FindMenuIdOfType(const CMarketTable* table, MarketType type) {
  if (table == nullptr) return -1;
  const MarketTableHead& head = table->Head();
  const int limit = EntryLimit(*table);
  for (int i = 0; i < limit; ++i) {
    const MarketTypeEntry& entry = head.entries[static_cast<std::size_t>(i)];
    if (entry.marketType == type && (EntryHasInstruments(entry) || entry.marketType != 0)) {
      return static_cast<int>(head.menuIds[static_cast<std::size_t>(i)]);
    }
  }
  // The Shanghai table keeps its pseudo categories beyond the entry count.
  if (GetMarketGroup(table->Key()) == kShanghaiGroup) {
    for (int i = limit; i < MarketTableHead::kMaxEntries; ++i) {
      if (head.entries[static_cast<std::size_t>(i)].marketType == type) {
        return static_cast<int>(head.menuIds[static_cast<std::size_t>(i)]);
      }
    }
  }
  return -1;
}

int FindTypeOfMenuId(int menuId, const CMarketTable* table) {
  if (table == nullptr) return -1;
  const MarketTableHead& head = table->Head();
  const int limit = EntryLimit(*table);
  for (int i = 0; i < limit; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (EntryHasInstruments(head.entries[slot]) &&
        head.menuIds[slot] == static_cast<std::uint32_t>(menuId)) {
      return head.entries[slot].marketType;
    }
  }
  if (GetMarketGroup(table->Key()) == kShanghaiGroup) {
    for (int i = limit; i < MarketTableHead::kMaxEntries; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      if (head.menuIds[slot] == static_cast<std::uint32_t>(menuId)) {
        return head.entries[slot].marketType;
      }
    }
  }
  return -1;
}

int FindMenuIdInGroup(MarketType group, MarketType rest) {
  for (const CMarketTable* table : GetMarketTableMap().Tables()) {
    if (GetMarketGroup(table->Key()) != group) continue;
    const int id = FindMenuIdOfType(table, static_cast<MarketType>(group | rest));
    if (id != -1) return id;
  }
  return -1;
}

int FindTypeOfMenuIdInAll(int menuId) {
  for (const CMarketTable* table : GetMarketTableMap().Tables()) {
    const int type = FindTypeOfMenuId(menuId, table);
    if (type != -1) return type;
  }
  return -1;
}

void AddAllCategoryEntries(MarketType /*type*/) {
  MarketTablesWriteLock lock;
  CMarketTable* table = FindMarketTable(kShanghaiGroup);
  if (table == nullptr || !table->HasStockArray()) return;
  MarketTableHead& head = table->Head();
  const int base = GetMarketMenuBaseId(kMarketClassStock) + kShanghaiMenuOffset;
  for (int i = 0; i < 6; ++i) {
    const auto slot = static_cast<std::size_t>(kFirstPseudoSlot + i);
    head.entries[slot].marketType = kPseudoCategories[i].type;
    head.typeNames[slot] = kPseudoCategories[i].name;
    head.menuIds[slot] = static_cast<std::uint32_t>(base + i);
  }
}

}  // namespace marketdata
