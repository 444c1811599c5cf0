// Menus built when they pop up (rankings, futures, market classes, saved pages, sectors), how they
// are put into a menu, the choices that reach the page frame with a name, the user-record request
// and context help.

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>
#include <algorithm>
#include <fstream>

#include "CommandTestViews.h"
#include "childframe/FrameHooks.h"
#include "commands/CommandRouting.h"
#include "commands/HelpLinks.h"
#include "commands/MenuFilling.h"
#include "commands/RuntimeMenus.h"
#include "commands/SectorMenus.h"
#include "commands/TabStripServices.h"
#include "foundation/NibbleText.h"
#include "grids/controls/RankingMenus.h"
#include "frame/AppProfile.h"
#include "commands/UserRecordRequest.h"
#include "foundation/PacketTypes.h"
#include "marketdata/CMarketTable.h"
#include "foundation/ProgramPaths.h"
#include "pages/CChildFrameSplit.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "frame/CommandUi.h"
#include "frame/RegisteredMessages.h"
#include "tests/settings/CodeTables.h"
#include "tests/support/TestFolder.h"

namespace commandtests {
namespace {

using commands::BuiltMenuItem;
using settingstest::Instrument;

marketdata::MarketTypeEntry Entry(const char* name, foundation::MarketType type) {
  return marketdata::MakeTypeEntry(name, type);
}

// "text@command" per item, "-" for a separator, "|" before an item that starts a column.
std::vector<std::string> Describe(const std::vector<BuiltMenuItem>& items) {
  std::vector<std::string> out;
  for (const BuiltMenuItem& item : items) {
    if (item.separator) {
      out.push_back("-");
      continue;
    }
    out.push_back((item.columnBreak ? "|" : "") + item.text + "@" + std::to_string(item.command));
  }
  return out;
}

std::string At(const char* text, int command) { return std::string(text) + "@" + std::to_string(command); }

// The ranking command of a type as the code tables number its page.
int Ranking(foundation::MarketType type) {
  return 27108 + marketdata::FindMenuIdInGroup(type & 0xFFF0, type & 0xF) - 26637;
}

class RuntimeMenusTest : public testing::Test {
 protected:
  void SetUp() override {
    settingstest::ResetTables();
    Calls().clear();
  }
  void TearDown() override { settingstest::ResetTables(); }

  static void BuildStockMarkets() {
    ASSERT_EQ(settingstest::Build(settingstest::Market(
                  "上海", 0x1100, {Entry("上证指数", 0x1100), Entry("A股", 0x1101), Entry("B股", 0x1102)},
                  {Instrument(0x1100, "000001"), Instrument(0x1101, "600000"), Instrument(0x1101, "600036")})),
              1);
    ASSERT_EQ(settingstest::Build(settingstest::Market("深圳", 0x1200, {Entry("深证指数", 0x1200), Entry("A股", 0x1201)},
                                                       {Instrument(0x1200, "399001"), Instrument(0x1201, "000001")})),
              1);
    marketdata::AssignMarketMenuIds(0x1000);
  }
  // A table without type entries, as a server may announce a market.
  static void RegisterEmptyTable(foundation::MarketType key) {
    auto table = std::make_unique<marketdata::CMarketTable>(key);
    ASSERT_EQ(marketdata::RegisterMarketTable(table), 1);
  }
  static void BuildHongKongMarkets(bool mainHasTypes) {
    if (mainHasTypes) {
      ASSERT_EQ(settingstest::Build(settingstest::Market("香港主板", 0x2100, {Entry("主板", 0x2100), Entry("  ", 0x2101)},
                                                         {Instrument(0x2100, "00001"), Instrument(0x2101, "00002")})),
                1);
    } else {
      RegisterEmptyTable(0x2100);
    }
    ASSERT_EQ(settingstest::Build(settingstest::Market("香港创业板", 0x2200, {Entry("创业板", 0x2200)},
                                                       {Instrument(0x2200, "08001")})),
              1);
    marketdata::AssignMarketMenuIds(0x2000);
  }

  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scope{&m_config};
};

TEST_F(RuntimeMenusTest, RankingMenusListNamedTypesWithInstruments) {
  EXPECT_EQ(Describe(commands::RebuildShanghaiShenzhenRankingMenu()), std::vector<std::string>{At("无", 0)})
      << "without the code tables";
  std::vector<BuiltMenuItem> popup;
  EXPECT_FALSE(commands::BuildHongKongRankingPopup(popup));

  BuildStockMarkets();
  // The exchange indexes and the type without instruments are left out.
  EXPECT_EQ(Describe(commands::RebuildShanghaiShenzhenRankingMenu()),
            (std::vector<std::string>{At("A股", Ranking(0x1101)), "-", At("A股", Ranking(0x1201))}));

  BuildHongKongMarkets(true);
  // The blank type name is left out, and so is the type whose ranking command would pass the end
  // of the ranking block (27188) into other functions of the frame: the Hong Kong types are
  // numbered from 26717, so only the first numbered one has a ranking command.
  const int main = Ranking(0x2100);
  const int growth = Ranking(0x2200);
  EXPECT_EQ(std::min(main, growth), 27188);
  EXPECT_GT(std::max(main, growth), 27188);
  std::vector<std::string> rebuilt;
  if (main <= 27188) rebuilt.push_back(At("主板", main));
  rebuilt.push_back("-");
  if (growth <= 27188) rebuilt.push_back(At("创业板", growth));
  EXPECT_EQ(Describe(commands::RebuildHongKongRankingMenu()), rebuilt);
  ASSERT_TRUE(commands::BuildHongKongRankingPopup(popup));
  EXPECT_EQ(Describe(popup), std::vector<std::string>{At(main <= 27188 ? "主板" : "创业板", 27188)});
}

TEST_F(RuntimeMenusTest, HongKongMainBoardWithoutTypesGivesNoSeparator) {
  BuildHongKongMarkets(false);
  EXPECT_EQ(Describe(commands::RebuildHongKongRankingMenu()), std::vector<std::string>{At("创业板", 27188)});
  std::vector<BuiltMenuItem> popup;
  ASSERT_TRUE(commands::BuildHongKongRankingPopup(popup));
  EXPECT_EQ(Describe(popup), std::vector<std::string>{At("创业板", 27188)}) << "no separator in the pop-up";
}

TEST_F(RuntimeMenusTest, FuturesMenuTakesTypesThenTheFirstTypeThenSpecialClasses) {
  EXPECT_TRUE(commands::BuildFuturesMenu().empty()) << "without a futures table";
  RegisterEmptyTable(0x4000);
  EXPECT_EQ(Describe(commands::BuildFuturesMenu()), std::vector<std::string>{At("服务端不支持期货数据源", 0)});

  settingstest::ResetTables();
  ASSERT_EQ(settingstest::Build(settingstest::Market(
                "期货", 0x4000, {Entry("全部期货", 0x4000), Entry("商品期货", 0x4001), Entry("金融期货", 0x4002)},
                {Instrument(0x4001, "CU01"), Instrument(0x4002, "IF01")})),
            1);
  marketdata::AssignMarketMenuIds(0x4000);
  testsupport::WriteFile("Block/UsrDefblock.def", platform::Utf8ToGbk("[@期货特别分类@]\r\n黄金=\r\n原油=\r\n"));
  platform::ClearProfileCache();
  const int commodities = marketdata::FindMenuIdInGroup(0x4000, 1);
  EXPECT_EQ(Describe(commands::BuildFuturesMenu()),
            (std::vector<std::string>{At("商品期货", commodities), At("金融期货", commodities + 1), "-",
                                      At("全部期货", 26576), "-", At("黄金", 26579), At("原油", 26580), "-"}));
}

TEST_F(RuntimeMenusTest, MarketClassMenusBreakColumnsAfterAClassWithItems) {
  BuildStockMarkets();
  const int shanghai = marketdata::FindMenuIdInGroup(0x1100, 0);
  const int shenzhen = marketdata::FindMenuIdInGroup(0x1200, 0);
  const std::vector<std::string> stocks = {"-", At("上证指数", shanghai), At("A股", shanghai + 1), "-",
                                           At("深证指数", shenzhen), At("A股", shenzhen + 1)};
  std::vector<std::string> expected = stocks;
  EXPECT_EQ(Describe(commands::BuildMarketClassMenus()), expected) << "classes without markets are left out";

  BuildHongKongMarkets(true);
  expected = stocks;
  // Hong Kong follows a class with items: a new column, no leading separator.
  for (const std::string& item : {"|" + At("主板", marketdata::FindMenuIdInGroup(0x2100, 0)), std::string("-"),
                                  At("创业板", marketdata::FindMenuIdInGroup(0x2200, 0))}) {
    expected.push_back(item);
  }
  EXPECT_EQ(Describe(commands::BuildMarketClassMenus()), expected);
}

// The saved pages are the page store's user pages with their hot keys, in the store's order; the
// work spaces are the sections of "WindowTab.ini", the current one checked.
TEST_F(RuntimeMenusTest, SavedPagesAndWorkSpacesComeFromThePageStore) {
  std::vector<std::string> names;
  EXPECT_TRUE(commands::BuildSavedPageMenu(&names).empty());
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kSelfDir);
  for (const char* name : {"b.qte", "a.qte", "hidden.qte", "loose.qte"}) std::ofstream(folder + name) << "x";
  testsupport::WriteFile("SelfDir/页面设置.cfg",
                         platform::Utf8ToGbk("[b]\r\n快键=BB\r\n页面ID=26043\r\n[a]\r\n页面ID=26043\r\n快键=A\r\n"
                                             "[hidden]\r\n页面ID=26043\r\n在主菜单里显示=0\r\n[nofile]\r\n页面ID=26043\r\n"));
  EXPECT_EQ(Describe(commands::BuildSavedPageMenu(&names)),
            (std::vector<std::string>{At("1、b\tBB", 29116), At("2、a\tA", 29117)}));
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a"}));

  EXPECT_EQ(Describe(commands::BuildWorkSpaceMenu()), (std::vector<std::string>{At("管理工作区...", 1000)}));
  testsupport::WriteFile("Setting/WindowTab.ini", platform::Utf8ToGbk("[分组一]\r\na=a\r\n[当前打开分组]\r\nb=b\r\n"));
  std::vector<std::string> spaces;
  const std::vector<BuiltMenuItem> items = commands::BuildWorkSpaceMenu(&spaces);
  EXPECT_EQ(Describe(items), (std::vector<std::string>{At("1、分组一", 1001), At("2、当前打开分组", 1002), "-",
                                                       At("管理工作区...", 1000)}));
  ASSERT_EQ(items.size(), 4u);
  EXPECT_FALSE(items[0].checked);
  EXPECT_TRUE(items[1].checked) << "the profile names no work space: the default one is current";
  EXPECT_EQ(spaces, (std::vector<std::string>{"分组一", "当前打开分组"}));
}

TEST_F(RuntimeMenusTest, SectorMenusHaveACategoryPerSection) {
  EXPECT_TRUE(commands::SectorCategoryItems(26265, "block.def").empty());
  std::string many = "[概念]\r\n";
  for (int i = 0; i < 21; ++i) many += "概念" + std::to_string(i) + "=\r\n";
  testsupport::WriteFile("Block/block.def", platform::Utf8ToGbk("[行业板块]\r\n银行=\r\n保险=\r\n[自定义板块]\r\n我的=\r\n"
                                                                  "[地区板块]\r\n" + many));
  testsupport::WriteFile("Block/block.2", platform::Utf8ToGbk("[风格]\r\n大盘=\r\n"));
  platform::ClearProfileCache();

  const std::vector<BuiltMenuItem> categories = commands::SectorCategoryItems(26265, "block.def");
  ASSERT_EQ(categories.size(), 3u) << "the user's own category is left out";
  EXPECT_EQ(categories[0].text, "行业板块");
  EXPECT_EQ(Describe(categories[0].children), (std::vector<std::string>{At("银行", 26265), At("保险", 26266)}));
  EXPECT_FALSE(categories[1].enabled) << "a category without sectors is greyed";
  ASSERT_EQ(categories[2].children.size(), 21u);
  EXPECT_EQ(categories[2].children[0].command, 26267u);
  EXPECT_FALSE(categories[2].children[19].columnBreak);
  EXPECT_TRUE(categories[2].children[20].columnBreak) << "twenty sectors to a column";

  EXPECT_EQ(commands::SectorMenuFile(41224), "block.2");
  EXPECT_EQ(commands::SectorMenuFile(41226), "");
  const std::vector<BuiltMenuItem> files = commands::SectorCategoryItems(41224, "block.2");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(Describe(files[0].children), std::vector<std::string>{At("大盘", 41237)});
}

class AllMenuMessageTest : public RuntimeMenusTest {
 protected:
  void SetUp() override {
    RuntimeMenusTest::SetUp();
    commands::InstallCommandRouting();
    platform::SetMessageBoxAnswerer([](const platform::MessageBoxRequest& request) {
      Calls().push_back("box " + request.text);
      return platform::MessageBoxReply(platform::MessageBoxAnswer::Ok);
    });
    m_openPage = childframe::InstallOpenPageHook([this](std::int32_t command) -> childframe::CZQChildFrame* {
      Calls().push_back("page " + std::to_string(command));
      return m_splitFrame.get();
    });
  }
  void TearDown() override {
    childframe::InstallOpenPageHook(m_openPage);
    childframe::InstallSectorListHook({});
    pages::InstallSplitLayoutLoader({});
    platform::SetMessageBoxAnswerer({});
    commands::UninstallCommandRouting();
    RuntimeMenusTest::TearDown();
  }

  // Sends the choice to the frame as the main frame passes it; the answer and what was called.
  std::pair<platform::LResult, std::vector<std::string>> Choose(std::uint32_t command, const std::string& text) {
    Calls().clear();
    frame::AllMenuRecord record;
    record.text = text;
    const platform::LResult answer = platform::SendMessage(m_frame.Handle(), frame::AllMenuMessage(), command,
                                                           reinterpret_cast<platform::LParam>(&record));
    return {answer, Calls()};
  }

  CNotingFrame m_frame;
  std::unique_ptr<pages::CChildFrameSplit> m_splitFrame;
  childframe::OpenPageHook m_openPage;
};

using Answer = std::pair<platform::LResult, std::vector<std::string>>;

TEST_F(AllMenuMessageTest, SectorChoicesOpenTheListOfTheirName) {
  const Answer notThereYet{1, {"box 「板块列表」暂不可用"}};
  EXPECT_EQ(Choose(41237, "银行"), notThereYet) << "no list page yet";
  childframe::InstallSectorListHook([](childframe::CZQChildFrame&, const settings::ViewRequestBlock& block) {
    Calls().push_back("list " + block.GetTitle());
    return true;
  });
  const struct {
    std::uint32_t command;
    std::string text;
    Answer answer;
  } cases[] = {
      {41237, "银行", {1, {"list 银行"}}},
      {41437, "保险", {1, {"list 保险"}}},
      {41237, "", {0, {}}},
      {41438, "银行", {0, {}}},
      {29999, "银行", {0, {}}},
  };
  for (const auto& test : cases) EXPECT_EQ(Choose(test.command, test.text), test.answer) << test.command << test.text;
}

TEST_F(AllMenuMessageTest, LayoutChoicesOpenTheFileInTheSplitPage) {
  EXPECT_EQ(Choose(40625, "a.page"), (Answer{0, {"page 28495"}})) << "no split page opened";

  m_splitFrame = std::make_unique<pages::CChildFrameSplit>();
  pages::InstallSplitLayoutLoader([](pages::CChildFrameSplit&, const std::string& path, int kind, std::string*) {
    Calls().push_back("layout " + path + " " + std::to_string(kind));
    return true;
  });
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kSplitStockPoolDir);
  EXPECT_EQ(Choose(40625, "a.page"), (Answer{1, {"page 28495", "layout " + folder + "a.page 24"}}));
  EXPECT_TRUE(m_splitFrame->OptionWord() & pages::kLayoutOpenedOption);
  // A name never leads out of the layout folder.
  EXPECT_EQ(Choose(40645, "../../x.page"), (Answer{1, {"page 28495", "layout " + folder + "....x.page 24"}}));

  pages::InstallSplitLayoutLoader([](pages::CChildFrameSplit&, const std::string&, int, std::string* error) {
    *error = "版面文件已损坏";
    return false;
  });
  EXPECT_EQ(Choose(40626, "b.page"), (Answer{1, {"page 28495", "box 版面文件已损坏"}}));
}

TEST_F(AllMenuMessageTest, TheHongKongRankingPopupSendsItsChoiceToTheFrame) {
  BuildHongKongMarkets(true);
  platform::SetPopupMenuAnswerer([](const QMenu& menu, QPoint) -> std::uint32_t {
    std::string texts;
    for (const QAction* action : menu.actions()) texts += action->text().toStdString() + "|";
    Calls().push_back("menu " + texts);
    return platform::CommandIdOf(menu.actions().back());
  });
  Calls().clear();
  platform::SendMessage(m_frame.Handle(), platform::kMsgCommand, commands::kHongKongRankingPlaceholder, 0);
  platform::SetPopupMenuAnswerer({});
  ASSERT_GE(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0], std::string("menu ") + (Ranking(0x2100) <= 27188 ? "主板" : "创业板") + "|");
  EXPECT_EQ(Calls()[1], "frame command 27188");
}

// The visible texts of a menu, "-" for separators, "(x)" around a greyed item.
std::vector<std::string> Texts(const QMenu& menu) {
  std::vector<std::string> out;
  for (const QAction* action : menu.actions()) {
    if (!action->isVisible()) continue;
    const std::string text = action->isSeparator() ? "-" : action->text().toStdString();
    out.push_back(action->isEnabled() ? text : "(" + text + ")");
  }
  return out;
}

QAction* AddPlaceholder(QMenu& menu, std::uint32_t id) {
  QAction* place = menu.addAction(QString());
  place->setVisible(false);
  place->setProperty(frame::kMenuPlaceholderProperty, id);
  return place;
}

TEST(MenuFillingTest, BuiltItemsReplaceTheOnesBuiltBefore) {
  QMenu menu;
  menu.addAction(QStringLiteral("固定"));
  AddPlaceholder(menu, 777);
  std::vector<std::uint32_t> chosen;
  const commands::BuiltItemChoice choose = [&chosen](const BuiltMenuItem& item) { chosen.push_back(item.command); };
  EXPECT_FALSE(commands::PutBuiltItems(menu, 778, {}, choose)) << "no such placeholder";

  BuiltMenuItem category{"分类", 0};
  category.popup = true;
  category.children = {{"子项", 12}};
  ASSERT_TRUE(commands::PutBuiltItems(menu, 777, {{"甲", 11}, BuiltMenuItem::Separator(), category, {"无", 0}}, choose));
  EXPECT_EQ(Texts(menu), (std::vector<std::string>{"固定", "甲", "-", "分类", "(无)"}));
  QAction* child = platform::FindCommandAction(menu, 12);
  ASSERT_NE(child, nullptr);
  child->trigger();

  ASSERT_TRUE(commands::PutBuiltItems(menu, 777, {{"乙", 13}}, choose));
  EXPECT_EQ(Texts(menu), (std::vector<std::string>{"固定", "乙"})) << "rebuilt, not added to";
  platform::FindCommandAction(menu, 13)->trigger();
  EXPECT_EQ(chosen, (std::vector<std::uint32_t>{12, 13}));

  // A menu of built items only says "无" while nothing is built, at whichever placeholder.
  QMenu built;
  AddPlaceholder(built, 1);
  AddPlaceholder(built, 2);
  commands::PutBuiltItems(built, 1, {}, choose);
  commands::PutBuiltItems(built, 2, {}, choose);
  EXPECT_EQ(Texts(built), std::vector<std::string>{"(无)"});
  commands::PutBuiltItems(built, 2, {{"丙", 14}}, choose);
  EXPECT_EQ(Texts(built), std::vector<std::string>{"丙"});
}

TEST_F(RuntimeMenusTest, UserRecordRequestCarriesTheRecordBehindItsHead) {
  std::vector<std::byte> record(200);
  const std::vector<std::byte> packet =
      commands::BuildUserRecordRequest(record, 0x1234, 7, {"张三", "second"});
  ASSERT_EQ(packet.size(), 228u);
  foundation::RequestHeader head;
  ASSERT_TRUE(head.Read(packet));
  EXPECT_EQ(head.type, 0x010C);
  EXPECT_EQ(head.tag, 7);
  EXPECT_EQ(head.key, 0x01000119u);
  EXPECT_EQ(head.count, 25);
  EXPECT_EQ(head.reserved, 0x1234);
  const std::string bytes(reinterpret_cast<const char*>(packet.data()), packet.size());
  EXPECT_EQ(bytes.substr(20, 5), platform::Utf8ToGbk("张三") + '\0');
  EXPECT_EQ(bytes.substr(84, 7), std::string("second", 6) + '\0');
  EXPECT_EQ(bytes.substr(220), std::string(8, '\0'));
  EXPECT_EQ(static_cast<char>(record[0]), platform::Utf8ToGbk("张三")[0]) << "the caller's record holds the user";

  // A record too short for the second text keeps only the name, cut and terminated.
  std::vector<std::byte> small(8);
  const std::vector<std::byte> shortPacket = commands::BuildUserRecordRequest(small, 0, 1, {"abcdefghij", "x"});
  ASSERT_EQ(shortPacket.size(), 36u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(shortPacket.data()) + 20, 8), std::string("abcdefg") + '\0');
  std::vector<std::byte> odd(12);
  EXPECT_TRUE(commands::BuildUserRecordRequest(odd, 0, 1, {"a", "b"}).empty()) << "no multiple of 8";
  EXPECT_EQ(commands::SendUserRecordRequest(record, 0, {"a", "b"}), 0) << "no quote connection";
}

TEST_F(RuntimeMenusTest, ShiftF1ClicksTheChartPageUnderTheCursor) {
  CNotingFrame frame;
  std::unique_ptr<CNotingView> view = MakeTestView(TestView::kCutPage);
  frame.AddView(view.get());
  frame.SetActiveView(view.get());
  const struct {
    bool shift;
    bool on;
    std::size_t clicks;
  } steps[] = {{false, true, 0}, {false, false, 0}, {true, true, 1}, {true, false, 0}};
  for (const auto& step : steps) {
    Calls().clear();
    EXPECT_EQ(commands::ToggleContextHelp(frame, step.shift), step.on);
    EXPECT_EQ(m_config.TestFlags(0x10000000, 0), step.on);
    ASSERT_EQ(Calls().size(), step.clicks);
    if (step.clicks != 0) EXPECT_EQ(Calls()[0].rfind("click ", 0), 0u);
  }
}

}  // namespace
}  // namespace commandtests

namespace commandtests {
namespace {

// 报价 → 排名: the configured rankings, numbered, as the ranking menu's update form lists them.
TEST(RankingMenuItems, ConfiguredRankingsAreNumbered) {
  EXPECT_EQ(Describe(commands::BuildRankingItems()), std::vector<std::string>{At("无", 0)});
  grids::RankingMenuItem item;
  item.fieldId = 10057;
  item.firstCommand = 27221;
  item.secondCommand = 27222;
  item.firstText = "涨幅排名";
  item.secondText = "跌幅排名";
  platform::WriteProfileString(frame::AppProfilePath(), grids::kRankingSection, "涨幅%",
                               foundation::EncodeNibbleText(item.Encode()));
  EXPECT_EQ(Describe(commands::BuildRankingItems()),
            (std::vector<std::string>{At("1、涨幅排名", 27221), At("2、跌幅排名", 27222)}));
}

}  // namespace
}  // namespace commandtests
