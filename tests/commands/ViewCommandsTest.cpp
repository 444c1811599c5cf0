// The main-menu block as the page frame routes it: which view, page, dialog or frame function
// each command reaches, for each kind of active page view; the display switches it flips.

#include <gtest/gtest.h>

#include "CommandTestViews.h"
#include "childframe/AlarmCommands.h"
#include "childframe/FrameHooks.h"
#include "childframe/MultiPeriodPrompt.h"
#include "commands/CommandRouting.h"
#include "commands/CommandTargets.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "settings/CSysConfig.h"

namespace commandtests {
namespace {

class ViewCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    Calls().clear();
    commands::InstallCommandRouting();
    m_openPage = childframe::InstallOpenPageHook([](std::int32_t command) -> childframe::CZQChildFrame* {
      Calls().push_back("page " + std::to_string(command));
      return nullptr;
    });
    platform::SetMessageBoxAnswerer([](const platform::MessageBoxRequest& request) {
      Calls().push_back("box " + request.text);
      return platform::MessageBoxReply(platform::MessageBoxAnswer::Ok);
    });
    commands::InstallQuickPageCommand([](childframe::CZQChildFrame&, std::string_view text) {
      Calls().push_back("quick " + std::string(text));
      return true;
    });
    commands::InstallSystemSettings([](childframe::CZQChildFrame&, int page) {
      Calls().push_back("settings page " + std::to_string(page));
      return 1;
    });
    commands::InstallCommandTarget(29815, [](childframe::CZQChildFrame&, std::uint32_t command) {
      Calls().push_back("target " + std::to_string(command));
      return true;
    });
  }
  void TearDown() override {
    commands::InstallCommandTarget(29815, {});
    commands::InstallSystemSettings({});
    commands::InstallQuickPageCommand({});
    platform::SetMessageBoxAnswerer({});
    childframe::InstallOpenPageHook(m_openPage);
    commands::UninstallCommandRouting();
  }

  // Sends the command to a frame whose active view is of the kind; what was called.
  std::vector<std::string> Run(std::uint32_t command, TestView kind) {
    CNotingFrame frame;
    std::unique_ptr<CNotingView> view = MakeTestView(kind);
    if (view) {
      frame.AddView(view.get());
      frame.SetActiveView(view.get());
    }
    Calls().clear();
    platform::SendMessage(frame.Handle(), platform::kMsgCommand, command, 0);
    return Calls();
  }

  childframe::OpenPageHook m_openPage;
  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scope{&m_config};
};

using Expected = std::vector<std::string>;

TEST_F(ViewCommandsTest, EachCommandReachesItsTarget) {
  const struct {
    std::uint32_t command;
    TestView view;
    Expected calls;
  } cases[] = {
      // Keys to the page view on the user's behalf.
      {29975, TestView::kCutPage, {"key 38 synthetic"}},
      {29975, TestView::kMenuPage, {}},
      {29863, TestView::kCutPage, {"key 46 synthetic"}},
      {29882, TestView::kMenuPage, {"key 46 synthetic"}},
      {30050, TestView::kCutPage, {"key 13 synthetic"}},
      {30014, TestView::kCutPage, {"key 121 flags 4096 synthetic"}},
      {30015, TestView::kReport, {"key 13 synthetic"}},
      {29806, TestView::kReport, {"key 9 synthetic"}},
      {29806, TestView::kCutPage, {}},
      // Going back: a menu page closes its menu, a chart page goes back.
      {30009, TestView::kMenuPage, {"key 27 synthetic"}},
      {30009, TestView::kCutPage, {"back"}},
      {30017, TestView::kMenuPage, {"key 27 synthetic"}},
      // Line-study tools and the commands no row takes go to a chart page only.
      {30082, TestView::kCutPage, {"view command 30082"}},
      {30082, TestView::kMenuPage, {}},
      {30030, TestView::kCutPage, {"view command 30030"}},
      {30030, TestView::kNone, {}},
      // Pages.
      {30121, TestView::kNone, {"page 30121"}},
      {30118, TestView::kCutPage, {}},
      {30054, TestView::kCutPage, {"page 26041"}},
      {30054, TestView::kNone, {}},
      // Quick page commands, then the page view gets the command too.
      {29887, TestView::kCutPage, {"quick 130;768", "view command 29887"}},
      {29889, TestView::kCutPage, {"quick 130;512", "view command 29889"}},
      {29892, TestView::kNone, {"quick 96;49"}},
      // The settings sheet on its page (an unknown identifier opens the first page).
      {30000, TestView::kNone, {"settings page 0"}},
      {29993, TestView::kNone, {"settings page 1"}},
      {29883, TestView::kNone, {"settings page 7"}},
      {29885, TestView::kNone, {"settings page 0"}},
      // The price alarms are not there yet: the items say so.
      {29812, TestView::kNone, {"box 「预警开关」暂不可用"}},
      {29813, TestView::kNone, {"box 「预警设置」暂不可用"}},
      {29814, TestView::kNone, {"box 「预警列表」暂不可用"}},
      // Installed work, and work that is not there yet.
      {29815, TestView::kCutPage, {"target 29815"}},
      {29818, TestView::kCutPage, {"box 「期货计算器」暂不可用"}},
      {29862, TestView::kNone, {"box 「请选择技术指标」暂不可用"}},
      {30070, TestView::kCutPage, {"box 「历史重演」暂不可用"}},
      // Without a connection the initialisation data stay: nothing would replace them.
      {29894, TestView::kNone, {"box 未连接主站，不能重新初始化数据。"}},
      // Commands without effect.
      {30018, TestView::kCutPage, {}},
      {29875, TestView::kCutPage, {}},
      {30035, TestView::kCutPage, {}},
      // A period opens the default page first; without one the command ends.
      {29849, TestView::kCutPage, {"page -1"}},
      // Recent days need a main object.
      {29937, TestView::kCutPage, {}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Run(test.command, test.view), test.calls)
        << "command " << test.command << " view " << static_cast<int>(test.view);
  }
}

// Once the price alarms are there, the alarm items reach them through the frame's host commands.
TEST_F(ViewCommandsTest, AlarmItemsReachTheAlarmsOnceTheyAreThere) {
  childframe::InstallAlarmCommands([](childframe::CZQChildFrame&, std::int32_t, std::intptr_t) { return 1; });
  EXPECT_EQ(Run(29812, TestView::kNone), Expected{"host 40 1"});
  EXPECT_EQ(Run(29813, TestView::kNone), Expected{"host 42 0"});
  EXPECT_EQ(Run(29814, TestView::kNone), Expected{"host 41 1"});
  childframe::InstallAlarmCommands({});
}

TEST_F(ViewCommandsTest, DisplaySwitchesFlipTogether) {
  // The cross cursor: on shows it with a key, off leaves the cursor mode.
  EXPECT_EQ(Run(29801, TestView::kCutPage), Expected{"key 37 synthetic"});
  EXPECT_TRUE(m_config.TestFlags(0x200, 0));
  EXPECT_EQ(Run(29801, TestView::kCutPage), Expected{"back"});
  EXPECT_FALSE(m_config.TestFlags(0x200, 0));

  // The right information bar and its mirror bit move together; only on a chart page.
  Run(29974, TestView::kCutPage);
  EXPECT_TRUE(m_config.TestFlags(0x80 | 0x20000000, 0));
  Run(29974, TestView::kMenuPage);
  EXPECT_TRUE(m_config.TestFlags(0x80 | 0x20000000, 0));
  Run(29974, TestView::kCutPage);
  EXPECT_FALSE(m_config.TestFlags(0x80, 0));
  EXPECT_FALSE(m_config.TestFlags(0x20000000, 0));
}

TEST_F(ViewCommandsTest, ExRightsCycleRunsForwardBackwardNone) {
  m_config.SetFlags(0x40000, 0);  // forward adjustment on
  const struct {
    bool on;
    bool backward;
  } expected[] = {{true, true}, {false, false}, {true, false}, {true, true}};
  for (const auto& step : expected) {
    Run(29929, TestView::kCutPage);
    EXPECT_EQ(m_config.TestFlags(0x40000, 0), step.on);
    EXPECT_EQ(m_config.TestFlags(0x80000, 0), step.backward);
  }
  // Without a view the adjustment stays as it is.
  Run(29928, TestView::kNone);
  EXPECT_TRUE(m_config.TestFlags(0x80000, 0));
}

TEST_F(ViewCommandsTest, TheMultiPeriodPromptDecidesWhetherTheCommandGoesOn) {
  bool confirm = false;
  commands::InstallCommandTarget(29852, [&confirm](childframe::CZQChildFrame&, std::uint32_t command) {
    Calls().push_back("prompt " + std::to_string(command));
    return confirm;
  });
  EXPECT_EQ(Run(29852, TestView::kCutPage), (Expected{"prompt 29852"})) << "Cancel drops the command";
  confirm = true;
  EXPECT_EQ(Run(29852, TestView::kCutPage), (Expected{"prompt 29852", "page -1"}));
  {
    // A frame that sets the period itself holds the prompt off.
    childframe::MultiPeriodPromptGuard guard;
    EXPECT_EQ(Run(29852, TestView::kCutPage), (Expected{"page -1"}));
  }
  commands::InstallCommandTarget(29852, {});
}

TEST_F(ViewCommandsTest, CommandsOutsideTheRangesAreLeftToTheFrame) {
  EXPECT_EQ(Run(57600, TestView::kCutPage), Expected{});
  commands::UninstallCommandRouting();
  EXPECT_EQ(Run(29975, TestView::kCutPage), Expected{}) << "without the routing nothing is routed";
}

}  // namespace
}  // namespace commandtests
