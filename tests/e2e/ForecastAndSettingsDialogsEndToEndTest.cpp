// The K-line forecast, the list of drawn lines, the cost-distribution groups, the feedback form
// and the change-icon dialog reached as the user reaches them: menu items, keys and clicks on the
// dialogs' controls; what the dialogs show is read back, the profile after the close, and the
// request the test quote server receives.

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <optional>
#include <vector>
#include <string>

#include "foundation/IniStore.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalProcess.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::TerminalTest;

class SettingsDialogsEndToEnd : public TerminalTest {
 protected:
  // The controls of the shown dialog, "ID:TEXT|…", once it shows.
  static std::string Dialog(e2e::TerminalProcess& terminal, const std::string& title) {
    const std::string line = terminal.Ask("await dialog " + title, "dialog " + title + " ");
    const std::size_t controls = line.find(' ', line.find("focus:"));
    return controls == std::string::npos ? std::string("-") : line.substr(controls + 1);
  }
  // The text a control of the dialog shows.
  static std::string Field(const std::string& controls, int id) {
    const std::string key = std::to_string(id) + ":";
    const std::string all = "|" + controls;
    const std::size_t at = all.find("|" + key);
    if (at == std::string::npos) return "-";
    const std::size_t from = at + 1 + key.size();
    return all.substr(from, all.find('|', from) - from);
  }
  static QDate DateOfText(const std::string& text) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(\\d+)年(\\d+)月(\\d+)日$")).match(QString::fromStdString(text));
    if (!match.hasMatch()) return {};
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
  }
  static bool Click(e2e::TerminalProcess& terminal, int id) {
    return e2e::ClickAt(terminal, "left", "control " + std::to_string(id));
  }
  // Clears the focused edit and types the text.
  static void Retype(e2e::TerminalProcess& terminal, const std::string& text) {
    ASSERT_TRUE(terminal.Do("key ctrl+A"));
    ASSERT_TRUE(terminal.Do("key Delete"));
    terminal.Send("type " + text);
    ASSERT_TRUE(terminal.WaitForLine("typed " + text).has_value());
  }
};

// 分析 → K线预测 on the daily page of 600000: 下一天 makes a flat bar on the next trading day with
// every percentage "0.00"; +10 typed into the close percentage raises the close by a tenth; 应用 and
// 确定 put it in, and the chart shows one bar more.
TEST_F(SettingsDialogsEndToEnd, TheKLineForecastFromTheAnalysisMenu) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::vector<std::string> before = e2e::Words(terminal.Ask("kline"));
  ASSERT_GE(before.size(), 3u);
  ASSERT_TRUE(terminal.Do("menu 分析>K线预测"));
  const std::string opened = Dialog(terminal, "未来预测：");
  EXPECT_NE(Field(opened, 11448).find("600000"), std::string::npos) << opened;
  const QDate last = DateOfText(Field(opened, 11450));
  ASSERT_TRUE(last.isValid()) << opened;
  const double lastClose = std::stod(Field(opened, 11431));

  ASSERT_TRUE(Click(terminal, 11429));
  const std::string next = Dialog(terminal, "未来预测：");
  const QDate date = DateOfText(Field(next, 11450));
  ASSERT_TRUE(date.isValid()) << next;
  EXPECT_GT(date, last);
  EXPECT_LE(date.dayOfWeek(), 5) << next;  // never a Saturday or a Sunday
  EXPECT_EQ(last.dayOfWeek() == 5 ? last.addDays(3) : last.addDays(1), date);
  for (const int id : {11449, 11436, 11437, 11438, 11439, 1003}) EXPECT_EQ(Field(next, id), "0.00") << id << " " << next;
  for (const int id : {11430, 11432, 11433}) EXPECT_EQ(Field(next, id), Field(next, 11431)) << id;
  EXPECT_DOUBLE_EQ(std::stod(Field(next, 11431)), lastClose);

  ASSERT_TRUE(Click(terminal, 11436));
  ASSERT_NO_FATAL_FAILURE(Retype(terminal, "+10"));
  const std::string typed = Dialog(terminal, "未来预测：");
  EXPECT_NEAR(std::stod(Field(typed, 11431)), lastClose * 1.1, 0.011) << typed;
  EXPECT_EQ(Field(typed, 11431).front(), ' ');
  ASSERT_TRUE(Click(terminal, 11427));
  ASSERT_TRUE(Click(terminal, 1));
  EXPECT_EQ(terminal.Ask("window 未来预测："), "window 未来预测： 0");
  // The chart holds the new bar, once, and shows it at its right end, before the few bars' room
  // that the K-line right margin ("K线右边边界宽度", 24 pixels) leaves free.
  const std::vector<std::string> after = e2e::Words(terminal.Ask("kline"));
  ASSERT_GE(after.size(), 3u);
  EXPECT_EQ(std::stoi(after[2]), std::stoi(before[2]) + 1);
  const std::vector<std::string> nav = e2e::Words(terminal.Ask("klinenav"));
  ASSERT_EQ(nav.size(), 7u);
  const int lastBar = std::stoi(after[2]) - 1;
  EXPECT_LE(std::stoi(nav[4]), lastBar) << terminal.Ask("klinenav");
  EXPECT_GE(std::stoi(nav[5]), lastBar) << terminal.Ask("klinenav");
  EXPECT_LE(std::stoi(nav[5]) - lastBar, 3) << terminal.Ask("klinenav");
  Quit(terminal);
}

// 取消 left the invented bars in the live chart and the real last bar overwritten: the forecast's
// pushes are undone when the dialog is cancelled, and the chart shows the store's bars again.
TEST_F(SettingsDialogsEndToEnd, TheKLineForecastCancelledPutsTheRealBarsBack) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::string real = terminal.Ask("lastbar 0");
  const std::string realBefore = terminal.Ask("lastbar 1");
  ASSERT_EQ(e2e::Words(real).size(), 9u) << real;
  ASSERT_TRUE(terminal.Do("menu 分析>K线预测"));
  Dialog(terminal, "未来预测：");
  // The real last bar changed: its close a tenth above the close before it, applied.
  ASSERT_TRUE(Click(terminal, 11436));
  ASSERT_NO_FATAL_FAILURE(Retype(terminal, "+10"));
  ASSERT_TRUE(Click(terminal, 11427));
  const std::string changed = terminal.Ask("lastbar 0");
  EXPECT_NE(changed, real) << "the applied close is drawn";
  // 下一天 and 应用: one bar more.
  ASSERT_TRUE(Click(terminal, 11429));
  Dialog(terminal, "未来预测：");
  ASSERT_TRUE(Click(terminal, 11427));
  const std::vector<std::string> grown = e2e::Words(terminal.Ask("lastbar 0"));
  ASSERT_EQ(grown.size(), 9u);
  EXPECT_EQ(std::stoi(grown[2]), std::stoi(e2e::Words(real)[2]) + 1);
  // 取消: the store's bars again, the last one as it was and none after it.
  ASSERT_TRUE(Click(terminal, 2));
  EXPECT_EQ(terminal.Ask("await window 未来预测： !1", "window "), "window 未来预测： 0");
  EXPECT_EQ(terminal.Ask("lastbar 0"), real);
  EXPECT_EQ(terminal.Ask("lastbar 1"), realBefore);
  Quit(terminal);
}

// Two segments drawn with the line-study tool bar, 分析 → 画线工具 → 画线列表 lists them; 删除 takes
// the first away from the list and the chart.
TEST_F(SettingsDialogsEndToEnd, TheListOfDrawnLines) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_TRUE(terminal.Do("key ctrl+X"));
  for (const auto& [from, to] : {std::pair{"bar 30", "bar 5"}, std::pair{"bar 25", "bar 2"}}) {
    ASSERT_TRUE(e2e::ClickAt(terminal, "left", "tool 线段"));
    const std::optional<e2e::Point> first = e2e::Where(terminal, from, true);
    const std::optional<e2e::Point> second = e2e::Where(terminal, to, true);
    ASSERT_TRUE(first.has_value() && second.has_value());
    ASSERT_TRUE(terminal.Do("drag " + first->Text() + " " + second->Text()));
  }
  ASSERT_EQ(terminal.Ask("studies"), "studies 2 30084 30084");
  ASSERT_TRUE(terminal.Do("menu 分析>画线工具>画线列表"));
  EXPECT_EQ(terminal.Ask("await listrowsof 1201 画线列表", "listrowsof "), "listrowsof 1201 画线列表 2 线段|线段");
  ASSERT_TRUE(Click(terminal, 106));
  EXPECT_EQ(terminal.Ask("listrowsof 1201 画线列表", "listrowsof "), "listrowsof 1201 画线列表 1 线段");
  EXPECT_EQ(terminal.Ask("studies"), "studies 1 30084");
  ASSERT_TRUE(Click(terminal, 3));
  EXPECT_EQ(terminal.Ask("studies"), "studies 0");
  ASSERT_TRUE(Click(terminal, 2));
  Quit(terminal);
}

// 分析 → 成本分布设置: a full list refuses another group; the third row deleted and 25 added give
// 10, 20, 25, 40 … 100, written whole to the profile.
TEST_F(SettingsDialogsEndToEnd, TheCostDistributionGroups) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 分析>成本分布设置"));
  const std::string rows = terminal.Ask("await listrowsof 1005 成本分布设置", "listrowsof ");
  ASSERT_NE(rows.find(" 10 10天"), std::string::npos) << rows;
  const bool flame = rows.find("天前") != std::string::npos;
  const std::string word = flame ? "前" : "内";
  auto add = [&](const std::string& days) {
    ASSERT_TRUE(Click(terminal, 1306));
    ASSERT_EQ(terminal.Ask("await window 添加成本分布", "window "), "window 添加成本分布 1");
    terminal.Send("type " + days);
    ASSERT_TRUE(terminal.WaitForLine("typed " + days).has_value());
    ASSERT_TRUE(terminal.Do("key Return"));
  };
  add("25");
  EXPECT_EQ(terminal.WaitForLine("box "), "box 现在最多只能设置10组数据");
  // The third row chosen with a click, then 删除.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "listrow 30天" + word + "成本分布"));
  ASSERT_TRUE(Click(terminal, 1016));
  const std::string fewer = terminal.Ask("listrowsof 1005 成本分布设置", "listrowsof ");
  EXPECT_NE(fewer.find(" 9 10天"), std::string::npos) << fewer;
  EXPECT_EQ(fewer.find("30天"), std::string::npos) << fewer;
  add("25");
  const std::string after = terminal.Ask("listrowsof 1005 成本分布设置", "listrowsof ");
  EXPECT_NE(after.find(" 10 10天" + word + "成本分布|20天" + word + "成本分布|25天" + word + "成本分布|40天"),
            std::string::npos)
      << after;
  ASSERT_TRUE(Click(terminal, 2));
  Quit(terminal);
  platform::ClearProfileCache();
  const std::string stored =
      platform::ReadProfileString(folder + "Setting/FennoStar.ini", "UserData", "MoveCostData", "");
  // The record of 148 bytes: the flame days at 60, the activity days at 100, their counts at 140, 144.
  const std::vector<std::byte> bytes = foundation::DecodeLetterPairs(stored);
  ASSERT_EQ(bytes.size(), 148u) << stored.size();
  auto wordAt = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | std::to_integer<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(value);
  };
  std::vector<std::int32_t> days;
  for (std::size_t i = 0; i < 10; ++i) days.push_back(wordAt((flame ? 60 : 100) + 4 * i));
  EXPECT_EQ(days, (std::vector<std::int32_t>{10, 20, 25, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(wordAt(flame ? 140 : 144), 10);
}

// 帮助 → 用户反馈 beside the test quote server: the text typed and 提交 send one 3092 request of the
// head and whole units of eight bytes; the form stays open and empty.
TEST_F(SettingsDialogsEndToEnd, FeedbackReachesTheQuoteServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 帮助>用户反馈"));
  const std::string opened = Dialog(terminal, "用户反馈");
  EXPECT_EQ(Field(opened, 1000), "我要建议*") << opened;
  ASSERT_TRUE(Click(terminal, 1004));
  terminal.Send("type good");
  ASSERT_TRUE(terminal.WaitForLine("typed good").has_value());
  ASSERT_TRUE(Click(terminal, 1));
  const std::optional<std::string> received = server.Command("received 3092", "received ");
  ASSERT_TRUE(received.has_value());
  const std::vector<std::string> words = e2e::Words(*received);
  ASSERT_EQ(words.size(), 4u) << *received;
  EXPECT_EQ(words[2], "1");
  const int size = std::stoi(words[3]);
  EXPECT_GE(size, 28);
  EXPECT_EQ((size - 20) % 8, 0) << size;
  const std::string after = Dialog(terminal, "用户反馈");
  EXPECT_EQ(Field(after, 1004), "") << after;
  ASSERT_TRUE(Click(terminal, 2));
  Quit(terminal);
}

// Ctrl+Alt+Shift+6: "更改图标"; the icon file chosen with "..." (the program's own icon, unedited),
// 更改 writes NewFenno.ico into the program folder and says so; a second 更改 is refused by the copy.
TEST_F(SettingsDialogsEndToEnd, TheChangeIconDialogByItsKey) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("key ctrl+alt+shift+6"));
  ASSERT_EQ(terminal.Ask("await window 更改图标", "window "), "window 更改图标 1");
  const std::string icon = folder + "res/main.ico";
  ASSERT_TRUE(terminal.Do("file " + icon));
  ASSERT_TRUE(Click(terminal, 10064));
  EXPECT_EQ(Field(Dialog(terminal, "更改图标"), 10036), icon);
  ASSERT_TRUE(Click(terminal, 1));
  EXPECT_EQ(terminal.WaitForLine("box "), "box 更改成功，更改后的文件是：" + folder + "NewFenno.ico!");
  EXPECT_EQ(testsupport::ReadFile(folder + "NewFenno.ico"), testsupport::ReadFile(icon));
  ASSERT_TRUE(Click(terminal, 1));
  EXPECT_EQ(terminal.WaitForLine("box "), "box 不能将文件" + icon + "复制到" + folder + "NewFenno.ico");
  ASSERT_TRUE(Click(terminal, 2));
  Quit(terminal);
}

}  // namespace
