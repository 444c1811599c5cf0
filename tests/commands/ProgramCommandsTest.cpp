// The program's own commands: the display scale steps within its limits and its items follow
// them, the cost distribution inside the price figure toggles with its check mark, and the
// indicator calculator runs the work installed under its item.

#include <gtest/gtest.h>

#include "CommandTestViews.h"
#include "commands/CommandTargets.h"
#include "commands/ProgramCommands.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "frame/CommandUi.h"
#include "frame/MenuCommands.h"

namespace commandtests {
namespace {

class ProgramCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return platform::MessageBoxReply(platform::MessageBoxAnswer::Ok);
    });
  }
  void TearDown() override { platform::SetMessageBoxAnswerer({}); }

  frame::CommandUi Update(std::uint32_t command) {
    frame::CommandUi ui;
    ui.command = command;
    EXPECT_TRUE(commands::UpdateProgramCommand(ui)) << command;
    return ui;
  }

  CNotingFrame frame;
  settings::CSysConfig config;
  settings::ScopedSysConfig scope{&config};
  std::vector<std::string> boxes;
};

TEST_F(ProgramCommandsTest, TheScaleStepsWithinItsLimitsAndItsItemsFollow) {
  config.SetRawFontZoom(1.0f);
  EXPECT_FALSE(Update(kCommandScaleReset).enabled.value());
  ASSERT_TRUE(commands::RouteProgramCommand(frame, kCommandScaleUp));
  EXPECT_NEAR(config.GetFontZoom(), 1.1, 1e-6);
  EXPECT_TRUE(Update(kCommandScaleReset).enabled.value());
  // Up to the largest scale: the item that would go beyond it is disabled.
  for (int step = 0; step < 5; ++step) commands::RouteProgramCommand(frame, kCommandScaleUp);
  EXPECT_LE(config.GetFontZoom(), settings::CSysConfig::kMaxFontZoom + 1e-6);
  EXPECT_FALSE(Update(kCommandScaleUp).enabled.value());
  EXPECT_TRUE(Update(kCommandScaleDown).enabled.value());
  ASSERT_TRUE(commands::RouteProgramCommand(frame, kCommandScaleReset));
  EXPECT_EQ(config.GetFontZoom(), 1.0);
  for (int step = 0; step < 5; ++step) commands::RouteProgramCommand(frame, kCommandScaleDown);
  EXPECT_GE(config.GetFontZoom(), settings::CSysConfig::kMinFontZoom - 1e-6);
  EXPECT_FALSE(Update(kCommandScaleDown).enabled.value());
}

TEST_F(ProgramCommandsTest, TheCostDistributionMovesIntoThePriceFigureAndBack) {
  EXPECT_FALSE(Update(kCommandCostInPrice).checked.value());
  ASSERT_TRUE(commands::RouteProgramCommand(frame, kCommandCostInPrice));
  EXPECT_TRUE(Update(kCommandCostInPrice).checked.value());
  EXPECT_TRUE(config.TestFlags(settings::display_flag::kCostDisplay, 0));
  ASSERT_TRUE(commands::RouteProgramCommand(frame, kCommandCostInPrice));
  EXPECT_FALSE(Update(kCommandCostInPrice).checked.value());
}

// The cost groups' settings are greyed in the five-band mode, which has no groups; the feedback form
// and the groups' settings run their installed dialogs, or say they are not there.
TEST_F(ProgramCommandsTest, TheCostGroupsAndTheFeedbackFormRunTheirDialogs) {
  EXPECT_TRUE(Update(kCommandCostSettings).enabled.value());
  config.SetFlags(0x800000, 0);
  EXPECT_FALSE(Update(kCommandCostSettings).enabled.value());
  config.ClearFlags(0x800000, 0);
  for (const auto& [command, name] : {std::pair{kCommandCostSettings, "成本分布设置"}, std::pair{kCommandUserFeedback, "用户反馈"}}) {
    boxes.clear();
    ASSERT_TRUE(commands::RouteProgramCommand(frame, command));
    EXPECT_EQ(boxes, std::vector<std::string>{std::string("「") + name + "」暂不可用"});
    int runs = 0;
    commands::InstallCommandTarget(command, [&runs](childframe::CZQChildFrame&, std::uint32_t) { return ++runs > 0; });
    ASSERT_TRUE(commands::RouteProgramCommand(frame, command));
    commands::InstallCommandTarget(command, {});
    EXPECT_EQ(runs, 1) << name;
  }
}

// The calculator's item runs the work installed under it (the dialogs install the calculator).
TEST_F(ProgramCommandsTest, TheCalculatorRunsItsInstalledWork) {
  int opened = 0;
  commands::InstallCommandTarget(kCommandIndicatorCalculator, [&opened](childframe::CZQChildFrame&, std::uint32_t command) {
    opened += command == kCommandIndicatorCalculator ? 1 : 0;
    return true;
  });
  EXPECT_TRUE(commands::RouteProgramCommand(frame, kCommandIndicatorCalculator));
  commands::InstallCommandTarget(kCommandIndicatorCalculator, {});
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(commands::RouteProgramCommand(frame, 41700));
}

}  // namespace
}  // namespace commandtests
