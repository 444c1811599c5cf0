// 修改数据 on 600000's day bars, as a user reaches it: the chart's menu opens the editor, a double
// click on a bar shows it, the close typed anew and 保存修改 change the page's bar (shown again by the
// next double click), and 保存到文件 writes the page's bars, the changed one among them, whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::ClickAt;
using e2e::ControlText;
using e2e::TerminalTest;

const std::string kTitle = "数据维护 （鼠标双击后面选中指定日期K线）";


TEST_F(TerminalTest, KLineDataEditorChangesAndSavesABar) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  terminal.Ask("await kline", "kline ");
  // The page's menu (the menu key) offers 修改数据.
  ASSERT_TRUE(terminal.Do("pick 修改数据"));
  ASSERT_TRUE(terminal.Do("key menu"));
  ASSERT_EQ(terminal.Ask("await window " + kTitle, "window "), "window " + kTitle + " 1");

  // A double click on a bar shows it; the page does nothing else.
  const std::string pageBefore = terminal.Ask("page", "page ");
  ASSERT_TRUE(ClickAt(terminal, "double", "bar 3"));
  std::string dialog = terminal.Ask("dialog " + kTitle, "dialog ");
  const std::string date = ControlText(dialog, 10132);
  ASSERT_EQ(date.size(), 8u) << dialog;
  EXPECT_NE(ControlText(dialog, 1161), "") << dialog;
  EXPECT_EQ(terminal.Ask("page", "page "), pageBefore);

  // The close typed anew and 保存修改: the edits empty; the bar shown again carries the new close.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1161"));
  ASSERT_TRUE(terminal.Do("key ctrl+a"));
  ASSERT_TRUE(terminal.Do("type 12.34"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10070"));
  dialog = terminal.Ask("dialog " + kTitle, "dialog ");
  EXPECT_EQ(ControlText(dialog, 10132), "") << dialog;
  ASSERT_TRUE(ClickAt(terminal, "double", "bar 3"));
  dialog = terminal.Ask("dialog " + kTitle, "dialog ");
  EXPECT_EQ(ControlText(dialog, 10132), date) << dialog;
  EXPECT_EQ(ControlText(dialog, 1161), "12.34") << dialog;

  // 保存到文件: the page's bars, whole, the changed close among them.
  const std::string path = folder + "修改数据/日线/600000.day";
  ASSERT_TRUE(terminal.Do("file " + path));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10065"));
  terminal.Ask("dialog " + kTitle, "dialog ");
  const std::string saved = testsupport::ReadFile(path);
  ASSERT_GE(saved.size(), 400u);
  EXPECT_EQ(saved.size() % 40, 0u);
  bool found = false;
  std::string closes;
  for (std::size_t at = 0; at + 40 <= saved.size(); at += 40) {
    std::uint32_t barDate = 0;
    std::int32_t close = 0;
    std::memcpy(&barDate, saved.data() + at, 4);
    std::memcpy(&close, saved.data() + at + 16, 4);
    if (std::to_string(barDate) == date) {
      found = close == 12340;  // prices of the store in thousandths
      closes += std::to_string(close) + " ";
    }
  }
  EXPECT_TRUE(found) << closes << saved.size();

  ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
  Quit(terminal);
}

}  // namespace
