// The memo book reached as the user reaches it: 功能 → 备忘录 on the K-line page of 600000, a memo
// written (title, the date of the sample's last trading day typed into the date field, text) and
// saved with Alt+S, which writes the index: the K-line page marks the memo's day. A double click on
// that mark opens the book again with the memo, and 新建 with nothing typed adds no memo to the index.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr char kBook[] = "备忘录 [ 600000 浦发银行 ]";

class MemoBookEndToEnd : public e2e::TerminalTest {
 protected:
  static int MarkedBars(e2e::TerminalProcess& terminal) {
    const std::string line = terminal.Ask("klinemarks");
    int bars = 0, marked = -1, ticks = 0;
    if (std::sscanf(line.c_str(), "klinemarks %d %d %d", &bars, &marked, &ticks) != 3) return -1;
    return marked;
  }
};

TEST_F(MemoBookEndToEnd, AMemoSavedInTheBookMarksItsDayOnTheKLinePage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_EQ(MarkedBars(terminal), 0);

  ASSERT_TRUE(terminal.Do("menu 功能>备忘录"));
  ASSERT_EQ(terminal.Ask(std::string("await window ") + kBook, "window "), std::string("window ") + kBook + " 1");
  const std::string opened = terminal.Ask(std::string("dialog ") + kBook, "dialog ");
  EXPECT_NE(opened.find("focus:512 "), std::string::npos) << opened;
  ASSERT_TRUE(terminal.Do("type 年报预告"));
  ASSERT_TRUE(terminal.Do("key Tab"));
  EXPECT_EQ(terminal.Ask("focus"), std::string("focus QDateEdit ") + kBook);
  ASSERT_TRUE(terminal.Do("type 20241231"));
  ASSERT_TRUE(terminal.Do("key Tab"));
  ASSERT_TRUE(terminal.Do("type 净利润同比增长"));
  ASSERT_TRUE(terminal.Do("key alt+s"));
  const std::string rows = terminal.Ask(std::string("await listrows ") + kBook, "listrows ");
  EXPECT_NE(rows.find(" 1 年报预告:2024/12/31"), std::string::npos) << rows;
  EXPECT_EQ(MarkedBars(terminal), 1) << "the page marks the day while the book is open";

  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask(std::string("window ") + kBook), std::string("window ") + kBook + " 0");
  EXPECT_EQ(MarkedBars(terminal), 1);
  const std::string index = testsupport::ReadFile(folder + "Memo/600000/600000.idx");
  EXPECT_EQ(index.size(), 335u);

  // A double click on the day's memo mark opens the book again with the memo; 新建 (Alt+N) with
  // nothing typed and closing write no second memo.
  const std::string mark = terminal.Ask("await where memo", "where memo ");
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(mark.c_str(), "where memo %d %d", &x, &y), 2) << mark;
  ASSERT_TRUE(terminal.Do("click double " + std::to_string(x) + " " + std::to_string(y)));
  EXPECT_NE(terminal.Ask(std::string("await listrows ") + kBook, "listrows ").find(" 1 年报预告:2024/12/31"),
            std::string::npos);
  const std::string shown = terminal.Ask(std::string("dialog ") + kBook, "dialog ");
  EXPECT_NE(shown.find("256:净利润同比增长"), std::string::npos) << shown;
  ASSERT_TRUE(terminal.Do("key alt+n"));
  const std::string added = terminal.Ask(std::string("await listrows ") + kBook + " =|:2024/12/31", "listrows ");
  EXPECT_NE(added.find(std::string(kBook) + " 2 "), std::string::npos) << added;
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask(std::string("window ") + kBook), std::string("window ") + kBook + " 0");
  EXPECT_EQ(testsupport::ReadFile(folder + "Memo/600000/600000.idx").size(), 335u);
  EXPECT_EQ(MarkedBars(terminal), 1);
  Quit(terminal);
}

// A memo index cut to 7 bytes once made the closing book delete the instrument's folder, its memo
// texts included: the book lists every text it finds, says so once, and closing it loses none.
TEST_F(MemoBookEndToEnd, ACutIndexIsRebuiltFromTheTextsAndClosingTheBookLosesNone) {
  // Three memos as the book writes them: their texts and their index, then the index cut.
  std::string index;
  for (int n = 0; n < 3; ++n) {
    std::string record(335, '\0');
    const std::string title = "memo " + std::to_string(n);
    record.replace(5, title.size(), title);
    const std::uint32_t date = 20241230 + static_cast<std::uint32_t>(n);
    const std::uint32_t stamp = 1735500000u + static_cast<std::uint32_t>(n);
    for (int i = 0; i < 4; ++i) {
      record[195 + i] = static_cast<char>((date >> (8 * i)) & 0xFF);
      record[199 + i] = static_cast<char>((stamp >> (8 * i)) & 0xFF);
    }
    index += record;
    testsupport::WriteFile("Memo/600000/" + std::to_string(stamp) + ".cnt", "text " + std::to_string(n));
  }
  testsupport::WriteFile("Memo/600000/600000.idx", index.substr(0, 7));

  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_TRUE(terminal.Do("menu 功能>备忘录"));
  ASSERT_TRUE(terminal.WaitForLine("box 备忘录索引“600000.idx”已损坏，已根据找到的备忘录正文重建：共 3 篇").has_value());
  const std::string rows = terminal.Ask(std::string("await listrows ") + kBook, "listrows ");
  EXPECT_NE(rows.find(std::string(kBook) + " 3 "), std::string::npos) << rows;
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask(std::string("await window ") + kBook + " !1", "window "), std::string("window ") + kBook + " 0");
  Quit(terminal);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(testsupport::ReadFile(folder + "Memo/600000/" + std::to_string(1735500000 + n) + ".cnt"),
              "text " + std::to_string(n));
  }
  EXPECT_EQ(testsupport::ReadFile(folder + "Memo/600000/600000.idx").size(), 3u * 335u);
  EXPECT_EQ(testsupport::ReadFile(folder + "Memo/600000/600000.idx.damaged"), index.substr(0, 7));
}

}  // namespace
