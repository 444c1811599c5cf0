// The browser page's favourites and history window and its association strings, as the user
// reaches them: the page's tool bar button 收藏夹和历史记录 opens the window on the sample folder's
// favourites, where a folder opens and a shortcut opens in the browser page; 历史 lists the pages
// visited, the newest first, and a choice opens it again. In the sample folder's split page with a
// browser unit, the page menu's 设置关联字串... edits the unit's association: OK renames its tab
// and keeps the string in the library, Cancel keeps everything as it was; the unit follows the
// instrument of the chart in the unit linked to it, opening its association for that code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;

TEST_F(TerminalTest, TheFavouritesWindowOpensShortcutsAndVisitedPagesInTheBrowserPage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("key ctrl+F10"));
  terminal.Ask("await browser =tabs:0", "browser ");
  EXPECT_EQ(terminal.Ask("favhis"), "favhis -");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "tool 收藏夹和历史记录"));
  std::string shown = terminal.Ask("await favhis =shown:1", "favhis ");
  EXPECT_EQ(shown, "favhis shown:1 mode:0 current=- | items=交易所+|本地页面+|空文件夹+|行情分析系统");

  // A folder opens on a click; a folder of other files opens empty.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "favitem 本地页面"));
  shown = terminal.Ask("await favhis =本地页面[", "favhis ");
  EXPECT_NE(shown.find("items=交易所+|本地页面[浏览器示例页面|第二页]|空文件夹+|行情分析系统"), std::string::npos) << shown;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "favitem 空文件夹"));
  shown = terminal.Ask("await favhis =current=空文件夹", "favhis ");
  EXPECT_NE(shown.find("|空文件夹|行情分析系统"), std::string::npos) << shown;

  // Two shortcuts open, one after the other, in the browser page.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "favitem 浏览器示例页面"));
  shown = terminal.Ask("await browser =title=行情分析系统", "browser ");
  EXPECT_NE(shown.find("page:browser.htm"), std::string::npos) << shown;
  // The page goes into the history once it has loaded (the address bar then shows it), which may
  // come after its title: a page left before that is no visit.
  terminal.Ask("await browser =/browser.htm", "browser ");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "favitem 第二页"));
  shown = terminal.Ask("await browser =title=第二页", "browser ");
  EXPECT_NE(shown.find("page:browser2.htm"), std::string::npos) << shown;

  // 历史: the visited pages by their titles, the newest first; a choice opens it again.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10275"));
  shown = terminal.Ask("await favhis =mode:1", "favhis ");
  EXPECT_NE(shown.find("items=第二页|行情分析系统 浏览器示例页面"), std::string::npos) << shown;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "favitem 行情分析系统 浏览器示例页面"));
  // The page is named at once, its title once it has loaded (第二页 was shown before).
  shown = terminal.Ask("await browser =title=行情分析系统", "browser ");
  EXPECT_NE(shown.find("page:browser.htm"), std::string::npos) << shown;
  // 收藏 shows the favourites again.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10274"));
  shown = terminal.Ask("await favhis =mode:0", "favhis ");
  EXPECT_NE(shown.find("items=交易所+|本地页面+|空文件夹+|行情分析系统"), std::string::npos) << shown;
  // The history went into the settings folder's store.
  EXPECT_TRUE(testsupport::FileExists(folder + "Setting/BrowserHistory.db"));
  Quit(terminal);
}

TEST_F(TerminalTest, TheAssociationOfABrowserUnitIsSetFromItsPageMenu) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenPageFile(terminal, folder + "SelfDir/浏览器关联.qte"));
  std::string shown = terminal.Ask("await relation =tab=", "relation ");
  // The sample page's address with "%s" for the code.
  const std::size_t from = shown.find("string=") + 7;
  const std::string sample = shown.substr(from, shown.find(" | ") - from);
  EXPECT_EQ(shown.rfind("relation name=个股资料页 string=file://", 0), 0u) << shown;
  EXPECT_TRUE(sample.ends_with("/SelfMenu/browser.htm?code=%s")) << shown;
  EXPECT_TRUE(shown.ends_with(" | tab=个股资料页")) << shown;

  // The page menu of a browser unit in a split page: back and the association strings.
  ASSERT_TRUE(terminal.Do("pick 设置关联字串..."));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "tool 页面菜单"));
  const std::string popup = terminal.WaitForLine("popup ").value_or("");
  EXPECT_EQ(popup.rfind("popup 返回", 0), 0u) << popup;
  EXPECT_TRUE(popup.ends_with("|-|设置关联字串...")) << popup;
  std::string dialog = terminal.Ask("await dialog 设置", "dialog ");
  EXPECT_NE(dialog.find("10278:个股资料页"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("10280:" + sample), std::string::npos) << dialog;
  // The unit's complete pair joined the library when the dialog opened.
  const std::string profile = folder + "Setting/FennoStar.ini";
  EXPECT_EQ(platform::ReadProfileString(profile, "浏览器关联打开", "个股资料页", ""), sample);

  // A new name and string: 加 keeps them in the library, OK gives them to the unit and its tab.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10278"));
  ASSERT_TRUE(terminal.Do("key ctrl+A"));
  ASSERT_TRUE(terminal.Do("type F10"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10280"));
  ASSERT_TRUE(terminal.Do("key ctrl+A"));
  ASSERT_TRUE(terminal.Do("type http://127.0.0.1:9/f10?code=%s"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10279"));
  EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 加入成功!");
  EXPECT_EQ(platform::ReadProfileString(profile, "浏览器关联打开", "F10", ""), "http://127.0.0.1:9/f10?code=%s");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1"));
  shown = terminal.Ask("await relation =tab=F10", "relation ");
  EXPECT_EQ(shown, "relation name=F10 string=http://127.0.0.1:9/f10?code=%s | tab=F10");

  // Cancel keeps the unit's pair and its tab's caption.
  ASSERT_TRUE(terminal.Do("pick 设置关联字串..."));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "tool 页面菜单"));
  dialog = terminal.Ask("await dialog 设置", "dialog ");
  EXPECT_NE(dialog.find("10278:F10"), std::string::npos) << dialog;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10278"));
  ASSERT_TRUE(terminal.Do("key ctrl+A"));
  ASSERT_TRUE(terminal.Do("type other"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 2"));
  terminal.Ask("await window 设置 !1", "window ");
  EXPECT_EQ(terminal.Ask("relation"), "relation name=F10 string=http://127.0.0.1:9/f10?code=%s | tab=F10");
  Quit(terminal);
}

// On the sample page "浏览器关联" the browser unit is linked to the empty unit beside it: with an
// intraday chart put there (插入内容 → 走势图, of the instrument shown last), each step of the chart
// to another instrument (PageDown, PageUp) moves the browser to its association string with that
// instrument's code in place of "%s".
TEST_F(TerminalTest, ABrowserUnitWithAnAssociationFollowsTheLinkedChartsInstrument) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  // 系统 → 打开页面 opens the page by its name, with its record and the links it keeps.
  ASSERT_TRUE(terminal.Do("menu 系统>打开页面"));
  EXPECT_EQ(terminal.Ask("await window 打开版面", "window "), "window 打开版面 1");
  // The user pages by name: 板块首页, then this one.
  ASSERT_TRUE(terminal.Do("key Down"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(terminal.Ask("await pagetabsel =浏览器关联", "pagetabsel "), "pagetabsel 浏览器关联");
  terminal.Ask("await relation =tab=", "relation ");
  ASSERT_EQ(terminal.Ask("units"), "units 2");
  EXPECT_EQ(terminal.Ask("relationurl"), "relationurl about:blank");
  // The frame lists the browser's unit first, then the empty one left of it.
  ASSERT_TRUE(terminal.Do("pick 插入内容>走势图"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "right", "unit 1"));
  ASSERT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 插入内容>走势图");
  for (const char* key : {"PageDown", "PageUp"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(e2e::ClickAt(terminal, "left", "unit 1"));
    const std::string before = terminal.Ask("page");
    ASSERT_TRUE(terminal.Do(std::string("key ") + key));
    const std::string page = e2e::AwaitPageReport(terminal, " 96 ");
    const std::vector<std::string> words = e2e::Words(page);
    ASSERT_GE(words.size(), 5u) << page;
    EXPECT_NE(page, before);
    const std::string code = words[4];
    const std::string shown = terminal.Ask("await relationurl =code=" + code, "relationurl ");
    EXPECT_TRUE(shown.ends_with("/SelfMenu/browser.htm?code=" + code)) << shown << "\n" << page;
  }
  Quit(terminal);
}

}  // namespace
