#include "marketdata/StockLookup.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>

#include "foundation/DefaultStock.h"
#include "foundation/MarketAccess.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/DataFolders.h"
#include "marketdata/MarketTables.h"

namespace marketdata {

using namespace foundation;

namespace {

bool IsSkippedByCollections(const CMarketTable* table) {
  return table->Key() == kMarketFormerNames || table->Key() == kMarketSectorIndex;
}

// Which tables a look-up of the type visits.
enum class Scope { kAll, kGroup, kClass, kNone };

Scope ScopeOf(MarketType type, int flags) {
  if (type == 0) return Scope::kAll;
  if ((type & 0x0FF0) != 0) return Scope::kGroup;
  if ((flags & kFindWholeClass) != 0 && GetMarketClass(type) != 0) return Scope::kClass;
  return Scope::kNone;
}

bool InScope(const CMarketTable* table, MarketType type, Scope scope) {
  switch (scope) {
    case Scope::kAll: return true;
    case Scope::kGroup: return GetMarketGroup(table->Key()) == GetMarketGroup(type);
    case Scope::kClass: return GetMarketClass(table->Key()) == GetMarketClass(type);
    case Scope::kNone: break;
  }
  return false;
}

// The tables of the type's group, or of its class when it has no exchange.
bool InGroupOrClass(const CMarketTable* table, MarketType type) {
  if (GetMarketExchange(type) == 0) return GetMarketClass(table->Key()) == GetMarketClass(type);
  return GetMarketGroup(table->Key()) == GetMarketGroup(type);
}

// The market filter is empty in most runs: that is told without building any text.
bool IsFiltered(MarketType type, std::string_view text) {
  return type != 0 && !foundation::IsMarketFilterEmpty() && foundation::IsMarketInFilter(type, text);
}

CStockRecord* DefaultOrNull(bool useDefault) { return useDefault ? GetDefaultStock() : nullptr; }

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i];
    char b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

bool MatchesPrefix(const CStockRecord& record, std::string_view prefix, int flags) {
  if ((flags & kFindByCode) != 0 && StartsWithFolded(record.GetCodeText(), prefix)) return true;
  if ((flags & kFindByName) != 0 && StartsWithFolded(record.GetName(), prefix)) return true;
  if ((flags & kFindByAbbreviation) != 0) {
    const std::string& second = record.GetSecondName();
    for (std::size_t at = 0; at < second.size(); at += 4) {
      std::string_view form = std::string_view(second).substr(at, 4);
      form = form.substr(0, form.find('\0'));
      if (!form.empty() && StartsWithFolded(form, prefix)) return true;
    }
  }
  return false;
}

CStockRecord* StepStock(std::string_view text, MarketType type, int flags, int direction) {
  const StockIndexResult found = FindStockIndex(text, type, flags);
  if (found.index == -1) return nullptr;
  const CMarketTable* table = GetMarketTable(type);
  const int first = GetTypeFirstIndex(type);
  const int count = GetTypeStockCount(type);
  if (table == nullptr || count <= 0) return nullptr;
  const int last = first + count - 1;
  const int start = found.index;
  int i = start;
  int visited = 0;
  // Every step lands inside the range, so the walk ends after one round.
  for (int steps = 0; steps <= count; ++steps) {
    if (direction > 0) {
      i = (i + 1 > last) ? first : i + 1;
    } else {
      i = (i - 1 < first) ? last : i - 1;
    }
    if (i == start) return nullptr;
    CStockRecord* record = table->GetStockAt(i);
    if (IsValidStock(record)) return record;
    if (++visited >= count) return nullptr;
  }
  return nullptr;
}

}  // namespace

int FindStockIndexInTable(const CMarketTable* table, std::string_view text, int flags) {
  if (table == nullptr || !table->HasStockArray() || table->Key() == kMarketFormerNames) return -1;
  if (text.empty() || text.front() == '\0') return -1;
  text = text.substr(0, text.find('\0'));
  StockIndexKind kind;
  if ((flags & kFindByAbbreviation) != 0) {
    kind = StockIndexKind::kAbbreviation;
  } else if ((flags & kFindByName) != 0) {
    kind = StockIndexKind::kName;
  } else if ((flags & kFindByCode) != 0) {
    kind = StockIndexKind::kCode;
  } else {
    return -1;
  }
  std::size_t keyBytes = 0;
  if ((flags & kFindByName) != 0) {
    keyBytes = CMarketTable::kNameKeyBytes;
  } else if ((flags & kFindByCode) != 0) {
    keyBytes = CMarketTable::kCodeKeyBytes;
  } else {
    keyBytes = CMarketTable::kAbbreviationKeyBytes;
  }
  return table->FindIndex(kind, text, keyBytes);
}

StockIndexResult FindStockIndex(std::string_view text, MarketType type, int flags) {
  const Scope scope = ScopeOf(type, flags);
  if (scope == Scope::kNone) return {};
  // The filter only ever discards what was found, so it is asked once, at the first find.
  int filtered = -1;
  for (CMarketTable* table : GetMarketTableMap().Tables()) {
    if (table == nullptr || !InScope(table, type, scope)) continue;
    const int index = FindStockIndexInTable(table, text, flags);
    if (index == -1) continue;
    if (filtered == -1) filtered = IsFiltered(type, text) ? 1 : 0;
    if (filtered == 1) return {};
    return {index, table};
  }
  return {};
}

CStockRecord* FindStockByText(std::string_view text, MarketType type, int flags, bool useDefault) {
  const StockIndexResult found = FindStockIndex(text, type, flags);
  if (found.table != nullptr) {
    if (CStockRecord* record = found.table->GetStockAt(found.index)) return record;
  }
  if ((flags & kFindNoDefault) != 0) return nullptr;
  return DefaultOrNull(useDefault);
}

CStockRecord* FindStock(const StockCode* code, bool useDefault) {
  if (code == nullptr) return DefaultOrNull(useDefault);
  const StockIndexResult found = FindStockIndex(
      std::string_view(code->code.data(), StockCode::kCodeLength), code->marketType, kFindByCode);
  if (found.table != nullptr) {
    if (CStockRecord* record = found.table->GetStockAt(found.index)) return record;
  }
  return DefaultOrNull(useDefault);
}

CStockRecord* FindStockOrDefault(const StockCode* code) { return FindStock(code, true); }

CStockRecord* FindStockInMarket(std::string_view text, int flags) {
  for (const CMarketTable* table : GetMarketTableMap().Tables()) {
    if (table->Key() != kMarketSectorIndex) continue;
    return table->GetStockAt(FindStockIndexInTable(table, text, flags));
  }
  return nullptr;
}

CStockRecord* FindStockOutsideSectors(std::string_view text, MarketType type, int flags) {
  const bool filtered = IsFiltered(type, text);
  for (const CMarketTable* table : GetMarketTableMap().Tables()) {
    if (IsSkippedByCollections(table)) continue;
    const int index = FindStockIndexInTable(table, text, flags);
    if (index == -1 || filtered) continue;
    if (CStockRecord* record = table->GetStockAt(index)) return record;
  }
  return nullptr;
}

CStockRecord* FindNextStock(std::string_view text, MarketType type, int flags) {
  return StepStock(text, type, flags, +1);
}

CStockRecord* FindPrevStock(std::string_view text, MarketType type, int flags) {
  return StepStock(text, type, flags, -1);
}

bool IsValidStock(const CStockRecord* record) {
  if (record == nullptr) return false;
  const char first = record->Code().code[0];
  return first != '\0' && first != ' ';
}

int GetStockIndexOfCode(const StockCode* code) {
  if (code == nullptr) return -1;
  return FindStockIndex(std::string_view(code->code.data(), StockCode::kCodeLength),
                        code->marketType, kFindByCode)
      .index;
}

namespace {

std::mutex g_keyboardOrderMutex;
std::vector<MarketType>& KeyboardOrder() {
  static std::vector<MarketType> order;
  return order;
}

// The place of a table in the keyboard order: its first entry in the list, else after the list.
std::size_t KeyboardRank(const std::vector<MarketType>& order, MarketType key) {
  for (std::size_t i = 0; i < order.size(); ++i) {
    const MarketType listed = order[i];
    if (listed == key || ((listed & 0x0FFF) == 0 && GetMarketClass(listed) == GetMarketClass(key))) return i;
  }
  return order.size();
}

}  // namespace

void SetKeyboardMarketOrder(std::vector<MarketType> order) {
  std::lock_guard lock(g_keyboardOrderMutex);
  KeyboardOrder() = std::move(order);
}

std::vector<MarketType> GetKeyboardMarketOrder() {
  std::lock_guard lock(g_keyboardOrderMutex);
  return KeyboardOrder();
}

int FindStocksByPrefix(std::string_view prefix, int flags, std::size_t limit,
                       std::vector<CStockRecord*>& out) {
  const std::size_t before = out.size();
  if (prefix.empty()) return 0;
  std::vector<const CMarketTable*> tables(GetMarketTableMap().Tables().begin(), GetMarketTableMap().Tables().end());
  const std::vector<MarketType> order = GetKeyboardMarketOrder();
  std::stable_sort(tables.begin(), tables.end(), [&order](const CMarketTable* a, const CMarketTable* b) {
    return KeyboardRank(order, a->Key()) < KeyboardRank(order, b->Key());
  });
  for (const CMarketTable* table : tables) {
    if (IsSkippedByCollections(table)) continue;
    for (int i = 0; i < table->GetStockCount(); ++i) {
      if (out.size() - before >= limit) return static_cast<int>(out.size() - before);
      CStockRecord* record = table->GetStockAt(i);
      if (IsValidStock(record) && MatchesPrefix(*record, prefix, flags)) out.push_back(record);
    }
  }
  return static_cast<int>(out.size() - before);
}

int GetAllStocks(std::vector<CStockRecord*>* out, MarketType classFilter) {
  int count = 0;
  for (const CMarketTable* table : GetMarketTableMap().Tables()) {
    if (IsSkippedByCollections(table)) continue;
    if (classFilter != 0 && !IsSameMarketClass(table->Key(), classFilter)) continue;
    if (out != nullptr) {
      table->CollectStocks(*out);
    } else {
      count += table->HasStockArray() ? table->GetArraySize() : 0;
    }
  }
  return out != nullptr ? static_cast<int>(out->size()) : count;
}

int GetMarketsOfClass(MarketType marketClass, std::vector<CMarketTable*>& out) {
  std::vector<CMarketTable*> found;
  for (CMarketTable* table : GetMarketTableMap().Tables()) {
    if (GetMarketClass(table->Key()) == GetMarketClass(marketClass)) found.push_back(table);
  }
  std::stable_sort(found.begin(), found.end(), [](const CMarketTable* a, const CMarketTable* b) {
    return static_cast<std::int16_t>(a->Key()) < static_cast<std::int16_t>(b->Key());
  });
  out.insert(out.end(), found.begin(), found.end());
  return static_cast<int>(out.size());
}

int GetMarketKeysOfClass(MarketType marketClass, std::vector<MarketType>& out) {
  std::vector<CMarketTable*> tables;
  GetMarketsOfClass(marketClass, tables);
  for (const CMarketTable* table : tables) out.push_back(table->Key());
  return static_cast<int>(out.size());
}

int GetStocksOfGroup(MarketType type, std::vector<CStockRecord*>& out) {
  for (const CMarketTable* table : GetMarketTableMap().Tables()) {
    if (!InGroupOrClass(table, type)) continue;
    for (int i = 0; i < table->GetStockCount(); ++i) out.push_back(table->GetStockAt(i));
  }
  return static_cast<int>(out.size());
}

int GetMarketsOfGroup(MarketType type, std::vector<CMarketTable*>& out) {
  for (CMarketTable* table : GetMarketTableMap().Tables()) {
    if (InGroupOrClass(table, type)) out.push_back(table);
  }
  return static_cast<int>(out.size());
}

int GetStocksOfType(MarketType type, std::vector<CStockRecord*>& out) {
  if (foundation::IsMarketTypeRestricted(type) || IsFiltered(type, "") ||
      type == 0xFFFF) {
    return 0;
  }
  const CMarketTable* table = FindMarketTable(GetMarketGroup(type));
  if (table == nullptr || !table->HasStockArray()) return 0;
  const int first = GetTypeFirstIndex(type);
  if (first < 0) return 0;
  const int end = first + GetTypeStockCount(type);
  for (int i = first; i < end; ++i) {
    if (CStockRecord* record = table->GetStockAt(i)) out.push_back(record);
  }
  return static_cast<int>(out.size());
}

CStockRecord* GetFirstStockOfType(MarketType type) {
  const CMarketTable* table = FindMarketTable(GetMarketGroup(type));
  return table != nullptr ? table->GetStockAt(GetTypeFirstIndex(type)) : nullptr;
}

int GetIndexKindOfCode(std::string_view codeText) {
  codeText = codeText.substr(0, std::min<std::size_t>(codeText.size(), StockCode::kCodeLength));
  codeText = codeText.substr(0, codeText.find('\0'));
  while (!codeText.empty() && (codeText.back() == ' ' || codeText.back() == '\t' ||
                               codeText.back() == '\r' || codeText.back() == '\n')) {
    codeText.remove_suffix(1);
  }
  struct Kind {
    std::string_view code;
    int kind;
  };
  static constexpr Kind kKinds[] = {{"1A0001", 18}, {"1A0002", 19}, {"1A0003", 20}, {"2C01", 25},
                                    {"2A01", 27},   {"2A02", 28},   {"2A03", 29}};
  for (const Kind& k : kKinds) {
    if (k.code == codeText) return k.kind;
  }
  return -1;
}

int GetIndexKindOrOther(std::string_view codeText) {
  const int kind = GetIndexKindOfCode(codeText);
  return kind == -1 ? 40 : kind;
}

int GetIndexKind(const StockCode& code) {
  if (!IsIndexOrOtherStock(code.marketType)) return 96;
  return GetIndexKindOrOther(std::string_view(code.code.data(), StockCode::kCodeLength));
}

void GetIndexStockCode(int kind, std::string& codeText, int& marketType) {
  marketType = 0x1100;
  switch (kind) {
    case 16: codeText = "1B0007"; return;
    case 17: case 18: case 21: case 22: case 23: case 34: codeText = "1A0001"; return;
    case 19: codeText = "1A0002"; return;
    case 20: codeText = "1A0003"; return;
    case 24: codeText = "1B0001"; return;
    default: break;
  }
  marketType = 0x1200;
  switch (kind) {
    case 25: codeText = "2C01  "; return;
    case 26: case 27: case 30: case 31: case 32: case 33: codeText = "2A01  "; return;
    case 28: codeText = "2A02  "; return;
    case 29: codeText = "2A03  "; return;
    default: break;
  }
  marketType = -1;
  codeText.clear();
}

CStockRecord* GetIndexStock(int kind) {
  std::string codeText;
  int marketType = 0;
  GetIndexStockCode(kind, codeText, marketType);
  if (marketType == -1) return nullptr;
  if (CStockRecord* found = FindStockByText(codeText, static_cast<MarketType>(marketType), kFindByCode | kFindNoDefault, false)) {
    return found;
  }
  // A code table that lists the built-in indices under their exchange codes (000001 for 1A0001,
  // 399001 for 2A01 and so on) has them all the same.
  static constexpr std::pair<std::string_view, std::string_view> kExchangeCodes[] = {
      {"1A0001", "000001"}, {"1A0002", "000002"}, {"1A0003", "000003"}, {"1B0001", "000004"}, {"1B0007", "000010"},
      {"2A01", "399001"},   {"2A02", "399002"},   {"2A03", "399003"},   {"2C01", "399106"},
  };
  std::string_view exchange;
  for (const auto& [builtIn, listed] : kExchangeCodes) {
    if (codeText.starts_with(builtIn)) exchange = listed;
  }
  if (!exchange.empty()) {
    if (CStockRecord* found = FindStockByText(exchange, static_cast<MarketType>(marketType), kFindByCode | kFindNoDefault, false)) {
      return found;
    }
  }
  return FindStockByText(codeText, static_cast<MarketType>(marketType), kFindByCode, false);
}

}  // namespace marketdata
