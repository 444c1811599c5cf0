// The Gann page reached as a user does: 功能 → 江恩正方 on 600000's page shows the square around
// its previous close; the mouse resting on a cell shows its tip; Page Up/Down zoom, the arrows and a
// drag pan, Home and End reset; a double click selects a cell; a double click on the title strip
// asks for the parameters; the right button's menu switches to 江恩六角, whose numbers a double
// click frames and unframes.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::Point;
using e2e::TerminalTest;
using e2e::Where;
using e2e::Words;

// The words of the gann report before the title: kind, zoom, pan x, pan y, selection or
// markings, laid out.
std::vector<std::string> GannState(e2e::TerminalProcess& terminal) {
  const std::string line = terminal.Ask("gann");
  return Words(line.substr(0, line.find('|')));
}

TEST_F(TerminalTest, GannSquareAndHexagonAnswerKeysMouseAndMenus) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 功能>江恩正方"));
  const std::string square = terminal.Ask("await gann =1|", "gann ");
  EXPECT_EQ(square.rfind("gann square 10 0 0 -1 1|江恩正方   起始价格:", 0), 0u) << square;
  EXPECT_NE(square.find("格数:9   阻力位   逆时针螺旋排列"), std::string::npos) << square;
  EXPECT_EQ(e2e::PageKind(terminal.Ask("page")).rfind("116 ", 0), 0u);

  // On the screen: the centre cell in the centre colour, the one right of it in the axis colour
  // (above their texts).
  auto colourAbove = [&terminal](const std::string& what) {
    const std::optional<Point> at = Where(terminal, what, true);
    if (!at.has_value()) return std::string("-");
    const Point above{at->x, at->y - 15};
    const std::string line = terminal.Ask("pixel " + above.Text());
    const std::string head = "pixel " + above.Text() + " ";
    return line.rfind(head, 0) == 0 ? line.substr(head.size()) : line;
  };
  EXPECT_EQ(colourAbove("gann cell 1"), "200 0 0");
  EXPECT_EQ(colourAbove("gann cell 2"), "0 200 200");
  // The mouse resting on cell 2, right of the centre: its tip.
  std::optional<Point> cell = Where(terminal, "gann cell 2", true);
  ASSERT_TRUE(cell.has_value());
  ASSERT_TRUE(terminal.Do("move " + cell->Text()));
  const std::string tip = terminal.Ask("await ganntip =编号", "ganntip ");
  EXPECT_EQ(tip.rfind("ganntip 江恩工具|编号：2/数据：", 0), 0u) << tip;
  EXPECT_NE(tip.find("/度数：0.36/百分比："), std::string::npos) << tip;

  // Keys: out to 5 and no further, in by two, End back to 10; the arrows pan by 2, Home resets.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(terminal.Do("key PageUp"));
  EXPECT_EQ(GannState(terminal)[2], "5");
  ASSERT_TRUE(terminal.Do("key PageDown"));
  ASSERT_TRUE(terminal.Do("key PageDown"));
  EXPECT_EQ(GannState(terminal)[2], "7");
  ASSERT_TRUE(terminal.Do("key End"));
  ASSERT_TRUE(terminal.Do("key Left"));
  ASSERT_TRUE(terminal.Do("key Down"));
  std::vector<std::string> state = GannState(terminal);
  EXPECT_EQ(state[2], "10");
  EXPECT_EQ(state[3] + " " + state[4], "-2 2");
  ASSERT_TRUE(terminal.Do("key Home"));
  state = GannState(terminal);
  EXPECT_EQ(state[3] + " " + state[4], "0 0");

  // A drag pans by the mouse movement: the centre cell follows the mouse on the screen (to the
  // pixel, the page's logical units rounded); the title strip stays.
  const std::optional<Point> title = Where(terminal, "gann title", true);
  const std::optional<Point> centre = Where(terminal, "gann centre", true);
  const std::optional<Point> first = Where(terminal, "gann cell 1", true);
  ASSERT_TRUE(title.has_value() && centre.has_value() && first.has_value());
  ASSERT_TRUE(terminal.Do("drag " + centre->Text() + " " + Point{centre->x - 60, centre->y - 40}.Text()));
  state = GannState(terminal);
  EXPECT_LT(std::stoi(state[3]), -50) << state[3];
  EXPECT_LT(std::stoi(state[4]), -30) << state[4];
  const std::optional<Point> moved = Where(terminal, "gann cell 1");
  ASSERT_TRUE(moved.has_value());
  EXPECT_NEAR(moved->x, first->x - 60, 1);
  EXPECT_NEAR(moved->y, first->y - 40, 1);
  const std::optional<Point> titleAfter = Where(terminal, "gann title");
  ASSERT_TRUE(titleAfter.has_value());
  EXPECT_EQ(titleAfter->Text(), title->Text());

  // A double click on cell 5 selects it; on the title strip it asks for the parameters.
  cell = Where(terminal, "gann cell 5", true);
  ASSERT_TRUE(cell.has_value());
  ASSERT_TRUE(terminal.Do("click double " + cell->Text()));
  EXPECT_EQ(GannState(terminal)[5], "5");
  ASSERT_TRUE(terminal.Do("click double " + title->Text()));
  EXPECT_EQ(terminal.Ask("await window 江恩正方参数设置", "window "), "window 江恩正方参数设置 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await window 江恩正方参数设置 !1", "window "), "window 江恩正方参数设置 0");

  // The right button's menu: its items, and 江恩六角 switches to the hexagon.
  ASSERT_TRUE(terminal.Do("pick 江恩六角"));
  ASSERT_TRUE(terminal.Do("click right " + centre->Text()));
  const std::string popup = terminal.WaitForLine("popup ").value_or("");
  EXPECT_EQ(popup.rfind("popup 返回", 0), 0u) << popup;
  for (const char* item : {"|技术分析", "|江恩六角|", "|个股资料", "|备忘录...|", "|参数设置...|", "|所属板块...", "|全屏显示"}) {
    EXPECT_NE(popup.find(item), std::string::npos) << item << " in " << popup;
  }
  const std::string hexagon = terminal.Ask("await gann =hexagon", "gann ");
  EXPECT_NE(hexagon.find("|江恩六角  起始时间:"), std::string::npos) << hexagon;

  // A double click on a number frames it, again in the other colour, a third time not at all.
  EXPECT_EQ(terminal.Ask("await gann =1|江恩六角", "gann ").rfind("gann hexagon 10 0 0 - 1|", 0), 0u);
  cell = Where(terminal, "gann cell 700", true);
  ASSERT_TRUE(cell.has_value());
  ASSERT_TRUE(terminal.Do("click double " + cell->Text()));
  const std::string marked = GannState(terminal)[5];
  EXPECT_NE(marked.find(":1"), std::string::npos) << marked;
  ASSERT_TRUE(terminal.Do("click double " + cell->Text()));
  EXPECT_NE(GannState(terminal)[5].find(":2"), std::string::npos);
  ASSERT_TRUE(terminal.Do("click double " + cell->Text()));
  EXPECT_EQ(GannState(terminal)[5], "-");

  // 功能 → 江恩正方 brings the square back as it was left.
  ASSERT_TRUE(terminal.Do("menu 功能>江恩正方"));
  state = Words(terminal.Ask("await gann =square", "gann "));
  EXPECT_EQ(state[5], "5");
  // F5 leaves the Gann page for the intraday chart, as its menu's 技术分析\tF5 says.
  ASSERT_TRUE(terminal.Do("key F5"));
  const std::string page = terminal.Ask("page");
  EXPECT_EQ(e2e::PageKind(page).rfind("116 ", 0), std::string::npos) << page;
  Quit(terminal);
}

// The instruments of the multi-chart page's panes, in the order of the rankings line
// ("kind/period/code" after "panes=N").
std::vector<std::string> PaneCodes(const std::string& line) {
  std::vector<std::string> codes;
  for (const std::string& word : Words(line)) {
    const std::size_t slash = word.rfind('/');
    if (slash != std::string::npos && word.find('/') != slash && word.find('=') == std::string::npos) {
      codes.push_back(word.substr(slash + 1));
    }
  }
  return codes;
}

// On the multi-chart page 江恩正方 and 江恩六角 take the instrument of the pane the user pressed
// last (the first one before any press) and show its tool in the default page, the grid staying
// as it was; on the nine rankings they take the row chosen in a ranking, and stay greyed until
// one is.
TEST_F(TerminalTest, TheGannToolsOfTheMultiChartPageGoByItsActivePane) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key ctrl+m"));
  const std::string grid = terminal.Ask("await rankings =多股票组合", "rankings ");
  const std::vector<std::string> codes = PaneCodes(grid);
  ASSERT_GE(codes.size(), 3u) << grid;
  ASSERT_NE(codes[0], codes[2]) << grid;

  struct Case {
    const char* item;
    std::size_t pane;  // pressed before the item; codes.size() for none
    const char* kind;
  };
  const Case cases[] = {{"江恩正方", codes.size(), "square"}, {"江恩六角", 2, "hexagon"}, {"江恩正方", 1, "square"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " after pane " + std::to_string(c.pane));
    ASSERT_TRUE(ClickAt(terminal, "left", "pagetab 多图组合")) << "back to the grid";
    ASSERT_NE(terminal.Ask("await rankings =多股票组合", "rankings "), "");
    if (c.pane < codes.size()) ASSERT_TRUE(ClickAt(terminal, "left", "pane " + std::to_string(c.pane)));
    const std::string shown = codes[c.pane < codes.size() ? c.pane : 0];
    const std::string items = terminal.Ask("menuitems 功能");
    EXPECT_NE(items.find("|" + std::string(c.item) + "|"), std::string::npos) << "offered: " << items;
    ASSERT_TRUE(terminal.Do(std::string("menu 功能>") + c.item));
    const std::string tool = terminal.Ask(std::string("await gann =") + c.kind, "gann ");
    EXPECT_EQ(tool.rfind(std::string("gann ") + c.kind + " ", 0), 0u) << tool;
    const std::string page = e2e::PageKind(terminal.Ask("page"));
    EXPECT_EQ(page.rfind("116 ", 0), 0u) << page;
    EXPECT_NE(page.find(" " + shown + " "), std::string::npos) << page;
  }
  for (const std::string& line : terminal.Lines()) EXPECT_EQ(line.find("box 「江恩"), std::string::npos) << line;
  // The grid is as it was: its panes show their instruments.
  ASSERT_TRUE(ClickAt(terminal, "left", "pagetab 多图组合"));
  EXPECT_EQ(PaneCodes(terminal.Ask("await rankings =多股票组合", "rankings ")), codes);

  // The nine rankings: the row chosen in a ranking.
  ASSERT_TRUE(terminal.Do("menu 报价>沪深综合排名>上海Ａ股"));
  const std::string nine = terminal.Ask("await rankings !排名:0", "rankings ");
  // No row chosen yet: nothing to take, the tools are greyed.
  const std::string greyed = terminal.Ask("menuitems 功能");
  EXPECT_NE(greyed.find("|~江恩正方|~江恩六角|"), std::string::npos) << greyed;
  // The second row of the second ranking ("FLAG:NAME:ROWS" of each ranking in the line).
  std::vector<std::string> kinds;
  for (const std::string& word : Words(nine)) {
    if (std::count(word.begin(), word.end(), ':') == 2) kinds.push_back(word.substr(0, word.find(':')));
  }
  ASSERT_GE(kinds.size(), 2u) << nine;
  const std::vector<std::string> ranked = Words(terminal.Ask("rankrows " + kinds[1], "rankrows "));
  ASSERT_GE(ranked.size(), 4u);
  const std::string second = ranked[3].substr(ranked[3].find(',') + 1);
  const std::string code = second.substr(0, second.find('='));
  ASSERT_TRUE(ClickAt(terminal, "left", "rankrow 1 1"));
  const std::string items = terminal.Ask("menuitems 功能");
  EXPECT_NE(items.find("|江恩六角|"), std::string::npos) << items;
  ASSERT_TRUE(terminal.Do("menu 功能>江恩六角"));
  EXPECT_EQ(terminal.Ask("await gann =hexagon", "gann ").rfind("gann hexagon ", 0), 0u);
  const std::string page = e2e::PageKind(terminal.Ask("page"));
  EXPECT_NE(page.find(" " + code + " "), std::string::npos) << page << " for " << code;
  Quit(terminal);
}

}  // namespace
