#include "commands/RuntimeMenus.h"

#include <algorithm>

#include "commands/CommandEnabling.h"
#include "foundation/MarketType.h"
#include "foundation/AsciiText.h"
#include "grids/controls/RankingMenus.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "pages/CPageConfigStore.h"
#include "pages/CTabManagerWnd.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/PageStoreCommands.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"

namespace commands {
namespace {

constexpr std::uint32_t kFirstTypePageCommand = 26637;
constexpr std::uint32_t kFirstRankingCommand = 27108;
// The ranking block that the quote pages take; the commands after it are other functions.
constexpr std::uint32_t kLastRankingCommand = 27188;
constexpr std::uint32_t kFirstFuturesCommand = 26576;

// The code table entered under exactly this market group; null when there is none.
const marketdata::CMarketTable* TableOfGroup(foundation::MarketType group) {
  for (const marketdata::CMarketTable* table : marketdata::GetMarketTableMap().Tables()) {
    if (table->Key() == group) return table;
  }
  return nullptr;
}

struct TypeSlot {
  std::string name;  // trimmed
  std::uint16_t type = 0;
  int count = 0;
  std::uint32_t pageCommand = 0;
};

// The type entries below the table's entry count, in table order.
std::vector<TypeSlot> TypeSlots(const marketdata::CMarketTable& table) {
  const marketdata::MarketTableHead& head = table.Head();
  std::vector<TypeSlot> slots;
  const int count = std::min<int>(head.entryCount, marketdata::MarketTableHead::kMaxEntries);
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    TypeSlot slot;
    slot.name = std::string(foundation::TrimWhiteSpace(head.typeNames[at].empty() ? head.entries[at].name
                                                                                  : head.typeNames[at]));
    slot.type = head.entries[at].marketType;
    slot.count = head.entries[at].stockCount;
    slot.pageCommand = head.menuIds[at];
    slots.push_back(std::move(slot));
  }
  return slots;
}

bool Listed(const TypeSlot& slot) { return !slot.name.empty() && slot.count > 0; }

// Appends the ranking items of a table's types that pass the test; the number appended.
template <typename Test>
int AppendRankingItems(const marketdata::CMarketTable& table, Test test, std::vector<BuiltMenuItem>& items) {
  int appended = 0;
  for (const TypeSlot& slot : TypeSlots(table)) {
    if (!Listed(slot) || !test(slot.type)) continue;
    const std::uint32_t command = RankingCommandOfType(slot.type);
    if (command == 0) continue;
    items.push_back({slot.name, command});
    ++appended;
  }
  return appended;
}

bool AnyType(std::uint16_t) { return true; }

}  // namespace

std::uint32_t RankingCommandOfType(std::uint16_t type) {
  const int page = settings::GetSysConfig()->GetCommandOfMarketType(foundation::GetMarketGroup(type),
                                                                     foundation::GetMarketSubType(type));
  if (page < static_cast<int>(kFirstTypePageCommand)) return 0;
  const std::uint32_t command = kFirstRankingCommand + (static_cast<std::uint32_t>(page) - kFirstTypePageCommand);
  return command <= kLastRankingCommand ? command : 0;
}

bool BuildHongKongRankingPopup(std::vector<BuiltMenuItem>& items) {
  const marketdata::CMarketTable* main = TableOfGroup(0x2100);
  const marketdata::CMarketTable* growth = TableOfGroup(0x2200);
  if (main == nullptr || growth == nullptr) return false;
  AppendRankingItems(*main, AnyType, items);
  AppendRankingItems(*growth, AnyType, items);
  return true;
}

std::vector<BuiltMenuItem> RebuildHongKongRankingMenu() {
  std::vector<BuiltMenuItem> items;
  const marketdata::CMarketTable* main = TableOfGroup(0x2100);
  const marketdata::CMarketTable* growth = TableOfGroup(0x2200);
  if (main == nullptr || growth == nullptr) return items;
  if (main->Head().entryCount <= 0 && growth->Head().entryCount <= 0) return items;
  AppendRankingItems(*main, [](std::uint16_t type) { return !IsExchangeIndexType(type); }, items);
  if (main->Head().entryCount > 0) items.push_back(BuiltMenuItem::Separator());
  AppendRankingItems(*growth, AnyType, items);
  return items;
}

std::vector<BuiltMenuItem> RebuildShanghaiShenzhenRankingMenu() {
  std::vector<BuiltMenuItem> items;
  const marketdata::CMarketTable* shanghai = TableOfGroup(0x1100);
  const marketdata::CMarketTable* shenzhen = TableOfGroup(0x1200);
  if (shanghai != nullptr && shenzhen != nullptr) {
    const int first = AppendRankingItems(
        *shanghai, [](std::uint16_t type) { return !IsExchangeIndexType(type) && (type & 0x40) == 0; }, items);
    if (first > 0) items.push_back(BuiltMenuItem::Separator());
    AppendRankingItems(*shenzhen, [](std::uint16_t type) { return !IsExchangeIndexType(type); }, items);
  }
  if (items.empty()) items.push_back({"无", 0});
  return items;
}

std::vector<BuiltMenuItem> BuildFuturesMenu() {
  std::vector<BuiltMenuItem> items;
  const marketdata::CMarketTable* futures = TableOfGroup(foundation::kMarketClassFutures);
  if (futures == nullptr) return items;
  const std::vector<TypeSlot> slots = TypeSlots(*futures);
  if (slots.empty()) {
    items.push_back({"服务端不支持期货数据源", 0});
    return items;
  }
  bool typesAdded = false;
  for (std::size_t i = 1; i < slots.size(); ++i) {
    if (slots[i].name.empty() || slots[i].pageCommand == 0) continue;
    items.push_back({slots[i].name, slots[i].pageCommand});
    typesAdded = true;
  }
  if (typesAdded) items.push_back(BuiltMenuItem::Separator());
  items.push_back({slots[0].name, kFirstFuturesCommand});
  if (typesAdded) items.push_back(BuiltMenuItem::Separator());
  const std::string section = "@期货特别分类@";
  std::vector<std::string> classes;
  settings::GetSysConfig()->GetIniKeys(&section, classes, settings::GetUserBlockDefPath());
  for (std::size_t i = 0; i < classes.size(); ++i) {
    items.push_back({classes[i], static_cast<std::uint32_t>(kFirstFuturesCommand + slots.size() + i)});
  }
  if (!classes.empty()) items.push_back(BuiltMenuItem::Separator());
  return items;
}

std::vector<BuiltMenuItem> BuildMarketClassMenus() {
  std::vector<BuiltMenuItem> items;
  bool previousAdded = false;  // the class before added items
  for (const foundation::MarketType marketClass :
       {foundation::kMarketClassStock, foundation::kMarketClassHongKong, foundation::kMarketClassFutures,
        foundation::kMarketClassForeign, foundation::kMarketClassForex}) {
    bool newColumn = false;
    if (marketClass == foundation::kMarketClassHongKong || marketClass == foundation::kMarketClassFutures) {
      newColumn = previousAdded;
    } else if (marketClass == foundation::kMarketClassForeign) {
      newColumn = !previousAdded;
    }
    // The market-class menu of the report tables serves here too; a class the store holds no
    // market of is left out (that menu's "无").
    const std::vector<grids::MarketMenuEntry> entries =
        grids::MarketClassMenuEntries(marketClass, newColumn, marketClass != foundation::kMarketClassForeign, true);
    if (entries.size() == 1 && entries.front().command == 0 && !entries.front().separator) {
      previousAdded = false;
      continue;
    }
    bool classAdded = false;
    for (const grids::MarketMenuEntry& entry : entries) {
      if (entry.separator) {
        items.push_back(BuiltMenuItem::Separator());
        continue;
      }
      BuiltMenuItem item{entry.text, static_cast<std::uint32_t>(entry.command)};
      item.columnBreak = entry.columnBreak;
      classAdded = classAdded || entry.command != 0;
      items.push_back(std::move(item));
    }
    previousAdded = classAdded;
  }
  return items;
}

std::vector<BuiltMenuItem> BuildSavedPageMenu(std::vector<std::string>* pageNames) {
  std::vector<BuiltMenuItem> items;
  pages::CPageConfigStore& store = pages::GetPageConfigStore();
  std::uint32_t command = kFirstSavedPageCommand;
  for (const std::string& name : store.PageNames()) {
    if (command > kLastSavedPageCommand) break;
    settings::CPageInfo record;
    if (store.LoadPageRecord(name, &record) != 1 || record.m_showInMainMenu == 0) continue;
    items.push_back({std::to_string(command - kFirstSavedPageCommand + 1) + "、" + name + "\t" + record.m_hotKey, command++});
    if (pageNames != nullptr) pageNames->push_back(name);
  }
  return items;
}

std::vector<BuiltMenuItem> BuildWorkSpaceMenu(std::vector<std::string>* spaceNames) {
  std::vector<BuiltMenuItem> items;
  const std::string current = pages::CurrentPageGroup();
  std::uint32_t command = pages::kFirstWorkSpaceCommand;
  for (const std::string& name : pages::WorkSpaceNames()) {
    if (command > pages::kLastWorkSpaceCommand) break;
    BuiltMenuItem item{std::to_string(command - pages::kFirstWorkSpaceCommand + 1) + "、" + name, command++};
    item.checked = pages::SamePageName(name, current);
    items.push_back(std::move(item));
    if (spaceNames != nullptr) spaceNames->push_back(name);
  }
  if (!items.empty()) items.push_back(BuiltMenuItem::Separator());
  items.push_back({"管理工作区...", pages::kCommandWorkSpaceManager});
  return items;
}

}  // namespace commands
