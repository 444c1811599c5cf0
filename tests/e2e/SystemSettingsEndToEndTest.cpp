// The system settings sheet as a user reaches it: 工具 → 系统设置, a click on the swatch of the
// chart background "背景", a colour of the palette clicked, then OK or Escape. OK keeps the colour
// (the K-line page is painted in it after a restart); Escape leaves the scheme file as it was.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/Gbk.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::ClickAt;
using e2e::Point;
using e2e::PageKind;
using e2e::TerminalTest;
using e2e::Where;
using e2e::Words;


// Opens the sheet on its colour page and picks a palette colour for the chart background; the
// colour the terminal then holds ("R G B").
std::string PickBackground(e2e::TerminalProcess& terminal, int cell) {
  EXPECT_TRUE(terminal.Do("menu 工具>系统设置"));
  EXPECT_EQ(terminal.Ask("await window 系统设置", "window 系统设置"), "window 系统设置 1");
  EXPECT_TRUE(terminal.Ask("dialogtabs 系统设置").starts_with("dialogtabs 系统设置 风格设置*|字体设置|基本参数设置|高级参数设置"));
  EXPECT_TRUE(ClickAt(terminal, "left", "listrow 背景"));
  EXPECT_TRUE(ClickAt(terminal, "left", "palettecell " + std::to_string(cell)));
  const std::string colour = terminal.Ask("color 4");
  return colour.size() > 8 ? colour.substr(8) : std::string();
}

// How many of a grid of points over the K-line chart show the colour.
int PointsInColour(e2e::TerminalProcess& terminal, const std::string& colour) {
  const std::optional<Point> centre = Where(terminal, "view", true);
  if (!centre) return 0;
  int matching = 0;
  for (int dx : {-150, -75, 0, 75, 150}) {
    for (int dy : {-90, -45, 0, 45, 90}) {
      const std::string at = std::to_string(centre->x + dx) + " " + std::to_string(centre->y + dy);
      const std::string pixel = terminal.Ask("pixel " + at);
      if (pixel == "pixel " + at + " " + colour) ++matching;
    }
  }
  return matching;
}

TEST_F(TerminalTest, ABackgroundColourChosenInTheSettingsStaysAfterARestartAndCancelKeepsTheSchemeFile) {
  std::string chosen;
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
    const std::string before = terminal.Ask("color 4");
    chosen = PickBackground(terminal, 9);
    ASSERT_FALSE(chosen.empty());
    ASSERT_NE("color 4 " + chosen, before) << "the palette's colour differs from the black background";
    ASSERT_TRUE(terminal.Do("key Return"));
    EXPECT_EQ(terminal.Ask("await window 系统设置 !1", "window 系统设置"), "window 系统设置 0");
    Quit(terminal);
  }
  // With no scheme before, OK made the first one, and it is the current one at the next start.
  const std::string scheme = platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/ColorTempl.cfg"));
  EXPECT_NE(scheme.find("[我的方案]"), std::string::npos) << scheme.substr(0, 200);

  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  // The terminal comes back on the K-line page, where Enter keeps the chart.
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  if (PageKind(terminal.Ask("page")).rfind("105 6 600000", 0) != 0) ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(PageKind(terminal.Ask("page")).rfind("105 6 600000", 0), 0u);
  ASSERT_NE(terminal.Ask("await kline", "kline "), "");
  EXPECT_EQ(terminal.Ask("color 4"), "color 4 " + chosen);
  EXPECT_GE(PointsInColour(terminal, chosen), 10) << "the chart is painted on the chosen background";

  // The same change cancelled: the scheme file stays byte for byte, the colour as it was.
  const std::string kept = testsupport::ReadFile(folder + "Setting/ColorTempl.cfg");
  const std::string again = PickBackground(terminal, 15);
  ASSERT_FALSE(again.empty());
  EXPECT_NE(again, chosen);
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await window 系统设置 !1", "window 系统设置"), "window 系统设置 0");
  EXPECT_EQ(terminal.Ask("color 4"), "color 4 " + chosen);
  EXPECT_EQ(testsupport::ReadFile(folder + "Setting/ColorTempl.cfg"), kept);
  Quit(terminal);
}

// 工具 → 配色方案 lists the user's colour schemes: "无", greyed, before there is one. OK on the settings'
// colour page makes the first one of the colours shown; another background saved with 另存为 is
// listed beside it and is the current one, checked; the first chosen from the menu paints the
// page in its colours again.
TEST_F(TerminalTest, TheColourSchemeMenuListsTheSavedSchemesAndAppliesTheChosenOne) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::string original = terminal.Ask("color 4");
  ASSERT_GT(original.size(), 8u);
  EXPECT_EQ(terminal.Ask("menuitems 工具>配色方案"), "menuitems 工具>配色方案 ~无");
  ASSERT_TRUE(terminal.Do("menu 工具>系统设置"));
  ASSERT_EQ(terminal.Ask("await window 系统设置", "window 系统设置"), "window 系统设置 1");
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_EQ(terminal.Ask("await window 系统设置 !1", "window 系统设置"), "window 系统设置 0");
  EXPECT_EQ(terminal.Ask("menuitems 工具>配色方案"), "menuitems 工具>配色方案 我的方案*");
  // A second background saved as a scheme of its own.
  const std::string night = PickBackground(terminal, 9);
  ASSERT_FALSE(night.empty());
  ASSERT_NE("color 4 " + night, original);
  ASSERT_TRUE(terminal.Do("key alt+a"));
  ASSERT_EQ(terminal.Ask("await window 方案另存为", "window 方案另存为"), "window 方案另存为 1");
  ASSERT_TRUE(terminal.Do("type 夜间"));
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_EQ(terminal.Ask("await window 方案另存为 !1", "window 方案另存为"), "window 方案另存为 0");
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_EQ(terminal.Ask("await window 系统设置 !1", "window 系统设置"), "window 系统设置 0");
  EXPECT_EQ(terminal.Ask("menuitems 工具>配色方案"), "menuitems 工具>配色方案 我的方案|夜间*");
  EXPECT_EQ(terminal.Ask("color 4"), "color 4 " + night);
  // The first scheme chosen from the menu: the chart is painted on its background again.
  ASSERT_TRUE(terminal.Do("menu 工具>配色方案>我的方案"));
  EXPECT_EQ(terminal.Ask("color 4"), original);
  // The windows paint again in their own time.
  int painted = PointsInColour(terminal, original.substr(8));
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
       painted < 10 && std::chrono::steady_clock::now() < until;) {
    painted = PointsInColour(terminal, original.substr(8));
  }
  EXPECT_GE(painted, 10) << "the chart is painted in the chosen scheme";
  EXPECT_EQ(terminal.Ask("menuitems 工具>配色方案"), "menuitems 工具>配色方案 我的方案*|夜间");
  Quit(terminal);
}

}  // namespace
