// The page's menu command ranges and the submenus it fills: moving-average groups, common
// indicators, the stored indicator chart sets, chart and right-hand panel commands.

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "pages/CommandPageNames.h"
#include "pages/MassDataWindow.h"
#include "frame/CommandUi.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewRight.h"
#include "pages/PageMenus.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/CommonFormulas.h"
#include "settings/DisplayFlags.h"
#include "settings/FormulaHostTable.h"
#include "frame/AppProfile.h"
#include "frame/RegisteredMessages.h"
#include "tests/pages/PageTestViews.h"
#include "tests/support/TestFolder.h"
#include "views/CViewObject.h"

namespace {

// A formula of the fake formula library: its name and kind.
struct RangeFormula {
  std::string name;
  std::uint8_t kind = 1;
  std::uint32_t style = 0;
};
using RangeFormulaMap = std::map<std::string, RangeFormula*>;

settings::FormulaLibraryHooks RangeFormulaHooks() {
  settings::FormulaLibraryHooks hooks;
  hooks.createNameMap = []() -> void* { return new RangeFormulaMap; };
  hooks.destroyNameMap = [](void* map) { delete static_cast<RangeFormulaMap*>(map); };
  hooks.lookupByKind = [](void* map, const std::string& name, std::uint8_t kind) -> void* {
    auto& m = *static_cast<RangeFormulaMap*>(map);
    const auto found = m.find(std::to_string(kind) + name);
    return found == m.end() ? nullptr : found->second;
  };
  hooks.expressionOf = [](void* node) -> void* { return node; };
  hooks.expressionOrSelf = [](void* node) -> void* { return node; };
  hooks.valueMapOf = [](void* expression) -> void* { return &static_cast<RangeFormula*>(expression)->style; };
  hooks.kindOf = [](const void* e) { return static_cast<const RangeFormula*>(e)->kind; };
  hooks.nameOf = [](const void* e) { return static_cast<const RangeFormula*>(e)->name; };
  hooks.fullNameOf = [](const void* e) {
    const auto* f = static_cast<const RangeFormula*>(e);
    return std::to_string(f->kind) + f->name;
  };
  hooks.setStyle = [](void* e, std::uint32_t bits) { static_cast<RangeFormula*>(e)->style |= bits; };
  hooks.clearStyle = [](void* e, std::uint32_t bits) { static_cast<RangeFormula*>(e)->style &= ~bits; };
  return hooks;
}

// A main object that notes the commands it is handed.
class CommandNotingObject : public views::CViewObject {
 public:
  views::CZQView* GetView() const override { return nullptr; }
  int OnCutCommand(std::uint32_t command) override {
    commands.push_back(command);
    return 1;
  }
  int OnPageNotify(int code, std::intptr_t data) override {
    const auto* request = reinterpret_cast<const pages::PageObjectRequest*>(data);
    drops.push_back({code, reinterpret_cast<const char*>(request->data)});
    return 0;
  }
  std::uint32_t GetStyle() const override { return style; }
  int GetPageMenuId(QPoint, views::CZQView*) override { return menuId; }
  std::string GetPageMenuBackText() const override { return backText; }
  bool ShowsFormulaNamed(const std::string& name) const override { return name == shownGroup; }
  void OnPageLinkChanged(views::CZQView*, int a, int b) override { links.push_back({a, b}); }
  std::vector<std::uint32_t> commands;
  std::vector<std::pair<int, std::string>> drops;
  std::uint32_t style = 0;
  int menuId = -1;
  std::string backText;
  std::string shownGroup;
  std::vector<std::pair<int, int>> links;
};

class RangePage : public pages::CViewCutPage {
 public:
  void SetMain(views::CViewObject* object) {
    AddObject(object);
    SetMainObject(object);
  }
  views::CViewObject* GetRightPanelManager() const override { return manager; }
  views::CViewObject* manager = nullptr;
};

std::vector<std::pair<std::uint32_t, std::string>> Items(const QMenu& menu) {
  std::vector<std::pair<std::uint32_t, std::string>> items;
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) {
      items.push_back({0, "-"});
    } else {
      items.push_back({platform::CommandIdOf(action), action->text().toStdString()});
    }
  }
  return items;
}

class PageCommandRangeTest : public testing::Test {
 protected:
  void SetUp() override {
    settings::InstallFormulaLibraryHooks(RangeFormulaHooks());
    m_config = std::make_unique<settings::CSysConfig>();
    m_config->LoadDefaults();
    m_scope = std::make_unique<settings::ScopedSysConfig>(m_config.get());
    settings::BuildFormulaHostTable(*m_config, {nullptr});
    page = new RangePage;
    frame = std::make_unique<childframe::CZQChildFrame>();
    auto* layout = new QVBoxLayout(frame.get());
    layout->addWidget(page);
    frame->AddView(page);
    frame->SetCurrentView(page);
    page->SetMain(&main);
  }
  void TearDown() override {
    frame.reset();
    settings::GetCommonFormulaMap()->RemoveAllEntries();
    m_scope.reset();
    m_config.reset();
    settings::InstallFormulaLibraryHooks({});
  }
  void AddFormula(RangeFormula& formula) {
    (*static_cast<RangeFormulaMap*>(m_config->FormulaMap(0)))[std::to_string(formula.kind) + formula.name] = &formula;
  }

  platform::MessageBoxRecorder boxes{platform::MessageBoxAnswer::Ok};
  pagetests::PageHost host;
  const std::string folder = testsupport::ProgramFolder();
  std::unique_ptr<settings::CSysConfig> m_config;
  std::unique_ptr<settings::ScopedSysConfig> m_scope;
  // The page's main object outlives the page.
  CommandNotingObject main;
  std::unique_ptr<childframe::CZQChildFrame> frame;
  RangePage* page = nullptr;
};

TEST_F(PageCommandRangeTest, MovingAverageGroupsListTheFormulasThereOrNone) {
  QMenu empty;
  empty.addAction(QStringLiteral("占位"));
  page->FillMAGroupMenu(empty);
  EXPECT_EQ(Items(empty), (std::vector<std::pair<std::uint32_t, std::string>>{{29244, "无均线"}}));
  // "无均线" and a group without its formula change nothing.
  EXPECT_TRUE(page->OnCommand(29244));
  EXPECT_TRUE(page->OnCommand(29235));
  EXPECT_TRUE(main.drops.empty());

  RangeFormula ma{"MA"}, ma2{"MA2"}, ma9{"MA9"}, condition{"MA3", 2};
  for (RangeFormula* formula : {&ma, &ma2, &ma9, &condition}) AddFormula(*formula);
  QMenu groups;
  groups.addAction(QStringLiteral("占位"));
  page->FillMAGroupMenu(groups);
  EXPECT_EQ(Items(groups), (std::vector<std::pair<std::uint32_t, std::string>>{
                               {29233, "均线组"}, {29235, "均线组2"}, {29242, "均线组9"}}));
  // A chosen group is dropped onto the current page by its upper-case formula name.
  EXPECT_TRUE(page->OnCommand(29235));
  EXPECT_EQ(main.drops, (std::vector<std::pair<int, std::string>>{{0x1002, "MA2"}}));
}

TEST_F(PageCommandRangeTest, CommonIndicatorsFollowTheListAndGoToTheMainObject) {
  QMenu none;
  page->FillCommonIndicatorMenu(none);
  EXPECT_TRUE(none.actions().isEmpty());

  std::vector<std::unique_ptr<RangeFormula>> formulas;
  for (int i = 0; i < 32; ++i) {
    formulas.push_back(std::make_unique<RangeFormula>(RangeFormula{"F" + std::to_string(i)}));
    ::FormulaNotify(formulas.back().get(), 0, 0, '+');
  }
  pages::InstallFormulaDescription([](const void* e) { return static_cast<const RangeFormula*>(e)->name + "说明"; });
  QMenu menu;
  page->FillCommonIndicatorMenu(menu);
  pages::InstallFormulaDescription({});
  const auto items = Items(menu);
  // A separator, then the indicators from 28827 up to the end of the range.
  ASSERT_EQ(items.size(), 31u);
  EXPECT_EQ(items[0].second, "-");
  EXPECT_EQ(items[1], (std::pair<std::uint32_t, std::string>{28827, "F0 F0说明"}));
  EXPECT_EQ(items[30].first, 28856u);

  EXPECT_TRUE(page->OnCommand(28830));
  EXPECT_EQ(main.commands, std::vector<std::uint32_t>{28830});
}

TEST_F(PageCommandRangeTest, ChartSetsGetTheDefaultSetWhenNoneIsStoredAndDropTheChosenKey) {
  const std::string profile = frame::AppProfilePath();
  QMenu menu;
  page->FillIndicatorChartSetMenu(menu);
  EXPECT_EQ(platform::ReadProfileString(profile, pages::kChartSetSection, pages::kDefaultChartSetKey, ""), "VOL;MACD");
  EXPECT_EQ(Items(menu), (std::vector<std::pair<std::uint32_t, std::string>>{{0, "-"}, {28858, "缺省"}}));

  platform::WriteProfileString(profile, pages::kChartSetSection, "趋势", "MACD;KDJ");
  EXPECT_TRUE(page->OnCommand(28859));
  EXPECT_TRUE(page->OnCommand(28860));  // past the stored sets
  EXPECT_TRUE(page->OnCommand(28857));
  EXPECT_EQ(main.drops, (std::vector<std::pair<int, std::string>>{{0x1008, "趋势"}}));
}

TEST_F(PageCommandRangeTest, ChartCommandsReachTheMainObjectAndSubmenusAreFoundByName) {
  for (std::uint32_t id : {28413u, 28463u, 28713u, 28751u, 30042u, 30043u}) EXPECT_TRUE(page->OnCommand(id));
  EXPECT_EQ(main.commands, (std::vector<std::uint32_t>{28413, 28463, 28713, 28751, 30042, 30043}));

  QMenu menu;
  QMenu* inner = menu.addMenu(QStringLiteral("指标"));
  QMenu* groups = inner->addMenu(QStringLiteral("均线组切换"));
  groups->addAction(QStringLiteral("占位"));
  QMenu* sets = menu.addMenu(QStringLiteral("指标图选择"));
  page->FillPageMenus(menu);
  EXPECT_EQ(Items(*groups), (std::vector<std::pair<std::uint32_t, std::string>>{{29244, "无均线"}}));
  EXPECT_EQ(Items(*sets).size(), 2u);
}

TEST_F(PageCommandRangeTest, PanelCommandsGoToThePanelManagerOnceAndNotBackAndForth) {
  // The linked page has the panel manager; the command reaches it once (the pages do not hand the
  // command to each other).
  RangePage right;
  CommandNotingObject manager;
  right.manager = &manager;
  page->SetLinkedPage(&right);
  EXPECT_TRUE(page->OnCommand(40001));
  EXPECT_TRUE(right.OnCommand(40002));
  EXPECT_EQ(manager.commands, (std::vector<std::uint32_t>{40001, 40002}));

  // 成本分布 turns the cost display on; the linked page has no panel tab for it, so the chart
  // recomputes nothing.
  m_config->ClearFlags(settings::display_flag::kCostDisplay | settings::display_flag::kCostSwitch, 0);
  EXPECT_TRUE(page->OnCommand(pages::kCommandCostDistribution));
  EXPECT_TRUE(m_config->TestFlags(settings::display_flag::kCostDisplay, 0));
  EXPECT_TRUE(main.commands.empty());
  EXPECT_EQ(manager.commands.size(), 2u);
  page->SetLinkedPage(nullptr);
  // Without a linked page the command does nothing.
  m_config->ClearFlags(settings::display_flag::kCostDisplay, 0);
  EXPECT_TRUE(page->OnCommand(pages::kCommandCostDistribution));
  EXPECT_FALSE(m_config->TestFlags(settings::display_flag::kCostDisplay, 0));
}

// A right-hand page beside the chart whose panel names its current picture's object.
class RightRangePage : public pages::CViewRight {
 public:
  views::CViewObject* GetRightPanelManager() const override { return manager; }
  views::CViewObject* manager = nullptr;
};

class PictureNamingObject : public CommandNotingObject {
 public:
  views::CViewObject* GetChildObject(int id) const override {
    return !commands.empty() && static_cast<int>(commands.back()) == id ? picture : nullptr;
  }
  views::CViewObject* picture = nullptr;
};

TEST_F(PageCommandRangeTest, CostPictureIsChosenBesideTheChartAndTheChartNamesItsObject) {
  // 成本分布 beside a right-hand page: the page chooses the picture in its panel, the chart's main
  // object is told, and the option that shows the distribution is on; the chart page then finds the
  // picture's object through the panel beside it.
  RightRangePage right;
  PictureNamingObject manager;
  CommandNotingObject picture;
  manager.picture = &picture;
  right.manager = &manager;
  page->manager = &manager;
  page->SetLinkedPage(&right);
  EXPECT_EQ(page->GetChartObject(pages::kCommandCostDistribution), nullptr) << "not chosen yet";
  m_config->ClearFlags(settings::display_flag::kCostDisplay | settings::display_flag::kCostSwitch, 0);
  EXPECT_TRUE(page->OnCommand(pages::kCommandCostDistribution));
  EXPECT_EQ(manager.commands, (std::vector<std::uint32_t>{pages::kCommandCostDistribution}));
  EXPECT_EQ(main.commands, (std::vector<std::uint32_t>{pages::kCommandCostDistribution}));
  EXPECT_TRUE(m_config->TestFlags(settings::display_flag::kCostDisplay, 0));
  EXPECT_EQ(right.CurrentPicture(), static_cast<int>(pages::kCommandCostDistribution));
  EXPECT_EQ(page->GetChartObject(pages::kCommandCostDistribution), &picture);
  EXPECT_EQ(page->GetChartObject(40051), nullptr);
  // The right-hand page chooses no other picture this way.
  EXPECT_EQ(right.SelectPanelItem(40001), -1);
  page->SetLinkedPage(nullptr);
  page->manager = nullptr;
}

TEST(CommandPageNames, ByModeMarketAndCommand) {
  const struct {
    int type;  // -1: no instrument
    int command;
    std::int32_t mode;
    const char* name;
  } cases[] = {
      {0x1101, 30013, 0, "股票分时"},       {0x1100, 30013, 0, ""},  // an index has no page
      {0x1101, 30013, 0x1, ""},             {0x1101, 30013, 0x4, "股票大利市"},
      {0x1101, 30013, 0x6, "股票大利市"},   {0x1101, 30013, 0x2, "股票分时页"},
      {0x2103, 30013, 0, "股证实时"},       {0x2301, 30013, 0x4, "港股指数"},
      {0x2101, 30013, 0x2, "港股分时页"},   {0x4401, 30013, 0, "黄金期货分时"},
      {0x4402, 30013, 0, "期货分时"},       {0x5001, 30013, 0x4, "期货大利市"},
      {0x8001, 30013, 0, "外汇分时"},       {-1, 30013, 0x2, "期货分时页"},
      {-1, 30013, 0, "股票分时"},           {0x2301, 30012, 0x2, "港股指数"},
      {0x4401, 30012, 0, "黄金期货分时"},   {0x2101, 30012, 0, "港股技术"},
      {0x1101, 30012, 0, "股票技术"},       {0x1101, 30012, 0x4, "技术分析图"},
      {-1, 30012, 0, "期货技术"},           {0x1101, 30014, 0x2, "个股资料页"},
      {0x1101, 26201, 0, "报价"},           {0x1101, 28402, 0x4, "成交明细图"},
      {0x1101, 28407, 0x2, "分价页"},       {0x1101, 30024, 0, ""},
  };
  for (const auto& c : cases) {
    const foundation::StockCode code(static_cast<foundation::MarketType>(c.type < 0 ? 0 : c.type), "600000");
    EXPECT_EQ(pages::CommandPageName(c.type < 0 ? nullptr : &code, c.command, c.mode), c.name)
        << std::hex << c.type << " " << std::dec << c.command << " " << c.mode;
  }
}

}  // namespace

namespace {

// The items of a menu, its submenus as "title>" followed by their own items.
std::vector<std::string> MenuTexts(const QMenu& menu) {
  std::vector<std::string> texts;
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator()) {
      texts.push_back("-");
    } else if (const QMenu* sub = action->menu()) {
      texts.push_back(sub->title().toStdString() + ">");
    } else {
      texts.push_back(action->text().toStdString() + (action->isChecked() ? " *" : ""));
    }
  }
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

TEST_F(PageCommandRangeTest, PageMenusFollowThePageKindAndTheMenuTheMainObjectNames) {
  pages::RegisterPageMenus();
  struct Case {
    const char* name;
    int kind;
    int objectMenu;
    std::uint32_t style;
    const char* first;  // the first item; null when no menu shows
  };
  const Case cases[] = {
      {"K-line page: the back item named by the cut", 105, -1, 0, "取消放大(&B)"},
      {"K-line unit of a layout page", 105, pages::kMenuTechPageLayout, 0, "取消放大(&B)"},
      {"K-line period band has its own menu", 105, pages::kMenuTechPeriod, 0, nullptr},
      {"index K-line page", 36, -1, 0, "取消放大(&B)"},
      {"intraday page", 96, -1, 0, "技术分析\tF5"},
      {"intraday cut that ran its own menu", 96, views::kPageMenuShown, 0, nullptr},
      {"index trend page", 17, -1, 0, "技术分析\tF5"},
      {"locked page (history replay)", 105, -1, 0x800000, nullptr},
      {"Gann chart without a menu of the point", 116, -1, 0, nullptr},
      {"a menu number nobody registered", 105, 12345, 0, nullptr},
      {"star field: its cut shows its own menus", 114, -1, 0, nullptr},
  };
  main.backText = "取消放大(&B)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page->KeyRecord().kind = c.kind;
    main.menuId = c.objectMenu;
    main.style = c.style;
    std::vector<std::string> shown;
    bool opened = false;
    platform::PopupMenuAnswerer previous = platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
      opened = true;
      shown = MenuTexts(menu);
      return 0;
    });
    page->ShowPageMenu(0, {10, 10}, 0);
    platform::SetPopupMenuAnswerer(std::move(previous));
    ASSERT_EQ(opened, c.first != nullptr);
    if (c.first == nullptr) continue;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), c.first);
    // No current stock: no company information.
    EXPECT_FALSE(Has(shown, "个股资料\tF10"));
    if (c.kind == 105 || c.kind == 36) {
      for (const char* sub : {"常用指标>", "均线组切换>", "指标图选择>"}) EXPECT_TRUE(Has(shown, sub)) << sub;
    }
  }
  main.style = 0;
  // A page without a main object shows no page menu.
  page->KeyRecord().kind = 105;
  page->SetMainObject(nullptr);
  int menus = 0;
  platform::PopupMenuAnswerer previous = platform::SetPopupMenuAnswerer([&](const QMenu&, QPoint) -> std::uint32_t {
    ++menus;
    return 0;
  });
  page->ShowPageMenu(0, {10, 10}, 0);
  EXPECT_EQ(menus, 0);
  // The table menu of a page without a chart.
  page->ShowTableMenu(0, {10, 10});
  EXPECT_EQ(menus, 1);
  platform::SetPopupMenuAnswerer(std::move(previous));
}

TEST_F(PageCommandRangeTest, AChosenPageMenuItemReachesThePageAndTheShownGroupIsMarked) {
  pages::RegisterPageMenus();
  RangeFormula ma{"MA"}, ma2{"MA2"};
  for (RangeFormula* formula : {&ma, &ma2}) AddFormula(*formula);
  main.shownGroup = "MA2";
  page->KeyRecord().kind = 105;
  std::vector<std::string> groups;
  platform::PopupMenuAnswerer previous = platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
    for (const QAction* action : menu.actions()) {
      const QMenu* sub = action->menu();
      if (sub != nullptr && sub->title() == QString::fromUtf8(pages::kMAGroupMenu)) groups = MenuTexts(*sub);
    }
    return 28716;  // 阶段统计, a chart command of the main object
  });
  page->ShowPageMenu(0, {10, 10}, 0);
  platform::SetPopupMenuAnswerer(std::move(previous));
  EXPECT_EQ(groups, (std::vector<std::string>{"均线组", "均线组2 *"}));
  EXPECT_EQ(main.commands, std::vector<std::uint32_t>{28716});
}

TEST_F(PageCommandRangeTest, LinkNoticesReachTheMainObjectWithTheirDataOnlyOnTheCurrentPage) {
  page->OnLinkNotify(3, 4);
  frame->SetCurrentView(nullptr);
  page->OnLinkNotify(3, 4);
  // A drop without data is a linkage notice.
  platform::SendMessage(page->Handle(), frame::CompileDragDataMessage(), 5, 0);
  EXPECT_EQ(main.links, (std::vector<std::pair<int, int>>{{3, 4}, {0, 0}, {0, 0}}));
  EXPECT_TRUE(main.drops.empty());

  // Mouse activation: none without a window; a page of role 2 notes the mouse inside.
  EXPECT_EQ(page->OnMouseActivate(nullptr), 0);
  EXPECT_EQ(page->OnMouseActivate(frame.get()), 1);
  EXPECT_FALSE(page->IsMouseInside());
  page->SetViewRole(2);
  EXPECT_TRUE(page->TakesPanelLinkage());
  EXPECT_EQ(page->OnMouseActivate(frame.get()), 1);
  EXPECT_TRUE(page->IsMouseInside());
  EXPECT_TRUE(page->IsActiveView());
}

// The Gann tools' menus: the square's offers the hexagon and the hexagon's the square, with their
// separators; "参数设置..." chosen there reaches the page's main object.
TEST_F(PageCommandRangeTest, GannMenusListTheirItemsAndTheSettingsReachTheMainObject) {
  pages::RegisterPageMenus();
  page->KeyRecord().kind = 116;
  for (const auto& [menuId, other] : {std::pair{pages::kMenuGannSquare, "江恩六角"}, std::pair{pages::kMenuGannHexagon, "江恩正方"}}) {
    main.menuId = menuId;
    main.commands.clear();
    std::vector<std::string> shown;
    platform::PopupMenuAnswerer previous = platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
      shown = MenuTexts(menu);
      return 30080;
    });
    page->ShowPageMenu(0, {10, 10}, 0);
    platform::SetPopupMenuAnswerer(std::move(previous));
    // No current stock: the company information item is dropped, as on every page menu.
    EXPECT_EQ(shown, (std::vector<std::string>{"返回\tEsc", "-", "技术分析\tF5", other, "-", "备忘录...", "-", "参数设置...", "-",
                                               "所属板块...\tCtrl+R", "加入到板块...\tCtrl+Z", "-", "全屏显示\tALT+ENTER"}))
        << menuId;
    EXPECT_EQ(main.commands, std::vector<std::uint32_t>{30080}) << menuId;
  }
}

namespace {

// "大单..." shows the program's big-order window through the installed maker, with the page as its
// parent, each time it is chosen; without a maker it says the window is not available. On the
// hot-sector report page (kind 144) 成交明细 and 分价表 are greyed, elsewhere the page leaves them be.
TEST_F(PageCommandRangeTest, TheBigOrderCommandAndTheHotSectorPagesDetailCommands) {
  std::vector<QWidget*> parents;
  const pages::MassDataWindowMaker before = pages::InstallMassDataWindow([&](QWidget* parent) {
    parents.push_back(parent);
    return true;
  });
  EXPECT_TRUE(page->OnCommand(pages::kCommandMassData));
  EXPECT_TRUE(page->OnCommand(pages::kCommandMassData));
  EXPECT_EQ(parents, (std::vector<QWidget*>{page, page}));
  EXPECT_TRUE(main.commands.empty()) << "the command is the page's, not the chart's";
  pages::InstallMassDataWindow({});
  EXPECT_TRUE(page->OnCommand(pages::kCommandMassData));
  ASSERT_FALSE(boxes.Requests().empty());
  EXPECT_EQ(boxes.Requests().back().text, "「大单」暂不可用");
  pages::InstallMassDataWindow(before);

  for (const int kind : {144, 97}) {
    page->KeyRecord().kind = kind;
    for (const std::uint32_t command : {28402u, 28407u}) {
      frame::CommandUi ui;
      ui.command = command;
      const bool handled = page->UpdatePageCommand(ui);
      EXPECT_EQ(handled, kind == 144) << kind << " " << command;
      if (kind == 144) EXPECT_EQ(ui.enabled, std::optional<bool>(false)) << command;
    }
  }
}

}  // namespace
