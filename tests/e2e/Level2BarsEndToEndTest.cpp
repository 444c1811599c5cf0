// The Level-2 quote page reached as a user does (报价 → LEVEL2走势 on a stock's page, beside the
// test quote server): its two bars on the right and the empty one at the bottom, the simple bar's
// 逐 and 龙 tabs, the full bar dragged wider by its edge, and the next Level-2 window and the
// settings file keeping that width.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/SiteSettings.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;
using e2e::Where;

// The width the report gives a bar ("ID:WxH:…"), -1 when the bar is missing.
int BarWidth(const std::string& report, int id) {
  const std::string key = " " + std::to_string(id) + ":";
  const std::size_t at = report.find(key);
  if (at == std::string::npos) return -1;
  return std::stoi(report.substr(at + key.size()));
}

bool Has(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

TEST_F(TerminalTest, TheLevel2PageWithItsBars) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  // An ordinary page has none of these bars.
  EXPECT_EQ(terminal.Ask("lvl2bars", "lvl2bars"), "lvl2bars -");

  ASSERT_TRUE(terminal.Do("menu 报价>LEVEL2走势"));
  const std::string bars = terminal.Ask("await lvl2bars =picture:40054", "lvl2bars ");
  EXPECT_TRUE(Has(bars, ":R:shown:panel18")) << bars;
  EXPECT_TRUE(Has(bars, ":R:shown:panel19")) << bars;
  EXPECT_TRUE(Has(bars, " 4112:")) << bars;
  EXPECT_TRUE(Has(bars, ":B:shown")) << bars;
  EXPECT_TRUE(Has(bars, "tabs:逐*|龙")) << bars;
  EXPECT_TRUE(Has(bars, "host:1")) << bars;
  EXPECT_FALSE(Has(bars, "逐*|龙|逐")) << bars;
  EXPECT_NE(terminal.Ask("page", "page ").find("600000"), std::string::npos);
  // The page's intraday chart holds the day's points of the server's trend answer (the whole
  // sample day: the open and 240 minutes), though the bars' panels sent their own batch after the
  // chart's and the trend came in after it.
  const std::vector<std::string> trend = e2e::Words(terminal.Ask("await trend", "trend "));
  ASSERT_GE(trend.size(), 3u);
  EXPECT_EQ(trend[1], "600000");
  EXPECT_EQ(trend[2], "241");

  // 龙 and back to 逐.
  ASSERT_TRUE(ClickAt(terminal, "left", "lvl2tab 龙"));
  EXPECT_TRUE(Has(terminal.Ask("await lvl2bars =picture:40035", "lvl2bars "), "tabs:逐|龙*"));
  ASSERT_TRUE(ClickAt(terminal, "left", "lvl2tab 逐"));
  terminal.Ask("await lvl2bars =picture:40054", "lvl2bars ");

  // The full bar's edge dragged 80 pixels towards the page.
  const int before = BarWidth(bars, 4104);
  ASSERT_GT(before, 100) << bars;
  const std::optional<e2e::Point> edge = Where(terminal, "lvl2edge 4104", true);
  ASSERT_TRUE(edge.has_value());
  // Pressed on the edge, moved in two steps (the frame follows each move once the program is idle
  // again), let go.
  const std::string to = std::to_string(edge->x - 80) + " " + std::to_string(edge->y);
  ASSERT_TRUE(terminal.Do("press " + edge->Text()));
  ASSERT_TRUE(terminal.Do("move " + std::to_string(edge->x - 40) + " " + std::to_string(edge->y)));
  terminal.Ask("lvl2bars", "lvl2bars ");
  ASSERT_TRUE(terminal.Do("move " + to));
  terminal.Ask("lvl2bars", "lvl2bars ");
  ASSERT_TRUE(terminal.Do("release " + to));
  const std::string wider = terminal.Ask("lvl2bars", "lvl2bars ");
  const int after = BarWidth(wider, 4104);
  EXPECT_NEAR(after, before + 80, 2) << wider;
  // Let go of the edge: the size is written under the Shanghai class at once.
  const std::string profile = folder + "Setting/FennoStar.ini";
  platform::ClearProfileCache();
  std::array<std::byte, 8> bytes{};
  EXPECT_EQ(foundation::ReadIniBinary("右小图宽度", "4096", bytes, profile), 16);
  std::int32_t stored = 0;
  std::memcpy(&stored, bytes.data(), 4);
  EXPECT_EQ(stored, after);

  // The page closed (each bar writes its sizes as it goes, the last one's stay) and opened again
  // from the stock's page: the new window's bars start at the width stored then.
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
  EXPECT_EQ(terminal.Ask("await lvl2bars =-", "lvl2bars"), "lvl2bars -");
  platform::ClearProfileCache();
  bytes = {};
  EXPECT_EQ(foundation::ReadIniBinary("右小图宽度", "4096", bytes, profile), 16);
  std::memcpy(&stored, bytes.data(), 4);
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 报价>LEVEL2走势"));
  std::string second = terminal.Ask("await lvl2bars =picture:40054", "lvl2bars ");
  // The bars take the stored width once the page hands them its instrument: asked again a bounded
  // number of times.
  for (e2e::Deadline patience; std::abs(BarWidth(second, 4104) - stored) > 2 && patience.Pending();) {
    second = terminal.Ask("lvl2bars", "lvl2bars ");
  }
  EXPECT_NEAR(BarWidth(second, 4104), stored, 2) << second;
  EXPECT_NEAR(BarWidth(second, 4105), stored, 2) << second;
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
  Quit(terminal);
}

}  // namespace
