// The browser page and its views over a fake engine: tabs for new windows, closing, the browser
// menu, favourites, the navigation hook, keys, the fallback page and the page's saved state.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "foundation/ProgramPaths.h"
#include "frame/AppProfile.h"
#include "frame/CommandUi.h"
#include "html/BrowserFavorites.h"
#include "html/LinkCommands.h"
#include "html/CHtmlInfoDlg.h"
#include "html/CZQHtmlManView.h"
#include "html/CZQHtmlView.h"
#include "html/CZQIEView.h"
#include "html/ReportLinkHook.h"
#include "pages/AnalysisUnitRecord.h"
#include "platform/Archive.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "tests/html/FakeHtmlHost.h"

namespace {

using html::CZQHtmlManView;
using html::CZQIEView;
using html_test::FakeHostScope;

// The version of page files, in force while one loads.
constexpr int kPageFileVersion = 7;

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Setting(const std::string& name) {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + name;
}

// The items of a menu as the probe lists them: "~" grayed, "*" checked, sub-menus in brackets.
std::string ItemTexts(const QMenu& menu) {
  std::string items;
  for (const QAction* action : menu.actions()) {
    if (!items.empty()) items += "|";
    if (action->isSeparator()) {
      items += "-";
      continue;
    }
    if (!action->isEnabled()) items += "~";
    if (const QMenu* sub = action->menu()) {
      items += sub->title().toStdString() + ">[" + ItemTexts(*sub) + "]";
    } else {
      items += action->text().toStdString();
    }
    if (action->isChecked()) items += "*";
  }
  return items;
}

// Answers every pop-up menu with the item of the text (none when empty) and keeps its items.
struct MenuScope {
  explicit MenuScope(std::string pick = {}) : choice(std::move(pick)) {
    before = platform::SetPopupMenuAnswerer([this](const QMenu& menu, QPoint) -> std::uint32_t {
      shown.push_back(ItemTexts(menu));
      return Find(menu);
    });
  }
  ~MenuScope() { platform::SetPopupMenuAnswerer(std::move(before)); }
  std::uint32_t Find(const QMenu& menu) const {
    for (const QAction* action : menu.actions()) {
      if (const QMenu* sub = action->menu()) {
        if (const std::uint32_t id = Find(*sub)) return id;
      } else if (!choice.empty() && action->text().toStdString() == choice) {
        return platform::CommandIdOf(action);
      }
    }
    return 0;
  }
  std::string choice;
  std::vector<std::string> shown;
  platform::PopupMenuAnswerer before;
};

struct BrowserPage : ::testing::Test {
  FakeHostScope hosts;
  CZQHtmlManView page;
  void SetUp() override { page.resize(800, 600); }
  CZQIEView* Tab(int index) { return qobject_cast<CZQIEView*>(page.TabView(index)); }
  CZQIEView* GetCurrent() { return page.GetActiveIEView(); }
  html_test::FakeHtmlHost* HostOf(CZQIEView* view) { return static_cast<html_test::FakeHtmlHost*>(view->Host()); }
};

TEST_F(BrowserPage, NewWindowsBecomeTabsCurrentOnlyWhenAskedOrByTheOption) {
  struct Case {
    bool activeNewWnd;
    platform::WParam wParam;
    int current;  // the current tab after the second new window
  };
  const Case cases[] = {{false, 0, 0}, {true, 0, 1}, {false, 1, 1}};
  for (const Case& row : cases) {
    platform::WriteProfileString(frame::AppProfilePath(), "OrvViewTab", "ActiveNewWnd", row.activeNewWnd ? "1" : "0");
    CZQHtmlManView fresh;
    EXPECT_EQ(fresh.ActiveNewWnd(), row.activeNewWnd);
    // The first one on an empty page is current whatever the option says.
    ASSERT_NE(fresh.OnNewBrowserTab(0, 0), nullptr);
    EXPECT_EQ(fresh.CurrentIndex(), 0);
    fresh.SetTabCaptionOf(fresh.TabView(0), "首页");
    CZQIEView* second = fresh.OnNewBrowserTab(row.wParam, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(fresh.TabCount(), 2);
    EXPECT_EQ(fresh.TabCaption(1), "请稍候……");
    EXPECT_EQ(fresh.CurrentIndex(), row.current) << row.activeNewWnd << " " << row.wParam;
  }
}

TEST_F(BrowserPage, TheCloseRequestClosesTheCurrentTabAndTheLastOneLeavesABlankTab) {
  page.NavigateCurrent("http://a.example/");
  page.OnNewBrowserTab(1, 0);
  ASSERT_EQ(page.TabCount(), 2);
  const platform::MessageId close = html::ClickUrlMessage();
  EXPECT_EQ(page.OnClickUrl(close, 0), 0);
  ASSERT_EQ(page.TabCount(), 1);
  EXPECT_EQ(HostOf(Tab(0))->Url(), "http://a.example/");
  // The last tab: a fresh one takes its place, current and blank.
  EXPECT_FALSE(page.CloseCurrentTab());
  ASSERT_EQ(page.TabCount(), 1);
  EXPECT_EQ(page.CurrentIndex(), 0);
  EXPECT_EQ(HostOf(Tab(0))->navigations, std::vector<std::string>{"about:blank"});
  // A "CLOSEWINDOW" link of the page posts the same request.
  bool cancel = false;
  Tab(0)->OnBeforeNavigate2("http://x/closewindow.htm", 1, "", "", "", cancel);
  EXPECT_TRUE(cancel);
}

TEST_F(BrowserPage, OpenUrlSkipsTheAddressShownNavigateCurrentNever) {
  page.OpenUrl("http://Example.com/A");
  ASSERT_EQ(page.TabCount(), 1);
  html_test::FakeHtmlHost* host = HostOf(Tab(0));
  page.OpenUrl("HTTP://example.COM/a");
  EXPECT_EQ(host->navigations.size(), 1U);
  page.NavigateCurrent("http://example.com/a");
  EXPECT_EQ(host->navigations.size(), 2U);
  page.OpenUrl("");  // the address shown: nothing
  EXPECT_EQ(host->navigations.size(), 2U);
  EXPECT_EQ(page.TabCount(), 1);
}

TEST_F(BrowserPage, TheBrowserMenuFollowsTabsHistoryAndZoom) {
  page.NavigateCurrent("http://a.example/");
  CZQIEView* view = Tab(0);
  {
    // One tab: 13 entries and no close; back impossible is grayed; zoom 2 checks "中(&M)".
    MenuScope menus;
    EXPECT_EQ(page.ShowBrowserMenu(0, nullptr), 0);
    ASSERT_EQ(menus.shown.size(), 1U);
    EXPECT_EQ(menus.shown[0],
              "~后退(&B)|~前进(&F)|-|停止(&P)|刷新(&R)|-|复制(&C)|打印|另存为(&A)...|-|"
              "字体大小(&X)>[最小(&A)|较小(&S)|中(&M)*|较大(&L)|最大(&G)]|-|总是激活最后一个窗口(&W)*");
  }
  {
    MenuScope menus("最大(&G)");
    EXPECT_EQ(page.ShowBrowserMenu(0, nullptr), 1);
    EXPECT_EQ(page.ZoomLevel(), 4);
    EXPECT_DOUBLE_EQ(HostOf(view)->zoom, html::ZoomFactorOfLevel(4));
  }
  // Two tabs: the new one is current; its back possible, the menu ends with close.
  page.OnNewBrowserTab(0, 0);
  ASSERT_EQ(page.CurrentIndex(), 1);
  Tab(1)->OnCommandStateChange(2, true);
  {
    MenuScope menus("后退(&B)");
    page.ShowBrowserMenu(0, nullptr);
    ASSERT_EQ(menus.shown.size(), 1U);
    EXPECT_TRUE(menus.shown[0].starts_with("后退(&B)|~前进(&F)|")) << menus.shown[0];
    EXPECT_TRUE(menus.shown[0].ends_with("中(&M)*|较大(&L)|最大(&G)]|-|总是激活最后一个窗口(&W)*|-|关闭(&C)"))
        << menus.shown[0];
    EXPECT_EQ(HostOf(Tab(1))->backs, 1);
  }
  {
    // The option switched off and written.
    MenuScope menus("总是激活最后一个窗口(&W)");
    EXPECT_EQ(page.ShowBrowserMenu(0, nullptr), 1);
    EXPECT_FALSE(page.ActiveNewWnd());
    EXPECT_EQ(platform::ReadProfileString(frame::AppProfilePath(), "OrvViewTab", "ActiveNewWnd", ""), "0");
  }
  {
    MenuScope menus("关闭(&C)");
    page.ShowBrowserMenu(0, nullptr);
    EXPECT_EQ(page.TabCount(), 1);
  }
}

TEST_F(BrowserPage, TheToolBarBackFollowsTheHistory) {
  page.NavigateCurrent("http://a.example/");
  frame::CommandUi ui;
  ui.command = html::kCommandBrowserBack;
  page.OnUpdateBrowserCommand(ui);
  ASSERT_TRUE(ui.enabled.has_value());
  EXPECT_FALSE(*ui.enabled);
  page.UpdateToolBar();
  QAction* back = nullptr;
  for (QAction* action : page.BrowserToolBar()->actions()) {
    if (platform::CommandIdOf(action) == html::kCommandBrowserBack) back = action;
  }
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->isEnabled());
  Tab(0)->OnCommandStateChange(2, true);
  page.UpdateToolBar();
  EXPECT_TRUE(back->isEnabled());
  back->trigger();
  EXPECT_EQ(HostOf(Tab(0))->backs, 1);
}

TEST(BrowserFavorites, FoldersFirstThenShortcutsInNameOrderWithOneRunOfIds) {
  const std::string folder = Setting("Favorites/");
  WriteBytes(folder + "z.url", "[InternetShortcut]\r\nURL=http://z/\r\n");
  WriteBytes(folder + "Y.url", "[InternetShortcut]\r\nURL=http://y/\r\n");
  WriteBytes(folder + "x.URL", "[InternetShortcut]\r\nURL=http://x/\r\n");
  WriteBytes(folder + "b/in-b.url", "[InternetShortcut]\r\nURL=http://b/\r\n");
  WriteBytes(folder + "A/in-a.url", "[DEFAULT]\r\nBASEURL=http://base/\r\n[InternetShortcut]\r\nURL=http://a/\r\n");
  WriteBytes(folder + "A/deeper/d.url", "[InternetShortcut]\r\n");
  std::filesystem::create_directories(folder + "empty");
  EXPECT_EQ(html::FavoritesFolder(), folder);
  QMenu menu;
  std::vector<std::string> addresses;
  const int next = html::BuildFavoritesMenu(folder, 0, menu, addresses);
  EXPECT_EQ(ItemTexts(menu), "A>[deeper>[d]|in-a]|b>[in-b]|Y|z");
  EXPECT_EQ(next, 5);
  // Every id indexes the one address array.
  std::vector<std::pair<std::string, std::string>> byId;
  const std::function<void(const QMenu&)> walk = [&](const QMenu& m) {
    for (const QAction* action : m.actions()) {
      if (action->menu() != nullptr) {
        walk(*action->menu());
      } else {
        const std::uint32_t id = platform::CommandIdOf(action);
        ASSERT_GE(id, 1U);
        ASSERT_LE(id, addresses.size());
        byId.emplace_back(action->text().toStdString(), addresses[id - 1]);
      }
    }
  };
  walk(menu);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"d", ""}, {"in-a", "http://base/"}, {"in-b", "http://b/"}, {"Y", "http://y/"}, {"z", "http://z/"}};
  EXPECT_EQ(byId, expected);
  // A registry value names another folder.
  platform::WriteProfileString(Setting("Registry.ini"),
                               "CurrentUser/Software/Microsoft/Windows/CurrentVersion/Explorer/User Shell Folders",
                               "Favorites", "/tmp/fav");
  EXPECT_EQ(html::FavoritesFolder(), "/tmp/fav/");
}

TEST(BrowserFavorites, ShortcutsOfAnyBytesReadWithinBounds) {
  const std::string path = Setting("s.url");
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(static_cast<std::size_t>(random() % 3000), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    if (round % 2 == 0) bytes = "[InternetShortcut]\r\nURL=" + bytes;
    WriteBytes(path, bytes);
    EXPECT_LE(QString::fromStdString(html::ReadShortcutUrl(path)).size(), 2048);
  }
  WriteBytes(path, "[InternetShortcut]\r\nURL=http://" + std::string(5000, 'a') + "\r\n");
  EXPECT_EQ(html::ReadShortcutUrl(path).size(), 2048U);
  EXPECT_EQ(html::ReadShortcutUrl(Setting("missing.url")), "");
  // A shortcut is written whole with a plain file name.
  EXPECT_TRUE(html::WriteFavoriteShortcut(Setting("Fav/"), "../a/b:c", "http://n/\r\nX=1"));
  // A name of a dot first would hide the file.
  EXPECT_EQ(html::ReadShortcutUrl(Setting("Fav/_._a_b_c.url")), "http://n/X=1");
  EXPECT_FALSE(html::WriteFavoriteShortcut(Setting("Fav/"), "..", "http://n/"));
}

TEST(BrowserTabCaption, LongTitlesAreCutToAboutTwentyBytes) {
  EXPECT_EQ(html::BrowserTabCaption("短标题"), "短标题");
  EXPECT_EQ(html::BrowserTabCaption(std::string(20, 'a')), std::string(20, 'a'));
  // 30 characters: whole characters of about 20 bytes (2 a Chinese character), then "...".
  const std::string title = "上证指数今日窄幅整理板块轮动明显成交较上一交易日小幅放大市场";
  ASSERT_EQ(QString::fromStdString(title).size(), 30);
  const std::string caption = html::BrowserTabCaption(title);
  EXPECT_EQ(caption, "上证指数今日窄幅整理...");
  EXPECT_EQ(html::BrowserTabCaption("abcdefghijklmnopqrstuvwxyz0123"), "abcdefghijklmnopqrst...");
}

TEST_F(BrowserPage, TheViewsHookFiltersRunsOwnCommandsAndTellsTheTitle) {
  page.NavigateCurrent("file:///local/page.htm");
  CZQIEView* view = Tab(0);
  // An address listed with 1 under "过滤地址" never loads; 0 or absent loads.
  platform::WriteProfileString(frame::AppProfilePath(), "过滤地址", "http://ads.example/x", "1");
  platform::WriteProfileString(frame::AppProfilePath(), "过滤地址", "http://ok.example/x", "0");
  for (const auto& [address, cancelled] : std::vector<std::pair<std::string, bool>>{
           {"http://ads.example/x", true}, {"http://ok.example/x", false}, {"http://other.example/", false}}) {
    bool cancel = !cancelled;
    view->OnBeforeNavigate2(address, 1, "", "", "", cancel);
    EXPECT_EQ(cancel, cancelled) << address;
  }
  // A "ZQINFOZQURL" address with one field only cancels.
  bool cancel = false;
  view->OnBeforeNavigate2("http://s/getdoc?ZQINFOZQURL", 1, "", "", "", cancel);
  EXPECT_TRUE(cancel);
  // The title goes on the tab, cut.
  view->OnTitleChange("abcdefghijklmnopqrstuvwxyz0123");
  EXPECT_EQ(page.TabCaption(0), "abcdefghijklmnopqrst...");
  EXPECT_EQ(page.GetCurrentTitle(), "abcdefghijklmnopqrstuvwxyz0123");
  // Status texts worth keeping.
  view->OnStatusTextChange("完毕");
  EXPECT_EQ(view->StatusText(), "");
  view->OnStatusTextChange("http://link/");
  EXPECT_EQ(view->StatusText(), "http://link/");
}

// Link commands run only for the terminal's own local pages: never for a page from the network,
// nor in a tab that such a page opened (a new window's first address).
TEST_F(BrowserPage, LinkCommandsRunOnlyFromLocalPages) {
  std::vector<std::string> added;
  html::LinkServices services;
  services.hasActiveFrame = [] { return true; };
  services.addSelfStock = [&added](const std::string& code) { added.push_back(code); };
  html::LinkServices before = html::InstallLinkServices(std::move(services));
  const std::string command = "x&addselfStock&600000";
  bool cancel = false;
  page.NavigateCurrent("http://remote.example/");
  Tab(0)->OnBeforeNavigate2(command, 1, "", "", "", cancel);
  EXPECT_TRUE(added.empty());
  // A window the remote page opens: its first address sends no command either.
  Tab(0)->OnNewWindow2(command);
  ASSERT_EQ(page.TabCount(), 2);
  Tab(1)->OnBeforeNavigate2(command, 1, "", "", "", cancel);
  EXPECT_TRUE(added.empty());
  // A local page, once it is in, sends it, and the page does not load the address.
  page.NavigateCurrent("file:///program/SelfMenu/page.htm");
  CZQIEView* local = GetCurrent();
  HostOf(local)->events.loadFinished(true, "file:///program/SelfMenu/page.htm");
  local->OnBeforeNavigate2(command, 1, "", "", "", cancel);
  EXPECT_EQ(added, std::vector<std::string>{"600000"});
  EXPECT_TRUE(cancel);
  html::InstallLinkServices(std::move(before));
}

// Report-file links: a page from the network (sixty hidden frames of them once wrote half a
// gigabyte and opened what they fetched) downloads nothing; a page of the terminal's own downloads
// only what the user clicks, at most kMaxDownloadsPerPage files a page.
TEST_F(BrowserPage, ReportLinksDownloadOnlyWhatTheUserClicksOnTheTerminalsOwnPages) {
  std::vector<std::string> taken;
  html::InstallReportLinkHandler([&taken](const std::string& address) {
    taken.push_back(address);
    return true;
  });
  const auto link = [](int n) { return "http://r.example/f?wjs=" + std::to_string(n) + "&ZQINFOZQURL&" + std::to_string(n) + "&2"; };
  page.NavigateCurrent("http://remote.example/");
  CZQIEView* remote = GetCurrent();
  HostOf(remote)->events.loadFinished(true, "http://remote.example/");
  for (int frame = 0; frame < 60; ++frame) {
    bool cancel = false;
    remote->OnBeforeNavigate2(link(frame), frame % 2 == 0 ? 4U : 5U, "_frame", "", "", cancel);
    EXPECT_TRUE(cancel) << "the address itself is never loaded";
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(taken.empty());

  page.NavigateCurrent("file:///program/Setting/SearChHtml.html");
  CZQIEView* local = GetCurrent();
  HostOf(local)->events.loadFinished(true, "file:///program/Setting/SearChHtml.html");
  bool cancel = false;
  local->OnBeforeNavigate2(link(100), 4U, "_frame", "", "", cancel);
  QCoreApplication::processEvents();
  EXPECT_TRUE(cancel);
  EXPECT_TRUE(taken.empty()) << "a frame of the page loads by itself, no click";
  for (int n = 0; n < html::kMaxDownloadsPerPage + 2; ++n) {
    local->OnBeforeNavigate2(link(n), 1U, "", "", "", cancel);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(taken.size(), static_cast<std::size_t>(html::kMaxDownloadsPerPage));
  EXPECT_EQ(taken.front(), link(0));
  // The next page starts its own count.
  HostOf(local)->events.loadFinished(true, "file:///program/Setting/SearChHtml.html");
  local->OnBeforeNavigate2(link(200), 1U, "", "", "", cancel);
  QCoreApplication::processEvents();
  EXPECT_EQ(taken.back(), link(200));
  html::InstallReportLinkHandler({});
}

// A page bound to an association follows the instrument it is handed: its string opens with the
// code in place of "%s" (a string without one opens as it is); an unbound page stays where it is.
TEST_F(BrowserPage, AnAssociationStringFollowsTheInstrumentsCode) {
  settings::CodeRecord record;
  record.code = foundation::StockCode(0x1101, "600000");
  page.NavigateCurrent("http://start.example/");
  html_test::FakeHtmlHost* host = HostOf(Tab(0));
  page.ChangeCode(record, false, true, 0, false);
  EXPECT_EQ(host->navigations.size(), 1U);
  page.SetRelation("资料", "http://r.example/f10?code=%s");
  page.ChangeCode(record, false, true, 0, false);
  ASSERT_EQ(host->navigations.size(), 2U);
  EXPECT_EQ(Tab(0)->LocationUrl(), "http://r.example/f10?code=600000");
  record.code = foundation::StockCode(0x1201, "000001");
  page.ChangeCode(record, false, true, 0, false);
  EXPECT_EQ(Tab(0)->LocationUrl(), "http://r.example/f10?code=000001");
  page.SetRelation("固定", "http://fixed.example/");
  page.ChangeCode(record, false, true, 0, false);
  EXPECT_EQ(Tab(0)->LocationUrl(), "http://fixed.example/");
  EXPECT_EQ(page.TabCount(), 1);
  EXPECT_EQ(html::RelationAddress("a%sb%s", foundation::StockCode(0x1101, "60")), "a60b%s");
}

TEST_F(BrowserPage, UnitRecordsAddressBarAndHelpMode) {
  page.NavigateCurrent("http://unit.example/");
  page.SetRelation("关联", "http://r/%s");
  pages::AnalysisUnitRecord record;
  page.SaveBrowserState(record, 1);
  EXPECT_EQ(record.Bytes()[html::kBrowserStateOffset], std::byte{0});
  page.SaveBrowserState(record, 0);
  CZQHtmlManView restored;
  restored.RestoreBrowserState(record);
  EXPECT_EQ(restored.GetRelationName(), "关联");
  ASSERT_NE(restored.GetActiveIEView(), nullptr);
  EXPECT_EQ(restored.GetActiveIEView()->LocationUrl(), "http://unit.example/");
  // The address bar 30 pixels high above the view; without it the view moves up.
  ASSERT_NE(page.AddressBar(), nullptr);
  page.LayoutTabs();
  EXPECT_EQ(page.AddressBar()->height(), 30);
  EXPECT_EQ(Tab(0)->geometry().top(), page.AddressBar()->geometry().bottom() + 1);
  page.SetShowAddressBar(0);
  EXPECT_EQ(page.AddressBar(), nullptr);
  EXPECT_EQ(Tab(0)->geometry().top(), page.BrowserToolBar()->geometry().bottom() + 1);
  // Help mode: a click ends it; outside it a click is the page's.
  settings::CSysConfig& config = *settings::GetSysConfig();
  EXPECT_FALSE(page.OnHelpClick(QPoint(10, 10)));
  config.SetFlags(settings::display_flag::kContextHelp, 0);
  page.SetHelpKey("浏览器");
  EXPECT_TRUE(page.OnHelpClick(QPoint(10, 10)));
  EXPECT_FALSE(config.TestFlags(settings::display_flag::kContextHelp, 0));
}

TEST_F(BrowserPage, KeysOpenAndCloseTabsAndLetCtrlGo) {
  page.NavigateCurrent("http://a.example/");
  CZQIEView* view = Tab(0);
  html::IEMessage ctrlN;
  ctrlN.kind = html::IEMessage::Kind::kKeyDown;
  ctrlN.key = Qt::Key_N;
  ctrlN.modifiers = Qt::ControlModifier;
  EXPECT_TRUE(view->PreTranslateMessage(ctrlN));
  ASSERT_EQ(page.TabCount(), 2);
  EXPECT_EQ(page.CurrentIndex(), 1);
  EXPECT_EQ(HostOf(Tab(1))->navigations, std::vector<std::string>{"http://a.example/"});
  EXPECT_FALSE(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
  html::IEMessage ctrlShiftX = ctrlN;
  ctrlShiftX.key = Qt::Key_X;
  ctrlShiftX.modifiers = Qt::ControlModifier | Qt::ShiftModifier;
  EXPECT_TRUE(Tab(1)->PreTranslateMessage(ctrlShiftX));
  QCoreApplication::processEvents();
  EXPECT_EQ(page.TabCount(), 1);
  // A character outside a text input goes to the page frames (none here: the page keeps it).
  html::IEMessage typed;
  typed.kind = html::IEMessage::Kind::kChar;
  typed.character = U'6';
  EXPECT_FALSE(Tab(0)->PreTranslateMessage(typed));
}

TEST_F(BrowserPage, AnUnreachablePageShowsTheLocalPage) {
  page.NavigateCurrent("http://unreachable.example/");
  CZQIEView* view = Tab(0);
  html_test::FakeHtmlHost* host = HostOf(view);
  // Without the local page the engine's own page stays.
  host->events.loadFinished(false, "http://unreachable.example/");
  QCoreApplication::processEvents();
  EXPECT_EQ(host->navigations.size(), 1U);
  WriteBytes(html::FallbackPagePath(), "<html><title>x</title></html>");
  host->events.loadFinished(false, "http://unreachable.example/");
  QCoreApplication::processEvents();
  ASSERT_EQ(host->navigations.size(), 2U);
  EXPECT_TRUE(host->navigations.back().ends_with("/Setting/default.htm"));
  // A stopped load is no unreachable page.
  view->Stop();
  host->events.loadFinished(false, "http://other.example/");
  QCoreApplication::processEvents();
  EXPECT_EQ(host->navigations.size(), 2U);
}

TEST(BrowserPageState, AnyPrefixReadsAsFarAsItGoes) {
  pages::AnalysisUnitRecord record;
  html::BrowserPageState state{"http://a/" + std::string(400, 'x'), "  关联名  ", "http://b/%s"};
  html::WriteBrowserPageState(state, std::span<std::byte, html::kBrowserStateBytes>(
                                         record.Bytes().data() + html::kBrowserStateOffset, html::kBrowserStateBytes));
  const std::span<const std::byte> bytes(record.Bytes().data() + html::kBrowserStateOffset, html::kBrowserStateBytes);
  const html::BrowserPageState whole = html::ReadBrowserPageState(bytes);
  EXPECT_EQ(whole.address, state.address.substr(0, 255));
  EXPECT_EQ(whole.relationName, "关联名");
  EXPECT_EQ(whole.relationString, "http://b/%s");
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    const html::BrowserPageState part = html::ReadBrowserPageState(bytes.first(n));
    EXPECT_LE(part.address.size(), 255U);
    if (n < html::kBrowserRelationNameOffset) EXPECT_TRUE(part.relationName.empty());
  }
}

TEST_F(BrowserPage, PageFilesKeepTheAddressAndTheRelationAndRefuseCutOnes) {
  page.NavigateCurrent("http://saved.example/");
  page.SetRelation("名称", "http://r/%s");
  platform::Archive store;
  ASSERT_TRUE(page.Serialize(store));
  const std::vector<std::byte> bytes(store.Bytes().begin(), store.Bytes().end());
  {
    CZQHtmlManView loaded;
    platform::Archive load(bytes);
    load.SetLoadVersion(kPageFileVersion);
    ASSERT_TRUE(loaded.Serialize(load));
    EXPECT_EQ(loaded.GetRelationName(), "名称");
    EXPECT_EQ(loaded.GetRelationString(), "http://r/%s");
    ASSERT_NE(loaded.GetActiveIEView(), nullptr);
    EXPECT_EQ(loaded.GetActiveIEView()->LocationUrl(), "http://saved.example/");
  }
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    CZQHtmlManView loaded;
    platform::Archive load(std::vector<std::byte>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    load.SetLoadVersion(kPageFileVersion);
    EXPECT_FALSE(loaded.Serialize(load)) << n;
  }
  // After the tab manager's part, an address of 2^31 characters: refused, nothing read past the end.
  CZQHtmlManView empty;
  platform::Archive head;
  ASSERT_TRUE(empty.pages::CZQTabManagerView::Serialize(head));
  std::vector<std::byte> cut(head.Bytes().begin(), head.Bytes().end());
  // The long form of the length: 0xFF, 0xFFFF, then 32 bits.
  for (const int b : {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80}) cut.push_back(static_cast<std::byte>(b));
  CZQHtmlManView loaded;
  platform::Archive load(cut);
  load.SetLoadVersion(kPageFileVersion);
  EXPECT_FALSE(loaded.Serialize(load));
}

TEST(TextDownloadAddress, TheWebAddressBeforeTheMarkAndAPlainFileName) {
  struct Case {
    const char* address;
    const char* web;   // nullptr: nothing
    const char* file;
  };
  const Case cases[] = {
      {"http://s/getdoc?ZQINFOZQURL&a&report", "http://s/getdoc", "report"},
      {"http://s/getdoc?zqinfozqurl&a&../../etc/x", "http://s/getdoc", "_._.._etc_x"},
      {"ZQINFOZQURL&a&b", nullptr, nullptr},
      {"xZQINFOZQURL&a&b", nullptr, nullptr},
      {"http://s/getdoc?ZQINFOZQURL", nullptr, nullptr},
      {"http://s/plain&a&b", nullptr, nullptr},
  };
  for (const Case& row : cases) {
    const std::optional<html::TextDownload> download = html::ReadTextDownloadAddress(row.address);
    if (row.web == nullptr) {
      EXPECT_FALSE(download.has_value()) << row.address;
      continue;
    }
    ASSERT_TRUE(download.has_value()) << row.address;
    EXPECT_EQ(download->webAddress, row.web);
    EXPECT_EQ(download->fileName, row.file);
  }
  FakeHostScope hosts;
  CZQHtmlManView page;
  // At position 0 or 1, or without the mark: handled without action; one field only: 0.
  const std::string atStart = "ZQINFOZQURL&a&b";
  EXPECT_EQ(page.OnClickUrl(0, reinterpret_cast<platform::LParam>(atStart.c_str())), 1);
  EXPECT_EQ(page.OnClickUrl(0, 0), 1);
  const std::string single = "http://s/getdoc?ZQINFOZQURL";
  EXPECT_EQ(page.OnClickUrl(0, reinterpret_cast<platform::LParam>(single.c_str())), 0);
  EXPECT_EQ(page.TabCount(), 0);
}

TEST(BrowserPopups, TheMessagePopUpIsMadeOnceAndTakesEachMessage) {
  FakeHostScope hosts;
  html::ShowPopupMessage("第一条<br>\r\n消息");
  html::CHtmlInfoDlg* popup = html::PopupMessageDialog();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->PageKindValue(), 4);
  EXPECT_EQ(popup->DisplayText(), "第一条<br>\r\n消息");
  html::ShowPopupMessage("第二条");
  EXPECT_EQ(html::PopupMessageDialog(), popup);
  EXPECT_EQ(popup->DisplayText(), "第二条");
  EXPECT_EQ(html::ShowUserInfoPopup(0), nullptr);
  html::CHtmlInfoDlg* user = html::ShowUserInfoPopup(1);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->PageKindValue(), 7);
  EXPECT_EQ(html::ShowUserInfoPopup(1), user);
  EXPECT_EQ(html::ShowUserInfoPopup(0), user);
  html::PopupMessageRecord alarm;
  alarm.text = "600000 突破 10.00";
  html::CHtmlInfoDlg* alarmPopup = html::ShowAlarmPopup(0, alarm, 5);
  ASSERT_NE(alarmPopup, nullptr);
  EXPECT_EQ(alarmPopup->PageKindValue(), 5);
  EXPECT_EQ(html::ShowAlarmPopup(0, alarm, 5), alarmPopup);
  popup->CloseNow();
  user->CloseNow();
  alarmPopup->CloseNow();
  QCoreApplication::processEvents();
}

// A browser view that is no tab of the browser page: a report link goes to the installed downloader
// (the download dialog of the start-up) as it was clicked; one it refuses is told to be incomplete,
// without a downloader the user is told it is not there; a link of one field only cancels.
TEST(BrowserViewOutsideAPage, AReportLinkGoesToTheDownloaderOrIsSaidToBeMissing) {
  FakeHostScope hosts;
  CZQIEView view;
  ASSERT_TRUE(view.Create());
  std::vector<std::string> boxes;
  platform::MessageBoxAnswerer before = platform::SetMessageBoxAnswerer([&boxes](const platform::MessageBoxRequest& request) {
    boxes.push_back(request.text);
    return platform::MessageBoxReply(platform::MessageBoxAnswer::Ok);
  });
  std::vector<std::string> taken;
  html::InstallViewLinkDownloader([&taken](const std::string& address) {
    taken.push_back(address);
    return true;
  });
  const std::string link = "http://s/getdoc?wjs=4&ZQINFOZQURL&4&2";
  bool cancel = false;
  view.OnBeforeNavigate2(link, 1, "", "", "", cancel);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(taken, std::vector<std::string>{link});
  cancel = false;
  view.OnBeforeNavigate2("http://s/getdoc?ZQINFOZQURL", 1, "", "", "", cancel);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(taken.size(), 1u);
  // A downloader that refuses the address (the download dialog takes none without its fields).
  html::InstallViewLinkDownloader([](const std::string&) { return false; });
  cancel = false;
  view.OnBeforeNavigate2(link, 1, "", "", "", cancel);
  EXPECT_TRUE(cancel);
  html::InstallViewLinkDownloader({});
  cancel = false;
  view.OnBeforeNavigate2(link, 1, "", "", "", cancel);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(boxes, (std::vector<std::string>{"下载地址不完整，不能下载。", "「下载」暂不可用"}));
  platform::SetMessageBoxAnswerer(std::move(before));
}

}  // namespace
