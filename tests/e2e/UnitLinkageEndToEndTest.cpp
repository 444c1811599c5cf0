// The units of a split page that follow a quote list, reached as a user sets them up: 系统 → 拆分页面,
// 单元操作 → 右插入, the list (插入内容 → 行情报价表 → 沪深报价) in one unit and the intraday chart
// (插入内容 → 走势图) in the other. With 点击联动 and 最后页随报价列表联动 on the list's unit, a
// click on a row and a move of the focus row with the arrow keys show the row's instrument in the
// chart's unit while the list keeps its place; with 点击联动 and the chart's unit chosen in the list
// unit's 联动设置..., a click shows the row in that unit, also once the page saved under its name
// is opened again from its page file; without them a click leaves the chart alone.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

// The unit menu's item chosen on a unit: the item is named first, then the unit right-clicked.
void PickOnUnit(e2e::TerminalProcess& terminal, const std::string& item, int unit) {
  ASSERT_TRUE(terminal.Do("pick " + item));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit " + std::to_string(unit)));
  ASSERT_EQ(terminal.WaitForLine("chose "), "chose " + item);
}

// The codes of the shown list's rows, top to bottom.
std::vector<std::string> ListedCodes(e2e::TerminalProcess& terminal) {
  const std::vector<std::string> titles = Words(terminal.Ask("quotetitles"));
  std::vector<std::string> columns;
  if (titles.size() >= 2) {
    std::string all = titles[1];
    for (std::size_t at = 0; at <= all.size();) {
      const std::size_t bar = all.find('|', at);
      columns.push_back(all.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
      if (bar == std::string::npos) break;
      at = bar + 1;
    }
  }
  std::size_t codeColumn = columns.size();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] == "代码") codeColumn = i;
  }
  std::vector<std::string> codes;
  const std::string rows = terminal.Ask("quoterows");
  if (codeColumn == columns.size() || rows.size() <= 10) return codes;
  std::size_t at = 10;  // after "quoterows "
  while (at < rows.size()) {
    const std::size_t end = rows.find(';', at);
    const std::string row = rows.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::vector<std::string> cells;
    for (std::size_t from = 0; from <= row.size();) {
      const std::size_t comma = row.find(',', from);
      cells.push_back(row.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    if (codeColumn < cells.size()) codes.push_back(cells[codeColumn]);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return codes;
}

// The list's codes and where its first rows are on the screen.
struct ShownList {
  std::vector<std::string> codes;
  std::vector<e2e::Point> rows;
};

// A click at a point of the screen.
bool Click(e2e::TerminalProcess& terminal, const std::string& how, const e2e::Point& point) {
  return terminal.Do("click " + how + " " + point.Text());
}

// The split page with the list in unit 0 and the chart in unit 1; `linked` turns the list unit's
// click linkage and its last-page linkage on first.
ShownList BuildListAndChart(e2e::TerminalProcess& terminal, bool linked) {
  EXPECT_TRUE(terminal.Do("menu 系统>拆分页面"));
  EXPECT_EQ(terminal.Ask("units"), "units 1");
  PickOnUnit(terminal, "单元操作>右插入", 0);
  EXPECT_EQ(terminal.Ask("units"), "units 2");
  if (linked) {
    PickOnUnit(terminal, "单元操作>点击联动", 0);
    PickOnUnit(terminal, "单元操作>最后页随报价列表联动", 0);
  }
  PickOnUnit(terminal, "插入内容>行情报价表>沪深报价", 0);
  EXPECT_NE(terminal.Ask("await quotelist", "quotelist "), "");
  ShownList list;
  list.codes = ListedCodes(terminal);
  for (int row = 0; row < 5; ++row) {
    const std::optional<e2e::Point> point = e2e::Where(terminal, "quoterow " + std::to_string(row), true);
    if (point.has_value()) list.rows.push_back(*point);
  }
  PickOnUnit(terminal, "插入内容>走势图", 1);
  return list;
}

TEST_F(TerminalTest, TheLastUnitFollowsTheQuoteListsClickedAndFocusedRow) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  const ShownList list = BuildListAndChart(terminal, true);
  ASSERT_FALSE(HasFailure());
  const std::vector<std::string>& codes = list.codes;
  ASSERT_GE(codes.size(), 5u);
  ASSERT_EQ(list.rows.size(), 5u);
  const std::string before = terminal.Ask("await unitcodes", "unitcodes ");
  ASSERT_EQ(Words(before).size(), 3u) << before;
  EXPECT_EQ(Words(before)[1], "list");

  // A click on the third row: the chart shows its instrument, the list stays in its unit.
  ASSERT_TRUE(Click(terminal, "left", list.rows[2]));
  EXPECT_EQ(terminal.Ask("await unitcodes =" + codes[2], "unitcodes "), "unitcodes list " + codes[2])
      << terminal.Ask("unitcodes");

  // The focus row moved down twice with the arrow key: the chart follows each row.
  ASSERT_TRUE(terminal.Do("key Down"));
  EXPECT_EQ(terminal.Ask("await unitcodes =" + codes[3], "unitcodes "), "unitcodes list " + codes[3]);
  ASSERT_TRUE(terminal.Do("key Down"));
  EXPECT_EQ(terminal.Ask("await unitcodes =" + codes[4], "unitcodes "), "unitcodes list " + codes[4]);

  // A double click keeps the page as it is: the chart shows the row, the list stays.
  ASSERT_TRUE(Click(terminal, "double", list.rows[1]));
  EXPECT_EQ(terminal.Ask("await unitcodes =" + codes[1], "unitcodes "), "unitcodes list " + codes[1]);
  Quit(terminal);
}

// The split page with the chart in unit 1 linked to the list of unit 0 in the list unit's 联动设置...
// (the chart's unit chosen there) and its click linkage on: the list's codes.
std::vector<std::string> BuildListWithLinkedChart(e2e::TerminalProcess& terminal) {
  EXPECT_TRUE(terminal.Do("menu 系统>拆分页面"));
  PickOnUnit(terminal, "单元操作>右插入", 0);
  // The chart first: the linkage settings list the units that show something.
  PickOnUnit(terminal, "插入内容>走势图", 1);
  PickOnUnit(terminal, "单元操作>点击联动", 0);
  EXPECT_TRUE(terminal.Do("pick 单元操作>联动设置..."));
  EXPECT_TRUE(ClickAt(terminal, "right", "unit 0"));
  const std::string windows = terminal.Ask("await windows =联动设置", "windows ");
  const std::size_t at = windows.find("联动设置 - 分析单元：");
  if (at == std::string::npos) {
    ADD_FAILURE() << windows;
    return {};
  }
  const std::size_t bar = windows.find('|', at);
  const std::string title = windows.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
  const std::vector<std::string> available = Words(terminal.Ask("await listrowsof 10004 " + title, "listrowsof "));
  if (available.size() < 5u) {
    ADD_FAILURE() << title;
    return {};
  }
  const std::string row = available.back().substr(0, available.back().find('|'));
  EXPECT_TRUE(ClickAt(terminal, "left", "listrow " + row)) << row;
  EXPECT_TRUE(ClickAt(terminal, "left", "control 10009"));
  EXPECT_TRUE(ClickAt(terminal, "left", "control 1"));
  EXPECT_EQ(terminal.Ask("await windows !联动设置", "windows ").find("联动设置"), std::string::npos);

  PickOnUnit(terminal, "插入内容>行情报价表>沪深报价", 0);
  EXPECT_NE(terminal.Ask("await quotelist", "quotelist "), "");
  return ListedCodes(terminal);
}

// A click on the list's row `row` shows its instrument in the linked chart.
void ExpectChartFollowsRow(e2e::TerminalProcess& terminal, const std::vector<std::string>& codes, std::size_t row) {
  ASSERT_GT(codes.size(), row);
  ASSERT_TRUE(ClickAt(terminal, "left", "quoterow " + std::to_string(row)));
  EXPECT_EQ(terminal.Ask("await unitcodes =" + codes[row], "unitcodes "), "unitcodes list " + codes[row])
      << terminal.Ask("unitcodes");
}

TEST_F(TerminalTest, TheUnitLinkedInTheLinkageSettingsFollowsTheListsClickedRow) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  const std::vector<std::string> codes = BuildListWithLinkedChart(terminal);
  ASSERT_FALSE(HasFailure());
  ASSERT_GE(codes.size(), 3u);
  ExpectChartFollowsRow(terminal, codes, 2);
  Quit(terminal);
}

// The split page saved under a name of its own comes back from its page file (系统 → 打开页面文件)
// as it was saved: under its name, with the list shown again in its unit, and with the link of the
// list's unit to the chart's kept under that name in the page store; after a restart too. The
// reopened list drives the chart as before: a click on a row and a move of its focus row show
// that row's instrument there.
TEST_F(TerminalTest, ASplitPageWithLinkedUnitsReopensFromItsPageFileWithItsLinks) {
  const std::string file = folder + "SelfDir/LINKED.qte";
  const std::string store = folder + "SelfDir/页面设置.cfg";
  // The unit links of a page's section: its keys that are unit numbers, with their lists.
  const auto unitLinks = [&store](const std::string& page) {
    std::vector<std::string> links;
    for (const auto& [key, value] : platform::ReadProfileSection(store, page)) {
      if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos && !value.empty()) {
        links.push_back(key + "=" + value);
      }
    }
    return links;
  };
  // The reopened page as a user sees it: its tab, its two units, the list in the first and the
  // chart in the second showing `shown` at once, before anything drives it.
  const auto expectReopened = [](e2e::TerminalProcess& terminal, const std::string& shown) {
    EXPECT_EQ(terminal.Ask("await units =2", "units "), "units 2");
    EXPECT_EQ(terminal.Ask("await pagetabsel =LINKED", "pagetabsel "), "pagetabsel LINKED");
    EXPECT_EQ(terminal.Ask("await unitcodes =list " + shown, "unitcodes "), "unitcodes list " + shown)
        << terminal.Ask("unitcodes");
  };
  // A click on a row other than the one `shown`, then the arrow key down: the chart follows both
  // and shows the second row's instrument, which is `shown` from then on.
  const auto expectLinked = [](e2e::TerminalProcess& terminal, std::string& shown) {
    EXPECT_NE(terminal.Ask("await quotelist", "quotelist "), "");
    const std::vector<std::string> codes = ListedCodes(terminal);
    ASSERT_GE(codes.size(), 5u);
    const std::size_t row = codes[2] != shown && codes[3] != shown ? 2 : 0;
    ASSERT_NO_FATAL_FAILURE(ExpectChartFollowsRow(terminal, codes, row));
    ASSERT_TRUE(terminal.Do("key Down"));
    EXPECT_EQ(terminal.Ask("await unitcodes =list " + codes[row + 1], "unitcodes "), "unitcodes list " + codes[row + 1])
        << terminal.Ask("unitcodes");
    shown = codes[row + 1];
  };
  std::vector<std::string> links;
  std::string shownLast;
  {
    e2e::QuoteServerProcess server;
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
    const std::vector<std::string> codes = BuildListWithLinkedChart(terminal);
    ASSERT_FALSE(HasFailure());
    ASSERT_GE(codes.size(), 4u);
    ExpectChartFollowsRow(terminal, codes, 2);
    shownLast = codes[2];
    links = unitLinks("拆分页面");
    ASSERT_EQ(links.size(), 1u) << "the list's unit links the chart's";
    ASSERT_NO_FATAL_FAILURE(SavePageAs(terminal, file));
    EXPECT_EQ(unitLinks("LINKED"), links) << "the links go with the page to its name";
    ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
    ASSERT_NO_FATAL_FAILURE(OpenPageFile(terminal, file));
    ASSERT_NO_FATAL_FAILURE(expectReopened(terminal, codes[2]));
    ASSERT_NO_FATAL_FAILURE(expectLinked(terminal, shownLast));
    // The page is saved again as it is left: the chart shows the last row followed.
    Quit(terminal);
  }
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NO_FATAL_FAILURE(OpenPageFile(terminal, file));
  ASSERT_NO_FATAL_FAILURE(expectReopened(terminal, shownLast));
  EXPECT_EQ(unitLinks("LINKED"), links);
  ASSERT_NO_FATAL_FAILURE(expectLinked(terminal, shownLast));
  EXPECT_EQ(unitLinks("LINKED"), links) << "the reopened page's links stay as they were stored";
  Quit(terminal);
}

TEST_F(TerminalTest, AUnitWithoutLinkageKeepsItsInstrumentWhenTheListIsClicked) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  const ShownList list = BuildListAndChart(terminal, false);
  ASSERT_FALSE(HasFailure());
  const std::vector<std::string>& codes = list.codes;
  ASSERT_GE(codes.size(), 4u);
  ASSERT_EQ(list.rows.size(), 5u);
  const std::vector<std::string> before = Words(terminal.Ask("await unitcodes", "unitcodes "));
  ASSERT_EQ(before.size(), 3u);
  const std::string shown = before[2];
  const std::string other = codes[2] != shown ? codes[2] : codes[3];
  ASSERT_TRUE(Click(terminal, "left", list.rows[codes[2] != shown ? 2 : 3]));
  ASSERT_TRUE(terminal.Do("key Down"));
  // The click and the key went to the list (its focus row moved) and nothing else changed.
  EXPECT_EQ(terminal.Ask("unitcodes"), "unitcodes list " + shown) << "the row " << other << " was not to be followed";
  Quit(terminal);
}

}  // namespace
