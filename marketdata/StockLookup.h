#pragma once
// Looking instruments up in the code tables: by text (code, name or pinyin abbreviation) in one
// table or across the tables, by StockCode with the fall-back to the default stock, stepping
// through the instruments of a type, the collections of tables and records, and the built-in index
// instruments. Results are record pointers owned by their tables (see MarketTableLock.h for use
// off the user-interface thread).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CStockRecord.h"

namespace marketdata {

class CMarketTable;

// Look-up flags.
inline constexpr int kFindByCode = 0x01;          // the text's first 6 characters as a code
inline constexpr int kFindByName = 0x02;          // its first 31 characters as a name
inline constexpr int kFindByAbbreviation = 0x04;  // its first 4 characters as an abbreviation
inline constexpr int kFindNoDefault = 0x10;       // never fall back to the default stock
inline constexpr int kFindWholeClass = 0x20;      // a type without exchange searches its class

struct StockIndexResult {
  int index = -1;  // -1: not found
  CMarketTable* table = nullptr;
};

// The stock index of a text in one table; -1 for a table without stock array, the former-names
// table, an empty text, or flags that name no index. With several index flags the highest one's
// index is searched with the longest of their key lengths.
int FindStockIndexInTable(const CMarketTable* table, std::string_view text, int flags);
// The first table in map order that holds the text: every table for type 0; the tables of the
// type's group when it has an exchange or a group nibble; the tables of its class with
// kFindWholeClass; none otherwise. Filtered markets are passed over.
StockIndexResult FindStockIndex(std::string_view text, foundation::MarketType type, int flags);
foundation::CStockRecord* FindStockByText(std::string_view text, foundation::MarketType type, int flags, bool useDefault);
foundation::CStockRecord* FindStock(const foundation::StockCode* code, bool useDefault);
foundation::CStockRecord* FindStockOrDefault(const foundation::StockCode* code);
// In the sector-index table only.
foundation::CStockRecord* FindStockInMarket(std::string_view text, int flags);
// In every table except the sector-index and former-names tables.
foundation::CStockRecord* FindStockOutsideSectors(std::string_view text, foundation::MarketType type, int flags);
// The next or previous valid instrument of the type's range, wrapping round; null when none.
foundation::CStockRecord* FindNextStock(std::string_view text, foundation::MarketType type, int flags);
foundation::CStockRecord* FindPrevStock(std::string_view text, foundation::MarketType type, int flags);
// A record whose code's first character is neither zero nor a blank.
bool IsValidStock(const foundation::CStockRecord* record);
int GetStockIndexOfCode(const foundation::StockCode* code);

// Up to `limit` current records (sector-index and former-names tables left out), in keyboard
// order of their tables and array order, whose code text (kFindByCode), name (kFindByName) or an
// abbreviation form (kFindByAbbreviation) begins with the prefix, ASCII letter case ignored: the
// candidates of the keyboard entry.
int FindStocksByPrefix(std::string_view prefix, int flags, std::size_t limit,
                       std::vector<foundation::CStockRecord*>& out);

// The keyboard order of the tables: the markets listed come first, in list order (a market key
// with an exchange names that table, a bare market class every table of the class); the others
// follow in table-map order. An empty list keeps the table-map order.
void SetKeyboardMarketOrder(std::vector<foundation::MarketType> order);
std::vector<foundation::MarketType> GetKeyboardMarketOrder();

// Collections.
// Every record of every table (left-over records included), sector-index and former-names tables
// left out, only tables of the filter's class when it is non-zero; the array's size, or with a
// null array the number of such records.
int GetAllStocks(std::vector<foundation::CStockRecord*>* out, foundation::MarketType classFilter);
int GetMarketsOfClass(foundation::MarketType marketClass, std::vector<CMarketTable*>& out);
int GetMarketKeysOfClass(foundation::MarketType marketClass, std::vector<foundation::MarketType>& out);
int GetStocksOfGroup(foundation::MarketType type, std::vector<foundation::CStockRecord*>& out);
int GetMarketsOfGroup(foundation::MarketType type, std::vector<CMarketTable*>& out);
int GetStocksOfType(foundation::MarketType type, std::vector<foundation::CStockRecord*>& out);
foundation::CStockRecord* GetFirstStockOfType(foundation::MarketType type);

// Index instruments.
int GetIndexKind(const foundation::StockCode& code);
int GetIndexKindOfCode(std::string_view codeText);
int GetIndexKindOrOther(std::string_view codeText);
// The code text and market type of an index kind; the type is -1 for an unknown kind.
void GetIndexStockCode(int kind, std::string& codeText, int& marketType);
foundation::CStockRecord* GetIndexStock(int kind);

}  // namespace marketdata
