// The ranking and market menus, the actions of fixed items, drop-down items, custom commands, the
// child buttons and the tab-setting commands.

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>

#include "controls/OrvMenu.h"
#include "foundation/NibbleText.h"
#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CTabAddButton.h"
#include "grids/controls/CoolTabHosts.h"
#include "grids/controls/RankingMenus.h"
#include "marketdata/MarketTables.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"
#include "tests/grids/controls/CoolTabMouse.h"
#include "tests/grids/controls/CoolTabTestSupport.h"
#include "tests/settings/CodeTables.h"
#include "tests/support/TestFolder.h"

namespace {

using cooltabtest::NoticeWindow;
using grids::COrvCoolTab;
namespace ct = grids::cool_tab;

// "text@command" per item ("-" a separator, "|" before an item that starts a column, "*" after a
// checked one).
std::vector<std::string> Describe(const QMenu& menu) {
  std::vector<std::string> out;
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) {
      out.push_back("-");
      continue;
    }
    std::string text = action->property("menuBreak").toBool() ? "|" : "";
    text += action->text().toStdString() + "@" + std::to_string(platform::CommandIdOf(action));
    if (action->isChecked()) text += "*";
    out.push_back(text);
  }
  return out;
}

// Records every menu shown and answers with `choice`.
struct MenuRecorder {
  explicit MenuRecorder(std::uint32_t choice = 0) {
    before = platform::SetPopupMenuAnswerer([this, choice](const QMenu& menu, QPoint) -> std::uint32_t {
      shown.push_back(Describe(menu));
      return choice;
    });
  }
  ~MenuRecorder() { platform::SetPopupMenuAnswerer(before); }
  platform::PopupMenuAnswerer before;
  std::vector<std::vector<std::string>> shown;
};

// Boxes are answered, and their texts kept.
struct BoxRecorder {
  BoxRecorder() {
    before = platform::SetMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
      texts.push_back(request.text);
      return platform::MessageBoxReply{platform::MessageBoxAnswer::Ok};
    });
  }
  ~BoxRecorder() { platform::SetMessageBoxAnswerer(before); }
  platform::MessageBoxAnswerer before;
  std::vector<std::string> texts;
};

void WriteRanking(const std::string& key, int field, int first, int second, const std::string& a, const std::string& b) {
  grids::RankingMenuItem item;
  item.fieldId = field;
  item.firstCommand = first;
  item.secondCommand = second;
  item.firstText = a;
  item.secondText = b;
  platform::WriteProfileString(frame::AppProfilePath(), grids::kRankingSection, key,
                               foundation::EncodeNibbleText(item.Encode()));
}

class MarketMenus : public testing::Test {
 protected:
  void SetUp() override { settingstest::ResetTables(); }
  void TearDown() override { settingstest::ResetTables(); }
  // Shanghai with an index type and A shares (both with instruments), and its six categories.
  void BuildShanghai() {
    ASSERT_EQ(settingstest::Build(settingstest::Market(
                  "上海", 0x1100,
                  {marketdata::MakeTypeEntry("上证指数", 0x1100), marketdata::MakeTypeEntry("A股", 0x1101),
                   marketdata::MakeTypeEntry("空类", 0x1102)},
                  {settingstest::Instrument(0x1100, "000001"), settingstest::Instrument(0x1101, "600000")})),
              1);
    marketdata::AssignMarketMenuIds(0x1100);
    marketdata::AddAllCategoryEntries(0x1100);
  }
};

TEST_F(MarketMenus, CategoriesListOnlySlotsThirtyToThirtyFive) {
  BuildShanghai();
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  ASSERT_EQ(grids::BuildSubMarketMenu(menu, 0x1140, -1, nullptr, 0, nullptr), 1);
  const marketdata::MarketTableHead& head = marketdata::GetMarketTable(0x1100)->Head();
  ASSERT_EQ(menu.GetMenuItemCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(menu.GetMenuItemID(i), static_cast<int>(head.menuIds[static_cast<std::size_t>(30 + i)]));
  }
  // The ordinary sub-types: the empty type is left out, the marked one checked.
  controls::COrvMenu types;
  types.CreatePopupMenu();
  std::map<int, int> commandTypes;
  ASSERT_EQ(grids::BuildSubMarketMenu(types, 0x1100, 0x1101, nullptr, 0, &commandTypes), 1);
  const std::vector<std::string> listed = Describe(*types.Menu());
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1], "A股@" + std::to_string(head.menuIds[1]) + "*");
  EXPECT_EQ(commandTypes[static_cast<int>(head.menuIds[1])], 0x1101);
  const std::vector<int> excluded = {0x1100};
  controls::COrvMenu less;
  less.CreatePopupMenu();
  grids::BuildSubMarketMenu(less, 0x1100, -1, &excluded, 0, nullptr);
  EXPECT_EQ(less.GetMenuItemCount(), 1) << "an excluded type is left out";
  controls::COrvMenu none;
  none.CreatePopupMenu();
  EXPECT_EQ(grids::BuildSubMarketMenu(none, 0x2100, -1, nullptr, 0, nullptr), 0) << "no table";
}

TEST_F(MarketMenus, TheShanghaiShenzhenTabListsTypesThenCategories) {
  BuildShanghai();
  ASSERT_EQ(settingstest::Build(settingstest::Market("深圳", 0x1200, {marketdata::MakeTypeEntry("深证指数", 0x1200)},
                                                     {settingstest::Instrument(0x1200, "399001")})),
            1);
  marketdata::AssignMarketMenuIds(0x1200);
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kBottom);
  strip->AddStandardTabs(0x1 | 0x100000);
  strip->Layout();
  MenuRecorder menus;
  cooltabtest::Click(*strip, strip->GetFixedItem(0)->rect.center());
  ASSERT_EQ(menus.shown.size(), 1u);
  const std::vector<std::string>& items = menus.shown[0];
  // The extended tab leaves the exchange index types out; Shenzhen adds nothing then, so no
  // separator follows it.
  ASSERT_EQ(items.size(), 1u + 1u + 6u);
  EXPECT_EQ(items[0].substr(0, items[0].find('@')), "A股");
  EXPECT_EQ(items[1], "-");
  EXPECT_EQ(items[2].substr(0, items[2].find('@')), "所有指数");
  ASSERT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(parent.notices[0].code, ct::kNotifyFixedClick);
  EXPECT_EQ(parent.notices[0].wParam, reinterpret_cast<platform::WParam>(strip->GetFixedItem(0)));
}

TEST_F(MarketMenus, MarketClassEntries) {
  EXPECT_EQ(grids::MarketClassMenuEntries(0x2000, false, true, true).size(), 1u);
  EXPECT_EQ(grids::MarketClassMenuEntries(0x2000, false, true, true)[0].text, "无");
  controls::COrvMenu none;
  none.CreatePopupMenu();
  EXPECT_EQ(grids::AddMarketClassMenuItems(none, 0x2000, false, true, true), 0);
  BuildShanghai();
  ASSERT_EQ(settingstest::Build(settingstest::Market("深圳", 0x1200, {marketdata::MakeTypeEntry("深证成指", 0x1200)},
                                                     {settingstest::Instrument(0x1200, "399001")})),
            1);
  marketdata::AssignMarketMenuIds(0x1200);
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  const int count = grids::AddMarketClassMenuItems(menu, 0x1000, false, true, true);
  const std::vector<std::string> items = Describe(*menu.Menu());
  EXPECT_EQ(count, static_cast<int>(items.size()));
  ASSERT_EQ(items.size(), 5u) << "separator, two Shanghai types, separator, one Shenzhen type";
  EXPECT_EQ(items[0], "-");
  EXPECT_EQ(items[3], "-");
  const std::vector<grids::MarketMenuEntry> column = grids::MarketClassMenuEntries(0x1000, true, false, true);
  ASSERT_EQ(column.size(), 3u) << "no separators: neither leading (column) nor between markets";
  EXPECT_TRUE(column[0].columnBreak);
  EXPECT_FALSE(column[1].columnBreak);
}

TEST(RankingMenus, ItemsAreReadWithinTheirBytes) {
  WriteRanking("涨幅", 10057, 27221, 27222, "涨幅排名", "跌幅排名");
  grids::RankingMenuItem item;
  ASSERT_TRUE(grids::RankingMenuItem::Read("涨幅", item, frame::AppProfilePath()));
  EXPECT_EQ(item.fieldId, 10057);
  EXPECT_EQ(item.secondCommand, 27222);
  EXPECT_EQ(item.secondText, "跌幅排名");
  // A first text that fills its 32 bytes does not run into the second.
  WriteRanking("满", 1, 2, 3, std::string(40, 'x'), "second");
  ASSERT_TRUE(grids::RankingMenuItem::Read("满", item, frame::AppProfilePath()));
  EXPECT_EQ(item.firstText, std::string(32, 'x'));
  EXPECT_EQ(item.secondText, "second");
  const std::string good = platform::ReadProfileString(frame::AppProfilePath(), grids::kRankingSection, "涨幅", "");
  struct Case {
    const char* name;
    std::string value;
  };
  for (const Case& c : {Case{"odd length", good.substr(0, good.size() - 1)}, Case{"a lower-case letter", "a" + good.substr(1)}, Case{"a pair no byte makes", "1A" + good.substr(2)},
                        Case{"a letter past P", "Z" + good.substr(1)}, Case{"digits", std::string(152, '1')},
                        Case{"empty", ""}, Case{"too long", good + "AA"}}) {
    platform::WriteProfileString(frame::AppProfilePath(), grids::kRankingSection, "坏", c.value);
    EXPECT_FALSE(grids::RankingMenuItem::Read("坏", item, frame::AppProfilePath())) << c.name;
  }
}

TEST(RankingMenus, StandardPopupOffersConfiguredRankings) {
  WriteRanking("振幅", 10070, 0, 27230, "", "振幅小");
  WriteRanking("涨幅", 10057, 27221, 27222, "涨幅大", "涨幅小");
  const std::vector<std::string> keys = platform::ReadProfileKeyNames(frame::AppProfilePath(), grids::kRankingSection);
  EXPECT_EQ(grids::FindRankingCommand(10070, keys, frame::AppProfilePath()), 27230) << "only a second variant";
  EXPECT_EQ(grids::FindRankingCommand(10051, keys, frame::AppProfilePath()), -1);
  MenuRecorder menus;
  EXPECT_EQ(grids::BuildRankingMenu(0, 0, nullptr, nullptr, 1), 1);
  ASSERT_EQ(menus.shown.size(), 1u);
  EXPECT_EQ(menus.shown[0], (std::vector<std::string>{"涨幅排名@27221", "成交价震幅排名@27230"}));
}

TEST(RankingMenus, CurrentRankingIsChecked) {
  WriteRanking("涨幅", 10057, 27221, 27222, "涨幅大", "涨幅小");
  WriteRanking("量比", 10060, 27223, 0, "量比大", "");
  MenuRecorder menus;
  ASSERT_EQ(grids::BuildRankingMenu(0, 0, nullptr, nullptr, 0), 1);
  EXPECT_EQ(menus.shown[0], (std::vector<std::string>{"1、涨幅大@27221", "2、涨幅小@27222", "3、量比大@27223"}))
      << "no table: nothing checked";
}

TEST(RankingMenus, UpdateFormNumbersTheEntriesAndEndsWithASeparator) {
  WriteRanking("涨幅", 10057, 27221, 27222, "涨幅大", "涨幅小");
  WriteRanking("坏", 0, 0, 0, "", "");
  platform::WriteProfileString(frame::AppProfilePath(), grids::kRankingSection, "坏", "Q");
  WriteRanking("量比", 10060, 27223, 0, "量比大", "");
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(controls::mf::kString, 100, "前");
  menu.AppendMenu(controls::mf::kString, 30047, "排名");
  menu.AppendMenu(controls::mf::kString, 101, "后");
  grids::RankingMenuUpdate update{&menu, 30047, 1, 0};
  ASSERT_EQ(grids::BuildRankingMenu(0, 0, nullptr, &update, 0), 1);
  EXPECT_EQ(Describe(*menu.Menu()), (std::vector<std::string>{"前@100", "1、涨幅大@27221", "2、涨幅小@27222",
                                                              "3、量比大@27223", "-", "后@101"}));
  EXPECT_EQ(update.index, 4) << "the update position rests on the last inserted entry";
  EXPECT_EQ(update.indexMax, 6);
  grids::RankingMenuUpdate noMenu{nullptr, 30047, 0, 0};
  EXPECT_EQ(grids::BuildRankingMenu(0, 0, nullptr, &noMenu, 0), 0);
}

// A fake report-table window and report-tab records for the drop-down items and tab commands.
class FakeSource : public grids::CCoolTabSource {
 public:
  FakeSource(std::string name, grids::CCoolTabTableHost* owner, std::uint32_t type = 0x100)
      : m_name(std::move(name)), m_owner(owner), m_type(type) {}
  std::string Name() const override { return m_name; }
  grids::CCoolTabTableHost* Owner() const override { return m_owner; }
  QWidget* OwnerWindow() const override { return nullptr; }
  int EntryCount() const override { return static_cast<int>(m_entries.size()); }
  grids::CCoolTabSource* Entry(int i) const override { return m_entries[static_cast<std::size_t>(i)].get(); }
  std::uint16_t MarketType() const override { return 0x1100; }
  std::string Address() const override { return m_address; }
  std::uint32_t RequestType() const override { return m_type; }
  void SetRequestName(std::string_view name) override { requestName = std::string(name); }
  void AddEntry(std::string_view name, std::uint32_t, std::uint32_t type) override {
    m_entries.push_back(std::make_unique<FakeSource>(std::string(name), m_owner, type));
  }
  std::string m_address;
  std::string requestName;

 private:
  std::string m_name;
  grids::CCoolTabTableHost* m_owner;
  std::uint32_t m_type;
  std::vector<std::unique_ptr<FakeSource>> m_entries;
};

class FakeTable : public NoticeWindow, public grids::CCoolTabTableHost {
 public:
  void ForwardTabClick(void*, int value) override { clicks.push_back(value); }
  bool IsHtmlPage() const override { return html; }
  int SetMarket(grids::CCoolTabSource& entry, grids::CCoolTabSource&, int) override {
    shown.push_back(entry.Name());
    return 1;
  }
  void RequestData(int, int, int, int) override { ++requests; }
  std::string GetCurrentMarket() const override { return "2000"; }
  void LoadReportTabs(int mode, std::string_view section, const std::vector<std::string>& l) override {
    applied.push_back(std::to_string(mode) + ":" + std::string(section));
    lines = l;
  }
  std::vector<std::string> ReportTabLines() const override { return lines; }
  void StorePageMarket(std::string_view code) override { stored = std::string(code); }
  void SetCurrentTabLine(int index) override { currentLine = index; }

  bool html = false;
  std::vector<int> clicks;
  std::vector<std::string> shown;
  int requests = 0;
  std::vector<std::string> applied;
  std::vector<std::string> lines;
  std::string stored;
  int currentLine = -1;
};

TEST(CoolTabActions, DropDownItemsShowTheirEntriesOnTheirMarker) {
  FakeTable table;
  COrvCoolTab* strip = cooltabtest::MakeStrip(table, ct::kTop);
  FakeSource source("行业", &table);
  source.AddEntry("银行", 0x82, 0x200);
  source.AddEntry("保险", 0x82, 0x100);
  FakeSource blocks("地域", &table);
  blocks.m_address = "x";
  testsupport::WriteFile("Block/block.def", platform::Utf8ToGbk("[地域]\n上海=\n北京=\n"));
  platform::ClearProfileCache();
  strip->AddItem(0, 0, "行业", 0x100, reinterpret_cast<std::uintptr_t>(&source));
  strip->AddItem(0, 1, "地域", 0x400, reinterpret_cast<std::uintptr_t>(&blocks));
  strip->AddItem(0, 2, "空", 0x100, 0);
  strip->Layout();
  EXPECT_EQ(COrvCoolTab::GetDropDownKind(strip->GetItemPtr(0)), 0x100);
  EXPECT_EQ(COrvCoolTab::GetDropDownKind(strip->GetItemPtr(1)), 0x400);
  EXPECT_EQ(COrvCoolTab::GetDropDownKind(strip->GetItemPtr(2)), 0);
  const grids::CCoolTabItem* item = strip->GetItemPtr(0);
  ASSERT_GT(item->dropDownWidth, 0);

  MenuRecorder menus(1);
  cooltabtest::Click(*strip, QPoint(item->rect.right() - item->dropDownWidth / 2, item->rect.center().y()));
  ASSERT_EQ(menus.shown.size(), 1u);
  EXPECT_EQ(menus.shown[0], (std::vector<std::string>{"银行@1", "保险@2"}));
  EXPECT_EQ(table.shown, std::vector<std::string>{"银行"});
  EXPECT_EQ(static_cast<FakeSource*>(source.Entry(0))->requestName, "银行") << "a sector entry names its request";
  EXPECT_EQ(table.requests, 1);
  EXPECT_EQ(table.clicks, std::vector<int>{1}) << "the table hears of every press first";
  EXPECT_TRUE(table.notices.empty()) << "the marker is no selection";

  // A press beside the marker selects the tab.
  cooltabtest::Click(*strip, QPoint(item->rect.left() + 3, item->rect.center().y()));
  EXPECT_EQ(strip->GetCurSel(), 0);

  // The sector drop-down fills its entries from "block.def" once.
  const grids::CCoolTabItem* sectors = strip->GetItemPtr(1);
  cooltabtest::Click(*strip, QPoint(sectors->rect.right() - 2, sectors->rect.center().y()));
  ASSERT_EQ(menus.shown.size(), 2u);
  EXPECT_EQ(menus.shown[1], (std::vector<std::string>{"上海@1", "北京@2"}));
  cooltabtest::Click(*strip, QPoint(sectors->rect.right() - 2, sectors->rect.center().y()));
  EXPECT_EQ(blocks.EntryCount(), 2);
}

TEST(CoolTabActions, CustomCommands) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop);
  std::vector<std::pair<int, std::string>> opened;
  grids::InstallHtmlPageOpener([&](int kind, const std::string& target) {
    opened.emplace_back(kind, target);
    return true;
  });
  struct Case {
    const char* command;
    int result;
  };
  for (const Case& c : {Case{"", 0}, Case{"page", 0}, Case{"page;../../etc/passwd", 0}, Case{"page;a/b.htm", 0},
                        Case{"page;help.htm", 1}, Case{"urlie,http://example.test/a", 1}, Case{"nothing;x", 1}}) {
    grids::CCoolTabItem item;
    item.kind = ct::kKindCustomCommand;
    item.command = c.command;
    EXPECT_EQ(strip->RunCustomCommand(item), c.result) << c.command;
  }
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].first, 0);
  EXPECT_EQ(opened[0].second, foundation::GetPathByKind(foundation::path_kind::kHtml) + "help.htm");
  EXPECT_EQ(opened[1], (std::pair<int, std::string>{2, "http://example.test/a"}));
  // A custom item's click runs it and tells nobody.
  strip->AddCustomItem(0, "帮助", "page;help.htm");
  strip->Layout();
  cooltabtest::Click(*strip, strip->GetFixedItem(0)->rect.center());
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_TRUE(parent.notices.empty());
  grids::InstallHtmlPageOpener({});
  BoxRecorder boxes;
  grids::CCoolTabItem item;
  item.command = "page;help.htm";
  EXPECT_EQ(strip->RunCustomCommand(item), 0);
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"「超文本页面」暂不可用"});
  EXPECT_EQ(grids::GetUrlOpenKind("URLCLOSE"), 6);
  EXPECT_EQ(grids::GetUrlOpenKind("page"), 0);
}

TEST(CoolTabActions, KLineSideTabsAreRememberedAndTheLeftItemToggles) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kBottom);
  strip->AddStandardTabs(0x8000 | 0x2000000 | 0x4000000);
  strip->Layout();
  cooltabtest::Click(*strip, strip->GetFixedItem(2)->rect.center());
  EXPECT_EQ(strip->GetSavedFixedIndex(), 2);
  EXPECT_EQ(platform::ReadProfileString(foundation::GetAdvanceFileCfgPath(), "Tab设置", "K线图里TAB选中项位置", ""), "2");
  ASSERT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(parent.notices[0].code, ct::kNotifyFixedClick);
  cooltabtest::Click(*strip, strip->GetFixedItem(0)->rect.center());
  EXPECT_EQ(strip->GetFixedItem(0)->data, 1u);
  cooltabtest::Click(*strip, strip->GetFixedItem(0)->rect.center());
  EXPECT_EQ(strip->GetFixedItem(0)->data, 0u);
  EXPECT_EQ(strip->GetSavedFixedIndex(), 2) << "only the side tabs are remembered";
  cooltabtest::Press(*strip, strip->GetFixedItem(1)->rect.center(), Qt::RightButton);
  EXPECT_EQ(parent.notices.back().code, ct::kNotifyFixedRightClick);
}

TEST(CoolTabActions, TabSettingCommandsNeedAReportTableWindow) {
  NoticeWindow plain;
  COrvCoolTab* strip = cooltabtest::MakeStrip(plain, ct::kTop | ct::kSettingsButton);
  BoxRecorder boxes;
  strip->OnMarketCommand(27881);
  strip->OnTabCommand(1208);
  EXPECT_TRUE(boxes.texts.empty()) << "not in a report-table window: nothing happens";

  FakeTable table;
  COrvCoolTab* tabs = cooltabtest::MakeStrip(table, ct::kTop | ct::kSettingsButton);
  tabs->OnTabCommand(1208);
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"「设置Tab标签」暂不可用"});
  std::string shownName;
  grids::InstallTabManageDialog([&](QWidget*, grids::TabManageRequest& request) {
    shownName = request.marketName;
    request.marketName = "国内期货";
    return true;
  });
  tabs->OnMarketCommand(27881);
  EXPECT_EQ(shownName, "香港股市");
  EXPECT_EQ(table.stored, "4000");
  EXPECT_EQ(table.applied, std::vector<std::string>{"1:4000"});
  grids::InstallTabManageDialog({});

  table.html = true;
  table.lines = {"自选板块=82;300;1101;自选板块"};
  std::string name = "自选板块";
  grids::InstallBlockWizard([&](QWidget*, std::string_view) { return name; });
  MenuRecorder menus(2);
  tabs->OnTabCommand(1208);
  ASSERT_EQ(menus.shown.size(), 1u);
  EXPECT_EQ(menus.shown[0], (std::vector<std::string>{"设置Tab标签@1", "设置商品分类@2"}));
  EXPECT_EQ(table.lines.size(), 1u) << "a name that is a tab already adds nothing";
  EXPECT_EQ(table.applied.back(), "2:");
  name = "银行";
  tabs->OnMarketCommand(27882);
  ASSERT_EQ(table.lines.size(), 2u);
  EXPECT_EQ(table.lines[1], "银行=82;200;1101;银行");
  EXPECT_EQ(table.currentLine, 1);
  EXPECT_EQ(grids::BuildCategoryTabLine("自选板块"), "自选板块=82;300;1101;自选板块");
  grids::InstallBlockWizard({});
  EXPECT_EQ(grids::MarketCodeDisplayName("9999"), "9999");
  EXPECT_EQ(grids::MarketCodeOfName("外汇市场"), "8000");
}

TEST(CoolTabButtons, ButtonsByStyleAndTheirActions) {
  platform::WriteProfileString(frame::AppProfilePath(), grids::CTabAddButton::kActionSection, "1206", "a;b");
  platform::WriteProfileString(frame::AppProfilePath(), grids::CTabAddButton::kActionSection, "1208", "x;/tmp/x.htm;1");
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(
      parent, ct::kTop | ct::kPageListButton | ct::kCloseButton | ct::kLayoutButton | ct::kMobileButton | ct::kSettingsButton);
  for (const int id : {1201, 1202, 1203, 1211, 1206, 1208}) EXPECT_NE(strip->FindButton(id), nullptr) << id;
  EXPECT_EQ(strip->FindButton(1204), nullptr) << "1204 only without 0x10";
  EXPECT_EQ(strip->FindButton(1206)->ActionKind(), -1) << "two fields leave the action unset";
  EXPECT_EQ(strip->FindButton(1208)->ActionKind(), 1);
  EXPECT_EQ(strip->FindButton(1208)->ActionTarget(), "/tmp/x.htm");
  EXPECT_TRUE(strip->FindButton(1211)->HasDropDown());
  EXPECT_FALSE(strip->FindButton(1206)->HasDropDown());
  EXPECT_FALSE(strip->FindButton(1201)->isVisibleTo(strip));
  std::vector<std::string> opened;
  auto before = grids::CTabAddButton::SetShellOpener([&](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  strip->FindButton(1208)->RunAction();
  EXPECT_EQ(opened, std::vector<std::string>{"/tmp/x.htm"});
  grids::CTabAddButton::SetShellOpener(before);

  // The page list opens on the press itself.
  cooltabtest::AddPages(*strip, 2);
  MenuRecorder menus(2);
  cooltabtest::Press(*strip->FindButton(1202), QPoint(2, 2));
  ASSERT_EQ(menus.shown.size(), 1u);
  EXPECT_EQ(menus.shown[0], (std::vector<std::string>{"页1@1", "页2@2"}));
  EXPECT_EQ(strip->GetCurSel(), 1);
  ASSERT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(parent.notices[0].code, ct::kNotifySelected);
  cooltabtest::Release(*strip->FindButton(1202), QPoint(2, 2));
  EXPECT_EQ(menus.shown.size(), 1u);
  EXPECT_GT(strip->GetReservedWidth(), strip->FindButton(1206)->ButtonSize().width());
}

// The 版面 button hidden while no page is active and shown again takes its place among the buttons
// laid out without it, instead of keeping the place it had before.
TEST(CoolTabButtons, TheLayoutButtonShownAgainStandsBesideTheOthers) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop | ct::kCloseButton | ct::kLayoutButton | ct::kSettingsButton);
  ASSERT_NE(strip, nullptr);
  parent.show();
  strip->ShowLayoutButton(false);
  // The narrower strip lays its other buttons out while the button is hidden.
  strip->setGeometry(0, 0, 600, strip->height());
  strip->ShowLayoutButton(true);
  const QRect layout = strip->FindButton(1211)->geometry();
  const QRect close = strip->FindButton(1203)->geometry();
  const QRect settings = strip->FindButton(1208)->geometry();
  EXPECT_TRUE(strip->FindButton(1211)->isVisibleTo(strip));
  EXPECT_GT(layout.left(), 300) << "at the strip's far end, not where the wider strip had it";
  EXPECT_FALSE(layout.intersects(close));
  EXPECT_FALSE(layout.intersects(settings));
  EXPECT_LE(layout.right(), 600);
}

}  // namespace
