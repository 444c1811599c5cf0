// The chart pages' tab labels as the user edits them: the K-line page's "另存模板..." names a new
// indicator template with its scope (the templates of other instruments not offered, one deleted
// for good), 工具 → 分时/日线顶部页签设置 → 添加 adds a top tab button, and 工具 → 右侧页签设置 fills the
// right-hand tab group of the intraday page.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Profile.h"
#include "tests/e2e/TerminalProcess.h"
#include "tests/e2e/TerminalTest.h"

namespace e2e {
namespace {

bool LabelWindowShown(TerminalProcess& terminal, const std::string& title) {
  return terminal.Ask("await window " + title, "window " + title + " ") == "window " + title + " 1";
}

bool LabelWindowGone(TerminalProcess& terminal, const std::string& title) {
  return terminal.Ask("window " + title, "window " + title + " ") == "window " + title + " 0";
}

std::string LabelDialogReport(TerminalProcess& terminal, const std::string& title) {
  return terminal.Ask("dialog " + title, "dialog " + title + " ");
}

// The rows of list `id` of a shown window.
std::vector<std::string> LabelListRows(TerminalProcess& terminal, int id, const std::string& title) {
  const std::string head = "listrowsof " + std::to_string(id) + " " + title + " ";
  const std::string line = terminal.Ask("listrowsof " + std::to_string(id) + " " + title, head);
  std::vector<std::string> rows;
  if (line.size() <= head.size()) return rows;
  const std::string rest = line.substr(head.size());
  const std::size_t blank = rest.find(' ');
  if (blank == std::string::npos) return rows;
  std::size_t start = blank + 1;
  while (start < rest.size()) {
    const std::size_t bar = rest.find('|', start);
    rows.push_back(rest.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return rows;
}

// Tab in a dialog until control `id` has the focus.
bool LabelTabTo(TerminalProcess& terminal, const std::string& title, int id) {
  const std::string focus = "focus:" + std::to_string(id) + " ";
  for (int tries = 0; tries < 20; ++tries) {
    if (LabelDialogReport(terminal, title).find(focus) != std::string::npos) return true;
    if (!terminal.Do("key Tab")) return false;
  }
  return false;
}

// "另存模板..." is taken on the press, and the dialog opens before the button comes up: the
// release goes to the page beneath the dialog.
bool OpenTemplateNameDialog(TerminalProcess& terminal) {
  const std::optional<Point> item = Where(terminal, "stripitem 另存模板...", true);
  return item.has_value() && terminal.Do("press " + item->Text()) && LabelWindowShown(terminal, "保存指标模板") &&
         terminal.Do("release " + item->Text());
}

std::string LabelStored(const std::string& path, const std::string& section, const std::string& key) {
  platform::ClearProfileCache();
  return platform::ReadProfileString(path, section, key, "<none>");
}

TEST_F(TerminalTest, TheKLinePageSavesANamedTemplateWithItsScope) {
  const std::string advance = folder + "Setting/AdvanceFile.cfg";
  ASSERT_TRUE(platform::WriteProfileString(advance, "Tab设置", "K线图里TAB选中项位置", "1"));
  ASSERT_TRUE(platform::WriteProfileString(advance, "技术-Tab公式分组", "均线量能", "KLINE,MA;VOL;|0,4353,600000"));
  ASSERT_TRUE(platform::WriteProfileString(advance, "技术-Tab公式分组", "浦发专用", "KLINE,MA;VOL;KDJ;|3,4353,600000"));
  ASSERT_TRUE(platform::WriteProfileString(advance, "技术-Tab公式分组", "手写模板", "KLINE;MACD;"));
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600001"));
  ASSERT_NE(terminal.Ask("await indicatortabs =均线量能", "indicatortabs ").find("另存模板..."), std::string::npos);

  ASSERT_TRUE(OpenTemplateNameDialog(terminal));
  // 浦发专用 belongs to 600000 alone.
  EXPECT_EQ(LabelListRows(terminal, 1318, "保存指标模板"), (std::vector<std::string>{"均线量能", "手写模板"}));
  const std::string opened = LabelDialogReport(terminal, "保存指标模板");
  EXPECT_NE(opened.find("10307:通用模板*"), std::string::npos) << opened;
  EXPECT_NE(opened.find("10308:\"国内股票市场\" 类型专用模板"), std::string::npos) << opened;
  // Choosing a template takes its name and scope over.
  ASSERT_TRUE(ClickAt(terminal, "left", "listrow 均线量能"));
  EXPECT_EQ(ControlText(LabelDialogReport(terminal, "保存指标模板"), 1316), "均线量能");
  // A new name for this instrument alone, switched to by itself.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1316"));
  ASSERT_TRUE(terminal.Do("key ctrl+a"));
  ASSERT_TRUE(terminal.Do("type 我的模板"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10325"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10131"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  ASSERT_TRUE(LabelWindowGone(terminal, "保存指标模板"));
  const std::string saved = LabelStored(advance, "技术-Tab公式分组", "我的模板");
  ASSERT_NE(saved, "<none>");
  EXPECT_EQ(saved.substr(saved.find('|')), "|65539,4353,600001") << saved;
  EXPECT_NE(terminal.Ask("await indicatortabs =我的模板*", "indicatortabs ").find("我的模板"), std::string::npos);

  // 删除 takes a template out of the file at once, Cancel or not.
  ASSERT_TRUE(OpenTemplateNameDialog(terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "listrow 手写模板"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 3"));
  EXPECT_EQ(LabelListRows(terminal, 1318, "保存指标模板"), (std::vector<std::string>{"均线量能", "我的模板"}));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
  ASSERT_TRUE(LabelWindowGone(terminal, "保存指标模板"));
  EXPECT_EQ(LabelStored(advance, "技术-Tab公式分组", "手写模板"), "<none>");
  EXPECT_EQ(terminal.Ask("await indicatortabs =均线量能|我的模板*", "indicatortabs "),
            "indicatortabs 指标|模板 均线量能|我的模板*|另存模板...");
  EXPECT_NE(LabelStored(advance, "技术-Tab公式分组", "浦发专用"), "<none>");
  Quit(terminal);
}

TEST_F(TerminalTest, TopTabButtonsAndRightHandTabsAreEditedFromTheToolsMenu) {
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  // The intraday page of a Shanghai share: its group of the right-hand tabs comes first.
  const std::string page = OpenInstrument(terminal, "600000");
  ASSERT_EQ(PageKind(page).rfind("96 ", 0), 0u) << page;

  ASSERT_TRUE(terminal.Do("menu 工具>分时/日线顶部页签设置"));
  ASSERT_TRUE(LabelWindowShown(terminal, "分时/日线顶部页签设置"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 5"));
  ASSERT_TRUE(LabelWindowShown(terminal, "添加..."));
  // A function without a picture is not taken.
  ASSERT_TRUE(LabelTabTo(terminal, "添加...", 10043));
  ASSERT_TRUE(terminal.Do("key Down"));
  EXPECT_EQ(ControlText(LabelDialogReport(terminal, "添加..."), 10043), "前一走势");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  EXPECT_TRUE(LabelWindowShown(terminal, "添加..."));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10037"));
  ASSERT_TRUE(terminal.Do("type up.bmp"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10038"));
  ASSERT_TRUE(terminal.Do("type 上一个"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  ASSERT_TRUE(LabelWindowGone(terminal, "添加..."));
  EXPECT_EQ(LabelListRows(terminal, 1459, "分时/日线顶部页签设置"), (std::vector<std::string>{"前一走势:up.bmp:上一个"}));
  EXPECT_EQ(LabelStored(folder + "Setting/AdvanceFile.cfg", "分时-顶部标签按钮", "1"), "up.bmp,0,6,,,上一个,前一走势");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  ASSERT_TRUE(LabelWindowGone(terminal, "分时/日线顶部页签设置"));

  ASSERT_TRUE(terminal.Do("menu 工具>右侧页签设置"));
  ASSERT_TRUE(LabelWindowShown(terminal, "右侧页签设置"));
  EXPECT_EQ(ControlText(LabelDialogReport(terminal, "右侧页签设置"), 10042), "分时走势-国内股票市场");
  for (const char* kind : {"笔", "价"}) {
    ASSERT_TRUE(ClickAt(terminal, "left", "control 5"));
    ASSERT_TRUE(LabelWindowShown(terminal, "添加..."));
    // The picture and the tip are not asked for; the kinds already listed are not offered.
    const std::string add = LabelDialogReport(terminal, "添加...");
    EXPECT_EQ(add.find("10037:"), std::string::npos) << add;
    ASSERT_TRUE(LabelTabTo(terminal, "添加...", 10043));
    ASSERT_TRUE(terminal.Do("key Down"));
    EXPECT_EQ(ControlText(LabelDialogReport(terminal, "添加..."), 10043), kind);
    ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
    ASSERT_TRUE(LabelWindowGone(terminal, "添加..."));
  }
  EXPECT_EQ(LabelListRows(terminal, 1459, "右侧页签设置"), (std::vector<std::string>{"40001-笔", "40002-价"}));
  const std::string rightTabs = folder + "Setting/RightTabFile.cfg";
  EXPECT_EQ(LabelStored(rightTabs, "个股", "1-1000"), "40001-笔;40002-价;");
  // 全部删除 keeps the group's key, empty; Cancel keeps what was written.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 4"));
  EXPECT_TRUE(LabelListRows(terminal, 1459, "右侧页签设置").empty());
  ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
  ASSERT_TRUE(LabelWindowGone(terminal, "右侧页签设置"));
  EXPECT_EQ(LabelStored(rightTabs, "个股", "1-1000"), "");
  Quit(terminal);
}

}  // namespace
}  // namespace e2e
