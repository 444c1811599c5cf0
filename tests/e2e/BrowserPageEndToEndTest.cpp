// The browser page (浏览器, Ctrl+F10) as the user drives it: an address typed into its address bar
// opens in a tab, a link for a new window opens a second tab, the right button's browser menu
// changes the font size and closes tabs, Ctrl+N and Ctrl+Shift+X open and close tabs, a
// "CLOSEWINDOW" link closes its tab and the last one leaves a blank tab, the favourites menu opens
// a shortcut of the favourites folder, and Esc goes back to the page before. A message the server
// marks for the pop-up page shows in the HTML pop-up.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <algorithm>
#include <map>
#include <string>

#include "tests/e2e/LoopbackWeb.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::TerminalTest;

class BrowserPageTest : public TerminalTest {
 protected:
  // Ctrl+F10 opens the page; the sample page typed into its address bar opens in its first tab.
  void OpenSamplePage(e2e::TerminalProcess& terminal) {
    ASSERT_TRUE(terminal.Do("key ctrl+F10"));
    EXPECT_NE(terminal.Ask("await pagetabsel =浏览器", "pagetabsel ").find("浏览器"), std::string::npos);
    EXPECT_EQ(terminal.Ask("await browser =tabs:0", "browser "), "browser tabs:0 cur:-1 zoom:2 back:0 fwd:0 page:- title= | captions= | address=");
    ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1001"));
    ASSERT_TRUE(terminal.Do("type " + folder + "/SelfMenu/browser.htm"));
    ASSERT_TRUE(terminal.Do("key Return"));
    const std::string shown = terminal.Ask("await browser =title=行情分析系统", "browser ");
    EXPECT_NE(shown.find("tabs:1 cur:0 zoom:2 back:0 fwd:0 page:browser.htm"), std::string::npos) << shown;
    // The title is on the tab.
    EXPECT_NE(shown.find("captions=行情分析系统 浏览器示例页面"), std::string::npos) << shown;
  }
};

TEST_F(BrowserPageTest, TabsMenusAndKeysOfTheBrowserPage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenSamplePage(terminal));

  // A link for a new window: a second tab, current ("ActiveNewWnd" is on).
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "htmllink 在新标签中打开第二页"));
  std::string shown = terminal.Ask("await browser =title=第二页", "browser ");
  EXPECT_NE(shown.find("tabs:2 cur:1 "), std::string::npos) << shown;
  EXPECT_NE(shown.find("captions=行情分析系统 浏览器示例页面|第二页"), std::string::npos) << shown;

  // The right button's browser menu: two tabs end it with 关闭(&C); 最大(&G) zooms to level 4.
  ASSERT_TRUE(terminal.Do("pick 字体大小(&X)>最大(&G)"));
  const std::optional<e2e::Point> middle = e2e::Where(terminal, "widget BrowserToolBar", true);
  ASSERT_TRUE(middle.has_value());
  ASSERT_TRUE(terminal.Do("click right " + std::to_string(middle->x) + " " + std::to_string(middle->y + 200)));
  EXPECT_EQ(terminal.WaitForLine("popup ").value_or(""),
            "popup ~后退(&B)|~前进(&F)|-|停止(&P)|刷新(&R)|-|复制(&C)|打印|另存为(&A)...|-|"
            "字体大小(&X)>[最小(&A)|较小(&S)|中(&M)*|较大(&L)|最大(&G)]|-|总是激活最后一个窗口(&W)*|-|关闭(&C)");
  const std::string zoomed = terminal.Ask("await browser =zoom:4", "browser ");
  EXPECT_NE(zoomed.find("zoom:4"), std::string::npos) << zoomed;

  // Ctrl+N: the page once more in a new current tab; Ctrl+Shift+X closes it again.
  ASSERT_TRUE(terminal.Do("key ctrl+N"));
  shown = terminal.Ask("await browser =tabs:3", "browser ");
  EXPECT_NE(shown.find("cur:2"), std::string::npos) << shown;
  terminal.Ask("await browser =title=第二页", "browser ");
  ASSERT_TRUE(terminal.Do("key ctrl+shift+X"));
  shown = terminal.Ask("await browser =tabs:2", "browser ");
  EXPECT_NE(shown.find("cur:1"), std::string::npos) << shown;

  // 关闭(&C) of the menu closes the current tab; one tab left has no close entry.
  ASSERT_TRUE(terminal.Do("pick 关闭(&C)"));
  ASSERT_TRUE(terminal.Do("click right " + std::to_string(middle->x) + " " + std::to_string(middle->y + 200)));
  shown = terminal.Ask("await browser =tabs:1", "browser ");
  EXPECT_NE(shown.find("page:browser.htm"), std::string::npos) << shown;

  // The sample page's "CLOSEWINDOW" link closes the last tab: a blank tab takes its place.
  terminal.Ask("await browser =title=行情分析系统", "browser ");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "htmllink 关闭本标签"));
  shown = terminal.Ask("await browser =page:about:blank", "browser ");
  EXPECT_NE(shown.find("tabs:1 cur:0"), std::string::npos) << shown;

  // The favourites menu: the folders first, then the shortcuts; a shortcut opens in the tab.
  ASSERT_TRUE(terminal.Do("pick 新建>本地页面>第二页"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "tool 收藏夹"));
  EXPECT_EQ(terminal.WaitForLine("popup ").value_or(""),
            "popup 新建>[交易所>[上海证券交易所|深圳证券交易所]|本地页面>[浏览器示例页面|第二页]|行情分析系统]");
  shown = terminal.Ask("await browser =title=第二页", "browser ");
  EXPECT_NE(shown.find("page:browser2.htm"), std::string::npos) << shown;

  // Esc: the page before comes to the front.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "htmllink 返回示例页面"));
  terminal.Ask("await browser =page:browser.htm", "browser ");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await pagetabsel !浏览器", "pagetabsel ").find("浏览器"), std::string::npos);
  Quit(terminal);
}

namespace {

// Types the address into the focused field as the desktop sends it: Shift alone, then the
// shifted ":" at each colon.
void TypeAddress(e2e::TerminalProcess& terminal, const std::string& address) {
  for (std::size_t from = 0; from < address.size();) {
    const std::size_t colon = std::min(address.find(':', from), address.size());
    if (colon > from) ASSERT_TRUE(terminal.Do("type " + address.substr(from, colon - from)));
    if (colon == address.size()) break;
    ASSERT_TRUE(terminal.Do("key shift"));
    ASSERT_TRUE(terminal.Do("key shift+:"));
    from = colon + 1;
  }
}

}  // namespace

// A web address with a port typed into the address bar: the Shift before its ":" once threw the focus
// out of the bar, and the ":" opened the keyboard entry box, which took the rest of the address. The
// whole address stays in the bar and its page opens.
TEST_F(BrowserPageTest, AWebAddressWithAPortTypedIntoTheAddressBarOpens) {
  e2e::LoopbackPages web({{"/", "<html><head><title>本机页面</title></head><body>本机的页面</body></html>"}});
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("key ctrl+F10"));
  EXPECT_NE(terminal.Ask("await pagetabsel =浏览器", "pagetabsel ").find("浏览器"), std::string::npos);
  EXPECT_NE(terminal.Ask("await browser =tabs:0", "browser ").find("tabs:0"), std::string::npos);
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1001"));
  ASSERT_NO_FATAL_FAILURE(TypeAddress(terminal, web.Base() + "/"));
  EXPECT_EQ(terminal.Ask("entrylist"), "entrylist -");
  EXPECT_EQ(terminal.Ask("focus").rfind("focus controls::CSearchComboBox", 0), 0u) << terminal.Ask("focus");
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string shown = terminal.Ask("await browser =title=本机页面", "browser ");
  EXPECT_NE(shown.find("title=本机页面"), std::string::npos) << shown;
  EXPECT_GT(web.Hits("/"), 0);
  Quit(terminal);
}

// On the road the test quote server serves the news feeds over HTTP beside its quotes (the
// feeds' folder, on a port of its own): its root address typed into the address bar opens the
// server's page of the folder, whose links name the feeds.
TEST_F(BrowserPageTest, TheNewsServersAddressTypedIntoTheAddressBarOpensItsPage) {
  int port = 0;
  const int probe = e2e::LoopbackPages::Listen(port);
  ASSERT_GE(probe, 0);
  ::close(probe);
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--http-folder", folder + "RSSItemData/feeds", "--http-port", std::to_string(port)}));
  ASSERT_TRUE(terminal.Do("key ctrl+F10"));
  EXPECT_NE(terminal.Ask("await pagetabsel =浏览器", "pagetabsel ").find("浏览器"), std::string::npos);
  EXPECT_NE(terminal.Ask("await browser =tabs:0", "browser ").find("tabs:0"), std::string::npos);
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1001"));
  const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";
  ASSERT_NO_FATAL_FAILURE(TypeAddress(terminal, address));
  EXPECT_EQ(terminal.Ask("entrylist"), "entrylist -");
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string shown = terminal.Ask("await browser =title=本机资讯目录", "browser ");
  EXPECT_NE(shown.find("title=本机资讯目录"), std::string::npos) << shown;
  EXPECT_NE(shown.find("address=" + address), std::string::npos) << shown;
  Quit(terminal);
}

TEST_F(BrowserPageTest, TheMainMenuOpensTheBrowserAndServerMessagesPopUp) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 报价>浏览器"));
  EXPECT_NE(terminal.Ask("await browser =tabs:0", "browser ").find("tabs:0"), std::string::npos);
  // A message for the pop-up page: the page comes with the message in its cell.
  server.Command("popup 系统将于今晚22:00维护\\n请提前保存页面");
  const std::string popup = terminal.Ask("await popupmsg =shown:1", "popupmsg ");
  EXPECT_NE(popup.find("loaded:1"), std::string::npos) << popup;
  EXPECT_NE(popup.find("系统消息 系统将于今晚22:00维护 请提前保存页面"), std::string::npos) << popup;
  Quit(terminal);
}

// A page from the network with sixty hidden frames and two forms that submit themselves, all of
// report-file addresses ("ZQINFOZQURL"): once they wrote half a gigabyte and opened what they
// fetched. Nothing is fetched, written or opened, and the run log says why once.
TEST_F(BrowserPageTest, ANetworkPagesDownloadLinksFetchNothing) {
  // The report files' server: what it is asked is counted, nothing is served.
  e2e::LoopbackPages web({});
  const auto link = [&web](int n) {
    return web.Base() + "/f?wjs=" + std::to_string(n) + "&ZQINFOZQURL&" + std::to_string(n) + "&2";
  };
  std::string page = "<html><head><title>下载测试</title></head><body>";
  for (int n = 0; n < 60; ++n) page += "<iframe style=\"display:none\" src=\"" + link(n) + "\"></iframe>";
  for (int n = 60; n < 62; ++n) {
    page += "<form id=\"f" + std::to_string(n) + "\" method=\"post\" action=\"" + link(n) +
            "\"></form><script>document.getElementById('f" + std::to_string(n) + "').submit();</script>";
  }
  page += "</body></html>";
  const QStringList before = QDir::temp().entryList({QStringLiteral("attach*")}, QDir::Files);
  e2e::LoopbackPages site({{"/frames.htm", page}});

  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("key ctrl+F10"));
  terminal.Ask("await pagetabsel =浏览器", "pagetabsel ");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1001"));
  ASSERT_TRUE(terminal.Do("type " + site.Base() + "/frames.htm"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string shown = terminal.Ask("await browser =title=下载测试", "browser ");
  ASSERT_NE(shown.find("title=下载测试"), std::string::npos) << shown;
  QElapsedTimer waited;
  waited.start();
  while (RunLog().find("没有下载：网络页面的下载链接") == std::string::npos && waited.elapsed() < e2e::kWaitMs) {
    QThread::msleep(50);
  }
  EXPECT_NE(RunLog().find("没有下载：网络页面的下载链接"), std::string::npos) << RunLog();
  EXPECT_EQ(terminal.Ask("window 下载..."), "window 下载... 0");
  Quit(terminal);
  EXPECT_EQ(web.AllHits(), 0) << "a report file was fetched";
  EXPECT_EQ(site.Hits("/frames.htm"), 1);
  EXPECT_EQ(RunLog().find("打开下载的文件"), std::string::npos) << RunLog();
  EXPECT_FALSE(QDir(QString::fromStdString(folder + "Download")).exists());
  EXPECT_EQ(QDir::temp().entryList({QStringLiteral("attach*")}, QDir::Files), before);
}

}  // namespace
