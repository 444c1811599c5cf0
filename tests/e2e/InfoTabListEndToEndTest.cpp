// The information page whose title strip shows its tabs as a list, reached as a user does: 系统 →
// 拆分页面 and 插入内容 → 特色资讯 in the unit put the special-columns page there, its titles one row
// each in place of the painted tabs; a double click on a row opens that title and folds the list
// away.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;

TEST_F(TerminalTest, SpecialColumnsPageListsItsTitlesAsRowsAndOpensTheRowDoubleClicked) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_TRUE(terminal.Do("pick 插入内容>特色资讯"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));

  // Every title of the instrument is a row, in the answer's order; no tab is painted and no title
  // is opened before the user chooses one.
  std::string shown = terminal.Ask("await infoview =rows=公司概况", "infoview ");
  const std::string rows = " rows=公司概况|财务分析|股东研究|最新提示";
  ASSERT_NE(shown.find(rows), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - rows.size()), rows) << shown;
  EXPECT_NE(shown.find(" tabs:4 "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" titles= | text= | tablist sel:0 height:"), std::string::npos) << shown;
  EXPECT_EQ(shown.find(" height:0 "), std::string::npos) << shown;
  EXPECT_FALSE(e2e::Where(terminal, "infotab 公司概况").has_value());

  // A double click on the second row opens its title and folds the list to nothing.
  ASSERT_TRUE(ClickAt(terminal, "double", "infotabrow 1"));
  shown = terminal.Ask("await infoview =text=【财务分析】", "infoview ");
  EXPECT_NE(shown.find(" tablist sel:1 height:0" + rows), std::string::npos) << shown;
  EXPECT_FALSE(e2e::Where(terminal, "infotabrow 0").has_value());
  Quit(terminal);
}

}  // namespace
