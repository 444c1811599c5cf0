// The user's own lists and formulas as the user keeps them: Insert on a quote-list row and
// 加入到自选板块 from a row's menu put the row's instrument in the self-selected sector, which its tab
// and 报价 → 自选板块 list, and which its file keeps across a restart; the quote list exported by
// 导出文件 writes its columns as the list shows them; a formula made in 公式管理 is drawn as soon as
// the keyboard entry chooses it, and its pane comes back after a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cmath>
#include <cstdlib>

#include "platform/Gbk.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

// The codes of the shown list in its order ("quoteorder SORT CODE,CODE,…").
std::vector<std::string> OrderedListCodes(e2e::TerminalProcess& terminal) {
  const std::vector<std::string> words = Words(terminal.Ask("quoteorder"));
  if (words.size() < 3 || words[2] == "-") return {};
  std::vector<std::string> codes;
  for (const QString& code : QString::fromStdString(words[2]).split(u',')) codes.push_back(code.toStdString());
  return codes;
}

// The shown list once its current tab is `tab` and it lists `count` rows (up to the end-to-end wait).
std::vector<std::string> ListOnTab(e2e::TerminalProcess& terminal, const std::string& tab, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
  std::vector<std::string> list = Words(terminal.Ask("await quotelist =" + tab + "*", "quotelist "));
  while (std::chrono::steady_clock::now() < deadline &&
         (list.size() < 5 || list[4].find(tab + "*") == std::string::npos || list[2] != std::to_string(count))) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    list = Words(terminal.Ask("quotelist", "quotelist "));
  }
  return list;
}

TEST_F(TerminalTest, InsertAndTheRowMenuFillTheSelfSelectedSectorWhichARestartKeeps) {
  std::vector<std::string> wanted;
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_FALSE(Words(terminal.Ask("await quotelist", "quotelist ")).empty());
    ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
    std::vector<std::string> list = Words(terminal.Ask("await quotelist =1101", "quotelist "));
    ASSERT_GE(list.size(), 3u);
    // A row below the first, so that the page's own instrument is not the one taken.
    const std::vector<std::string> listed = OrderedListCodes(terminal);
    ASSERT_GE(listed.size(), 5u);
    const std::string insertCode = listed[4];
    ASSERT_TRUE(ClickAt(terminal, "left", "quoterow 4"));
    ASSERT_TRUE(terminal.Do("key insert"));
    // 加入到自选板块 from the menu of another row.
    const std::string menuCode = listed[1];
    ASSERT_NE(menuCode, insertCode);
    ASSERT_TRUE(terminal.Do("pick 加入到自选板块"));
    ASSERT_TRUE(ClickAt(terminal, "right", "quoterow 1"));
    EXPECT_EQ(terminal.WaitForLine("chose "), "chose 加入到自选板块");
    // The tab 自选板块 lists both, and only them.
    ASSERT_TRUE(ClickAt(terminal, "left", "quotetab 自选板块"));
    list = ListOnTab(terminal, "自选板块", 2);
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[2], "2") << terminal.Ask("quoteorder");
    std::vector<std::string> codes = OrderedListCodes(terminal);
    std::sort(codes.begin(), codes.end());
    wanted = {insertCode, menuCode};
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(codes, wanted);
    Quit(terminal);
  }
  // After a restart: 报价 → 自选板块 opens the user's sector itself, with what the user put in.
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_FALSE(Words(terminal.Ask("await quotelist", "quotelist ")).empty());
  ASSERT_TRUE(terminal.Do("menu 报价>自选板块..."));
  EXPECT_EQ(terminal.Ask("window 选择股票", "window "), "window 选择股票 0") << "no chooser in between";
  const std::vector<std::string> list = ListOnTab(terminal, "自选板块", 2);
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[2], "2") << terminal.Ask("quotelist");
  // The tab lists them too, after the lists of the markets were shown under their own tabs.
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  ASSERT_GE(Words(terminal.Ask("await quotelist =1101", "quotelist ")).size(), 3u);
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab 自选板块"));
  ASSERT_EQ(ListOnTab(terminal, "自选板块", 2).size(), 6u);
  std::vector<std::string> kept = OrderedListCodes(terminal);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, wanted);
  Quit(terminal);
}

// 导出文件 wrote 涨跌 without its minus sign and the titles "雷" and "10076", which the list never
// shows: the exported Shanghai A shares carry the list's captions, and each row's 涨跌 is its
// 现价 less its 昨收, sign and all, as the store gives them.
TEST_F(TerminalTest, TheExportedQuoteListKeepsTheSignsAndCaptionsTheListShows) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_FALSE(Words(terminal.Ask("await quotelist", "quotelist ")).empty());
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  std::vector<std::string> list = Words(terminal.Ask("await quotelist =1101", "quotelist "));
  const auto priced = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
  while (std::chrono::steady_clock::now() < priced && (list.size() < 4 || list[2] == "0" || list[3] != list[2])) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    list = Words(terminal.Ask("quotelist", "quotelist "));
  }
  ASSERT_GE(list.size(), 4u);
  ASSERT_EQ(list[3], list[2]) << "every row priced";
  ASSERT_TRUE(terminal.Do("menu 系统>导出文件"));
  ASSERT_EQ(terminal.Ask("await window 导出文件", "window "), "window 导出文件 1");
  ASSERT_TRUE(terminal.Do("key return"));
  EXPECT_EQ(terminal.WaitForLine("box "), "box 确定输出文件到：" + folder + "ZQ.txt吗？");
  // The file is written once the question is answered.
  const std::string path = folder + "ZQ.txt";
  const auto written = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
  std::string bytes = testsupport::ReadFile(path);
  while (std::chrono::steady_clock::now() < written && bytes.find("\r\n") == std::string::npos) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bytes = testsupport::ReadFile(path);
  }
  ASSERT_FALSE(bytes.empty());
  const QStringList lines = QString::fromStdString(platform::GbkToUtf8(bytes)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 2);
  const QStringList titles = lines[0].split(u'\t');
  for (const QString& title : titles) {
    EXPECT_NE(title.trimmed(), QStringLiteral("雷")) << lines[0].toStdString();
    EXPECT_NE(title.trimmed(), QStringLiteral("10076")) << lines[0].toStdString();
  }
  const qsizetype price = titles.indexOf(QStringLiteral("现价"));
  const qsizetype change = titles.indexOf(QStringLiteral("涨跌"));
  const qsizetype close = titles.indexOf(QStringLiteral("昨收"));
  ASSERT_TRUE(price >= 0 && change >= 0 && close >= 0) << lines[0].toStdString();
  int falls = 0;
  int rises = 0;
  for (qsizetype row = 1; row < lines.size(); ++row) {
    const QStringList cells = lines[row].split(u'\t');
    ASSERT_GT(cells.size(), std::max({price, change, close})) << lines[row].toStdString();
    bool ok = false;
    const double latest = cells[price].toDouble(&ok);
    if (!ok) continue;
    const double previous = cells[close].toDouble();
    const double difference = cells[change].toDouble(&ok);
    if (!ok || std::fabs(latest - previous) < 0.005) continue;
    EXPECT_NEAR(difference, latest - previous, 0.006) << lines[row].toStdString();
    (difference < 0 ? falls : rises) += 1;
  }
  EXPECT_GT(falls, 0) << "the sample's falls are in the file with their minus signs";
  EXPECT_GT(rises, 0);
  Quit(terminal);
}

// 公式管理 → 新建 makes MYMA; chosen by the keyboard entry on the K-line page it takes the pane
// below the price and draws its line, the mean of the last seven closes of the store's bars; after
// a restart the page comes back with it, and the intraday page takes it by its name too.
TEST_F(TerminalTest, ANewFormulaChosenByTheKeyboardEntryIsDrawnAndKeptAcrossARestart) {
  const auto expectLine = [](e2e::TerminalProcess& terminal) {
    // "lastbar N": the bar N from the end, its close the seventh word, in thousandths.
    double sum = 0;
    for (int back = 0; back < 7; ++back) {
      const std::vector<std::string> bar = Words(terminal.Ask("lastbar " + std::to_string(back)));
      ASSERT_EQ(bar.size(), 9u);
      sum += std::stod(bar[7]);
    }
    const std::vector<std::string> lines = Words(terminal.Ask("await klinelines MYMA =MA1", "klinelines "));
    ASSERT_EQ(lines.size(), 3u) << "one line";
    const QStringList line = QString::fromStdString(lines[2]).split(u':');
    ASSERT_EQ(line.size(), 4);
    EXPECT_EQ(line[0], QStringLiteral("MA1"));
    EXPECT_GT(line[1].toInt(), 100) << "a value for every bar from the seventh on";
    EXPECT_NEAR(line[3].toDouble(), sum / 7 / 1000, 0.006) << lines[2];
  };
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
    ASSERT_TRUE(terminal.Do("menu 工具>公式管理"));
    ASSERT_EQ(terminal.Ask("await window 公式管理", "window 公式管理"), "window 公式管理 1");
    ASSERT_TRUE(ClickAt(terminal, "left", "widget FormulaManager新建"));
    ASSERT_EQ(terminal.Ask("await window 新建公式", "window 新建公式"), "window 新建公式 1");
    ASSERT_TRUE(ClickAt(terminal, "left", "widget FormulaNameEdit"));
    ASSERT_TRUE(terminal.Do("type MYMA"));
    ASSERT_TRUE(ClickAt(terminal, "left", "widget FormulaTextEdit"));
    ASSERT_TRUE(terminal.Do("type MA1:MA(CLOSE,7);"));
    ASSERT_TRUE(ClickAt(terminal, "left", "widget FormulaOkButton"));
    EXPECT_EQ(terminal.Ask("await window 新建公式 !1", "window 新建公式"), "window 新建公式 0");
    ASSERT_TRUE(ClickAt(terminal, "left", "widget FormulaManager关闭"));
    ASSERT_EQ(terminal.Ask("await window 公式管理 !1", "window 公式管理"), "window 公式管理 0");
    // The keyboard entry offers it; Enter draws it.
    ASSERT_TRUE(terminal.Do("type MYMA"));
    EXPECT_EQ(terminal.Ask("await entrylist =MYMA", "entrylist "), "entrylist MYMA  技术指标");
    ASSERT_TRUE(terminal.Do("key return"));
    const std::string shown = terminal.Ask("await kline =MYMA", "kline ");
    EXPECT_NE(shown.find(" KLINE,MYMA,MACD "), std::string::npos) << shown;
    ASSERT_NO_FATAL_FAILURE(expectLine(terminal));
    Quit(terminal);
  }
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  const std::string shown = terminal.Ask("await kline =MYMA", "kline ");
  EXPECT_NE(shown.find("kline 600000 "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" KLINE,MYMA,MACD "), std::string::npos) << shown;
  ASSERT_NO_FATAL_FAILURE(expectLine(terminal));
  // The intraday page takes it by its name as well, on the pane under the prices.
  ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_NE(terminal.Ask("await trend =600000", "trend ").find("600000"), std::string::npos);
  ASSERT_TRUE(terminal.Do("type MYMA"));
  EXPECT_EQ(terminal.Ask("await entrylist =MYMA", "entrylist "), "entrylist MYMA  技术指标");
  ASSERT_TRUE(terminal.Do("key return"));
  const std::string formulas = terminal.Ask("await trendformulas =MYMA", "trendformulas ");
  EXPECT_NE(formulas.find("MYMA"), std::string::npos) << formulas;
  Quit(terminal);
}

}  // namespace
