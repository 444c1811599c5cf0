// The enabling pass: items enabled, checked, marked and relabelled by the page mode, the period,
// the record and the display switches of the active page view.

#include <gtest/gtest.h>

#include <optional>

#include "CommandTestViews.h"
#include "commands/CommandEnabling.h"
#include "commands/FunctionCommands.h"
#include "commands/HelpLinks.h"
#include "settings/CSysConfig.h"

namespace commandtests {
namespace {

struct UiState {
  bool decided = false;
  std::optional<bool> enabled;
  std::optional<bool> checked;
  std::optional<bool> radio;
  std::optional<std::string> text;
  bool operator==(const UiState&) const = default;
};

class CommandEnablingTest : public testing::Test {
 protected:
  UiState Update(std::uint32_t command, TestView kind, int mode = 0, int period = 6, std::uint16_t type = 0,
                 int recordKind = 0) {
    CNotingFrame frame;
    std::unique_ptr<CNotingView> view = MakeTestView(kind);
    if (view) {
      view->pageMode = mode;
      view->period = period;
      view->record.kind = recordKind;
      if (type != 0) view->record.code = foundation::StockCode(type, "600000");
      frame.AddView(view.get());
      frame.SetActiveView(view.get());
    }
    frame::CommandUi ui;
    ui.command = command;
    UiState state;
    state.decided = commands::UpdateViewCommand(frame, ui);
    state.enabled = ui.enabled;
    state.checked = ui.checked;
    state.radio = ui.radio;
    state.text = ui.text;
    return state;
  }

  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scope{&m_config};
};

UiState Enabled(bool on) { return {true, on, {}, {}, {}}; }
UiState Radio(bool on) { return {true, {}, {}, on, {}}; }
UiState Checked(bool on) { return {true, {}, on, {}, {}}; }
const UiState kUndecided{};

TEST_F(CommandEnablingTest, PageModesDecideTheChartCommands) {
  const struct {
    std::uint32_t command;
    TestView view;
    int mode;
    UiState expected;
  } cases[] = {
      // Without a program view (an information page) these stay usable.
      {30012, TestView::kNone, 0, Enabled(true)},
      {30013, TestView::kNone, 0, Enabled(true)},
      {30014, TestView::kNone, 0, Enabled(true)},
      {30082, TestView::kNone, 0, kUndecided},
      // Technical analysis (mode 4) against an intraday page (mode 3).
      {30012, TestView::kCutPage, 4, Enabled(false)},
      {30012, TestView::kCutPage, 3, Enabled(true)},
      {30013, TestView::kCutPage, 4, Enabled(true)},
      {30013, TestView::kCutPage, 3, Enabled(false)},
      {30038, TestView::kCutPage, 4, Enabled(true)},
      {30038, TestView::kCutPage, 0, Enabled(false)},
      // Line-study tools on chart pages in modes 4 and 5 only; other views keep the default.
      {30082, TestView::kCutPage, 5, Enabled(true)},
      {30082, TestView::kCutPage, 3, Enabled(false)},
      {30082, TestView::kMenuPage, 4, kUndecided},
      // Recent days in modes 3, 4, 5 and 15.
      {29937, TestView::kCutPage, 15, Enabled(true)},
      {29937, TestView::kCutPage, 6, Enabled(false)},
      {30070, TestView::kCutPage, 9, Enabled(true)},
      {30070, TestView::kCutPage, 10, Enabled(false)},
      {30071, TestView::kCutPage, 3, Enabled(false)},
      // The cross cursor: enabled in modes 3-9 of a chart page, checked by its switch.
      {29801, TestView::kCutPage, 4, {true, true, false, {}, {}}},
      {29801, TestView::kCutPage, 0, Enabled(false)},
      {29801, TestView::kMenuPage, 4, Enabled(false)},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Update(test.command, test.view, test.mode), test.expected)
        << "command " << test.command << " mode " << test.mode;
  }
  m_config.SetFlags(0x200, 0);
  EXPECT_EQ(Update(29801, TestView::kCutPage, 7), (UiState{true, true, true, {}, {}}));
}

TEST_F(CommandEnablingTest, PeriodsRecordsAndSwitchesDecideTheRest) {
  // The period radio marks follow the view's period, 9 and 10 included.
  EXPECT_EQ(Update(29849, TestView::kCutPage, 4, 6), Radio(true));
  EXPECT_EQ(Update(29844, TestView::kCutPage, 4, 6), Radio(false));
  EXPECT_EQ(Update(29852, TestView::kCutPage, 4, 9), Radio(true));
  EXPECT_EQ(Update(29853, TestView::kCutPage, 4, 10), Radio(true));

  // "个股资料": an exchange index has none, its shares have; a finance report row has none.
  EXPECT_EQ(Update(30014, TestView::kCutPage, 0, 6, 0x1100), Enabled(false));
  EXPECT_EQ(Update(30014, TestView::kCutPage, 0, 6, 0x1101), Enabled(true));
  EXPECT_EQ(Update(30014, TestView::kCutPage, 0, 6, 0x1101, 144), Enabled(false));
  EXPECT_EQ(Update(30648, TestView::kCutPage, 0, 6, 0x1100), Enabled(false));
  EXPECT_EQ(Update(30648, TestView::kCutPage, 0, 6, 0x1101), Enabled(true));
  EXPECT_EQ(Update(30040, TestView::kCutPage, 0, 6, 0x1101, 105), Enabled(true));
  EXPECT_EQ(Update(30040, TestView::kCutPage, 0, 6, 0x1101, 200), Enabled(false));

  // Ex-rights marks: forward, then backward.
  m_config.SetFlags(0x40000, 0);
  EXPECT_EQ(Update(29925, TestView::kCutPage), Checked(true));
  EXPECT_EQ(Update(29926, TestView::kCutPage), Checked(false));
  EXPECT_EQ(Update(29928, TestView::kCutPage), Checked(false));
  m_config.SetFlags(0x80000, 0);
  EXPECT_EQ(Update(29925, TestView::kCutPage), Checked(false));
  EXPECT_EQ(Update(29926, TestView::kCutPage), Checked(true));

  // Relabelled items.
  EXPECT_EQ(Update(29996, TestView::kNone).text, "全屏显示\tALT+ENTER");
  m_config.SetFlags(0x100, 0);
  EXPECT_EQ(Update(29996, TestView::kNone).text, "关闭全屏显示\tALT+ENTER");
  EXPECT_EQ(Update(29974, TestView::kCutPage).text, "显示右边信息栏");
  m_config.SetFlags(0x80, 0);
  EXPECT_EQ(Update(29974, TestView::kCutPage).text, "隐藏右边信息栏");

  // Without a connection nothing can be disconnected.
  EXPECT_EQ(Update(30005, TestView::kNone), Enabled(false));
}

TEST_F(CommandEnablingTest, FunctionCommandsFollowTheRecordTheTableAndTheLastChoice) {
  CNotingFrame frame;
  std::unique_ptr<CNotingView> view = MakeTestView(TestView::kCutPage);
  frame.AddView(view.get());
  frame.SetActiveView(view.get());
  const auto update = [&frame](std::uint32_t command) {
    frame::CommandUi ui;
    ui.command = command;
    const bool decided = commands::UpdateViewCommand(frame, ui);
    return UiState{decided, ui.enabled, ui.checked, ui.radio, ui.text};
  };

  // The contract lists mark the list the page shows (its word with bit 0x100), on that page only.
  view->record.kind = 272;
  view->record.flags = 27323 | 0x100;
  EXPECT_EQ(update(27323), Radio(true));
  EXPECT_EQ(update(27321), Radio(false));
  view->record.kind = 130;
  EXPECT_EQ(update(27323), kUndecided);

  // "大字报价" follows the option of the page's table.
  EXPECT_EQ(update(27332), Checked(false));
  view->tableOptions = 0x100000;
  EXPECT_EQ(update(27332), Checked(true));

  // On a sector-range page (mode 15) the range chosen last is checked.
  commands::RouteFunctionCommand(frame, 27820);
  view->pageMode = 15;
  EXPECT_EQ(update(27820), Checked(true));
  EXPECT_EQ(update(27821), Checked(false));
  view->pageMode = 0;
  EXPECT_EQ(update(27820), kUndecided);

  // Context help carries its check mark while the mode is on.
  frame::CommandUi help;
  help.command = 57669;
  EXPECT_TRUE(commands::UpdateHelpCommand(help));
  EXPECT_EQ(help.checked, false);
  commands::ToggleContextHelp(frame, false);
  EXPECT_TRUE(commands::UpdateHelpCommand(help));
  EXPECT_EQ(help.checked, true);
}

}  // namespace
}  // namespace commandtests
