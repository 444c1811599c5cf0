// The history player over figures of its own: the tool bar's order, the steps of every button on
// every figure, the ends of the range, the date jump, the play timer and its speed box, the
// refused speeds, a page with nothing to replay, and the cancel that ends every figure's replay.

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTimeEdit>
#include <algorithm>
#include <memory>
#include <vector>

#include "charts/kline/CDrawTechKLine.h"
#include "controls/ToolBarEx.h"
#include "dialogs/tools/ReplayDlg.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "views/CZQView.h"

namespace {

using namespace dialogs;
namespace rp = replay;

// A figure that replays `end` bars and answers a fixed bar for every date.
class FakeFigure : public charts::CKLineReplay {
 public:
  FakeFigure(int end, int found) : m_end(end), m_found(found) {}
  int GetReplayEnd() const override { return m_end; }
  int GetReplayPos() const override { return m_pos; }
  void BeginReplay() override {
    m_on = true;
    m_pos = 0;
  }
  void EndReplay() override { m_on = false; }
  void StepReplay(int n) override {
    steps.push_back(n);
    if (m_on) m_pos = std::clamp(m_pos + n, 0, m_end);
  }
  bool GetReplayBarTime(int, charts::ReplayTime*) const override { return false; }
  int FindBarByTime(const charts::ReplayTime& time) const override {
    asked = time;
    return m_found;
  }
  bool IsOn() const { return m_on; }
  void Place(int pos) { m_pos = pos; }

  std::vector<int> steps;
  mutable charts::ReplayTime asked;

 private:
  int m_end;
  int m_pos = 0;
  int m_found;
  bool m_on = false;
};

class TestPlayer : public CReplayDlg {
 public:
  TestPlayer(views::CZQView* view, std::vector<FakeFigure*> figures) : CReplayDlg(view), m_fakes(std::move(figures)) {}

 protected:
  std::vector<Figure> TakeFigures() const override {
    std::vector<Figure> figures;
    for (FakeFigure* fake : m_fakes) figures.push_back({fake, nullptr});
    return figures;
  }

 private:
  std::vector<FakeFigure*> m_fakes;
};

std::vector<std::uint32_t> Commands(const controls::CFrameToolBar* bar) {
  std::vector<std::uint32_t> commands;
  for (const QAction* action : bar->actions()) commands.push_back(action->isSeparator() ? 0 : action->data().toUInt());
  return commands;
}

QAction* ActionOf(const controls::CFrameToolBar* bar, std::uint32_t command) {
  for (QAction* action : bar->actions()) {
    if (!action->isSeparator() && action->data().toUInt() == command) return action;
  }
  return nullptr;
}

class Player : public testing::Test {
 protected:
  void SetUp() override { view.SetPageMode(4); }
  void Open(TestPlayer& player) { ASSERT_TRUE(player.Create(kReplayTemplate)); }

  views::CZQView view;
  FakeFigure first{100, -1};
  FakeFigure second{100, -1};
};

TEST(ReplaySpeed, OnlyWholeNumbersFromOneToTheFastestAreTaken) {
  const struct {
    const char* text;
    std::optional<int> speed;
  } cases[] = {
      {"120", 120}, {"1", 1}, {" 60 ", 60}, {"60000", 60000}, {"60001", std::nullopt}, {"", std::nullopt},
      {"0", std::nullopt}, {"-5", std::nullopt}, {"abc", std::nullopt}, {"12a", std::nullopt},
      {"999999999999", std::nullopt}, {"   ", std::nullopt}, {"1.5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseReplaySpeed(c.text), c.speed) << "\"" << c.text << "\"";
}

TEST(ReplaySteps, EachButtonStepsByItsCount) {
  const struct {
    std::uint32_t command;
    int step;
  } cases[] = {{rp::kFastBack, -10}, {rp::kFastForward, 10}, {rp::kForward, 1}, {rp::kBack, -1},
               {rp::kToStart, -100}, {rp::kToEnd, 100},      {rp::kPlay, 0},    {40057, 0}};
  for (const auto& c : cases) EXPECT_EQ(ReplayStepOf(c.command, 100), c.step) << c.command;
}

TEST_F(Player, OpensWithTheButtonsInTheirOrderAndEveryFigureReplaying) {
  TestPlayer player(&view, {&first, &second});
  Open(player);
  EXPECT_EQ(player.windowTitle(), QStringLiteral("历史播放器："));
  EXPECT_NEAR(player.windowOpacity(), 180.0 / 255.0, 0.01);
  ASSERT_NE(player.ToolBar(), nullptr);
  EXPECT_EQ(Commands(player.ToolBar()), (std::vector<std::uint32_t>{rp::kPlay, 0, rp::kBack, rp::kFastBack,
                                                                      rp::kFastForward, rp::kForward, 0, rp::kToStart,
                                                                      rp::kToEnd}));
  EXPECT_TRUE(ActionOf(player.ToolBar(), rp::kPlay)->isCheckable());
  EXPECT_EQ(ActionOf(player.ToolBar(), rp::kFastForward)->text(), QStringLiteral("快速前进"));
  EXPECT_TRUE(first.IsOn());
  EXPECT_TRUE(second.IsOn());
  EXPECT_EQ(player.FigureCount(), 2u);
  EXPECT_EQ(player.GetDlgItemText(rp::kPosition), "0/100");
  EXPECT_EQ(player.GetDlgItemText(rp::kSpeed), "120");
  auto* track = qobject_cast<QSlider*>(player.GetDlgItem(rp::kTrack));
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->maximum(), 100);
  EXPECT_FALSE(player.IsPlaying());
}

// The date picker is for the chart page kinds only; the time picker for every page.
TEST_F(Player, TheDateIsChosenOnlyOnChartPages) {
  const struct {
    int mode;
    bool date;
  } cases[] = {{3, false}, {4, true}, {5, true}, {6, false}, {9, false}};
  for (const auto& c : cases) {
    view.SetPageMode(c.mode);
    TestPlayer player(&view, {&first});
    Open(player);
    EXPECT_EQ(player.GetDlgItem(rp::kDate)->isEnabled(), c.date) << c.mode;
    EXPECT_TRUE(player.GetDlgItem(rp::kTime)->isEnabled()) << c.mode;
    player.DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
  }
}

TEST_F(Player, StepsGoToEveryFigureAndStopAtTheEnds) {
  TestPlayer player(&view, {&first, &second});
  Open(player);
  first.Place(7);
  second.Place(7);
  const struct {
    std::uint32_t command;
    int step;
    const char* shown;
  } presses[] = {
      {rp::kToStart, -100, "0/100"},   // from 7 of 100 by -100, landing on 0
      {rp::kToEnd, 100, "100/100"},
      {rp::kFastBack, -10, "90/100"},
      {rp::kBack, -1, "89/100"},
      {rp::kFastForward, 10, "99/100"},
      {rp::kFastForward, 10, "100/100"},  // the figure stops at the end
      {rp::kForward, 1, "100/100"},
  };
  for (const auto& press : presses) {
    first.steps.clear();
    second.steps.clear();
    player.DispatchMessage(platform::kMsgCommand, press.command, 0);
    EXPECT_EQ(first.steps, std::vector<int>{press.step}) << press.command;
    EXPECT_EQ(second.steps, std::vector<int>{press.step}) << press.command;
    EXPECT_EQ(player.GetDlgItemText(rp::kPosition), press.shown) << press.command;
  }
  EXPECT_EQ(qobject_cast<QSlider*>(player.GetDlgItem(rp::kTrack))->value(), 100);
  // Enter (OK) does nothing: the player stays and so does the replay.
  player.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_TRUE(first.IsOn());
  EXPECT_EQ(player.ModalResult(), -1);
}

TEST_F(Player, TheDateJumpTakesTheFirstFigureThatFindsABar) {
  FakeFigure none{100, -1};
  FakeFigure found{100, 42};
  TestPlayer player(&view, {&none, &found});
  Open(player);
  none.Place(5);
  found.Place(5);
  auto* date = qobject_cast<QDateEdit*>(player.GetDlgItem(rp::kDate));
  auto* time = qobject_cast<QTimeEdit*>(player.GetDlgItem(rp::kTime));
  ASSERT_NE(date, nullptr);
  ASSERT_NE(time, nullptr);
  date->setDate(QDate(2024, 6, 14));
  time->setTime(QTime(10, 35, 0));
  qobject_cast<QAbstractButton*>(player.GetDlgItem(rp::kGo))->click();
  EXPECT_EQ(found.asked.year, 2024);
  EXPECT_EQ(found.asked.month, 6);
  EXPECT_EQ(found.asked.day, 14);
  EXPECT_EQ(found.asked.dayOfWeek, 5);
  EXPECT_EQ(found.asked.hour, 10);
  EXPECT_EQ(found.asked.minute, 35);
  EXPECT_EQ(none.steps, std::vector<int>{37});  // 42 - 5, on every figure
  EXPECT_EQ(player.GetDlgItemText(rp::kPosition), "42/100");
}

TEST_F(Player, ADateNoFigureHasLeavesThePosition) {
  TestPlayer player(&view, {&first, &second});
  Open(player);
  first.Place(9);
  qobject_cast<QAbstractButton*>(player.GetDlgItem(rp::kGo))->click();
  EXPECT_TRUE(first.steps.empty());
  EXPECT_TRUE(second.steps.empty());
  EXPECT_EQ(first.GetReplayPos(), 9);
}

TEST_F(Player, PlayingStepsAtTheSpeedAndLocksTheSpeedBox) {
  const struct {
    const char* speed;
    int period;
  } cases[] = {{"120", 500}, {"60", 1000}, {"7", 8571}, {"60000", 1}};
  for (const auto& c : cases) {
    TestPlayer player(&view, {&first});
    Open(player);
    player.SetDlgItemText(rp::kSpeed, c.speed);
    QAction* play = ActionOf(player.ToolBar(), rp::kPlay);
    ASSERT_NE(play, nullptr);
    play->trigger();
    EXPECT_TRUE(player.IsPlaying()) << c.speed;
    EXPECT_EQ(player.TimerPeriod(), c.period) << c.speed;
    EXPECT_FALSE(player.GetDlgItem(rp::kSpeed)->isEnabled());
    EXPECT_TRUE(play->isChecked());
    EXPECT_EQ(play->data().toUInt(), rp::kPause);
    EXPECT_EQ(play->text(), QStringLiteral("暂停"));
    first.steps.clear();
    player.DispatchMessage(platform::kMsgTimer, rp::kTimerId, 0);
    EXPECT_EQ(first.steps, std::vector<int>{1}) << c.speed;
    play->trigger();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.GetDlgItem(rp::kSpeed)->isEnabled());
    EXPECT_FALSE(play->isChecked());
    EXPECT_EQ(play->data().toUInt(), rp::kPlay);
    player.DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
  }
}

TEST_F(Player, ABadSpeedIsRefusedAndNothingPlays) {
  for (const char* speed : {"", "0", "-5", "abc", "123456789012"}) {
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    TestPlayer player(&view, {&first});
    Open(player);
    player.SetDlgItemText(rp::kSpeed, speed);
    QAction* play = ActionOf(player.ToolBar(), rp::kPlay);
    play->trigger();
    EXPECT_FALSE(player.IsPlaying()) << speed;
    EXPECT_FALSE(play->isChecked()) << speed;
    EXPECT_TRUE(player.GetDlgItem(rp::kSpeed)->isEnabled()) << speed;
    ASSERT_EQ(boxes.Requests().size(), 1u) << speed;
    EXPECT_EQ(boxes.Requests()[0].text, kReplaySpeedRefused);
    player.DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
  }
}

TEST_F(Player, APageWithoutAFigureOffersNothing) {
  TestPlayer player(&view, {});
  Open(player);
  EXPECT_EQ(player.GetDlgItemText(rp::kPosition), "0/0");
  ASSERT_NE(player.ToolBar(), nullptr);
  EXPECT_FALSE(player.ToolBar()->isEnabled());
  for (const int id : {rp::kGo, rp::kSpeed, rp::kDate, rp::kTime}) EXPECT_FALSE(player.GetDlgItem(id)->isEnabled()) << id;
  player.DispatchMessage(platform::kMsgCommand, rp::kToEnd, 0);  // nothing to step, nothing breaks
  player.DispatchMessage(platform::kMsgCommand, rp::kGo, 0);
  EXPECT_EQ(player.GetDlgItemText(rp::kPosition), "0/0");
}

TEST_F(Player, CancelEndsTheReplayOfEveryFigure) {
  {
    TestPlayer player(&view, {&first, &second});
    Open(player);
    ActionOf(player.ToolBar(), rp::kPlay)->trigger();
    ASSERT_TRUE(player.IsPlaying());
    player.DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
    EXPECT_FALSE(first.IsOn());
    EXPECT_FALSE(second.IsOn());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.FigureCount(), 0u);
    // The timer is gone with the list: a late tick steps nothing.
    first.steps.clear();
    player.DispatchMessage(platform::kMsgTimer, rp::kTimerId, 0);
    EXPECT_TRUE(first.steps.empty());
  }
  // A player that goes without a cancel leaves no figure replaying either.
  {
    TestPlayer player(&view, {&first});
    Open(player);
    ASSERT_TRUE(first.IsOn());
  }
  EXPECT_FALSE(first.IsOn());
}

}  // namespace
