// The selection window's result table as a user reaches it beside the quote server: 功能 →
// 选股系统... opens the window, Return on 执行 runs MACD's DIF 上穿 DEA over the A shares of the
// sample store, and the hits go to the window's signal list and to the result table alike; 结果表...
// shows the table with its quote columns, the result line and the hits' quotes; the hits are kept
// as the sector "条件选股"; the table pages through the hits with Page Down and Page Up; 加入到板块...
// opens the add-to-sector dialog over them.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

std::vector<std::string> Split(const std::string& joined, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : joined + separator) {
    if (c == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  return parts;
}

// "selresult SHOWN STATE ROWS QUOTED TITLES LINE TOP" once the report satisfies `done`, within a
// minute.
template <typename Done>
std::vector<std::string> AwaitTable(e2e::TerminalProcess& terminal, Done done) {
  QElapsedTimer waited;
  waited.start();
  std::vector<std::string> words;
  while (waited.elapsed() < 60000) {
    words = Words(terminal.Ask("selresult", "selresult "));
    if (words.size() == 8 && done(words)) break;
    QThread::msleep(300);
  }
  return words;
}

TEST_F(TerminalTest, TheSelectionRunFillsTheResultTableWithTheHitsAndTheirQuotes) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  EXPECT_EQ(terminal.Ask("selresult"), "selresult -");
  ASSERT_TRUE(terminal.Do("menu 功能>选股系统..."));
  ASSERT_EQ(terminal.Ask("await window 条件选股", "window 条件选股"), "window 条件选股 1");
  ASSERT_TRUE(terminal.Do("key Return"));

  // The run ends with the table idle over its hits, the signal list still the tab shown.
  const std::vector<std::string> ended = AwaitTable(terminal, [](const std::vector<std::string>& words) {
    return words[2] == "idle" && std::stoi(words[3]) > 0;
  });
  ASSERT_EQ(ended.size(), 8u) << terminal.StandardError();
  EXPECT_EQ(ended[1], "0");
  ASSERT_EQ(ended[2], "idle");
  const int hits = std::stoi(ended[3]);
  ASSERT_GT(hits, 0);
  const std::vector<std::string> listed = Words(terminal.Ask("listrows 条件选股", "listrows 条件选股"));
  ASSERT_GE(listed.size(), 3u);
  EXPECT_EQ(std::stoi(listed[2]), hits) << "the table and the signal list hold the same hits";
  const std::vector<std::string> titles = Split(ended[5], ',');
  ASSERT_EQ(titles.size(), 19u) << ended[5];
  EXPECT_EQ(titles[2], "代码");
  EXPECT_EQ(titles[3], "名称");
  EXPECT_EQ(titles[5], "现价");
  EXPECT_EQ(titles[18], "量比");
  // "条件选股,共选中 N 个，选中率 R%。 ": R the hits per hundred instruments tested, cut.
  const std::string head = "条件选股,共选中_" + std::to_string(hits) + "_个，选中率_";
  ASSERT_EQ(ended[6].rfind(head, 0), 0u) << ended[6];
  const std::string rate = ended[6].substr(head.size());
  ASSERT_GE(rate.size(), 5u) << ended[6];
  EXPECT_EQ(rate.substr(rate.size() - 5), "%。_") << ended[6];
  EXPECT_LE(std::stoi(rate), 100) << ended[6];
  const std::vector<std::string> top = Split(ended[7], ',');
  ASSERT_EQ(top.size(), 19u) << ended[7];
  EXPECT_EQ(top[2].size(), 6u) << ended[7];
  EXPECT_NE(top[3], "~") << ended[7];

  // The hits of the run are kept as the sector "条件选股": a head and eight bytes a member.
  EXPECT_EQ(testsupport::ReadFile(folder + "Block/条件选股.blk").size(), 4u + 8u * static_cast<std::size_t>(hits));

  // 结果表... shows the table; the hits' quotes fill their rows.
  ASSERT_TRUE(ClickAt(terminal, "left", "widget SelectionResultButton"));
  const std::vector<std::string> shown = AwaitTable(terminal, [](const std::vector<std::string>& words) {
    return words[1] == "1" && std::stoi(words[4]) > 0;
  });
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[1], "1");
  EXPECT_EQ(std::stoi(shown[3]), hits);
  EXPECT_GT(std::stoi(shown[4]), 0) << "the rows show their prices";
  EXPECT_EQ(Words(terminal.Ask("listrows 条件选股", "listrows 条件选股")).size(), 3u)
      << "the signal list is behind the table";

  // The hits are more than the tab shows: a click on the table and Page Down bring later hits to
  // its top, Page Up the first back.
  ASSERT_EQ(Split(shown[7], ',')[0], "1") << shown[7];
  ASSERT_TRUE(ClickAt(terminal, "left", "widget ScreeningResultTable"));
  ASSERT_TRUE(terminal.Do("key PageDown"));
  const std::vector<std::string> paged = AwaitTable(terminal, [](const std::vector<std::string>& words) {
    return Split(words[7], ',')[0] != "1";
  });
  ASSERT_EQ(paged.size(), 8u);
  EXPECT_GT(std::stoi(Split(paged[7], ',')[0]), 1) << paged[7];
  EXPECT_EQ(std::stoi(paged[3]), hits);
  ASSERT_TRUE(terminal.Do("key PageUp"));
  const std::vector<std::string> back = AwaitTable(terminal, [](const std::vector<std::string>& words) {
    return Split(words[7], ',')[0] == "1";
  });
  ASSERT_EQ(back.size(), 8u);
  EXPECT_EQ(Split(back[7], ',')[0], "1") << back[7];

  // 加入到板块... opens the add-to-sector dialog ("板块设置") over the hits; Escape closes it.
  ASSERT_TRUE(ClickAt(terminal, "left", "widget SelectionSectorButton"));
  EXPECT_EQ(terminal.Ask("await window 板块设置", "window "), "window 板块设置 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await window 板块设置 !1", "window "), "window 板块设置 0");
  EXPECT_EQ(terminal.Ask("window 条件选股"), "window 条件选股 1");
  Quit(terminal);
}

}  // namespace
