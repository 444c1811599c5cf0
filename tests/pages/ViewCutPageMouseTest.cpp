// The page's mouse input: what reaches the main object and the page's own menus, the help mode,
// the pan mode and its remembered notice, table mode, and the messages other windows send.

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "pages/CViewCutPage.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "settings/TipsAndLog.h"
#include "frame/RegisteredMessages.h"
#include "tests/pages/NotingTable.h"
#include "tests/pages/PageTestViews.h"
#include "tests/support/TestFolder.h"
#include "views/CViewObject.h"

namespace {

using views::PageMouse;

// A main object that notes the mouse input, notices and messages it is handed.
class MouseNotingObject : public views::CViewObject {
 public:
  views::CZQView* GetView() const override { return nullptr; }
  QRect GetObjectRect() const override { return {0, 0, 10000, 10000}; }
  std::uint32_t GetStyle() const override { return style; }
  void AddStyle(std::uint32_t bits) override { style |= bits; }
  void RemoveStyle(std::uint32_t bits) override { style &= ~bits; }
  int OnPageMouse(PageMouse kind, std::uint32_t flags, QPoint, views::CZQView*) override {
    mouse.push_back(kind);
    return kind == takes ? 1 : 0;
  }
  int OnPageNotify(int code, std::intptr_t data) override {
    notices.push_back(code);
    if (code == -1) panCodes.push_back(*reinterpret_cast<const std::uint8_t*>(data));
    if (code > 0x1000 && code != 0x1016 && code != 0x1018 && code != 0x4000000 && data != 0) {
      requestKinds.push_back(reinterpret_cast<const pages::PageObjectRequest*>(data)->kind);
    }
    return 7;
  }
  int OnPageMessage(std::intptr_t wParam, std::intptr_t lParam) override { return static_cast<int>(wParam + lParam); }
  std::string GetHelpKey(QPoint) override { return "[走势图帮助]"; }

  int Count(PageMouse kind) const { return static_cast<int>(std::count(mouse.begin(), mouse.end(), kind)); }

  std::uint32_t style = 0;
  PageMouse takes = PageMouse::kLButtonDown;  // none of the kinds tested takes it by default
  std::vector<PageMouse> mouse;
  std::vector<int> notices;
  std::vector<std::uint8_t> panCodes;
  std::vector<std::int32_t> requestKinds;
};

// A page that notes its own menus and takes any page as the one under the cursor.
class MenuNotingPage : public pages::CViewCutPage {
 public:
  void ShowTableMenu(std::uint32_t, QPoint) override { ++tableMenus; }
  void ShowPageMenu(std::uint32_t, QPoint, int) override { ++pageMenus; }
  CViewCutPage* PageUnderCursor() const override { return under; }
  void SetMain(views::CViewObject* object) {
    AddObject(object);
    SetMainObject(object);
  }
  int tableMenus = 0;
  int pageMenus = 0;
  CViewCutPage* under = nullptr;
};

// The main window that receives the context-help command.
class CommandNotingWindow : public platform::Window {
 public:
  bool OnCommand(std::uint32_t id) override {
    commands.push_back(id);
    return true;
  }
  std::vector<std::uint32_t> commands;
};

void SetHelpMode(bool on) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (on) {
    config->SetFlags(settings::display_flag::kContextHelp, 0);
  } else {
    config->ClearFlags(settings::display_flag::kContextHelp, 0);
  }
}

bool HelpMode() { return settings::GetSysConfig()->TestFlags(settings::display_flag::kContextHelp, 0); }

class PageMouseTest : public testing::Test {
 protected:
  void SetUp() override {
    SetHelpMode(false);
    pages::SetLastPressedPage(nullptr);
    page = new MenuNotingPage;
    frame = std::make_unique<childframe::CZQChildFrame>();
    auto* layout = new QVBoxLayout(frame.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    frame->AddView(page);
    frame->resize(500, 400);
    frame->show();
  }
  void TearDown() override {
    SetHelpMode(false);
    settings::SetMainWindowHandle(0);
    settings::InstallDialogTipShower({});
  }

  void Send(QEvent::Type type, Qt::MouseButton button, QPoint point) {
    QMouseEvent event(type, QPointF(point), QPointF(page->mapToGlobal(point)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(page, &event);
  }

  pagetests::PageHost host;
  const std::string folder = testsupport::ProgramFolder();
  // The page's main object outlives the page.
  MouseNotingObject object;
  std::unique_ptr<childframe::CZQChildFrame> frame;
  MenuNotingPage* page = nullptr;
};

TEST_F(PageMouseTest, RightClickReachesTheMainObjectsMenuUnlessHelpPanOrEmptyPage) {
  struct Case {
    const char* name;
    bool main;
    bool help;
    std::uint32_t style;
    std::uint32_t viewFlags;
    int rightPresses, contextMenus, tableMenus;
    std::uint32_t styleAfter;
    bool helpAfter;
    bool objectMenu = false;  // the main object shows a menu of its own at the point
    int pageMenus = 0;
  };
  const Case cases[] = {
      {"a chart page: what the object leaves shows the page menu", true, false, 0, 0, 1, 1, 0, 0, false, false, 1},
      {"a chart page whose object shows its own menu", true, false, 0, 0, 1, 1, 0, 0, false, true, 0},
      {"an empty page shows its table menu", false, false, 0, 0, 0, 0, 1, 0, false},
      {"help mode without a main window ends, no menu", true, true, 0, 0, 0, 0, 0, 0, false},
      {"pan mode shows the hand, no menu", true, false, 0x8000, 0, 1, 0, 0, 0x8000, false},
      {"a pan under way ends with the release", true, false, 0x8000 | 0x20000, 0, 1, 0, 0, 0, false},
      {"mouse input blocked", true, false, 0, 0x10000, 0, 0, 0, 0, false},
  };
  settings::SetMainWindowHandle(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    object.mouse.clear();
    object.style = c.style;
    page->RemoveAllObjects();
    page->SetMainObject(nullptr);
    if (c.main) page->SetMain(&object);
    page->tableMenus = 0;
    page->pageMenus = 0;
    object.takes = c.objectMenu ? PageMouse::kContextMenu : PageMouse::kLButtonDown;
    page->ClearViewFlag(0x10000, false);
    if (c.viewFlags != 0) page->SetViewFlag(c.viewFlags, false);
    SetHelpMode(c.help);
    Send(QEvent::MouseButtonPress, Qt::RightButton, {100, 80});
    Send(QEvent::MouseButtonRelease, Qt::RightButton, {100, 80});
    EXPECT_EQ(object.Count(PageMouse::kRButtonDown), c.rightPresses);
    EXPECT_EQ(object.Count(PageMouse::kContextMenu), c.contextMenus);
    EXPECT_EQ(page->tableMenus, c.tableMenus);
    EXPECT_EQ(page->pageMenus, c.pageMenus);
    EXPECT_EQ(object.style, c.styleAfter);
    EXPECT_EQ(HelpMode(), c.helpAfter);
    page->RemoveAllObjects();
    page->SetMainObject(nullptr);
  }
  object.takes = PageMouse::kLButtonDown;
  page->ClearViewFlag(0x10000, false);
}

TEST_F(PageMouseTest, TheMenuKeyOpensThePageMenuOfAChartPageAndTheTableMenuOfAnEmptyPage) {
  page->OnContextMenuKey();
  EXPECT_EQ(page->tableMenus, 1);
  page->SetMain(&object);
  object.takes = PageMouse::kContextMenu;  // the object would show its own menu at any point
  page->OnContextMenuKey();
  EXPECT_EQ(page->pageMenus, 1);
  EXPECT_EQ(object.Count(PageMouse::kContextMenu), 0);
  // In pan mode the key is a right release: the hand shows, no menu.
  object.style = pages::kStylePanMode;
  page->OnContextMenuKey();
  EXPECT_EQ(page->pageMenus, 1);
  object.style = 0;
  object.takes = PageMouse::kLButtonDown;
}

TEST_F(PageMouseTest, HelpModeSendsContextHelpOnRightReleaseAndShowsTheHelpTextOnLeftRelease) {
  page->SetMain(&object);
  CommandNotingWindow main;
  settings::SetMainWindowHandle(main.Handle());
  SetHelpMode(true);
  // A right release opens context help and no menu; help mode stays for the next click.
  Send(QEvent::MouseButtonRelease, Qt::RightButton, {50, 50});
  EXPECT_EQ(main.commands, std::vector<std::uint32_t>{0xE145});
  EXPECT_EQ(object.Count(PageMouse::kContextMenu), 0);
  EXPECT_TRUE(HelpMode());
  // A press does nothing; the left release shows the point's help text and ends help mode.
  testsupport::WriteFile("Setting/HelpID.cfg", platform::Utf8ToGbk("[走势图帮助]\r\n分时走势的说明\r\n"));
  std::vector<std::string> tips;
  int kind = 0;
  settings::InstallDialogTipShower([&](int, int, std::string_view key, std::string_view text, int option, std::uint32_t) {
    tips.push_back(std::string(key) + "|" + std::string(text));
    kind = option;
  });
  Send(QEvent::MouseButtonPress, Qt::LeftButton, {50, 50});
  EXPECT_EQ(pages::LastPressedPage(), nullptr);
  Send(QEvent::MouseButtonRelease, Qt::LeftButton, {50, 50});
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].substr(0, tips[0].find('|')), "[走势图帮助]");
  EXPECT_NE(tips[0].find("分时走势的说明"), std::string::npos);
  EXPECT_EQ(kind, pages::kHelpTipKind);
  EXPECT_FALSE(HelpMode());
  EXPECT_EQ(object.Count(PageMouse::kLButtonUp), 0);
  // Out of help mode the release reaches the object.
  Send(QEvent::MouseButtonRelease, Qt::LeftButton, {50, 50});
  EXPECT_EQ(object.Count(PageMouse::kLButtonUp), 1);
  EXPECT_EQ(tips.size(), 1u);
}

TEST_F(PageMouseTest, MovesToTheSamePointReachTheObjectOnceAndHelpModeShowsTheHelpCursor) {
  page->SetMain(&object);
  Send(QEvent::MouseMove, Qt::NoButton, {30, 40});
  Send(QEvent::MouseMove, Qt::NoButton, {30, 40});
  EXPECT_EQ(object.Count(PageMouse::kMouseOverMarker), 1);
  EXPECT_EQ(object.Count(PageMouse::kSetCursor), 1);
  // An object that sets its own cursor ends the move there.
  object.takes = PageMouse::kSetCursor;
  Send(QEvent::MouseMove, Qt::NoButton, {31, 40});
  EXPECT_EQ(object.Count(PageMouse::kMouseOverMarker), 1);
  SetHelpMode(true);
  Send(QEvent::MouseMove, Qt::NoButton, {32, 40});
  EXPECT_EQ(object.Count(PageMouse::kSetCursor), 2);
  EXPECT_EQ(page->cursor().shape(), Qt::WhatsThisCursor);
}

TEST_F(PageMouseTest, PressesMakeThePageTheLastPressedOneButATableModePressGoesToTheTableOnly) {
  page->SetMain(&object);
  frame->SetCurrentView(nullptr);
  Send(QEvent::MouseButtonPress, Qt::LeftButton, {20, 20});
  EXPECT_EQ(pages::LastPressedPage(), page);
  EXPECT_EQ(frame->GetCurrentView(), page);
  EXPECT_TRUE(page->IsActiveView());

  pages::SetLastPressedPage(nullptr);
  pagetests::NotingTable table(page);
  page->SetTableWindow(&table);
  ASSERT_TRUE(page->IsTableMode());
  object.mouse.clear();
  Send(QEvent::MouseButtonPress, Qt::LeftButton, {60, 70});
  ASSERT_EQ(table.window->presses.size(), 1u);
  EXPECT_TRUE(object.mouse.empty());
  EXPECT_EQ(pages::LastPressedPage(), nullptr);
  page->SetTableWindow(nullptr);
}

TEST_F(PageMouseTest, DoubleClicksGoToTheMainObjectFirst) {
  page->SetMain(&object);
  Send(QEvent::MouseButtonDblClick, Qt::LeftButton, {40, 40});
  EXPECT_EQ(object.Count(PageMouse::kLButtonDblClk), 1);
}

TEST_F(PageMouseTest, PanModeTogglesWithItsNoticeShownUntilTheUserTurnsItOff) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  // Without a main object nothing changes and no box shows.
  EXPECT_EQ(platform::SendMessage(page->Handle(), pages::kMsgPanMode, pages::kPanToggle, 0), 0);
  EXPECT_TRUE(boxes.Requests().empty());

  page->SetMain(&object);
  boxes.SetReply(platform::MessageBoxReply(platform::MessageBoxAnswer::Ok, true));
  platform::SendMessage(page->Handle(), pages::kMsgPanMode, pages::kPanToggle, 0);
  EXPECT_EQ(object.style, pages::kStylePanMode);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].text, "将切换到K线平移状态。\n可用Esc键返回到非平移状态!");
  EXPECT_EQ(boxes.Requests()[0].title, "提示");
  platform::SendMessage(page->Handle(), pages::kMsgPanMode, pages::kPanToggle, 0);
  EXPECT_EQ(object.style, 0u);
  // Turned off by the user, the notice stays off; the mode still turns on.
  platform::SendMessage(page->Handle(), pages::kMsgPanMode, pages::kPanToggle, 0);
  EXPECT_EQ(object.style, pages::kStylePanMode);
  EXPECT_EQ(boxes.Requests().size(), 1u);
  // 平移画面 from a menu toggles it the same way.
  EXPECT_TRUE(pages::RunPageViewCommand(*frame, pages::kCommandPanMode));
  EXPECT_EQ(object.style, 0u);
  EXPECT_EQ(object.panCodes, (std::vector<std::uint8_t>{5, 6, 5, 6}));
}

TEST_F(PageMouseTest, PageNoticesNameThePressedPageAndReachItsMainObject) {
  page->SetMain(&object);
  MouseNotingObject otherObject;
  MenuNotingPage other;
  other.SetMain(&otherObject);
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600000"));

  struct Case {
    const char* name;
    std::uint32_t wParam;
    std::int32_t code;
    bool named, under;
    int answer;
    pages::CViewCutPage* pressedAfter;
  };
  const Case cases[] = {
      {"a notice goes to the main object", pages::kPanNotice, 3, true, true, 7, nullptr},
      {"code 12 names the pressed page", 0, 12, true, false, 7, &other},
      {"no page under the cursor", 0, 5, true, false, 0, nullptr},
      {"a notice without a page", 0, 5, false, true, 0, nullptr},
      {"the page under the cursor becomes the pressed page", 0, 5, true, true, 7, page},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pages::SetLastPressedPage(nullptr);
    page->under = c.under ? page : nullptr;
    pages::PageNotify notify{c.code, c.named ? &other : nullptr, &stock};
    EXPECT_EQ(page->OnPanMode(c.wParam, &notify), c.answer);
    EXPECT_EQ(pages::LastPressedPage(), c.pressedAfter);
  }
  EXPECT_EQ(otherObject.notices, std::vector<int>{0});
  EXPECT_EQ(object.notices, (std::vector<int>{0x4000000, 0}));
}

TEST_F(PageMouseTest, ObjectMessagesAndDragDataReachTheMainObjectOfTheCurrentPageOnly) {
  EXPECT_EQ(platform::SendMessage(page->Handle(), pages::kMsgObjectMessage, 2, 3), -1);
  page->SetMain(&object);
  EXPECT_EQ(platform::SendMessage(page->Handle(), pages::kMsgObjectMessage, 2, 3), 5);

  const platform::MessageId drag = frame::CompileDragDataMessage();
  int data = 1;
  const auto address = reinterpret_cast<platform::LParam>(&data);
  // Not the frame's current view: nothing.
  frame->SetCurrentView(nullptr);
  EXPECT_EQ(platform::SendMessage(page->Handle(), drag, 0x1020, address), 0);
  EXPECT_TRUE(object.notices.empty());
  frame->SetCurrentView(page);
  EXPECT_EQ(platform::SendMessage(page->Handle(), drag, 0x1011, address), 0);
  EXPECT_EQ(platform::SendMessage(page->Handle(), drag, 0x1009, address), 0);
  EXPECT_EQ(platform::SendMessage(page->Handle(), drag, 0x1016, address), 7);
  EXPECT_EQ(platform::SendMessage(page->Handle(), drag, 0x1020, address), 7);
  EXPECT_EQ(platform::SendMessage(page->Handle(), drag, 0x1020, 0), 0);
  EXPECT_EQ(object.notices, (std::vector<int>{0x1000, 0x1016, 0x1020}));
  EXPECT_EQ(object.requestKinds, std::vector<std::int32_t>{pages::kDragRequestKind});
}

}  // namespace
