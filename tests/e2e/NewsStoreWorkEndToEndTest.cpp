// Working in the news store's article list as the user does: a caption click sorts by time (again:
// the other way); the header's menu sorts by the caption under the click and does nothing beside the
// last caption; a divider dragged too far is refused; the arrow keys and Enter edit the read cell in
// place and the edit stays; the source cell opens a drop list; the list's menu copies the selected
// rows and opens the print preview.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

constexpr char kWorkWindow[] = "新闻订阅";

std::string WorkValue(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
}

struct WorkPoint {
  int x = 0;
  int y = 0;
};

WorkPoint WorkPointOf(const std::string& text) {
  WorkPoint point;
  std::sscanf(text.c_str(), "%d,%d", &point.x, &point.y);
  return point;
}

std::string WorkAt(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// The cell of row 0 at a display position.
std::string WorkCell(const std::string& report, int display) {
  std::string cells = WorkValue(report, "cells0");
  for (int i = 0; i < display; ++i) {
    const std::size_t bar = cells.find('|');
    if (bar == std::string::npos) return {};
    cells = cells.substr(bar + 1);
  }
  return cells.substr(0, cells.find('|'));
}

class NewsStoreWorkEndToEnd : public e2e::TerminalTest {
 protected:
  static std::string Report(e2e::TerminalProcess& terminal) {
    return terminal.Ask(std::string("reportlist ") + kWorkWindow, "reportlist ");
  }
};

TEST_F(NewsStoreWorkEndToEnd, SortingTheHeaderMenuEditingCopyingAndPrintingTheArticles) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 功能>新闻订阅..."));
  ASSERT_EQ(terminal.Ask(std::string("await window ") + kWorkWindow, "window "), std::string("window ") + kWorkWindow + " 1");
  std::string report = Report(terminal);
  ASSERT_EQ(WorkValue(report, "rows"), "4") << report;
  EXPECT_EQ(WorkCell(report, 2), "2025/12/15_11:35:00") << report;  // newest first
  EXPECT_EQ(WorkCell(report, 5), "市场快讯") << report;             // the source by its title
  const WorkPoint header = WorkPointOf(WorkValue(report, "header"));
  const int captionY = header.y + 8;

  // 发表时间 (x 320..470): oldest first, then newest first.
  ASSERT_TRUE(terminal.Do("click left " + WorkAt(header.x + 395, captionY)));
  report = Report(terminal);
  EXPECT_EQ(WorkValue(report, "sort"), "2") << report;
  EXPECT_EQ(WorkCell(report, 2), "2025/12/12_15:10:00") << report;
  ASSERT_TRUE(terminal.Do("click left " + WorkAt(header.x + 395, captionY)));
  EXPECT_EQ(WorkCell(Report(terminal), 2), "2025/12/15_11:35:00");

  // The header menu on 作者 (x 470..560): 升序 sorts by author.
  ASSERT_TRUE(terminal.Do("pick 升序"));
  ASSERT_TRUE(terminal.Do("click right " + WorkAt(header.x + 515, captionY)));
  EXPECT_EQ(terminal.WaitForLine("popup ").value_or(""), "popup 升序|降序|-|~显示列/字段|~列格式设置");
  EXPECT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 升序");
  report = Report(terminal);
  EXPECT_EQ(WorkCell(report, 3), "Desk") << report;
  EXPECT_EQ(WorkValue(report, "sort"), "3") << report;

  // 文章标题's divider (x 320) dragged to 5 pixels wide is refused; to 20 it is taken.
  const auto dragDivider = [&](int to) {
    ASSERT_TRUE(terminal.Do("press " + WorkAt(header.x + 319, captionY)));
    ASSERT_TRUE(terminal.Do("move " + WorkAt(header.x + to, captionY)));
    ASSERT_TRUE(terminal.Do("release " + WorkAt(header.x + to, captionY)));
  };
  dragDivider(24);
  report = Report(terminal);
  EXPECT_NE(WorkValue(report, "cols").find("|文章标题:300|"), std::string::npos) << report;
  dragDivider(39);
  report = Report(terminal);
  EXPECT_NE(WorkValue(report, "cols").find("|文章标题:20|"), std::string::npos) << report;
  // Beside the last caption (now ending at x 548) the sort entries do nothing.
  ASSERT_TRUE(terminal.Do("pick 降序"));
  ASSERT_TRUE(terminal.Do("click right " + WorkAt(header.x + 575, captionY)));
  EXPECT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 降序");
  EXPECT_EQ(WorkCell(Report(terminal), 3), "Desk");

  // Row 0: a click on its first cell selects it; the arrow keys move the current cell to 已读
  // (display 6), Enter edits it and the typed value stays.
  const WorkPoint row0 = WorkPointOf(WorkValue(report, "row0"));
  const int rowHeight = std::stoi(WorkValue(report, "rowh"));
  ASSERT_TRUE(terminal.Do("click left " + WorkAt(row0.x + 10, row0.y + rowHeight / 2)));
  report = Report(terminal);
  EXPECT_EQ(WorkValue(report, "selected"), "0") << report;
  EXPECT_EQ(WorkValue(report, "current"), "0") << report;
  EXPECT_EQ(WorkValue(report, "editor"), "-") << report;
  for (int step = 0; step < 6; ++step) ASSERT_TRUE(terminal.Do("key Right"));
  report = Report(terminal);
  EXPECT_EQ(WorkValue(report, "current"), "6") << report;
  ASSERT_TRUE(terminal.Do("key Return"));
  report = Report(terminal);
  EXPECT_EQ(WorkValue(report, "editor"), "inPlaceEdit") << report;
  const bool wasRead = WorkCell(report, 6) == "1";
  ASSERT_TRUE(terminal.Do(std::string("type ") + (wasRead ? "0" : "1")));
  ASSERT_TRUE(terminal.Do("key Return"));
  report = Report(terminal);
  EXPECT_EQ(WorkValue(report, "editor"), "-") << report;
  EXPECT_EQ(WorkCell(report, 6), wasRead ? "0" : "1") << report;

  // The source cell (display 5) opens a drop list; Escape leaves it unchanged.
  ASSERT_TRUE(terminal.Do("key Left"));
  ASSERT_TRUE(terminal.Do("key Return"));
  report = Report(terminal);
  EXPECT_EQ(WorkValue(report, "editor"), "dropDownPopup") << report;
  ASSERT_TRUE(terminal.Do("key Escape"));
  report = Report(terminal);
  EXPECT_EQ(WorkCell(report, 5), "市场快讯") << report;

  // The list's menu: 复制, then 打印... opens the print preview.
  ASSERT_TRUE(terminal.Do("pick 复制"));
  ASSERT_TRUE(terminal.Do("click right " + WorkAt(row0.x + 10, row0.y + rowHeight / 2)));
  EXPECT_EQ(terminal.WaitForLine("popup ").value_or(""), "popup 复制|打印...");
  EXPECT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 复制");
  ASSERT_TRUE(terminal.Do("pick 打印..."));
  ASSERT_TRUE(terminal.Do("click right " + WorkAt(row0.x + 10, row0.y + rowHeight / 2)));
  EXPECT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 打印...");
  EXPECT_EQ(terminal.Ask("await window 打印预览", "window "), "window 打印预览 1");
  Quit(terminal);
}

}  // namespace
