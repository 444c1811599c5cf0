// The texts a user reads whole, on a screen 1,280 and on one 1,600 pixels wide that the main window
// fills: the main menu's items (and no menu laid out in columns over the menu bar), the status
// bar's cells, the column titles of a ranking list, and every label, button, box title, tab and
// column title of each window a main-menu item opens: none cut, none English, none showing a raw
// "&". One terminal for each width walks every item of the main menu in turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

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
    // A window the item opened closes again; the interval statistics keep Esc and close by 关闭;
    // the grade wizard asks before it closes.
    if (terminal.Ask("windows").find("用户等级申请向导") != std::string::npos) ASSERT_TRUE(terminal.Do("box 6"));
    ASSERT_TRUE(terminal.Do("key Escape"));
    if (terminal.Ask("windows").find("区间统计") != std::string::npos) {
      ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
    }
  }
  EXPECT_GT(windows, 40);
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
