#include "grids/controls/RankingMenus.h"

#include <QtWidgets/QMenu>

#include <algorithm>
#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "controls/OrvMenu.h"
#include "foundation/AsciiText.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "platform/Window.h"
#include "frame/AppProfile.h"
#include "views/CZQView.h"

namespace grids {
namespace {

// Columns of the ranking menus.
constexpr int kBarColumnItems = 20;
constexpr int kColumnItems = 15;
// The pseudo categories of Shanghai and Shenzhen (slots 30 to 35 of market 0x1100).
constexpr int kFirstCategorySlot = 30;
constexpr int kLastCategorySlot = 35;
constexpr int kUserSectorCommand = 26237;
constexpr int kSystemSectorCommand = 26265;
constexpr std::size_t kSectorNameBytes = 32;

CurrentRankingHook& CurrentRankingSlot() {
  static CurrentRankingHook hook;
  return hook;
}

BlockMenuFiller& BlockMenuSlot() {
  static BlockMenuFiller filler;
  return filler;
}

std::string Numbered(int n, std::string_view text) { return std::to_string(n) + "、" + std::string(text); }

std::vector<std::string> RankingKeys(const std::string& profile) {
  return platform::ReadProfileKeyNames(profile, kRankingSection);
}

bool Contains(const std::vector<int>* values, int value) {
  return values != nullptr && std::find(values->begin(), values->end(), value) != values->end();
}

// The current record of the frame's active view; false without one.
bool CurrentRecord(QWidget* frame, settings::CodeRecord& out) {
  auto* child = dynamic_cast<childframe::CZQChildFrame*>(frame);
  if (child == nullptr) return false;
  auto* view = dynamic_cast<views::CZQView*>(platform::Window::FromHandle(child->ActiveView()));
  if (view == nullptr || view->GetCodeRecord() == nullptr) return false;
  out = *view->GetCodeRecord();
  return true;
}

}  // namespace

bool RankingMenuItem::Read(std::string_view key, RankingMenuItem& out, const std::string& profile) {
  const std::optional<std::string> value = platform::ReadProfileValue(profile, kRankingSection, key);
  if (!value || value->empty() || value->size() % 2 != 0 || value->size() > 2 * kSize) return false;
  std::array<std::byte, kSize> bytes{};
  for (std::size_t i = 0; i < value->size(); i += 2) {
    // Each byte, taken as a signed number, is 'A' + (b rem 16) and 'A' + (b quo 16): a pair that
    // no byte makes is no item.
    const int low = static_cast<unsigned char>((*value)[i]) - 'A';
    const int high = static_cast<unsigned char>((*value)[i + 1]) - 'A';
    const int byte = low + 16 * high;
    if (byte < -128 || byte > 127 || byte % 16 != low || byte / 16 != high) return false;
    bytes[i / 2] = static_cast<std::byte>(static_cast<std::uint8_t>(static_cast<std::int8_t>(byte)));
  }
  platform::ByteReader reader(bytes);
  RankingMenuItem item;
  std::uint32_t field = 0, first = 0, second = 0;
  if (!reader.ReadU32LE(field) || !reader.ReadU32LE(first) || !reader.ReadU32LE(second)) return false;
  item.fieldId = static_cast<std::int32_t>(field);
  item.firstCommand = static_cast<std::int32_t>(first);
  item.secondCommand = static_cast<std::int32_t>(second);
  item.firstText = platform::GbkFieldToUtf8(std::span<const std::byte>(bytes).subspan(12, kTextBytes));
  item.secondText = platform::GbkFieldToUtf8(std::span<const std::byte>(bytes).subspan(12 + kTextBytes, kTextBytes));
  out = std::move(item);
  return true;
}

std::vector<std::byte> RankingMenuItem::Encode() const {
  std::vector<std::byte> bytes(kSize, std::byte{0});
  auto put = [&](std::size_t at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::byte>((v >> (8 * i)) & 0xFF);
  };
  put(0, fieldId);
  put(4, firstCommand);
  put(8, secondCommand);
  const std::string first = platform::Utf8ToGbkField(firstText, kTextBytes);
  const std::string second = platform::Utf8ToGbkField(secondText, kTextBytes);
  std::memcpy(bytes.data() + 12, first.data(), std::min(first.size(), kTextBytes));
  std::memcpy(bytes.data() + 12 + kTextBytes, second.data(), std::min(second.size(), kTextBytes));
  return bytes;
}

const std::vector<StandardRanking>& StandardRankings() {
  static const std::vector<StandardRanking> rankings = {
      {10057, "涨幅%", "涨幅排名"},
      {10070, "振幅", "成交价震幅排名"},
      {10051, "总手", "成交量排名"},
      {10060, "量比", "成交量变化(量比)排名"},
      {10067, "金额", "资金流向排名"},
      {10071, "委比", "买卖量差(委比)排名"},
  };
  return rankings;
}

int FindRankingCommand(int fieldId, const std::vector<std::string>& keys, const std::string& profile) {
  for (const std::string& key : keys) {
    RankingMenuItem item;
    if (!RankingMenuItem::Read(key, item, profile) || item.fieldId != fieldId) continue;
    if (item.firstCommand != 0) return item.firstCommand;
    if (item.secondCommand != 0) return item.secondCommand;
    return -1;
  }
  return -1;
}

void InstallCurrentRanking(CurrentRankingHook hook) { CurrentRankingSlot() = std::move(hook); }

int BuildRankingMenu(int x, int y, QWidget* wnd, RankingMenuUpdate* update, int mode) {
  int current = -1;
  bool ascending = true;
  if (auto* frame = dynamic_cast<childframe::CZQChildFrame*>(wnd)) {
    if (frame->ActiveView() == 0) return 0;
    if (const CurrentRankingHook& hook = CurrentRankingSlot()) {
      int field = -1;
      bool up = true;
      if (hook(*frame, field, up)) {
        current = field;
        ascending = up;
      }
    }
  }
  const std::string profile = frame::AppProfilePath();
  const std::vector<std::string> keys = RankingKeys(profile);
  if (mode == 1) {
    controls::COrvMenu menu;
    menu.CreatePopupMenu();
    const auto& standard = StandardRankings();
    for (std::size_t i = 0; i < standard.size(); ++i) {
      const int command = FindRankingCommand(standard[i].fieldId, keys, profile);
      if (command == -1) continue;
      std::uint32_t flags = controls::mf::kString;
      if (i > 0 && i % kBarColumnItems == 0) flags |= controls::mf::kMenuBarBreak;
      if (current == standard[i].fieldId) flags |= controls::mf::kChecked;
      menu.AppendMenu(flags, command, standard[i].menuText);
    }
    menu.TrackPopupMenu(controls::tpm::kRightButton, x, y, wnd);
    return 1;
  }
  if (update != nullptr) {
    controls::COrvMenu* menu = update->menu;
    if (menu == nullptr) return 0;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) menu->DeleteMenu(update->id + i, controls::mf::kByCommand);
    if (keys.empty()) return 0;
    int n = 1;
    bool read = false;
    for (int j = 0; j < static_cast<int>(keys.size()); ++j) {
      RankingMenuItem item;
      if (!RankingMenuItem::Read(keys[static_cast<std::size_t>(j)], item, profile)) continue;
      read = true;
      const bool isCurrent = item.fieldId == current;
      const std::pair<int, const std::string*> variants[] = {{item.firstCommand, &item.firstText},
                                                             {item.secondCommand, &item.secondText}};
      for (int v = 0; v < 2; ++v) {
        const auto [command, text] = variants[v];
        if (command == 0) continue;
        std::uint32_t flags = controls::mf::kByPosition | controls::mf::kString;
        if (v == 0 && j > 0 && j % kColumnItems == 0) flags |= controls::mf::kMenuBreak;
        if (isCurrent && (v == 0 ? !ascending : ascending)) flags |= controls::mf::kChecked;
        menu->InsertMenu(update->index, flags, command, Numbered(n, *text));
        ++n;
        ++update->index;
      }
    }
    if (read) {
      menu->InsertMenu(update->index, controls::mf::kByPosition | controls::mf::kSeparator, 0);
      ++update->index;
    }
    --update->index;
    update->indexMax = menu->GetMenuItemCount();
    return 1;
  }
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  int n = 1;
  for (int j = 0; j < static_cast<int>(keys.size()); ++j) {
    RankingMenuItem item;
    if (!RankingMenuItem::Read(keys[static_cast<std::size_t>(j)], item, profile)) continue;
    const bool isCurrent = item.fieldId == current;
    if (item.firstCommand != 0) {
      std::uint32_t flags = controls::mf::kString;
      if (j > 0 && j % kBarColumnItems == 0) flags |= controls::mf::kMenuBarBreak;
      if (isCurrent && !ascending) flags |= controls::mf::kChecked;
      menu.AppendMenu(flags, item.firstCommand, Numbered(n++, item.firstText));
    }
    if (item.secondCommand != 0) {
      std::uint32_t flags = controls::mf::kString;
      if (j > 0 && j % kColumnItems == 0) flags |= controls::mf::kMenuBreak;
      if (isCurrent && ascending) flags |= controls::mf::kChecked;
      menu.AppendMenu(flags, item.secondCommand, Numbered(n++, item.secondText));
    }
  }
  menu.TrackPopupMenu(controls::tpm::kRightButton, x, y, wnd);
  return 1;
}

int BuildSubMarketMenu(controls::COrvMenu& menu, int marketType, std::int16_t markedType,
                       const std::vector<int>* excludedTypes, int, std::map<int, int>* commandTypes) {
  const bool categories = marketType == 0x1140;
  const marketdata::CMarketTable* table =
      marketdata::GetMarketTable(static_cast<foundation::MarketType>(categories ? 0x1100 : marketType));
  if (table == nullptr) return 0;
  const marketdata::MarketTableHead& head = table->Head();
  const int first = categories ? kFirstCategorySlot : 0;
  const int last = categories ? kLastCategorySlot
                              : std::min<int>(head.entryCount, marketdata::MarketTableHead::kMaxEntries) - 1;
  if (last < first) return 0;
  bool appended = false;
  for (int slot = first; slot <= last; ++slot) {
    const auto at = static_cast<std::size_t>(slot);
    const marketdata::MarketTypeEntry& entry = head.entries[at];
    const std::string name(foundation::TrimWhiteSpace(head.typeNames[at]));
    if (name.empty()) continue;
    bool checked = false;
    if (categories) {
      if (Contains(excludedTypes, entry.marketType & 0xF)) continue;
      checked = (markedType & 0xFF) == (entry.marketType & 0xFF);
    } else {
      if (entry.stockCount <= 0 || Contains(excludedTypes, entry.marketType)) continue;
      checked = static_cast<std::uint16_t>(markedType) == entry.marketType;
    }
    const int command = static_cast<int>(head.menuIds[at]);
    if (command <= 0) continue;
    menu.AppendMenu(controls::mf::kString | (checked ? controls::mf::kChecked : 0), command, name);
    if (!categories && commandTypes != nullptr) (*commandTypes)[command] = entry.marketType;
    appended = true;
  }
  return appended ? 1 : 0;
}

void InstallBlockMenuFiller(BlockMenuFiller filler) { BlockMenuSlot() = std::move(filler); }

int ShowMarketTabMenu(int sectorKind, int x, int y, QWidget* frame, const std::vector<int>* marketTypes,
                      const std::vector<int>* excludedTypes, std::string_view title) {
  settings::CodeRecord record;
  const bool hasRecord = CurrentRecord(frame, record);
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  bool marketsAdded = false;
  if (marketTypes != nullptr) {
    const int marked = hasRecord && (record.flags & 0xF00) == 0x100 ? record.code.marketType : -1;
    bool previous = false;
    for (const int type : *marketTypes) {
      if (previous) menu.AppendMenu(controls::mf::kSeparator, 0);
      previous = BuildSubMarketMenu(menu, type, static_cast<std::int16_t>(marked), excludedTypes, 0, nullptr) != 0;
      marketsAdded = marketsAdded || previous;
    }
  }
  int command = 0;
  std::string name;
  if (sectorKind == 0x300) {
    command = kUserSectorCommand;
    name = "自定义板块";
  } else if (sectorKind == 0x200) {
    command = kSystemSectorCommand;
    name = title.empty() ? std::string("查看系统板块") : std::string(title);
  }
  if (command != 0) {
    std::string current;
    if (hasRecord && (record.flags == 0x8200 || record.flags == 0x8300)) {
      current = platform::GbkToUtf8(std::string_view(record.name.data(), strnlen(record.name.data(), kSectorNameBytes)));
    }
    const int before = menu.GetMenuItemCount();
    if (marketsAdded) menu.AppendMenu(controls::mf::kSeparator, 0);
    if (const BlockMenuFiller& filler = BlockMenuSlot()) filler(menu, command, current, name, "block.def");
    // The filler's title goes once sectors follow it.
    if (menu.GetMenuItemCount() - before > 1 + (marketsAdded ? 1 : 0)) {
      menu.DeleteMenu(before + (marketsAdded ? 1 : 0), controls::mf::kByPosition);
    }
    if (marketsAdded && menu.GetMenuItemCount() > before + 1) {
      // The sectors start a new column with a bar.
      std::string text;
      const int position = before + 1;
      const int id = menu.GetMenuItemID(position);
      if (id > 0 && menu.GetMenuString(position, text, controls::mf::kByPosition) > 0) {
        menu.DeleteMenu(position, controls::mf::kByPosition);
        menu.InsertMenu(position, controls::mf::kByPosition | controls::mf::kMenuBarBreak, id, text);
      }
    }
  }
  menu.TrackPopupMenu(controls::tpm::kRightButton, x, y, frame);
  return 1;
}

std::vector<MarketMenuEntry> MarketClassMenuEntries(int marketClass, bool breakFirst, bool separateMarkets,
                                                    bool leadingSeparator) {
  std::vector<MarketMenuEntry> entries;
  std::vector<marketdata::CMarketTable*> tables;
  marketdata::GetMarketsOfClass(static_cast<foundation::MarketType>(marketClass), tables);
  if (tables.empty()) {
    entries.push_back({"无", 0});
    return entries;
  }
  if (leadingSeparator && !breakFirst) entries.push_back({{}, 0, true});
  bool firstEntry = true;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const marketdata::MarketTableHead& head = tables[t]->Head();
    bool added = false;
    const int count = std::min<int>(head.entryCount, marketdata::MarketTableHead::kMaxEntries);
    for (int slot = 0; slot < count; ++slot) {
      const auto at = static_cast<std::size_t>(slot);
      const marketdata::MarketTypeEntry& entry = head.entries[at];
      const std::string name(foundation::TrimWhiteSpace(entry.name.substr(0, 20)));
      if (name.empty() || entry.stockCount <= 0) continue;
      MarketMenuEntry item{name, static_cast<int>(head.menuIds[at])};
      item.columnBreak = breakFirst && firstEntry;
      firstEntry = false;
      entries.push_back(std::move(item));
      added = true;
    }
    if (separateMarkets && added && t + 1 < tables.size()) entries.push_back({{}, 0, true});
  }
  return entries;
}

int AddMarketClassMenuItems(controls::COrvMenu& menu, int marketClass, bool breakFirst, bool separateMarkets,
                            bool leadingSeparator) {
  const std::vector<MarketMenuEntry> entries =
      MarketClassMenuEntries(marketClass, breakFirst, separateMarkets, leadingSeparator);
  for (const MarketMenuEntry& entry : entries) {
    if (entry.separator) {
      menu.AppendMenu(controls::mf::kSeparator, 0);
      continue;
    }
    menu.AppendMenu(controls::mf::kString | (entry.columnBreak ? controls::mf::kMenuBarBreak : 0), entry.command,
                    entry.text);
  }
  if (entries.size() == 1 && entries.front().command == 0 && !entries.front().separator) return 0;
  return static_cast<int>(entries.size());
}

}  // namespace grids
