#include "settings/CMainHost.h"

#include <algorithm>
#include <utility>

#include "foundation/DefaultStock.h"
#include "foundation/MarketAccess.h"
#include "settings/CSysConfig.h"
#include "marketdata/MarketTables.h"
#include "settings/MarketRequest.h"

namespace settings {
namespace {

using foundation::CStockRecord;
using foundation::MarketType;

CMainHost* g_fallbackHost = nullptr;
platform::WindowHandle g_mainWindow = 0;

// Flag words of a code record.
constexpr std::int32_t kKindMask = 0xF00;
constexpr std::int32_t kKindMarketList = 0x100;
constexpr std::int32_t kKindSectorA = 0x200;
constexpr std::int32_t kKindSectorB = 0x300;
constexpr std::int32_t kKindNone = 0x700;
// A stock-class category spanning both exchanges.
constexpr MarketType kBothExchanges = 0x40;
// The value the market request carries for a list of a market.
constexpr std::uint32_t kMarketListRequest = 8;

}  // namespace

CMainHost::CMainHost() : m_self(this) {
  g_fallbackHost = this;
  foundation::InstallDefaultStockHook(CurrentStockCallback);
}

CMainHost::~CMainHost() {
  m_self = nullptr;
  g_fallbackHost = nullptr;
}

void CMainHost::CollectOneType(MarketType type, std::vector<CStockRecord*>& array) {
  CodeRecord single;
  single.code.marketType = type;
  int count = 0;
  const std::size_t start = array.size();
  GetStocksOfCodeRecord(&single, count, &array, nullptr);
  // A code table without that type answers with the records of its first type: those stay out.
  array.erase(std::remove_if(array.begin() + static_cast<std::ptrdiff_t>(start), array.end(),
                             [type](const CStockRecord* stock) { return stock == nullptr || stock->Code().marketType != type; }),
              array.end());
}

CStockRecord* CMainHost::GetStocksOfCodeRecord(const CodeRecord* record, int& count, std::vector<CStockRecord*>* array,
                                                int* position) {
  count = 0;
  if (record == nullptr) return nullptr;
  const MarketType type = record->code.marketType;
  const bool known = IsKnownMarketType(type);
  if (known || foundation::IsMarketInFilter(type, "")) {
    RequestMarketData(&record->code, kMarketListRequest);
    return nullptr;
  }
  const std::size_t start = array != nullptr ? array->size() : 0;
  CStockRecord* result = nullptr;
  const std::int32_t kind = record->flags & kKindMask;
  if (kind == kKindMarketList && static_cast<std::int16_t>(record->marketList[0]) > 0 && array != nullptr) {
    for (std::uint16_t listed : record->marketList) CollectOneType(listed, *array);
    count = static_cast<int>(array->size());
  } else if (kind == kKindMarketList) {
    const bool bothExchanges =
        foundation::GetMarketClass(type) == foundation::kMarketClassStock && (type & kBothExchanges) != 0;
    if (!bothExchanges && array != nullptr) {
      // A list of one market type (the quote list's Shanghai A, Hong Kong main board and the like)
      // holds the records of that type.
      CollectOneType(type, *array);
      count = static_cast<int>(array->size());
    } else if (bothExchanges && array != nullptr) {
      const MarketType subType = foundation::GetMarketSubType(type);
      CollectOneType(static_cast<MarketType>(0x1100 | subType), *array);
      CollectOneType(static_cast<MarketType>(0x1200 | subType), *array);
      if ((type & ~kBothExchanges) == 0x1101) {
        CollectOneType(0x1206, *array);
        CollectOneType(0x120B, *array);
      }
      count = static_cast<int>(array->size());
    }
  } else if (kind == kKindSectorA || kind == kKindSectorB) {
    const std::string name = record->GetName();
    if (!name.empty()) count = GetSysConfig()->ReadBlockMembers(array, name, 0);
  } else if (kind == kKindNone) {
    return nullptr;
  } else {
    const marketdata::CMarketTable* table = marketdata::GetMarketTable(type);
    if (table == nullptr) return nullptr;
    const int typeCount = marketdata::GetTypeStockCount(type);
    const int first = marketdata::GetTypeFirstIndex(type);
    if (array != nullptr) {
      for (int i = 0; i < typeCount && first >= 0; ++i) {
        if (CStockRecord* stock = table->GetStockAt(first + i)) array->push_back(stock);
      }
      count = static_cast<int>(array->size());
    } else if (first >= 0) {
      // The first record of a type whose records start at index 0 counts too.
      result = table->GetStockAt(first);
    }
  }
  if (position != nullptr && *position == -1 && array != nullptr) {
    for (std::size_t i = start; i < array->size(); ++i) {
      if ((*array)[i] != nullptr && (*array)[i]->Code() == record->code) {
        *position = static_cast<int>(i - start + 1);
        break;
      }
    }
  }
  return result;
}

CMainHost* GetMainHost(const MainHostHolder* view) {
  if (view != nullptr) return view->GetHost();
  if (g_mainWindow != 0 && platform::IsWindowAlive(g_mainWindow)) {
    const platform::LResult answer = platform::SendMessage(g_mainWindow, OrvGetOrvMainMessage(), 0, 0);
    if (answer != 0) return reinterpret_cast<CMainHost*>(answer);
  }
  return g_fallbackHost;
}

void SetMainWindowHandle(platform::WindowHandle window) { g_mainWindow = window; }

platform::WindowHandle MainWindowHandle() { return g_mainWindow; }

void CurrentStockCallback(CStockRecord& record, int) {
  CMainHost* host = GetMainHost(nullptr);
  if (host == nullptr) return;
  HostPageObject* object = host->CurrentObject();
  if (object == nullptr) return;
  const CStockRecord* current = object->CurrentRecord();
  if (current == nullptr) return;
  record.CopyFrom(current);
}

}  // namespace settings
