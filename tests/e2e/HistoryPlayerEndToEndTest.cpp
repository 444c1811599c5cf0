// The history player and the colour dialog of an indicator's lines reached as the user reaches
// them: 分析 → 历史重演 on 600000's day bars steps the chart with the player's tool bar and Escape
// ends the replay; 修改颜色... in the MACD area's menu recolours and widens its DIF line.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "tests/e2e/TerminalProcess.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::ControlText;
using e2e::TerminalTest;

const std::string kPlayer = "历史播放器：";

struct Replay {
  int on = -1;
  int position = -1;
  int end = -1;
};

Replay AskReplay(e2e::TerminalProcess& terminal) {
  const std::vector<std::string> words = e2e::Words(terminal.Ask("replay"));
  Replay replay;
  if (words.size() != 4) return replay;
  replay.on = std::stoi(words[1]);
  replay.position = std::stoi(words[2]);
  replay.end = std::stoi(words[3]);
  return replay;
}

std::string PositionText(e2e::TerminalProcess& terminal) {
  return ControlText(terminal.Ask("dialog " + kPlayer, "dialog "), 1007);
}

TEST_F(TerminalTest, TheHistoryPlayerStepsTheDayBarsAndEscapeEndsTheReplay) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  terminal.Ask("await kline", "kline ");
  const std::vector<std::string> bars = e2e::Words(terminal.Ask("kline"));
  ASSERT_GE(bars.size(), 3u);
  const int count = std::stoi(bars[2]);
  ASSERT_GT(count, 30);

  ASSERT_TRUE(terminal.Do("menu 分析>历史重演"));
  ASSERT_EQ(terminal.Ask("await window " + kPlayer, "window "), "window " + kPlayer + " 1");
  Replay replay = AskReplay(terminal);
  EXPECT_EQ(replay.on, 1);
  EXPECT_EQ(replay.position, 0);
  EXPECT_EQ(replay.end, count);  // every bar of the page is in the range
  EXPECT_EQ(PositionText(terminal), "0/" + std::to_string(count));

  // Each press steps the chart and the position text together.
  const struct {
    const char* button;
    int position;
  } presses[] = {
      {"快速前进", 10}, {"快速前进", 20}, {"前进", 21}, {"后退", 20}, {"快速后退", 10},
      {"到结束位置", count}, {"快速前进", count}, {"到初始位置", 0},
  };
  for (const auto& press : presses) {
    ASSERT_TRUE(ClickAt(terminal, "left", std::string("tool ") + press.button)) << press.button;
    replay = AskReplay(terminal);
    EXPECT_EQ(replay.position, press.position) << press.button;
    EXPECT_EQ(PositionText(terminal), std::to_string(press.position) + "/" + std::to_string(count)) << press.button;
  }

  // 播放 steps on by itself, twice a second at the 120 bars a minute the box starts with.
  ASSERT_TRUE(ClickAt(terminal, "left", "tool 播放"));
  int played = 0;
  for (e2e::Deadline patience; played < 2 && patience.Pending();) {
    played = AskReplay(terminal).position;
  }
  EXPECT_GE(played, 2);
  ASSERT_TRUE(ClickAt(terminal, "left", "tool 暂停"));
  const int paused = AskReplay(terminal).position;
  EXPECT_EQ(AskReplay(terminal).position, paused);

  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("window " + kPlayer, "window "), "window " + kPlayer + " 0");
  replay = AskReplay(terminal);
  EXPECT_EQ(replay.on, 0);
  Quit(terminal);
}

// The fault: during a replay the quote panel beside the chart kept the quote of the store's last
// day while the chart showed an earlier bar. It follows the bar the chart shows last, and shows its
// own quote again when the replay ends.
TEST_F(TerminalTest, TheQuotePanelFollowsTheReplayedBar) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  terminal.Ask("await kline", "kline ");
  const int count = std::stoi(e2e::Words(terminal.Ask("kline"))[2]);
  // The page's bars are the last of the store's day file (read here from the program's folder).
  std::vector<marketdata::DayRecord> bars;
  {
    e2e::FolderData data;
    const foundation::StockCode code(0x1101, "600000");
    ASSERT_GT(marketdata::ReadBarFile(marketdata::GetDataFilePath(&code, marketdata::kKindDayBars), bars), 30u);
  }
  ASSERT_GE(static_cast<int>(bars.size()), count);
  const std::size_t first = bars.size() - static_cast<std::size_t>(count);
  // Unadjusted: the page's oldest bar is the file's.
  EXPECT_EQ(terminal.Ask("klinebar"), "klinebar " + std::to_string(bars[first].date) + " " + std::to_string(bars[first].open) +
                                          " " + std::to_string(bars[first].close));
  const auto price = [](std::int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value / 1000.0);
    return std::string(text);
  };
  const auto cells = [&terminal] {
    terminal.Send("panelcells");
    return terminal.WaitForLine("panelcells ").value_or("");
  };
  // The panel's own quote, once it has come.
  std::string before = cells();
  for (int wait = 0; wait < 100 && before.find("|成交=－|") != std::string::npos; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    before = cells();
  }
  ASSERT_NE(before.find("|成交="), std::string::npos) << before;
  ASSERT_EQ(before.find("|成交=－|"), std::string::npos) << before;

  ASSERT_TRUE(terminal.Do("menu 分析>历史重演"));
  ASSERT_EQ(terminal.Ask("await window " + kPlayer, "window "), "window " + kPlayer + " 1");
  for (const char* press : {"快速前进", "快速前进", "前进", "后退", "快速后退", "快速前进"}) {
    ASSERT_TRUE(ClickAt(terminal, "left", std::string("tool ") + press)) << press;
    const int position = AskReplay(terminal).position;
    ASSERT_GE(position, 2);
    const marketdata::DayRecord& bar = bars[first + static_cast<std::size_t>(position) - 1];
    const marketdata::DayRecord& previous = bars[first + static_cast<std::size_t>(position) - 2];
    const std::string shown = cells();
    for (const auto& [caption, value] : {std::pair{"成交=", bar.close}, std::pair{"开盘=", bar.open},
                                         std::pair{"最高=", bar.high}, std::pair{"最低=", bar.low},
                                         std::pair{"涨跌=", std::abs(bar.close - previous.close)}}) {
      EXPECT_NE(shown.find(std::string("|") + caption + price(value) + "|"), std::string::npos)
          << press << " " << position << ": " << caption << price(value) << " in " << shown;
    }
    // The day's volume in lots, as the volume area shows it: in 万 from 10,001 lots on.
    char volume[32];
    if (bar.volume < 10001) std::snprintf(volume, sizeof volume, "%u", bar.volume);
    else std::snprintf(volume, sizeof volume, "%.2f万", bar.volume / 10000.0);
    EXPECT_NE(shown.find(std::string("|总手=") + volume + "|"), std::string::npos) << volume << " in " << shown;
    // The replayed day has no ratio of its own to today's five-day average.
    EXPECT_NE(shown.find("|量比=－|"), std::string::npos) << shown;
  }
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("window " + kPlayer, "window "), "window " + kPlayer + " 0");
  EXPECT_EQ(cells(), before);
  Quit(terminal);
}

TEST_F(TerminalTest, TheLineColourDialogRecoloursTheMacdLines) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  terminal.Ask("await kline", "kline ");
  const std::string before = terminal.Ask("linecolours");
  const std::size_t macd = before.find("MACD:");
  ASSERT_NE(macd, std::string::npos) << before;
  // The area of MACD: the count of areas listed before it.
  int area = 0;
  for (std::size_t at = before.find(' '); at < macd; at = before.find(';', at + 1)) ++area;
  --area;
  ASSERT_GE(area, 0);

  ASSERT_TRUE(terminal.Do("pick 修改颜色..."));
  ASSERT_TRUE(ClickAt(terminal, "right", "area " + std::to_string(area)));
  const std::string title = "设置 \" MACD \" 颜色...";
  ASSERT_EQ(terminal.Ask("await window " + title, "window "), "window " + title + " 1");
  // DIF is listed first and chosen; red is the sixth colour, 3 the third width.
  const std::string dialog = terminal.Ask("dialog " + title, "dialog ");
  EXPECT_EQ(ControlText(dialog, 10042), "DIF") << dialog;
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1135"));
  for (const char* key : {"Home", "Down", "Down", "Down", "Down", "Down", "Return"}) ASSERT_TRUE(terminal.Do(std::string("key ") + key));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1151"));
  for (const char* key : {"Home", "Down", "Down", "Return"}) ASSERT_TRUE(terminal.Do(std::string("key ") + key));
  // 取消 closes; the line keeps what was chosen.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
  EXPECT_EQ(terminal.Ask("window " + title, "window "), "window " + title + " 0");
  const std::string after = terminal.Ask("linecolours");
  EXPECT_NE(after.find("DIF=0000ff/3/"), std::string::npos) << after;
  Quit(terminal);
}

}  // namespace
