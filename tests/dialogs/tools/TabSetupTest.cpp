// The tab set-up dialogs and the sector wizard driven without a person: the tabs a tree item adds
// by market group, saving a market group's section (empty, renamed by its type, damaged input),
// the removal rule, page mode, a new group, the property dialog's parsing and result; the wizard's
// categories and sectors, Next with a new, the same or another sector, the search and the market
// "全部", and what Finish writes.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "dialogs/tools/PIMBlockWIZDlg.h"
#include "dialogs/tools/PimTabManageSet.h"
#include "dialogs/tools/PimTabPropertySet.h"
#include "dialogs/tools/TabSetupTables.h"
#include "grids/reports/ReportTabs.h"
#include "marketdata/CodeTablePacket.h"
#include "platform/MessageBox.h"
#include "settings/CMainHost.h"
#include "tests/settings/SectorFixture.h"

namespace {

using dialogs::CPimTabManageSet;
using dialogs::PIMBlockWIZDlg;
using platform::MessageBoxAnswer;
using platform::MessageBoxRecorder;
namespace tms = dialogs::tab_manage;
namespace bw = dialogs::block_wizard;
using sectortest::kPufa;
using sectortest::kZhaoshang;

// Markets of three classes, each type named on its own.
class TabSetupTest : public sectortest::SectorTest {
 protected:
  void SetUp() override {
    settingstest::ResetTables();
    using settingstest::Instrument;
    ASSERT_EQ(settingstest::Build(settingstest::Market(
                  "上海", 0x1100,
                  {marketdata::MakeTypeEntry("上证指数", 0x1100), marketdata::MakeTypeEntry("上海Ａ股", 0x1101)},
                  {Instrument(0x1100, "000001", "上证指数"), Instrument(0x1101, "600000", "浦发银行"),
                   Instrument(0x1101, "600036", "招商银行"), Instrument(0x1101, "601398", "工商银行")})),
              1);
    ASSERT_EQ(settingstest::Build(settingstest::Market(
                  "深圳", 0x1200,
                  {marketdata::MakeTypeEntry("深证指数", 0x1200), marketdata::MakeTypeEntry("深圳Ａ股", 0x1201)},
                  {Instrument(0x1201, "000001", "平安银行"), Instrument(0x1201, "000060", "中金岭南"),
                   Instrument(0x1201, "002460", "赣锋锂业")})),
              1);
    ASSERT_EQ(settingstest::Build(settingstest::Market("香港", 0x2100, {marketdata::MakeTypeEntry("香港主板", 0x2101)},
                                                       {Instrument(0x2101, "00700", "腾讯控股")})),
              1);
    marketdata::CreateBuiltInTables();
  }
  static void WriteSetting(const std::string& file, const std::string& utf8) {
    testsupport::WriteFile("Setting/" + file, platform::Utf8ToGbk(utf8));
    platform::ClearProfileCache();
  }
  static std::string ReadSetting(const std::string& file) {
    return platform::GbkToUtf8(testsupport::ReadFile(testsupport::ProgramFolder() + "Setting/" + file));
  }
  static std::vector<std::pair<std::string, std::string>> UserSection(const std::string& section) {
    platform::ClearProfileCache();
    return platform::ReadProfileSection(grids::GetReportTabUsrIniPath(), section);
  }
  static std::vector<std::string> Entries(const CPimTabManageSet& dialog) {
    std::vector<std::string> rows;
    for (int row = 0; row < dialog.EntryCount(); ++row) rows.push_back(dialog.EntryText(row) + "=" + dialog.Record(row).definition);
    return rows;
  }
  static std::vector<std::string> Items(const QListWidget* list) {
    std::vector<std::string> rows;
    for (int row = 0; list != nullptr && row < list->count(); ++row) rows.push_back(list->item(row)->text().toStdString());
    return rows;
  }
  // Runs `act` on the first shown dialog of the type once its modal loop waits.
  template <class Dialog>
  static void WhenShown(std::function<void(Dialog&)> act) {
    QTimer::singleShot(0, [act] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog != nullptr && dialog->IsCreated()) {
          act(*dialog);
          return;
        }
      }
      ADD_FAILURE() << "no dialog shown";
    });
  }

  settings::CMainHost m_host;
};

TEST_F(TabSetupTest, TreeItemsAddTheTabsOfTheMarketGroup) {
  WriteSetting("ReportTab.ini", "[1000]\n[2000]\n[5000]\n[8000]\n[我的分组]\n[股票风格]\n样式=1\n");
  const struct {
    const char* market;
    const char* item;
    const char* definition;
  } cases[] = {
      {"香港股市", "全部", "82;8100;2300;港股;2"},
      {"沪深股票", "全部", "82;8100;1101;股票;1"},
      {"外汇市场", "全部", "82;8100;8100;外汇;10"},
      // A display name that holds no class name stands for its market code.
      {"国际指数", "全部", "82;8100;5100;外盘;8"},
      {"我的分组", "全部", "82;8100;1101;"},
      {"香港股市", "自选板块", "82;300;;40"},
      {"香港股市", "系统板块", "82;200;2300;港股;20"},
      {"沪深股票", "股票/上海Ａ股", "82;8100;1101;股票"},
      {"沪深股票", "港股/香港主板", "82;8100;2101;股票"},
      {"香港股市", "系统板块/行业板块/银行", "82;200;2300;银行"},
  };
  WriteDefinitions("block.def", "[行业板块]\n银行=\n");
  for (const auto& c : cases) {
    CPimTabManageSet dialog;
    dialog.SetMarketName(c.market);
    ASSERT_TRUE(dialog.Create(dialogs::kTabManageTemplate, nullptr));
    EXPECT_EQ(dialog.MarketName(), c.market);
    ASSERT_TRUE(dialog.SelectTreePath(c.item)) << c.item;
    dialog.OnAdd();
    ASSERT_EQ(dialog.EntryCount(), 1) << c.market << " " << c.item;
    EXPECT_EQ(dialog.Record(0).definition, c.definition) << c.market << " " << c.item;
    EXPECT_EQ(dialog.CurrentEntry(), 0);
    // The same item again only selects the entry; a market class and "所有板块" add nothing.
    dialog.OnAdd();
    for (const char* none : {"股票", "所有板块"}) {
      ASSERT_TRUE(dialog.SelectTreePath(none));
      dialog.OnAdd();
    }
    EXPECT_EQ(dialog.EntryCount(), 1) << c.item;
  }
  CPimTabManageSet dialog;
  ASSERT_TRUE(dialog.Create(dialogs::kTabManageTemplate, nullptr));
  auto* combo = qobject_cast<QComboBox*>(dialog.GetDlgItem(tms::kMarket));
  ASSERT_NE(combo, nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < combo->count(); ++i) names.push_back(combo->itemText(i).toStdString());
  for (const char* name : {"沪深股票", "香港股市", "国际指数", "外汇市场", "我的分组"}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
  }
  EXPECT_EQ(names.size(), 5u) << "股票风格 is never offered";
  EXPECT_EQ(std::count(names.begin(), names.end(), "股票风格"), 0);
  EXPECT_FALSE(dialog.GetDlgItem(tms::kProperties)->isEnabled());
}

TEST_F(TabSetupTest, SavingWritesTheSectionInListOrderAndKeepsTheOtherSections) {
  WriteSetting("ReportTab.ini", "[1000]\n指数=82;100;1100\n上海市场名=82;8100;1101;股票;1\n短=82;100\n"
                                "坏=82;200;zz;坏\n");
  WriteSetting("ReportTabUsr.ini", "[2000]\n主板=82;100;2101\n");
  CPimTabManageSet dialog;
  dialog.SetMarketName("沪深股票");
  ASSERT_TRUE(dialog.Create(dialogs::kTabManageTemplate, nullptr));
  // A key holding "市场名" shows its type's name; a value of fewer than three fields is skipped; a
  // type that is no hexadecimal number reads as 0.
  EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"指数=82;100;1100", "上海Ａ股=82;8100;1101;股票;1", "坏=82;200;zz;坏"}));
  EXPECT_EQ(dialog.Record(0).marketType, 0x1100);
  EXPECT_EQ(dialog.Record(1).marketType, 0x1101);
  EXPECT_EQ(dialog.Record(2).marketType, -1);
  dialog.SelectEntry(2);
  dialog.OnMove(true);
  EXPECT_EQ(dialog.CurrentEntry(), 1);
  dialog.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
  EXPECT_EQ(UserSection("1000"), (std::vector<std::pair<std::string, std::string>>{
                                     {"指数", "82;100;1100"}, {"坏", "82;200;zz;坏"}, {"上海Ａ股", "82;8100;1101;股票;1"}}));
  EXPECT_EQ(UserSection("2000").size(), 1u) << "other sections stay";

  // An empty list leaves an empty section and closes.
  CPimTabManageSet emptied;
  emptied.SetMarketName("沪深股票");
  ASSERT_TRUE(emptied.Create(dialogs::kTabManageTemplate, nullptr));
  EXPECT_EQ(emptied.EntryCount(), 3);
  emptied.OnRemoveAll();
  emptied.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(emptied.ModalResult(), controls::kIdOk);
  EXPECT_TRUE(UserSection("1000").empty());
  EXPECT_NE(ReadSetting("ReportTabUsr.ini").find("[1000]"), std::string::npos);
  EXPECT_EQ(UserSection("2000").size(), 1u);
  // 还原 reads the delivered file again.
  emptied.OnRestore();
  EXPECT_EQ(emptied.EntryCount(), 3);
}

TEST_F(TabSetupTest, DamagedFilesAreReadWithinBoundsAndLoseNothingOfTheUsers) {
  const std::string longKey(4000, 'K');
  std::string text = "[1000]\n" + longKey + "=82;100;1101\n";
  for (int i = 0; i < 200; ++i) text += "[组" + std::to_string(i) + "]\n键=82;100;1101\n";
  text += "[2000]\n" + std::string(3000, 'V') + "=" + "82;200;1101;" + std::string(500, 'n') + "\n";
  WriteSetting("ReportTabUsr.ini", text);
  const std::string before = testsupport::ReadFile(grids::GetReportTabUsrIniPath());
  CPimTabManageSet dialog;
  dialog.SetMarketName("沪深股票");
  ASSERT_TRUE(dialog.Create(dialogs::kTabManageTemplate, nullptr));
  auto* combo = qobject_cast<QComboBox*>(dialog.GetDlgItem(tms::kMarket));
  EXPECT_EQ(combo->count(), 202);
  ASSERT_EQ(dialog.EntryCount(), 1);
  EXPECT_EQ(dialog.EntryText(0), longKey);
  dialog.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(testsupport::ReadFile(grids::GetReportTabUsrIniPath()), before) << "saved as it was read";
  // The long value of another group is kept whole too.
  CPimTabManageSet hongKong;
  hongKong.SetMarketName("香港股市");
  ASSERT_TRUE(hongKong.Create(dialogs::kTabManageTemplate, nullptr));
  ASSERT_EQ(hongKong.EntryCount(), 1);
  hongKong.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(testsupport::ReadFile(grids::GetReportTabUsrIniPath()), before);
}

TEST_F(TabSetupTest, RemovingSelectsTheNeighbourThePageModeHidesTheMarketButtonsAndANewGroupStartsEmpty) {
  const std::vector<std::string> lines{"甲=82;100;1101", "乙=82;100;1201", "丙=82;300;0", "无等号"};
  const struct {
    int removed;
    int selected;
  } cases[] = {{1, 1}, {2, 1}};
  for (const auto& c : cases) {
    CPimTabManageSet dialog;
    dialog.SetMode(CPimTabManageSet::kPageMode);
    dialog.SetPageLines(lines);
    ASSERT_TRUE(dialog.Create(dialogs::kTabManageTemplate, nullptr));
    for (int id : {tms::kMarket, tms::kRestore, tms::kNewGroup}) EXPECT_TRUE(dialog.GetDlgItem(id)->isHidden()) << id;
    ASSERT_EQ(dialog.EntryCount(), 3);
    dialog.SelectEntry(c.removed);
    dialog.OnRemove();
    EXPECT_EQ(dialog.CurrentEntry(), c.selected) << c.removed;
    dialog.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
    EXPECT_EQ(dialog.PageLines().size(), 2u);
  }
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  CPimTabManageSet dialog;
  dialog.SetMode(CPimTabManageSet::kPageMode);
  dialog.SetPageLines(lines);
  ASSERT_TRUE(dialog.Create(dialogs::kTabManageTemplate, nullptr));
  dialog.OnMove(false);
  dialog.OnProperties();
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"请选择要设置的Tab"}));
  dialog.SelectEntry(0);
  dialog.OnMove(true);
  dialog.OnMove(false);
  EXPECT_EQ(dialog.EntryText(1), "甲");
  EXPECT_EQ(dialog.CurrentEntry(), 1);
  dialog.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(dialog.PageLines(), (std::vector<std::string>{"乙=82;100;1201", "甲=82;100;1101", "丙=82;300;0"}));

  // 新建 in market mode: the group is offered and chosen, with an empty list.
  WriteSetting("ReportTab.ini", "[1000]\n指数=82;100;1100\n");
  CPimTabManageSet market;
  market.SetMarketName("沪深股票");
  ASSERT_TRUE(market.Create(dialogs::kTabManageTemplate, nullptr));
  EXPECT_EQ(market.EntryCount(), 1);
  WhenShown<dialogs::CNewTabDlg>([](dialogs::CNewTabDlg& name) {
    qobject_cast<QLineEdit*>(name.GetDlgItem(dialogs::kNewTabEdit))->setText(QStringLiteral("我的组"));
    name.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  });
  market.OnNewGroup();
  EXPECT_EQ(market.MarketName(), "我的组");
  EXPECT_EQ(market.EntryCount(), 0);
}

TEST_F(TabSetupTest, PropertiesParseTheDefinitionOfferTheMenusOfThePageFlagAndBuildTheResult) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  const struct {
    const char* definition;
    const char* flag;
    const char* market;
    std::vector<std::string> menus;
    const char* menu;
    const char* result;
  } cases[] = {
      {"82;200;1101;银行;20", "板块股", "上海Ａ股", {"", "板块"}, "板块", "82;200;1101;名;20;"},
      // Four fields hold no menu code.
      {"82;300;;40", "自选股", "上证指数", {"", "自选股"}, "", "82;300;1100;名;"},
      {"82;8100;2101;港股;2", "分类股", "香港主板",
       {"", "沪深股票", "港股", "期货", "外盘", "外汇", "排名", "自定义菜单", "市场一级"}, "港股", "82;8100;2101;名;2;"},
      {"82;8100;1201;股票", "分类股", "深圳Ａ股", {"", "沪深股票", "港股", "期货", "外盘", "外汇", "排名", "自定义菜单", "市场一级"},
       "", "82;8100;1201;名;"},
      // A flag of no name selects the first (the menus stay those of the flag read); several types
      // select the first market.
      {"82;100;1101,1201", "板块股", "上证指数",
       {"", "沪深股票", "港股", "期货", "外盘", "外汇", "排名", "自定义菜单", "市场一级"}, "", "82;200;1100;名;"},
  };
  for (const auto& c : cases) {
    dialogs::PimTabPropertySet dialog;
    dialog.SetTab("名", c.definition);
    ASSERT_TRUE(dialog.Create(dialogs::kTabPropertyTemplate, nullptr));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "名属性设置");
    auto* flags = qobject_cast<QComboBox*>(dialog.GetDlgItem(dialogs::tab_property::kPageFlag));
    auto* markets = qobject_cast<QComboBox*>(dialog.GetDlgItem(dialogs::tab_property::kMarket));
    auto* menus = qobject_cast<QComboBox*>(dialog.GetDlgItem(dialogs::tab_property::kMenu));
    EXPECT_EQ(flags->currentText().toStdString(), c.flag) << c.definition;
    EXPECT_EQ(markets->currentText().toStdString(), c.market) << c.definition;
    std::vector<std::string> offered;
    for (int i = 0; i < menus->count(); ++i) offered.push_back(menus->itemText(i).toStdString());
    EXPECT_EQ(offered, c.menus) << c.definition;
    EXPECT_EQ(menus->currentText().toStdString(), c.menu) << c.definition;
    dialog.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
    EXPECT_EQ(dialog.Definition(), c.result) << c.definition;
  }
  // A new page flag offers its menus; without a page flag OK is refused.
  dialogs::PimTabPropertySet dialog;
  dialog.SetTab("名", "82;200;1101;银行;20");
  ASSERT_TRUE(dialog.Create(dialogs::kTabPropertyTemplate, nullptr));
  auto* flags = qobject_cast<QComboBox*>(dialog.GetDlgItem(dialogs::tab_property::kPageFlag));
  flags->setCurrentIndex(1);
  dialog.OnPageFlagChanged();
  EXPECT_EQ(qobject_cast<QComboBox*>(dialog.GetDlgItem(dialogs::tab_property::kMenu))->count(), 2);
  flags->setCurrentIndex(-1);
  dialog.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"请选择页面标志!"}));
  EXPECT_EQ(dialog.Definition(), "82;200;1101;银行;20");
}

// --- The sector wizard ---

class BlockWizardTest : public TabSetupTest {
 protected:
  void SetUp() override {
    TabSetupTest::SetUp();
    WriteDefinitions("UsrDefblock.def", "[自定义板块]\n甲=\n");
    WriteDefinitions("block.def", "[行业板块]\n银行=\n[概念板块]\n芯片=\n");
    WriteBlock("甲.blk", Codes({kPufa}));
    WriteBlock("乙.blk", Codes({kZhaoshang, kPufa}));
    WriteBlock("自选板块.blk", Codes({}));
  }
  static void Next(PIMBlockWIZDlg& wizard) { wizard.DispatchMessage(platform::kMsgCommand, bw::kNext, 0); }
  static void Finish(PIMBlockWIZDlg& wizard) { wizard.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0); }
  static std::vector<std::string> Rows(controls::SectorList& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.Count(); ++row) rows.push_back(list.Text(row));
    return rows;
  }
  // Selects the items whose texts begin with the codes and adds each.
  static void Choose(dialogs::PIMBlockPPageT& page, const std::vector<std::string>& codes) {
    for (const std::string& code : codes) {
      const QList<QListWidgetItem*> found = page.Available()->findItems(QString::fromStdString(code), Qt::MatchStartsWith);
      ASSERT_FALSE(found.isEmpty()) << code;
      page.Available()->setCurrentItem(found.front());
      page.OnAdd();
    }
  }
};

TEST_F(BlockWizardTest, PresetsSelectTheirRowsAndTheCategoriesListTheirSectors) {
  const struct {
    const char* category;
    const char* sector;
    int categoryRow;
    std::vector<std::string> sectors;
    const char* selected;
  } cases[] = {
      {"全部板块", "", 1, {"乙", "甲"}, "乙"},
      {"", "", 0, {"甲", "自选板块"}, "甲"},
      {"自定义板块", "自选板块", 0, {"甲", "自选板块"}, "自选板块"},
      {"概念板块", "芯片", 3, {"芯片"}, "芯片"},
  };
  for (const auto& c : cases) {
    PIMBlockWIZDlg wizard;
    wizard.m_strCategory = c.category;
    wizard.m_strSector = c.sector;
    ASSERT_TRUE(wizard.Create(dialogs::kBlockWizardTemplate, nullptr));
    EXPECT_EQ(wizard.windowTitle().toStdString(), "选择板块");
    controls::SectorList& categories = wizard.BlockPage().Categories();
    EXPECT_EQ(Rows(categories), (std::vector<std::string>{"自定义板块", "全部板块", "行业板块", "概念板块"}));
    EXPECT_EQ(categories.SelectionMark(), c.categoryRow) << c.category;
    controls::SectorList& sectors = wizard.BlockPage().Sectors();
    EXPECT_EQ(Rows(sectors), c.sectors) << c.category;
    EXPECT_EQ(sectors.Text(sectors.SelectionMark()), c.selected) << c.category;
    EXPECT_FALSE(wizard.GetDlgItem(bw::kBack)->isEnabled());
    EXPECT_TRUE(wizard.GetDlgItem(bw::kNext)->isEnabled());
    EXPECT_FALSE(wizard.GetDlgItem(controls::kIdOk)->isEnabled());
  }
  // A definition file of 10,000 categories is listed whole.
  std::string many;
  for (int i = 0; i < 10000; ++i) many += "[类" + std::to_string(i) + "]\n键=\n";
  WriteDefinitions("block.def", many);
  PIMBlockWIZDlg wizard;
  ASSERT_TRUE(wizard.Create(dialogs::kBlockWizardTemplate, nullptr));
  EXPECT_EQ(wizard.BlockPage().Categories().Count(), 10002);
}

TEST_F(BlockWizardTest, NextLoadsTheMembersOfANewNameOnlyAndRefusesAnEmptyOrUnsafeName) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  PIMBlockWIZDlg wizard;
  wizard.m_strCategory = "全部板块";
  ASSERT_TRUE(wizard.Create(dialogs::kBlockWizardTemplate, nullptr));
  dialogs::PIMBlockPPageT& stocks = wizard.StockPage();
  Next(wizard);
  EXPECT_EQ(wizard.CurrentPage(), 1);
  EXPECT_EQ(wizard.windowTitle().toStdString(), "乙维护");
  EXPECT_EQ(Items(stocks.Chosen()), (std::vector<std::string>{"600036 招商银行", "600000 浦发银行"}));
  EXPECT_TRUE(wizard.GetDlgItem(controls::kIdOk)->isEnabled());
  stocks.Chosen()->setCurrentRow(0);
  stocks.OnRemove();
  wizard.DispatchMessage(platform::kMsgCommand, bw::kBack, 0);
  EXPECT_EQ(wizard.CurrentPage(), 0);
  Next(wizard);
  EXPECT_EQ(Items(stocks.Chosen()), (std::vector<std::string>{"600000 浦发银行"})) << "the same sector keeps the list";
  wizard.DispatchMessage(platform::kMsgCommand, bw::kBack, 0);
  wizard.BlockPage().Sectors().Select(wizard.BlockPage().Sectors().FindExact("甲"));
  Next(wizard);
  EXPECT_EQ(wizard.windowTitle().toStdString(), "甲维护");
  EXPECT_EQ(Items(stocks.Chosen()), (std::vector<std::string>{"600000 浦发银行"}));
  wizard.DispatchMessage(platform::kMsgCommand, bw::kBack, 0);

  // An empty name and one that cannot name a member file stay on the first page.
  for (const char* typed : {"", "../外面", "a/b"}) {
    wizard.BlockPage().OnNewSector();
    qobject_cast<QLineEdit*>(wizard.BlockPage().GetDlgItem(bw::kSectorEdit))->setText(QString::fromUtf8(typed));
    Next(wizard);
    EXPECT_EQ(wizard.CurrentPage(), 0) << typed;
  }
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"请输入或选择维护的板块", "不合法的板块名称!", "不合法的板块名称!"}));
}

TEST_F(BlockWizardTest, SearchAndTheMarketAllListTheMarketsInComboOrder) {
  PIMBlockWIZDlg wizard;
  ASSERT_TRUE(wizard.Create(dialogs::kBlockWizardTemplate, nullptr));
  dialogs::PIMBlockPPageT& stocks = wizard.StockPage();
  QComboBox* markets = stocks.Markets();
  ASSERT_EQ(markets->itemText(0).toStdString(), "全部");
  std::vector<std::string> expected;
  for (int i = 1; i < markets->count(); ++i) {
    for (foundation::MarketType type : {0x1100, 0x1101, 0x1201}) {
      if (markets->itemData(i).toInt() != type) continue;
      if (type == 0x1100) expected.push_back("000001 上证指数");
      if (type == 0x1101) expected.insert(expected.end(), {"600000 浦发银行", "600036 招商银行", "601398 工商银行"});
      if (type == 0x1201) expected.insert(expected.end(), {"000001 平安银行", "000060 中金岭南", "002460 赣锋锂业"});
    }
  }
  EXPECT_EQ(markets->count(), 4) << "全部 and the three stock types with instruments";
  EXPECT_EQ(Items(stocks.Available()), expected);
  const struct {
    int field;
    const char* text;
    std::vector<std::string> listed;
  } cases[] = {
      {0, "60", {"600000 浦发银行", "600036 招商银行", "601398 工商银行", "000060 中金岭南", "002460 赣锋锂业"}},
      {1, "银行", {"600000 浦发银行", "600036 招商银行", "601398 工商银行", "000001 平安银行"}},
      {1, "1 ", {"000001 上证指数", "000001 平安银行"}},
      {0, "1 ", {}},
  };
  for (const auto& c : cases) {
    stocks.SearchFields()->setCurrentIndex(c.field);
    qobject_cast<QLineEdit*>(stocks.GetDlgItem(bw::kSearchText))->clear();
    qobject_cast<QLineEdit*>(stocks.GetDlgItem(bw::kSearchText))->setText(QString::fromUtf8(c.text));
    std::vector<std::string> listed = Items(stocks.Available());
    std::vector<std::string> wanted;
    for (const std::string& item : expected) {
      if (std::find(c.listed.begin(), c.listed.end(), item) != c.listed.end()) wanted.push_back(item);
    }
    EXPECT_EQ(listed, wanted) << c.text;
  }
  qobject_cast<QLineEdit*>(stocks.GetDlgItem(bw::kSearchText))->clear();
  stocks.MarketClasses()->setCurrentIndex(1);
  stocks.OnClassChanged();
  EXPECT_EQ(Items(stocks.Available()), (std::vector<std::string>{"00700 腾讯控股"}));
  // Moving: add all, a double entry stays out, up and down trade places.
  stocks.OnAddAll();
  EXPECT_TRUE(Items(stocks.Available()).empty());
  stocks.OnClassChanged();
  stocks.OnAddAll();
  EXPECT_EQ(Items(stocks.Chosen()), (std::vector<std::string>{"00700 腾讯控股"}));
  stocks.MarketClasses()->setCurrentIndex(0);
  stocks.OnClassChanged();
  Choose(stocks, {"600036", "000060"});
  stocks.Chosen()->setCurrentRow(2);
  stocks.MoveListItem(stocks.Chosen(), true);
  EXPECT_EQ(Items(stocks.Chosen()), (std::vector<std::string>{"00700 腾讯控股", "000060 中金岭南", "600036 招商银行"}));
  EXPECT_EQ(stocks.Chosen()->currentRow(), 1);
}

TEST_F(BlockWizardTest, FinishWritesTheChosenMembersThroughTheDefinitionFileOfTheCategory) {
  const struct {
    const char* category;
    const char* definitions;  // the file the new sector is filed in
    const char* section;
  } cases[] = {
      {"自定义板块", "UsrDefblock.def", "自定义板块"},
      {"行业板块", "block.def", "行业板块"},
  };
  for (const auto& c : cases) {
    PIMBlockWIZDlg wizard;
    wizard.m_strCategory = c.category;
    ASSERT_TRUE(wizard.Create(dialogs::kBlockWizardTemplate, nullptr));
    wizard.BlockPage().OnNewSector();
    Next(wizard);
    EXPECT_EQ(wizard.windowTitle().toStdString(), "新建板块维护");
    EXPECT_TRUE(Items(wizard.StockPage().Chosen()).empty());
    Choose(wizard.StockPage(), {"601398", "600000", "000060"});
    Finish(wizard);
    EXPECT_EQ(wizard.ModalResult(), controls::kIdOk);
    EXPECT_EQ(wizard.m_strSector, "新建板块");
    EXPECT_EQ(wizard.m_strCategory, c.category);
    EXPECT_EQ(ReadBlock("新建板块.blk"),
              Codes({{0x1101, "601398"}, kPufa, {0x1201, "000060"}})) << c.category;
    platform::ClearProfileCache();
    const std::vector<std::string> keys = platform::ReadProfileKeyNames(BlockPath(c.definitions), c.section);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "新建板块"), keys.end()) << c.category;
    std::filesystem::remove(BlockPath("新建板块.blk"));
  }
  // An existing sector is rewritten with the chosen list; an empty list writes nothing.
  PIMBlockWIZDlg wizard;
  wizard.m_strCategory = "自定义板块";
  wizard.m_strSector = "甲";
  ASSERT_TRUE(wizard.Create(dialogs::kBlockWizardTemplate, nullptr));
  Next(wizard);
  EXPECT_EQ(Items(wizard.StockPage().Chosen()), (std::vector<std::string>{"600000 浦发银行"}))
      << "a preset sector shows its members, so Finish keeps them";
  Choose(wizard.StockPage(), {"600036"});
  Finish(wizard);
  EXPECT_EQ(ReadBlock("甲.blk"), Codes({kPufa, kZhaoshang}));
  const std::string before = ReadBlock("乙.blk");
  PIMBlockWIZDlg empty;
  empty.m_strCategory = "全部板块";
  ASSERT_TRUE(empty.Create(dialogs::kBlockWizardTemplate, nullptr));
  Next(empty);
  empty.StockPage().OnRemoveAll();
  Finish(empty);
  EXPECT_EQ(empty.ModalResult(), controls::kIdOk);
  EXPECT_EQ(ReadBlock("乙.blk"), before);
}

}  // namespace
