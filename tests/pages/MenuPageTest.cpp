// The main-menu page: its level headers and entry texts, menu 26027 as built, and the page's levels,
// keys and clicks in a page frame of a test main window, with the page specifications it runs
// recorded by a test interpreter.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "charts/objects/CDrawList.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "childframe/KeyboardWizard.h"
#include "controls/OrvMenu.h"
#include "pages/CViewMenuPage.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQMultiDocTemplate.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "tests/pages/PageTestViews.h"

namespace {

namespace ls = charts::list_style;
using pages::CViewMenuPage;

TEST(MenuPageTexts, HeadersGiveLayoutStylesAndTitle) {
  const std::string longTitle(300, 'T');
  struct Case {
    std::string header;
    int columns;
    int rows;
    std::uint32_t style;
    std::string title;
  };
  const Case cases[] = {
      {"1;-1;curcenvcerhf;鼎泉行情分析系统", 1, -1, ls::kCursorIcon | ls::kCentred | ls::kVCentred | ls::kTallRows,
       "鼎泉行情分析系统"},
      {"2;10;curcenvcecolrhf;大盘分析", 2, 10,
       ls::kCursorIcon | ls::kCentred | ls::kVCentred | ls::kColumnMajor | ls::kTallRows, "大盘分析"},
      {"3;4;MulInvCdf;甲", 3, 4, ls::kMultiple | ls::kCheckerboard | ls::kExactWidth, "甲"},
      // A styles field without a title: three spaces; an empty title likewise.
      {"1;2;cur", 1, 2, ls::kCursorIcon, "   "},
      {"1;2;;", 1, 2, 0, "   "},
      // Fewer than three fields keep the title before.
      {"2;10", 2, 10, 0, "上一层"},
      {"5", 5, 0, 0, "上一层"},
      {"", 0, 0, 0, "上一层"},
      // Non-digits read as 0 (leading digits count); huge numbers stay within the list's range.
      {"x;y;zzz;乙", 0, 0, 0, "乙"},
      {"7a;-3b;;丙", 7, -3, 0, "丙"},
      {"99999999999999;-99999999999;rhf;丁", 100, -100, ls::kTallRows, "丁"},
      // The header is read up to 127 characters: the title is cut there.
      {"1;1;;" + longTitle, 1, 1, 0, std::string(122, 'T')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header.substr(0, 40));
    const pages::MenuHeader parsed = pages::ParseMenuHeader(c.header, "上一层");
    EXPECT_EQ(parsed.columns, c.columns);
    EXPECT_EQ(parsed.rows, c.rows);
    EXPECT_EQ(parsed.style, c.style);
    EXPECT_EQ(parsed.title, c.title);
  }
}

TEST(MenuPageTexts, EntryTextsSplitAtTheFirstQuestionMark) {
  struct Case {
    const char* text;
    const char* display;
    const char* spec;
  };
  for (const Case& c : {Case{"２．买卖力道?96;49", "２．买卖力道", "96;49"}, Case{"８．退出系统", "８．退出系统", ""},
                        Case{"?272;74", "", "272;74"}, Case{"甲?1?2", "甲", "1?2"}, Case{"", "", ""},
                        Case{"乙?", "乙", ""}}) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_EQ(pages::SplitMenuItemText(text), c.display);
    EXPECT_EQ(text, c.spec);
  }
}

// The items of a level: text and id (-1 for a pop-up).
std::vector<std::pair<std::string, int>> Items(const QMenu& level) {
  std::vector<std::pair<std::string, int>> items;
  for (const QAction* action : level.actions()) {
    items.emplace_back(action->text().toStdString(),
                       action->menu() != nullptr ? -1 : static_cast<int>(platform::CommandIdOf(action)));
  }
  return items;
}

TEST(MenuPageTexts, MenuResourceHoldsTheLevelsAndEntries) {
  QMenu bar;
  pages::BuildMainMenuPageMenu(bar);
  ASSERT_EQ(bar.actions().size(), 1);
  const QMenu& root = *bar.actions().front()->menu();
  const auto rootItems = Items(root);
  ASSERT_EQ(rootItems.size(), 9u);
  EXPECT_EQ(rootItems[0], std::make_pair(std::string("1;-1;curcenvcerhf;鼎泉行情分析系统"), 65535));
  const char* popups[] = {"１．大盘分析", "２．报价分析", "３．即时分析", "４．技术分析", "５．多股同列", "６．特别报道", "７．公告信息"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(rootItems[i + 1], std::make_pair(std::string(popups[i]), -1));
  EXPECT_EQ(rootItems[8], std::make_pair(std::string("８．退出系统"), 57665));

  const auto level = [&](int position) { return Items(*root.actions()[position]->menu()); };
  const auto index = level(1);
  ASSERT_EQ(index.size(), 20u);
  EXPECT_EQ(index[0].first, "2;10;curcenvcecolrhf;大盘分析");
  for (int i = 1; i <= 19; ++i) {
    EXPECT_EQ(index[i].second, 28464 + i);
    // The first nine begin with an ideographic space.
    EXPECT_EQ(index[i].first.rfind("\u3000", 0) == 0, i <= 9) << index[i].first;
  }
  EXPECT_EQ(index[1].first, "\u3000１．上证１８０指数");
  EXPECT_EQ(index[19].first, "１９．上证深证走势");

  struct Level {
    int position;
    const char* header;
    std::vector<std::string> entries;
  };
  const Level levels[] = {
      {2, "1;-1;curcenvcerhf;报价分析", {"１．自选股?114;768", "２．分类股?114;256", "３．板块股?114;512"}},
      {3, "1;-1;curcenvcerhf;即时分析", {"１．分时走势图?96;48", "２．买卖力道?96;49", "３．量比指标?96;50"}},
      {4, "1;-1;curcenvcerhf;技术分析",
       {"１．\u3000５分钟?36;1", "２．１５分钟?36;2", "３．３０分钟?36;3", "４．６０分钟?36;4", "５．日\u3000\u3000线?36;5",
        "７．周\u3000\u3000线?36;6", "８．月\u3000\u3000线?36;7"}},
      {5, "1;-1;curcenvcerhf;多股同列", {"１．自选股?256;768", "２．分类股?256;256", "３．板块股?256;512"}},
      {6, "1;-1;curcenvcerhf;特别报道",
       {"\u3000１．涨跌幅排名?272;64", "\u3000２．成交价震幅排名?272;65", "\u3000３．成交量排名?272;66",
        "\u3000４．成交量变化(量比)排名?272;67", "\u3000５．资金流向排名?272;72", "\u3000６．买卖量差(委比)排名?272;73",
        "\u3000７．综合指标排名?272;74"}},
      {7, "1;-1;curcenvcerhf;公告信息",
       {"１．上海证交所信息?80;97", "２．深圳证交所信息?80;98", "３．券商信息１?80;99", "４．券商信息２?80;100",
        "５．金融资讯?80;101", "６．紧急公告?80;102"}},
  };
  for (const Level& l : levels) {
    SCOPED_TRACE(l.header);
    const auto items = level(l.position);
    ASSERT_EQ(items.size(), l.entries.size() + 1);
    EXPECT_EQ(items[0], std::make_pair(std::string(l.header), 65535));
    for (std::size_t i = 0; i < l.entries.size(); ++i) {
      EXPECT_EQ(items[i + 1], std::make_pair(l.entries[i], 65535));
    }
  }
}

// A test menu: the root with two pop-ups, one whose header has no styles field, and a command.
void BuildTestMenu(QMenu& bar) {
  QMenu* root = bar.addMenu(QStringLiteral("root"));
  platform::SetCommandId(root->addAction(QStringLiteral("1;-1;cur;顶层")), 65535);
  QMenu* plain = root->addMenu(QStringLiteral("１．无样式"));
  platform::SetCommandId(plain->addAction(QStringLiteral("2;10")), 65535);
  platform::SetCommandId(plain->addAction(QStringLiteral("甲?96;49")), 65535);
  platform::SetCommandId(plain->addAction(QStringLiteral("乙?114;768")), 65535);
  QMenu* deep = root->addMenu(QStringLiteral("２．下层"));
  platform::SetCommandId(deep->addAction(QStringLiteral("1;-1;;下层")), 65535);
  QMenu* deeper = deep->addMenu(QStringLiteral("更下层"));
  platform::SetCommandId(deeper->addAction(QStringLiteral("1;1;;最下层")), 65535);
  platform::SetCommandId(deeper->addAction(QStringLiteral("丙?272;74")), 65535);
  platform::SetCommandId(root->addAction(QStringLiteral("３．空")), 0);
}

class MenuPageTest : public testing::Test {
 protected:
  void SetUp() override {
    config.LoadDefaults();
    pages::RegisterMenuPageView();
    host.Manager().AddDocTemplate({pages::kMainMenuPageCommand, "主菜单", "CViewMenuPage"});
    pages::InstallPageSpecRunner([this](childframe::CZQChildFrame&, std::string_view spec) {
      specs.emplace_back(spec);
      return 1;
    });
  }
  void TearDown() override {
    pages::InstallPageSpecRunner({});
    childframe::ClearKeyboardEntryResult();
    controls::RegisterMenuResource(pages::kMainMenuResource, &pages::BuildMainMenuPageMenu);
  }

  CViewMenuPage* Open() {
    childframe::CZQChildFrame* frame = pages::OpenPageByCommand(pages::kMainMenuPageCommand, true, 0, nullptr);
    if (frame == nullptr) return nullptr;
    frame->resize(800, 600);
    auto* page = dynamic_cast<CViewMenuPage*>(platform::Window::FromHandle(frame->ActiveView()));
    if (page != nullptr) page->OnInitialUpdate();
    return page;
  }
  static int Key(CViewMenuPage& page, int key, std::uint32_t flags = 0) { return page.OnViewKey(key, 1, flags); }
  // A click of the left button; the entry under it runs once the press is handled.
  static void Click(CViewMenuPage& page, QPoint logical) {
    page.OnLButtonDown(views::kMouseLeft, DevicePoint(page, logical));
    QCoreApplication::processEvents();
  }
  static QPoint DevicePoint(CViewMenuPage& page, QPoint logical) {
    page.LogicalToDevice(logical);
    return logical;
  }

  settings::CSysConfig config;
  settings::ScopedSysConfig scope{&config};
  pagetests::PageHost host;
  std::vector<std::string> specs;
};

TEST_F(MenuPageTest, EnterGoesDownAndEscapeComesBackWithTheLevelLeftSelected) {
  CViewMenuPage* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsAtRoot());
  EXPECT_EQ(page->Title(), "鼎泉行情分析系统");
  ASSERT_EQ(page->Entries().size(), 8u);
  EXPECT_EQ(page->Entries().back(), "８．退出系统");
  EXPECT_EQ(page->SelectedEntry(), 0);
  ASSERT_EQ(page->GetObjectList().size(), 1u);
  EXPECT_EQ(page->List()->Columns(), 1);
  EXPECT_EQ(page->List()->Rows(), 8);
  // The list sits below the title band.
  EXPECT_GT(page->List()->GetObjectRect().top(), page->TitleBand().bottom());

  EXPECT_EQ(Key(*page, platform::vk::kEscape), 0) << "Escape at the root does nothing";
  EXPECT_TRUE(page->IsAtRoot());

  // Down (the list's key) three times, Enter: 技术分析 with its display texts.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Key(*page, platform::vk::kDown), 1);
  EXPECT_EQ(page->SelectedEntry(), 3);
  EXPECT_EQ(Key(*page, platform::vk::kReturn), 1);
  EXPECT_FALSE(page->IsAtRoot());
  EXPECT_EQ(page->LevelPath(), std::vector<unsigned>{4});
  EXPECT_EQ(page->Title(), "技术分析");
  EXPECT_EQ(page->Entries().front(), "１．\u3000５分钟");
  EXPECT_EQ(page->SelectedEntry(), 0);
  ASSERT_EQ(page->GetObjectList().size(), 1u) << "the level's list replaces the one before";

  EXPECT_EQ(Key(*page, platform::vk::kEscape), 1);
  EXPECT_TRUE(page->IsAtRoot());
  EXPECT_EQ(page->Title(), "鼎泉行情分析系统");
  EXPECT_EQ(page->SelectedEntry(), 3) << "４．技术分析 is selected again";

  // 大盘分析: two columns of ten, filled column by column.
  page->List()->Select(0, page);
  EXPECT_EQ(Key(*page, platform::vk::kReturn), 1);
  EXPECT_EQ(page->Title(), "大盘分析");
  EXPECT_EQ(page->Entries().size(), 19u);
  EXPECT_EQ(page->List()->Columns(), 2);
  EXPECT_EQ(page->List()->Rows(), 10);
  EXPECT_EQ(page->List()->CellFromIndex(10), QPoint(1, 0));
}

TEST_F(MenuPageTest, EntriesRunTheirSpecificationsAndTheScrollKeysGiveTheirCodes) {
  CViewMenuPage* page = Open();
  ASSERT_NE(page, nullptr);
  // 即时分析 → 买卖力道 hands its specification to the interpreter; the page stays.
  page->List()->Select(2, page);
  ASSERT_EQ(page->RunSelected(), 1);
  page->List()->Select(1, page);
  ASSERT_EQ(page->RunSelected(), 1);
  EXPECT_EQ(specs, std::vector<std::string>{"96;49"});
  EXPECT_EQ(page->Title(), "即时分析");

  struct Case {
    int key;
    std::uint32_t flags;
    int code;
  };
  for (const Case& c : {Case{platform::vk::kPrior, 0, 0x0200}, Case{platform::vk::kNext, 0, 0x0300},
                        Case{platform::vk::kHome, 0, 0x0006}, Case{platform::vk::kHome, childframe::kKeyModifierCtrl, 0x0606},
                        Case{platform::vk::kEnd, 0, 0x0007}, Case{platform::vk::kEnd, childframe::kKeyModifierCtrl, 0x0706}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Key(*page, c.key, c.flags), 1);
    EXPECT_EQ(page->LastScrollCode(), c.code);
    EXPECT_EQ(page->Title(), "即时分析");
  }
  EXPECT_EQ(Key(*page, 'Q'), 0) << "other keys are not the page's";

  // The code-entry box's Enter while it holds typed text is the box's; the user's own Enter is not.
  std::snprintf(childframe::GetKeyboardEntryResult().text.data(), 8, "%s", "600");
  EXPECT_EQ(platform::SendMessage(page->Handle(), childframe::kKeyMessageDown, childframe::kEntryEnterKey,
                                  childframe::kEntryKeyFlagWord),
            0);
  EXPECT_EQ(specs.size(), 1u);
  EXPECT_EQ(Key(*page, platform::vk::kReturn), 1);
  EXPECT_EQ(specs, (std::vector<std::string>{"96;49", "96;49"}));
}

TEST_F(MenuPageTest, OneClickOnAnEntryRunsItAndAClickBesideDoesNothing) {
  CViewMenuPage* page = Open();
  ASSERT_NE(page, nullptr);
  const QRect first = page->List()->TextRect(0);
  ASSERT_FALSE(first.isEmpty());
  Click(*page, QPoint(first.left() / 4, first.center().y()));
  EXPECT_TRUE(page->IsAtRoot());
  Click(*page, page->TitleBand().center());
  EXPECT_TRUE(page->IsAtRoot());
  const QRect fifth = page->List()->TextRect(4);
  Click(*page, fifth.center());
  EXPECT_EQ(page->Title(), "多股同列");
  EXPECT_EQ(page->LevelPath(), std::vector<unsigned>{5});
  Click(*page, page->List()->TextRect(2).center());
  EXPECT_EQ(specs, std::vector<std::string>{"256;512"});
}

TEST_F(MenuPageTest, AHeaderWithoutStylesKeepsTheTitleAndDeepLevelsComeBackInOrder) {
  controls::RegisterMenuResource(pages::kMainMenuResource, &BuildTestMenu);
  CViewMenuPage* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Title(), "顶层");
  EXPECT_EQ(page->Entries(), (std::vector<std::string>{"１．无样式", "２．下层", "３．空"}));
  // "2;10": the title stays "顶层".
  ASSERT_EQ(page->RunSelected(), 1);
  EXPECT_EQ(page->Title(), "顶层");
  EXPECT_EQ(page->List()->Columns(), 2);
  EXPECT_EQ(page->Entries(), (std::vector<std::string>{"甲", "乙"}));
  ASSERT_EQ(page->LevelUp(), 1);
  // An item with id 0 does nothing.
  page->List()->Select(2, page);
  EXPECT_EQ(page->RunSelected(), 1);
  EXPECT_TRUE(page->IsAtRoot());
  EXPECT_TRUE(specs.empty());
  // Two levels down and back: each Escape selects the pop-up just left.
  page->List()->Select(1, page);
  page->RunSelected();
  EXPECT_EQ(page->Title(), "下层");
  page->RunSelected();
  EXPECT_EQ(page->Title(), "最下层");
  EXPECT_EQ(page->LevelPath(), (std::vector<unsigned>{2, 1}));
  page->RunSelected();
  EXPECT_EQ(specs, std::vector<std::string>{"272;74"});
  EXPECT_EQ(page->LevelUp(), 1);
  EXPECT_EQ(page->Title(), "下层");
  EXPECT_EQ(page->SelectedEntry(), 0);
  EXPECT_EQ(page->LevelUp(), 1);
  EXPECT_EQ(page->SelectedEntry(), 1);
  EXPECT_EQ(page->LevelUp(), 0);
}

}  // namespace
