// Two tools priced live by the quote server, reached as the user reaches them beside the test
// quote server: 功能 → 浮动盈亏计算器 with an instrument typed into its box, lots bought and sold,
// 刷新 for the live price, the book saved; 功能 → 条件列表 with the conditions of "condition.ini",
// the instruments the server reports for one with their live prices, and its explanation.

#include <gtest/gtest.h>

#include <string>

#include "platform/Gbk.h"
#include "tests/e2e/TerminalTest.h"

namespace e2e {
namespace {

class ProfitAndConditions : public TerminalTest {
 protected:
  // The shown window whose title begins with the text (the calculator's names its instrument).
  static std::string TitleOf(TerminalProcess& terminal, const std::string& start) {
    const std::string windows = terminal.Ask("windows");
    const std::size_t at = windows.find(start);
    if (at == std::string::npos) return "";
    const std::size_t end = windows.find('|', at);
    std::string title = windows.substr(at, end == std::string::npos ? std::string::npos : end - at);
    while (!title.empty() && title.back() == ' ') title.pop_back();
    return title;
  }
  static void Click(TerminalProcess& terminal, int id) {
    ASSERT_TRUE(ClickAt(terminal, "left", "control " + std::to_string(id))) << id;
  }
  // A field's text replaced by the typed one.
  static void Fill(TerminalProcess& terminal, int id, const std::string& text) {
    Click(terminal, id);
    ASSERT_TRUE(terminal.Do("key ctrl+A"));
    ASSERT_TRUE(terminal.Do("type " + text));
  }
  static std::string Field(const std::string& dialog, int id) {
    const std::string key = "|" + std::to_string(id) + ":";
    const std::string line = "|" + dialog.substr(dialog.find(' ', dialog.find("focus:")) + 1) + "|";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return "-";
    const std::size_t start = at + key.size();
    return line.substr(start, line.find('|', start) - start);
  }
};

TEST_F(ProfitAndConditions, TheProfitCalculatorKeepsABookPricedByTheServer) {
  QuoteServerProcess server;
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 功能>浮动盈亏计算器"));
  ASSERT_EQ(terminal.Ask("await window 浮动盈亏计算器", "window "), "window 浮动盈亏计算器 1");
  // The code typed into the instrument box opens the keyboard entry; Enter hands it back.
  Click(terminal, 1020);
  ASSERT_TRUE(terminal.Do("type 600000"));
  ASSERT_TRUE(terminal.WaitForLine("entry 6").has_value());
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string title = TitleOf(terminal, "浮动盈亏计算器 [ 600000 ");
  ASSERT_FALSE(title.empty()) << terminal.Ask("windows");
  // 100 bought at 10.00 (Enter records), then 50 sold at 11.00 at the profile's rate of 10 ‰.
  ASSERT_NO_FATAL_FAILURE(Fill(terminal, 1027, "10.00"));
  ASSERT_NO_FATAL_FAILURE(Fill(terminal, 1034, "100"));
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_NO_FATAL_FAILURE(Click(terminal, 1029));
  ASSERT_NO_FATAL_FAILURE(Fill(terminal, 1027, "11.00"));
  ASSERT_NO_FATAL_FAILURE(Fill(terminal, 1034, "50"));
  ASSERT_NO_FATAL_FAILURE(Click(terminal, 10009));
  const std::string rows = terminal.Ask("listrows " + title);
  ASSERT_NE(rows.find(" 1 600000:"), std::string::npos) << rows;
  EXPECT_NE(rows.find(":10.00:100:11.00:50:"), std::string::npos) << rows;
  EXPECT_NE(rows.find(":39.50:"), std::string::npos) << rows;
  // Selling more than is left is refused with its text.
  ASSERT_NO_FATAL_FAILURE(Fill(terminal, 1034, "51"));
  ASSERT_NO_FATAL_FAILURE(Click(terminal, 10009));
  EXPECT_EQ(terminal.WaitForLine("box "), "box 请正确填写交易数据，买入数量不足卖出！");
  // 刷新: the server's price of the 50 left gives the floating profit, and the totals show it.
  ASSERT_NO_FATAL_FAILURE(Click(terminal, 1012));
  const std::string priced = terminal.Ask("await listrows " + title + " !:0.00", "listrows ");
  const std::string floating = priced.substr(priced.rfind(':') + 1);
  EXPECT_NE(floating, "0.00") << priced;
  EXPECT_EQ(Field(terminal.Ask("dialog " + title), 1036), "39.50/" + floating);
  // Saved as a history file through the picker.
  const std::string path = folder + "book.ykh";
  ASSERT_TRUE(terminal.Do("file " + path));
  ASSERT_NO_FATAL_FAILURE(Click(terminal, 1001));
  // The picker has no title of its own: its line is the verb alone.
  ASSERT_TRUE(terminal.WaitForLine("picker").has_value());
  EXPECT_EQ(terminal.Ask("await window " + title, "window "), "window " + title + " 1");
  EXPECT_GT(testsupport::ReadFile(path).size(), 24u);
  // Escape closes it; the rate is in the profile.
  ASSERT_TRUE(terminal.Do("key Escape"));
  Quit(terminal);
  EXPECT_NE(platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/FennoStar.ini")).find("税率=10.000000"),
            std::string::npos);
}

TEST_F(ProfitAndConditions, TheServersConditionsListTheirInstrumentsWithLivePrices) {
  QuoteServerProcess server;
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 功能>条件列表"));
  ASSERT_EQ(terminal.Ask("await window 条件选股", "window "), "window 条件选股 1");
  // The groups of the sample file, its notes section no tab.
  EXPECT_EQ(terminal.Ask("dialogtabs 条件选股"), "dialogtabs 条件选股 技术选股*|基本面选股");
  // The first condition is asked for at once: the server's instruments come with their prices.
  const std::string rows = terminal.Ask("await listrows 条件选股 =.", "listrows ");
  const std::vector<std::string> words = Words(rows);
  ASSERT_GE(words.size(), 4u) << rows;
  EXPECT_GT(std::stoi(words[2]), 0) << rows;
  // The command again brings the one window back; there is no second.
  ASSERT_TRUE(terminal.Do("menu 功能>条件列表"));
  const std::string windows = terminal.Ask("windows");
  EXPECT_EQ(windows.find("条件选股"), windows.rfind("条件选股")) << windows;
  // The explanation in place of the list.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10408"));
  const std::string shown = terminal.Ask("dialog 条件选股");
  EXPECT_NE(shown.find("10409:五日、十日、二十日均线自上而下排列"), std::string::npos) << shown;
  ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
  EXPECT_EQ(terminal.Ask("window 条件选股"), "window 条件选股 0");
  Quit(terminal);
}

}  // namespace
}  // namespace e2e
