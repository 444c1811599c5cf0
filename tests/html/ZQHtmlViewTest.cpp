#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "childframe/CZQChildFrame.h"
#include "childframe/KeyboardWizard.h"
#include "foundation/ProgramPaths.h"
#include "html/CZQBrowseWnd.h"
#include "html/CZQHtmlView.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/html/FakeHtmlHost.h"

namespace {

using html::CZQHtmlView;
using html::HtmlMessage;
using html::StatusIndexItem;
using html_test::FakeHostScope;

TEST(FillIndexCell, SixItemsByTheirPlaceInFives) {
  const StatusIndexItem items[] = {{"上证 3000", {}}, {"+深证 10", {}}, {"-1.5%", {}},
                                   {"skipped", {}},   {"+创业", {}},    {"-沪深300", {}}};
  EXPECT_EQ(html::BuildIndexCellText(items),
            "上证 3000"                                 // 0: the whole text
            "<span style=\"color:#ff0000\"> 深证 10"    // 1: a red span opened
            "▼1.5%</span>"                              // 2: arrow and text close it
            ""                                          // 3: nothing
            "创业"                                      // 4: the shown text
            "-沪深300");                                // 5: whole text again
  // A colour item wins for a rise, never for a fall.
  const StatusIndexItem coloured[] = {{"a", {}}, {"+b", QColor(1, 2, 3)}, {"x", {}}, {"y", {}}, {"z", {}},
                                      {"c", {}}, {"-d", QColor(1, 2, 3)}};
  const std::string text = html::BuildIndexCellText(coloured);
  EXPECT_NE(text.find("#010203\"> b"), std::string::npos);
  EXPECT_NE(text.find("#008000\"> d"), std::string::npos);
  // An unchanged index: no arrow, and a blank keeps its change apart from its price.
  const StatusIndexItem unchanged[] = {{"深证成指", {}}, {"3298.16", {}}, {"0.00", {}}};
  EXPECT_NE(html::BuildIndexCellText(unchanged).find("> 3298.16 0.00</span>"), std::string::npos)
      << html::BuildIndexCellText(unchanged);
}

TEST(BuildMarqueeNews, ReadsSectionsInFileOrder) {
  FakeHostScope hosts;
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "dynnews.ini";
  CZQHtmlView view;
  view.SetOwner(&view);  // no home page navigation
  ASSERT_TRUE(view.Create());
  // Missing, then empty file: FALSE, the marquee untouched.
  EXPECT_FALSE(view.BuildMarqueeNews());
  std::ofstream(path).close();
  EXPECT_FALSE(view.BuildMarqueeNews());
  // Profiles are GBK on disk.
  std::ofstream(path) << platform::Utf8ToGbk("[2]\nt=09:30\nx=开盘\ny=平稳\n[1]\na=10:00\nb=午间\n[0]\nonly=one\n");
  platform::ClearProfileCache();
  EXPECT_EQ(html::ReadMarqueeNews(path), std::optional<std::string>("09:30 开盘 平稳10:00 午间"));
}

// Page keys of a menu page (no owner) over a fake engine.
struct MenuView : ::testing::Test {
  FakeHostScope hosts;
  CZQHtmlView view;
  void SetUp() override {
    view.resize(600, 200);
    ASSERT_TRUE(view.Create());
  }
  bool Key(int key) { return view.PreTranslateMessage(HtmlMessage{HtmlMessage::Kind::kKeyDown, key}); }
};

TEST_F(MenuView, ArrowsMoveBetweenLinksWithoutHoldingShift) {
  EXPECT_TRUE(Key(Qt::Key_Left));
  EXPECT_TRUE(Key(Qt::Key_Down));
  EXPECT_TRUE(Key(Qt::Key_Escape));
  // The page's focus moves by its script: back, then on; no key is made up and none held.
  EXPECT_TRUE(hosts.last->keys.empty());
  ASSERT_EQ(hosts.last->scripts.size(), 2U);
  EXPECT_EQ(hosts.last->scripts[0], html::FocusMoveScript(false));
  EXPECT_EQ(hosts.last->scripts[1], html::FocusMoveScript(true));
  EXPECT_FALSE(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
  EXPECT_EQ(hosts.last->backs, 1);
}

TEST_F(MenuView, EnterAndEscapeCharactersNeverGoToTheWizard) {
  for (char32_t c : {char32_t{13}, char32_t{27}, char32_t{37}, char32_t{40}}) {
    EXPECT_FALSE(view.PreTranslateMessage(HtmlMessage{HtmlMessage::Kind::kChar, 0, c}));
  }
}

TEST_F(MenuView, ADigitReachesTheKeyboardEntryUnlessATextInputHasTheFocus) {
  childframe::CZQChildFrame frame;
  frame.NoteActivated();
  std::vector<char> seeds;
  childframe::KeyboardEntryOpener before = childframe::InstallKeyboardEntryOpener(
      [&](platform::Window* owner, char seed) -> platform::WindowHandle {
        EXPECT_EQ(owner, &frame);
        seeds.push_back(seed);
        return 77;
      });
  const auto type = [&](char32_t c) { return view.PreTranslateMessage(HtmlMessage{HtmlMessage::Kind::kChar, 0, c}); };
  EXPECT_TRUE(type(U'6'));
  EXPECT_EQ(seeds, std::vector<char>{'6'});
  // The page reports a focused text input: the digit is the input's.
  ASSERT_TRUE(hosts.last->events.textInputFocus);
  hosts.last->events.textInputFocus(true);
  EXPECT_FALSE(type(U'0'));
  EXPECT_EQ(seeds.size(), 1U);
  hosts.last->events.textInputFocus(false);
  EXPECT_TRUE(type(U'0'));
  EXPECT_EQ(seeds, (std::vector<char>{'6', '0'}));
  childframe::InstallKeyboardEntryOpener(std::move(before));
}

TEST_F(MenuView, DragModeOneDoubleClickInTheTopStripTogglesMaximised) {
  int toggles = 0;
  int moves = 0;
  html::MainWindowMoves before = html::SetMainWindowMoves({[&](QWidget*, QPoint) { ++moves; }, [&](QWidget*) { ++toggles; }});
  view.SetDragMode(1);
  const auto click = [&](HtmlMessage::Kind kind, QPoint at) { return view.PreTranslateMessage(HtmlMessage{kind, 0, 0, at}); };
  EXPECT_TRUE(click(HtmlMessage::Kind::kLButtonDblClk, {10, 5}));
  EXPECT_TRUE(click(HtmlMessage::Kind::kLButtonDblClk, {10, 5}));
  EXPECT_EQ(toggles, 2);
  // The last 110 pixels and the rows below the strip reach the page.
  EXPECT_FALSE(click(HtmlMessage::Kind::kLButtonDblClk, {600 - 50, 5}));
  EXPECT_FALSE(click(HtmlMessage::Kind::kLButtonDblClk, {10, 50}));
  EXPECT_EQ(toggles, 2);
  EXPECT_FALSE(click(HtmlMessage::Kind::kLButtonDown, {10, 5}));
  EXPECT_FALSE(click(HtmlMessage::Kind::kLButtonDown, {600 - 50, 5}));
  EXPECT_EQ(moves, 1);
  EXPECT_TRUE(click(HtmlMessage::Kind::kRButtonDown, {10, 50}));
  html::SetMainWindowMoves(std::move(before));
}

// The connect command is a link command: a page of the terminal's own runs it (the address is not
// loaded), a page from the network does not (its link loads as an address).
TEST_F(MenuView, AConnectLinkRunsOnlyFromTheTerminalsOwnPages) {
  html::CZQBrowseWnd::ResetNavigationGate();
  html::NavigationRequest first;
  first.url = "about:blank";
  first.mainFrame = true;
  ASSERT_TRUE(hosts.last->events.navigation(first));
  html::NavigationRequest link;
  link.url = "http://example.test/menu.htm?OrvHttpConnectCommand=&x";
  link.userClicked = true;
  link.mainFrame = true;
  hosts.last->navigations.push_back("http://example.test/menu.htm");
  EXPECT_TRUE(hosts.last->events.navigation(link));
  hosts.last->navigations.push_back("file:///p/SelfMenu/webmenu.htm");
  EXPECT_FALSE(hosts.last->events.navigation(link));
}

TEST_F(MenuView, InitialUpdateShowsWebmenuOfSelfMenu) {
  view.OnInitialUpdate();
  ASSERT_EQ(hosts.last->navigations.size(), 1U);
  EXPECT_EQ(hosts.last->navigations[0], foundation::GetPathByKind(foundation::path_kind::kSelfMenu) + "webmenu.htm");
  EXPECT_EQ(view.HomePageShown(), 1);
}

}  // namespace
