// The ex-rights events reached as the user reaches them, on the terminal's own sample store:
// 功能 → 财务/除权数据 on the K-line page of 600000, an event added with 新增 (Alt+A) and typed into
// "除权数据", which the forward-adjusted page takes at once; 分析 → 高级复权 with one event's check
// mark cleared by the space bar, 前复权 switching every event on again, and the command again
// bringing up the one window with the page's instrument; a code typed into the window and Enter in
// the keyboard entry switching it to that stock; 除权引入 and 财务引入 with files chosen in the picker.

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

void PutU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift & 0xFF));
}

void PutF32(std::string& out, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  PutU32(out, bits);
}

// An ex-rights file of one Shanghai A share: its events as (day, bonus, dividend) per share.
std::string ExRightsFile(const std::string& code, const std::vector<std::tuple<QDate, float, float>>& events) {
  std::string out(12, '\0');
  out += std::string("\x01\x11", 2) + code + std::string(8, '\0');
  for (const auto& [day, bonus, dividend] : events) {
    PutU32(out, static_cast<std::uint32_t>(QDateTime(day, QTime(0, 0)).toSecsSinceEpoch()));
    for (const float amount : {bonus, 0.0f, 0.0f, dividend}) PutF32(out, amount);
  }
  PutU32(out, 0xFFFFFFFFu);
  return out;
}

// A finance file of the 166-byte form: the codes with their words 1 to 39.
std::string FinanceFile(const std::vector<std::string>& codes) {
  std::string out(8, '\0');
  for (const std::string& code : codes) {
    out += std::string(4, '\0') + code;
    for (int word = 1; word <= 39; ++word) PutF32(out, static_cast<float>(word));
  }
  return out;
}

class ExRightsEndToEnd : public e2e::TerminalTest {
 protected:
  // The daily K-line page of the code with its bars there, then 分析 → 前复权: the oldest bar as the
  // page shows it adjusted forward (the sample's stocks have events after it).
  static std::vector<std::string> OpenAdjusted(e2e::TerminalProcess& terminal, const std::string& code) {
    std::vector<std::string> bar;
    OpenKLine(terminal, code);
    if (terminal.Ask("await kline", "kline ") == "kline -") return bar;
    const long raw = Close(FirstBar(terminal));
    if (!terminal.Do("menu 分析>前复权")) return bar;
    return ChangedBar(terminal, raw);
  }
  // The oldest bar of the K-line page: date, open, close ("klinebar -" without one).
  static std::vector<std::string> FirstBar(e2e::TerminalProcess& terminal) {
    return e2e::Words(terminal.Ask("klinebar"));
  }
  static long Close(const std::vector<std::string>& bar) { return bar.size() == 4 ? std::atol(bar[3].c_str()) : -1; }
  // The first bar once its close differs from `before` (or after a few looks).
  static std::vector<std::string> ChangedBar(e2e::TerminalProcess& terminal, long before) {
    std::vector<std::string> bar;
    for (int look = 0; look < 5; ++look) {
      bar = FirstBar(terminal);
      if (Close(bar) != before) break;
    }
    return bar;
  }
};

TEST_F(ExRightsEndToEnd, AnEventAddedInTheEditorAdjustsTheKLinePage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  const std::vector<std::string> before = OpenAdjusted(terminal, "600000");
  ASSERT_EQ(before.size(), 4u) << terminal.StandardError();

  ASSERT_TRUE(terminal.Do("menu 功能>财务/除权数据"));
  ASSERT_EQ(terminal.Ask("await window 财务/除权数据", "window "), "window 财务/除权数据 1");
  const std::string opened = terminal.Ask("dialog 财务/除权数据", "dialog 财务/除权数据 ");
  EXPECT_NE(opened.find("10082:浦发银行"), std::string::npos) << opened;
  const std::string events = terminal.Ask("listrows 财务/除权数据", "listrows ");
  const std::vector<std::string> words = e2e::Words(events);
  ASSERT_GE(words.size(), 3u) << events;
  const int count = std::atoi(words[2].c_str());
  EXPECT_GT(count, 0) << events;

  // 新增: the new event opens on today; Tab on to 送股, ten per ten shares, Enter confirms.
  ASSERT_TRUE(terminal.Do("key alt+a"));
  ASSERT_EQ(terminal.Ask("await window 除权数据", "window "), "window 除权数据 1");
  // Tab steps through the day's parts first.
  bool onBonus = false;
  for (int tabs = 0; tabs < 8 && !onBonus; ++tabs) {
    onBonus = terminal.Ask("dialog 除权数据", "dialog 除权数据 ").starts_with("dialog 除权数据 focus:1211 ");
    if (!onBonus) ASSERT_TRUE(terminal.Do("key Tab"));
  }
  ASSERT_TRUE(onBonus);
  ASSERT_TRUE(terminal.Do("type 10"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(terminal.Ask("window 除权数据"), "window 除权数据 0");
  const QDate today = QDate::currentDate();
  const std::string day = today.toString(QStringLiteral("yyyy/MM/dd")).toStdString();
  const std::string after = terminal.Ask("listrows 财务/除权数据", "listrows ");
  EXPECT_NE(after.find("listrows 财务/除权数据 " + std::to_string(count + 1) + " "), std::string::npos) << after;
  EXPECT_NE(after.find("|" + day + ":10:::"), std::string::npos) << after;

  // Every bar lies before the new event: forward-adjusted, its prices are halved.
  const std::vector<std::string> adjusted = ChangedBar(terminal, Close(before));
  ASSERT_EQ(adjusted.size(), 4u);
  EXPECT_EQ(adjusted[1], before[1]);
  EXPECT_NEAR(static_cast<double>(Close(adjusted)), Close(before) / 2.0, 1.0) << before[3] << " " << adjusted[3];
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("window 财务/除权数据"), "window 财务/除权数据 0");
  Quit(terminal);
}

TEST_F(ExRightsEndToEnd, TheAdvancedWindowSwitchesSingleEvents) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  const std::vector<std::string> all = OpenAdjusted(terminal, "600000");
  ASSERT_EQ(all.size(), 4u) << terminal.StandardError();

  ASSERT_TRUE(terminal.Do("menu 分析>高级复权"));
  ASSERT_EQ(terminal.Ask("await window 高级复权", "window "), "window 高级复权 1");
  const std::string shown = terminal.Ask("dialog 高级复权", "dialog 高级复权 ");
  const std::size_t at = shown.find("10082:");
  ASSERT_NE(at, std::string::npos) << shown;
  const std::string caption = shown.substr(at, shown.find('|', at) - at);
  EXPECT_NE(terminal.Ask("await listrows 高级复权", "listrows "), "listrows 高级复权 -");
  // The space bar clears the first event's check mark: the oldest bar loses that adjustment.
  ASSERT_TRUE(terminal.Do("key space"));
  const std::vector<std::string> without = ChangedBar(terminal, Close(all));
  EXPECT_NE(Close(without), Close(all));
  // 前复权 switches every event on again.
  ASSERT_TRUE(terminal.Do("menu 分析>前复权"));
  EXPECT_EQ(Close(ChangedBar(terminal, Close(without))), Close(all));

  // The command again brings the one window up with the page's instrument.
  ASSERT_TRUE(terminal.Do("menu 分析>高级复权"));
  EXPECT_NE(terminal.Ask("await dialog 高级复权 =" + caption, "dialog 高级复权 ").find(caption), std::string::npos);
  const std::string windows = terminal.Ask("windows");
  EXPECT_EQ(windows.find("高级复权"), windows.rfind("高级复权")) << windows;

  // A code typed into the window opens the keyboard entry; Enter there shows that stock's events.
  const std::string before = terminal.Ask("listrows 高级复权", "listrows ");
  ASSERT_TRUE(terminal.Do("type 600001"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string switched = terminal.Ask("await dialog 高级复权 !" + caption, "dialog 高级复权 ");
  EXPECT_EQ(switched.find(caption), std::string::npos) << switched;
  EXPECT_NE(switched.find("10082:"), std::string::npos) << switched;
  const std::string other = terminal.Ask("listrows 高级复权", "listrows ");
  EXPECT_NE(other, "listrows 高级复权 -");
  EXPECT_NE(other, before);
  // Enter belonged to the entry: no event editor opened behind it.
  EXPECT_EQ(terminal.Ask("window 除权数据"), "window 除权数据 0");
  Quit(terminal);
}

// 除权引入 reads the stocks of the file and keeps the events of every other stock; a file with nothing
// whole in it changes nothing; 财务引入 tells the records it read.
TEST_F(ExRightsEndToEnd, ImportsTellWhatTheyReadAndKeepTheOtherStocksEvents) {
  const std::string whole = ExRightsFile("600001", {{QDate(2012, 1, 4), 0.5f, 0.1f}, {QDate(2014, 6, 3), 0.0f, 0.2f}});
  const std::string file = testsupport::WriteFile("import/S.PWR", whole);
  const std::string cut = testsupport::WriteFile("import/CUT.PWR", whole.substr(0, 20));
  const std::string finance = testsupport::WriteFile("import/S.FIN", FinanceFile({"600000", "600001"}));
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  OpenKLine(terminal, "600000");
  ASSERT_NE(terminal.Ask("await kline", "kline "), "kline -");

  ASSERT_TRUE(terminal.Do("menu 功能>财务/除权数据"));
  ASSERT_EQ(terminal.Ask("await window 财务/除权数据", "window "), "window 财务/除权数据 1");
  const std::string own = terminal.Ask("await listrows 财务/除权数据", "listrows ");
  ASSERT_NE(own, "listrows 财务/除权数据 -");

  ASSERT_TRUE(terminal.Do("file " + cut));
  ASSERT_TRUE(terminal.Do("key alt+i"));
  EXPECT_EQ(terminal.WaitForLine("picker "), "picker 引入数据");
  EXPECT_EQ(terminal.WaitForLine("box "), "box 导入了 0 组除权数据!");
  EXPECT_EQ(terminal.Ask("listrows 财务/除权数据", "listrows "), own);

  ASSERT_TRUE(terminal.Do("file " + file));
  ASSERT_TRUE(terminal.Do("key alt+i"));
  EXPECT_EQ(terminal.WaitForLine("picker "), "picker 引入数据");
  EXPECT_EQ(terminal.WaitForLine("box "), "box 导入了 1 组除权数据!");
  // 600000 is not in the file: its events stay, in the window and in the stored file.
  EXPECT_EQ(terminal.Ask("listrows 财务/除权数据", "listrows "), own);
  const std::string stored = testsupport::ReadFile(folder + "Setting/default.PWR");
  EXPECT_NE(stored.find("600000"), std::string::npos);
  EXPECT_NE(stored.find("600001"), std::string::npos);

  // The code typed into the window shows 600001's events: those of the file alone.
  const std::string shown = terminal.Ask("dialog 财务/除权数据", "dialog 财务/除权数据 ");
  const std::size_t at = shown.find("10082:");
  ASSERT_NE(at, std::string::npos) << shown;
  const std::string caption = shown.substr(at, shown.find('|', at) - at);
  ASSERT_TRUE(terminal.Do("type 600001"));
  ASSERT_TRUE(terminal.Do("key Return"));
  terminal.Ask("await dialog 财务/除权数据 !" + caption, "dialog 财务/除权数据 ");
  const std::string other = terminal.Ask("listrows 财务/除权数据", "listrows ");
  EXPECT_NE(other.find("listrows 财务/除权数据 2 "), std::string::npos) << other;
  EXPECT_NE(other.find(" 2012/01/04:5:::1|"), std::string::npos) << other;
  EXPECT_NE(other.find("|2014/06/03::::2"), std::string::npos) << other;

  ASSERT_TRUE(terminal.Do("file " + finance));
  ASSERT_TRUE(terminal.Do("key alt+r"));
  EXPECT_EQ(terminal.WaitForLine("picker "), "picker 引入数据");
  EXPECT_EQ(terminal.WaitForLine("box "), "box 导入了 2 组财务数据!");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("window 财务/除权数据"), "window 财务/除权数据 0");
  Quit(terminal);
}

}  // namespace
