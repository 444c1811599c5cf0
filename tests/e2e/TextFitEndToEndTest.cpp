// The texts a user reads whole, on a screen 1,280 and on one 1,600 pixels wide that the main window
// fills: the main menu's items (and no menu laid out in columns over the menu bar), the status
// bar's cells, the column titles of a ranking list, and every label, button, box title, tab and
// column title of each window a main-menu item opens: none cut, none English, none showing a raw
// "&". One terminal for each width walks every item of the main menu in turn. Beside the test
// quote server, the same of the context menus of the main page kinds and of the windows their
// items open, and of the windows and menus that the pages' own buttons, the quote list's tab strip
// and the right-hand panel's tabs open.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

// The shown windows' titles ("windows" report).
std::set<std::string> ShownTitles(e2e::TerminalProcess& terminal) {
  std::set<std::string> titles;
  const std::string line = terminal.Ask("windows", "windows ");
  for (std::size_t from = std::string("windows ").size(); from < line.size();) {
    const std::size_t bar = std::min(line.find('|', from), line.size());
    if (bar > from && line.substr(from, bar - from) != "-") titles.insert(line.substr(from, bar - from));
    from = bar + 1;
  }
  return titles;
}


// The items of a "popup" line that a user can choose, as pick paths ("排序>升序排列"): no
// separator, no disabled item (nor any below a disabled submenu), no submenu title.
std::vector<std::string> PopupItems(const std::string& line) {
  const std::string text = line.substr(std::min(line.size(), line.find(' ') + 1));
  std::vector<std::string> items;
  std::size_t at = 0;
  std::function<void(const std::string&, bool)> walk = [&](const std::string& prefix, bool disabled) {
    while (at < text.size()) {
      std::size_t end = at;
      while (end < text.size() && text[end] != '|' && text[end] != ']' && text.compare(end, 2, ">[") != 0) ++end;
      std::string name = text.substr(at, end - at);
      at = end;
      const bool off = disabled || name.starts_with('~');
      if (name.starts_with('~')) name.erase(0, 1);
      if (text.compare(at, 2, ">[") == 0) {
        at += 2;
        walk(prefix + name + ">", off);
        if (at < text.size() && text[at] == ']') ++at;
        if (at < text.size() && text[at] == '*') ++at;
      } else {
        if (name.ends_with('*')) name.pop_back();
        if (!off && !name.empty() && name != "-") items.push_back(prefix + name);
      }
      if (at >= text.size() || text[at] == ']') return;
      ++at;  // the "|" before the next item
    }
  };
  walk("", false);
  return items;
}

// The texts of a "NAME A|B|…" report's word (0 the first after the name); "~" and "-" are none.
std::vector<std::string> ListedTexts(const std::string& report, std::size_t word) {
  const std::vector<std::string> words = e2e::Words(report);
  std::vector<std::string> texts;
  if (words.size() <= word + 1 || words[word + 1] == "~" || words[word + 1] == "-") return texts;
  const std::string& list = words[word + 1];
  for (std::size_t from = 0; from <= list.size();) {
    const std::size_t bar = std::min(list.find('|', from), list.size());
    if (bar > from) texts.push_back(list.substr(from, bar - from));
    from = bar + 1;
  }
  return texts;
}

// Brings up a page as a user does; false when it did not show.
using ShowPage = std::function<bool(e2e::TerminalProcess&)>;

// 600000's page of that kind, as a user gets there from whatever the page showed before: its code
// typed and Enter (on a list Enter again), then the menu items that show the instrument's page of
// that kind (a list whose chart is the intraday one greys 分时走势: the K-line page first then).
bool ShowInstrumentPage(e2e::TerminalProcess& terminal, const std::vector<std::string>& menus, const std::string& shown) {
  // Typed again while the entry took another instrument's row or the page comes late.
  for (e2e::Deadline wait(30000); wait.Pending();) {
    if (e2e::OpenInstrument(terminal, "600000").find(shown) != std::string::npos) return true;
    for (const std::string& menu : menus) {
      terminal.Send("menu " + menu);  // greyed where that page shows already
      terminal.WaitForLine("menu ");
    }
    if (terminal.Ask("page").find(shown) != std::string::npos) return true;
  }
  return false;
}

bool ShowIntraday(e2e::TerminalProcess& terminal) {
  return ShowInstrumentPage(terminal, {"报价>技术分析", "报价>分时走势"}, " 600000 CCutStockTrend");
}

bool ShowKLine(e2e::TerminalProcess& terminal) {
  return ShowInstrumentPage(terminal, {"报价>分时走势", "报价>技术分析"}, " 600000 CCutTechAnalysis");
}

bool ShowInformation(e2e::TerminalProcess& terminal) {
  return ShowInstrumentPage(terminal, {"报价>技术分析", "报价>个股资料"}, "CViewInfo 80 96 600000 ");
}

ShowPage ShowList(const std::string& menu, const std::string& await) {
  return [menu, await](e2e::TerminalProcess& terminal) {
    return terminal.Do("menu " + menu) && terminal.Ask("await " + await, e2e::Words(await).front() + " ").find(' ') != std::string::npos;
  };
}

// The main window's caption (its page and instrument after it).
bool IsMainWindow(const std::string& title) { return title == "FennoStar" || title.starts_with("行情分析系统"); }

// The ranking list of 报价 → 排名 → 1、涨幅排名, from the intraday page (on a report page the item
// sorts the report instead).
bool RankingList(e2e::TerminalProcess& terminal) {
  return ShowIntraday(terminal) && ShowList("报价>排名>1、涨幅排名", "quotetitles =涨幅%")(terminal);
}

// Escape closes the window an item or a button opened; the interval statistics keep Esc and close
// by a click on 关闭 (also where a right press opened them); the grade wizard asks before it
// closes. A window still there after Escape closes by its cancel button.
void CloseOpened(e2e::TerminalProcess& terminal, const std::set<std::string>& before = {}) {
  if (terminal.Ask("windows").find("用户等级申请向导") != std::string::npos) ASSERT_TRUE(terminal.Do("box 6"));
  ASSERT_TRUE(terminal.Do("key Escape"));
  if (terminal.Ask("windows").find("区间统计") != std::string::npos) {
    ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
    const std::string left = terminal.Ask("await windows !区间统计", "windows ");
    ASSERT_EQ(left.find("区间统计"), std::string::npos) << "关闭 left the interval statistics open: " << left;
  }
  if (before.empty()) return;
  const auto opened = [&terminal, &before] {
    for (const std::string& title : ShownTitles(terminal)) {
      if (!IsMainWindow(title) && !before.contains(title)) return true;
    }
    return false;
  };
  for (e2e::Deadline wait(10000); opened() && wait.Pending();) {
    const std::optional<e2e::Point> cancel = e2e::Where(terminal, "control 2");
    if (!cancel) break;
    ASSERT_TRUE(terminal.Do("click left " + cancel->Text()));
  }
}

// The windows that showed since `before` and the pop-up menus printed from line `from` on: each
// text whole, Chinese and without a raw "&". The number of windows checked.
int CheckOpened(e2e::TerminalProcess& terminal, const std::set<std::string>& before, std::size_t from,
                const std::string& what) {
  int windows = 0;
  for (const std::string& title : ShownTitles(terminal)) {
    if (IsMainWindow(title) || before.contains(title)) continue;
    ++windows;
    const std::string fit = terminal.Ask("textfit " + title, "textfit ");
    EXPECT_TRUE(fit.ends_with(" ok") || fit.ends_with(" -")) << what << ": " << fit;
  }
  const std::vector<std::string>& lines = terminal.Lines();
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].rfind("popup ", 0) != 0) continue;
    EXPECT_EQ(terminal.Ask("popupfit"), "popupfit ok") << what << ": " << lines[i];
    break;
  }
  return windows;
}

struct Screen {
  int width;
  int height;
};

class TextFitTest : public TerminalTest, public testing::WithParamInterface<Screen> {
 protected:
  // The terminal on a screen of its own of that size (the main window starts maximized on it).
  void StartOnScreen(e2e::TerminalProcess& terminal, const Screen& screen) {
    ASSERT_NO_FATAL_FAILURE(UseScreen(terminal, screen));
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  }

  void UseScreen(e2e::TerminalProcess& terminal, const Screen& screen) {
    const std::string config = folder + "screen.json";
    std::FILE* file = std::fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file,
                 "{\"windowFrameMargins\":false,\"screens\":[{\"name\":\"screen\",\"x\":0,\"y\":0,\"width\":%d,\"height\":%d,"
                 "\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}\n",
                 screen.width, screen.height);
    std::fclose(file);
    terminal.SetEnvironment("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
  }
};

TEST_P(TextFitTest, TheMenusStatusBarListTitlesAndEveryWindowOfTheMainMenuShowTheirTextsWhole) {
  const Screen screen = GetParam();
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartOnScreen(terminal, screen));
  const std::string width = std::to_string(screen.width);
  EXPECT_EQ(terminal.Ask("statusfit", "statusfit "), "statusfit " + width + " ok");
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  EXPECT_EQ(terminal.Ask("menufit", "menufit "), "menufit ok");
  EXPECT_EQ(terminal.Ask("statusfit", "statusfit "), "statusfit " + width + " ok");

  // A ranking list from the intraday page: its titles of one and of two lines stand whole in the
  // title row.
  ASSERT_TRUE(terminal.Do("menu 报价>排名>1、涨幅排名"));
  const std::string titles = terminal.Ask("await quotetitles =涨幅", "quotetitles ");
  ASSERT_NE(titles.find("涨幅"), std::string::npos) << titles;
  EXPECT_EQ(terminal.Ask("titlefit", "titlefit "), "titlefit ok") << titles;
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");

  const std::string listed = terminal.Ask("menupaths");
  std::vector<std::string> paths;
  for (std::size_t from = std::string("menupaths ").size(); from <= listed.size();) {
    const std::size_t bar = std::min(listed.find('|', from), listed.size());
    paths.push_back(listed.substr(from, bar - from));
    from = bar + 1;
  }
  ASSERT_GT(paths.size(), 200u) << listed;
  int windows = 0;
  for (const std::string& path : paths) {
    if (path == "系统>退出系统") continue;  // Quit chooses it
    const std::set<std::string> before = ShownTitles(terminal);
    terminal.Send("menu " + path);
    const std::string chosen = terminal.WaitForLine("menu ").value_or("");
    ASSERT_EQ(chosen.rfind("menu " + path, 0), 0u) << chosen;
    if (chosen.ends_with(" disabled")) continue;
    for (const std::string& title : ShownTitles(terminal)) {
      if (title == "FennoStar" || before.contains(title)) continue;
      ++windows;
      const std::string fit = terminal.Ask("textfit " + title, "textfit ");
      EXPECT_TRUE(fit.ends_with(" ok") || fit.ends_with(" -")) << path << ": " << fit;
    }
    // The list the item shows, and the status bar beside it.
    const std::string list = terminal.Ask("titlefit", "titlefit ");
    EXPECT_TRUE(list == "titlefit ok" || list == "titlefit -") << path << ": " << list;
    const std::string status = terminal.Ask("statusfit", "statusfit ");
    EXPECT_TRUE(status == "statusfit " + width + " ok" || status == "statusfit -") << path << ": " << status;
    // A window the item opened closes again.
    ASSERT_NO_FATAL_FAILURE(CloseOpened(terminal));
  }
  EXPECT_GT(windows, 40);
  Quit(terminal);
}

// The context menus of the main page kinds, as a right click (or the menu key) opens them beside
// the server: each item whole, Chinese, without a raw "&" and in one column, and every window an
// item opens (the page brought up anew where an item left it).
TEST_P(TextFitTest, ThePagesContextMenusAndTheWindowsOfTheirItemsShowTheirTextsWhole) {
  const Screen screen = GetParam();
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(UseScreen(terminal, screen));
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  struct Case {
    const char* page;
    ShowPage show;
    const char* opener;  // "right THING" (the menu bar: the page's own menu) or "key KEY"
  };
  // The quote list first: after a report page the ranking item sorts the report instead of
  // showing the list.
  const ShowPage list = ShowList("报价>排名>1、涨幅排名", "quotetitles =涨幅%");
  const Case cases[] = {
      {"quote list row", list, "right quoterow 0"},
      {"quote list header", list, "right quotetitle 代码"},
      {"intraday", ShowIntraday, "right view"},
      {"K-line page", ShowKLine, "right menubar"},
      {"K-line price pane", ShowKLine, "right area 0"},
      {"K-line indicator pane", ShowKLine, "right area 1"},
      {"strength report", ShowList("分析>强弱分析报表", "analysisreport =CGridIntensityReport"), "right quoterow 0"},
      {"interval report", ShowList("分析>区间分析-涨跌幅度", "analysisreport =CGridPhaseReport"), "right quoterow 0"},
      {"nine rankings", ShowList("报价>沪深综合排名>上海Ａ股", "rankings !排名:0"), "right rankrow 0 0"},
      {"hot sector report", ShowList("分析>热门板块分析", "analysisreport =CGridBlockReport"), "right quoterow 0"},
      {"information page", ShowInformation, "right view"},
  };
  // Items that page on by themselves until stopped, and the panning mode that holds the pointer and
  // the keys until it is left: they open nothing.
  const auto skipped = [](const std::string& item) {
    return item.starts_with("自动换页>") || item.starts_with("翻屏>") || item == "平移画面";
  };
  const auto open = [&terminal](const std::string& opener, const std::string& pick) {
    if (!terminal.Do("pick " + pick)) return std::string();
    const std::string how = opener.substr(0, opener.find(' '));
    const std::string what = opener.substr(opener.find(' ') + 1);
    if (how == "key" ? !terminal.Do("key " + what) : !ClickAt(terminal, how, what)) return std::string();
    const std::string popup = terminal.WaitForLine("popup ").value_or("");
    terminal.WaitForLine("chose ");
    return popup;
  };
  int windows = 0;
  int items = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(c.show(terminal)) << c.page << ": " << terminal.Ask("windows") << " " << terminal.Ask("page");
    const std::string menu = open(c.opener, "-");
    ASSERT_EQ(menu.rfind("popup ", 0), 0u) << c.page;
    EXPECT_EQ(terminal.Ask("popupfit"), "popupfit ok") << c.page << ": " << menu;
    // The page as the menu was opened on it: brought up anew only where an item left it.
    const std::string shown = terminal.Ask("page");
    for (const std::string& item : PopupItems(menu)) {
      if (skipped(item)) continue;
      const std::set<std::string> before = ShownTitles(terminal);
      std::string chosen = open(c.opener, item);
      if (chosen.rfind("popup ", 0) != 0) {
        // The item before took the keys or the point the menu opens at away: the page anew.
        ASSERT_TRUE(c.show(terminal)) << c.page << " before " << item << ": " << terminal.Ask("windows") << " " << terminal.Ask("page");
        chosen = open(c.opener, item);
      }
      ASSERT_EQ(chosen.rfind("popup ", 0), 0u) << c.page << ": " << item << ": " << terminal.Ask("windows") << " " << terminal.Ask("page");
      ++items;
      windows += CheckOpened(terminal, before, terminal.Lines().size(), std::string(c.page) + ": " + item);
      ASSERT_NO_FATAL_FAILURE(CloseOpened(terminal, before));
      if (terminal.Ask("page") != shown) ASSERT_TRUE(c.show(terminal)) << c.page << " after " << item << ": " << terminal.Ask("page");
    }
  }
  EXPECT_GT(items, 120);
  EXPECT_GT(windows, 10);
  Quit(terminal);
}

// The buttons of the pages beside the server: the quote list's and the chart pages' own bar above
// the page, the quote list's tab strip (its tabs and their drop-down markers) and the tabs of the
// intraday page's right-hand panel. Every window and menu a press opens shows its texts whole.
TEST_P(TextFitTest, TheWindowsAndMenusOfThePagesButtonsAndTabsShowTheirTextsWhole) {
  const Screen screen = GetParam();
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(UseScreen(terminal, screen));
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  const ShowPage list = RankingList;
  // Each page with the buttons a user presses there, as "where" names them.
  using Buttons = std::function<std::vector<std::string>(e2e::TerminalProcess&)>;
  const Buttons tools = [](e2e::TerminalProcess& terminal) {
    std::vector<std::string> buttons;
    for (const std::string& text : ListedTexts(terminal.Ask("pagetools"), 0)) buttons.push_back("tool " + text);
    return buttons;
  };
  const Buttons strip = [](e2e::TerminalProcess& terminal) {
    const std::string report = terminal.Ask("quotestrip");
    std::vector<std::string> buttons;
    for (const std::string& text : ListedTexts(report, 0)) buttons.push_back("quotetab " + text);
    for (std::string text : ListedTexts(report, 1)) {
      const bool drop = text.ends_with("▾");
      if (drop) text.erase(text.size() - std::string("▾").size());
      buttons.push_back("quotetab " + text);
      if (drop) buttons.push_back("quotetabdrop " + text);
    }
    return buttons;
  };
  const Buttons sideTabs = [](e2e::TerminalProcess& terminal) {
    std::vector<std::string> buttons;
    for (std::string text : ListedTexts(terminal.Ask("rtabs"), 0)) {
      if (text.ends_with('*')) text.pop_back();
      buttons.push_back("tab " + text);
    }
    return buttons;
  };
  struct Case {
    const char* page;
    ShowPage show;
    Buttons buttons;
  };
  const Case cases[] = {
      {"quote list bar", list, tools},
      {"quote list strip", list, strip},
      {"intraday bar", ShowIntraday, tools},
      {"intraday panel tabs", ShowIntraday, sideTabs},
      {"K-line bar", ShowKLine, tools},
  };
  int presses = 0;
  int windows = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(c.show(terminal)) << c.page << ": " << terminal.Ask("windows") << " " << terminal.Ask("page");
    const std::vector<std::string> buttons = c.buttons(terminal);
    EXPECT_FALSE(buttons.empty()) << c.page;
    const std::string shown = terminal.Ask("page");
    for (const std::string& button : buttons) {
      if (terminal.Ask("page") != shown) {
        ASSERT_TRUE(c.show(terminal)) << c.page << " before " << button << ": " << terminal.Ask("windows") << " " << terminal.Ask("page");
      }
      const std::optional<e2e::Point> point = e2e::Where(terminal, button);
      if (!point) continue;  // a button that the page shows only in another state
      const std::set<std::string> before = ShownTitles(terminal);
      ASSERT_TRUE(terminal.Do("pick -"));
      const std::size_t from = terminal.Lines().size();
      ASSERT_TRUE(terminal.Do("click left " + point->Text())) << c.page << ": " << button;
      ++presses;
      windows += CheckOpened(terminal, before, from, std::string(c.page) + ": " + button);
      ASSERT_NO_FATAL_FAILURE(CloseOpened(terminal, before));
    }
  }
  EXPECT_GT(presses, 30);
  // 分类打开, 系统板块 and 批量加入板块 of the quote list's bar, 区间统计 and 历史重演 of the K-line's.
  EXPECT_GE(windows, 5);
  Quit(terminal);
}

// The right-hand panel beside the server's quotes: the quote table and the tick list below it on
// the intraday and the K-line page, and a Hong Kong instrument's quote table, each value whole
// inside its cell and inside the panel (the tick list's last column at the panel's right edge, the
// table's last row at its bottom).
TEST_P(TextFitTest, TheRightHandPanelsShowEveryValueWholeBesideTheServer) {
  const Screen screen = GetParam();
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(UseScreen(terminal, screen));
  // The server also serves the Hong Kong connection (login flag 0x02).
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--login-flags", "3"}));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  const std::string intraday = terminal.Ask("await panelfit", "panelfit ");
  EXPECT_TRUE(intraday.ends_with(" ok") && e2e::Words(intraday).size() == 4) << intraday;
  ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_FALSE(terminal.Ask("await klinelive", "klinelive ").empty());
  const std::string kline = terminal.Ask("await panelfit", "panelfit ");
  EXPECT_TRUE(kline.ends_with(" ok") && e2e::Words(kline).size() == 4) << kline;

  ASSERT_NE(OpenInstrument(terminal, "00011"), "");
  ASSERT_TRUE(ClickAt(terminal, "left", "tab 报"));
  ASSERT_NE(terminal.Ask("await modecells =昨收价=1.520", "modecells "), "");
  const std::string quote = terminal.Ask("panelfit", "panelfit ");
  EXPECT_EQ(quote.rfind("panelfit 40012 ", 0), 0u) << quote;
  EXPECT_TRUE(quote.ends_with(" ok")) << quote;
  Quit(terminal);
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFitTest, testing::Values(Screen{1280, 800}, Screen{1600, 900}),
                         [](const testing::TestParamInfo<Screen>& info) { return "Width" + std::to_string(info.param.width); });

}  // namespace
