#pragma once
// The process-wide map of code tables, keyed by market key (a market group such as 0x1100, or a
// whole class such as 0x2000), and the operations on tables and their type entries.
//
// The map keeps the order in which the system has always visited its tables: 17 buckets, a key's
// bucket being (the key sign-extended to 32 bits, as an unsigned number, shifted right by 4)
// modulo 17; buckets in ascending order, and inside a bucket the most recently entered key first.
// This order decides which table a look-up without market type searches first and the order of
// menu command numbers.

#include <memory>
#include <vector>

#include "marketdata/CMarketTable.h"

namespace marketdata {

class CMarketTableMap {
 public:
  static constexpr int kBucketCount = 17;
  static int BucketOf(foundation::MarketType key);

  // The table entered under exactly this key, or null.
  CMarketTable* Find(foundation::MarketType key) const;
  // Enters the table unless its key is taken; false (the caller keeps the table) otherwise.
  bool Insert(std::unique_ptr<CMarketTable>& table);
  // Takes the table of the key out of the map.
  std::unique_ptr<CMarketTable> Remove(foundation::MarketType key);
  void Clear();
  // Every table in map order.
  const std::vector<CMarketTable*>& Tables() const { return m_ordered; }
  std::size_t Size() const { return m_ordered.size(); }

 private:
  void Reorder();

  std::vector<std::unique_ptr<CMarketTable>> m_buckets[kBucketCount];  // newest last
  std::vector<CMarketTable*> m_ordered;
};

CMarketTableMap& GetMarketTableMap();

// Null for key 0; the table entered under the key; else the one under the key's class; else null.
CMarketTable* FindMarketTable(foundation::MarketType key);
// FindMarketTable of the type's group.
CMarketTable* GetMarketTable(foundation::MarketType type);
// Enters a table under its key: 1 and the map owns it; 0 (the caller keeps it) for a null table,
// key 0 or a key that is taken.
int RegisterMarketTable(std::unique_ptr<CMarketTable>& table);
// Removes, clears and deletes the table of the type's group; 0 when there is none.
int RemoveMarketTable(foundation::MarketType type);
// The two empty built-in tables: sector indexes (0x1400) and former names (0xF000).
void CreateBuiltInTables();
// Clears and deletes every table.
void DestroyAllTables();

// The sub-type slot of a type, at most 60.
int GetSubTypeSlot(foundation::MarketType type);
// The entry of the type in its table: slot GetSubTypeSlot, or entry 0 when that slot is not
// below the entry count; null without a table.
const MarketTypeEntry* GetMarketTypeEntry(foundation::MarketType type);
// Instruments and first index of a type (see the entry rules in MarketTables.cpp); 0 without a table.
int GetTypeStockCount(foundation::MarketType type);
int GetTypeFirstIndex(foundation::MarketType type);
// Appends the market type of every entry below the entry count with instruments; the array's size.
int GetListedTypes(const CMarketTable* table, std::vector<foundation::MarketType>& out);
// True when the futures table exists and has type entries.
bool HasFuturesTypes();

int SetStockAlias(std::string_view text, foundation::MarketType type, const StockAlias& alias);
const StockAlias* GetStockAlias(std::string_view text, foundation::MarketType type);

// Menu command numbers of the type entries.
int GetMarketMenuBaseId(foundation::MarketType type);
// Numbers the entries of every table of the type's class; always 1.
int AssignMarketMenuIds(foundation::MarketType type);
int FindMenuIdOfType(const CMarketTable* table, foundation::MarketType type);
int FindTypeOfMenuId(int menuId, const CMarketTable* table);
int FindMenuIdInGroup(foundation::MarketType group, foundation::MarketType rest);
int FindTypeOfMenuIdInAll(int menuId);
// The six pseudo categories ("所有指数" …) as entries 30 to 35 of the Shanghai table.
void AddAllCategoryEntries(foundation::MarketType type);

}  // namespace marketdata
