#include <gtest/gtest.h>

#include "controls/dialogs/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

namespace mb = controls::mb;
using platform::MessageBoxAnswer;
using platform::MessageBoxRecorder;
using platform::MessageBoxReply;

namespace {

TEST(DontAskAgain, ATickedBoxIsRememberedWithItsAnswer) {
  MessageBoxRecorder recorder(MessageBoxAnswer::Yes);
  recorder.SetReply(MessageBoxReply(MessageBoxAnswer::No, true));
  const std::uint32_t type = mb::kYesNo | mb::kIconQuestion | mb::kPrompt;
  const int first = controls::MessageBoxDontAskAgain(nullptr, "切换到全屏状态?", "", type, 0, 0, "切换到全屏状态");
  EXPECT_EQ(first, 7 | 0x2000000);
  ASSERT_EQ(recorder.Requests().size(), 1u);
  EXPECT_EQ(recorder.Requests()[0].title, "提示");
  EXPECT_EQ(recorder.Requests()[0].checkText, "下次不再提示!");
  EXPECT_EQ(recorder.Requests()[0].style.buttons, platform::MessageBoxButtons::YesNo);
  const std::string file = controls::AgainFilePath();
  EXPECT_EQ(platform::ReadProfileString(file, "切换到全屏状态", "33554432", "?"), "0");

  // Fault pinned: a question not asked again used to answer Cancel; it answers what the user chose.
  recorder.SetReply(MessageBoxReply(MessageBoxAnswer::Yes, false));
  EXPECT_EQ(controls::MessageBoxDontAskAgain(nullptr, "切换到全屏状态?", "", type, 0, 0, "切换到全屏状态"), 7);
  EXPECT_EQ(recorder.Requests().size(), 1u);  // no box shown

  // The other variant and other sections are asked as before.
  EXPECT_EQ(controls::MessageBoxDontAskAgain(nullptr, "切换到全屏状态?", "", mb::kYesNo | mb::kAsk, 0, 0, "切换到全屏状态"),
            6);
  EXPECT_EQ(recorder.Requests().back().checkText, "下次不再询问!");
  EXPECT_EQ(controls::MessageBoxDontAskAgain(nullptr, "平移?", "", type, 0, 0, "K线平移状态"), 6);
  EXPECT_EQ(recorder.Requests().size(), 3u);
}

TEST(DontAskAgain, UntickedOrUnnamedQuestionsAreAlwaysAsked) {
  MessageBoxRecorder recorder(MessageBoxAnswer::Ok);
  EXPECT_EQ(controls::MessageBoxDontAskAgain(nullptr, "指标排序?", "排序", mb::kOkCancel | mb::kAsk, 0, 0, "指标排序报价分析"),
            1);
  EXPECT_EQ(controls::MessageBoxDontAskAgain(nullptr, "指标排序?", "排序", mb::kOkCancel | mb::kAsk, 0, 0, "指标排序报价分析"),
            1);
  EXPECT_EQ(recorder.Requests().size(), 2u);
  EXPECT_EQ(recorder.Requests()[0].title, "排序");

  // Ticked without a section: the bit comes back, nothing is kept.
  recorder.SetReply(MessageBoxReply(MessageBoxAnswer::Ok, true));
  EXPECT_EQ(controls::MessageBoxDontAskAgain(nullptr, "x", "", mb::kAsk, 0, 0, ""), 1 | 0x1000000);
  EXPECT_EQ(controls::MessageBoxDontAskAgain(nullptr, "x", "", mb::kAsk, 0, 0, ""), 1 | 0x1000000);
  // A plain box has no check box; an error stopping the system neither.
  controls::MessageBoxDontAskAgain(nullptr, "x", "", mb::kOk, 0, 0, "a");
  EXPECT_EQ(recorder.Requests().back().checkText, "");
  controls::MessageBoxDontAskAgain(nullptr, "x", "", mb::kIconError | mb::kSystemModal | mb::kPrompt, 0, 0, "b");
  EXPECT_EQ(recorder.Requests().back().checkText, "");
  EXPECT_EQ(recorder.Requests().back().style.icon, platform::MessageBoxIcon::Error);
}

TEST(DontAskAgain, AnEntryWithoutAnAnswerGivesTheDefaultButton) {
  // Written before answers were kept: "do not ask" alone.
  platform::WriteProfileString(controls::AgainFilePath(), "K线平移状态", "16777216", "0");
  MessageBoxRecorder recorder(MessageBoxAnswer::Yes);
  EXPECT_EQ(controls::MessageBoxDontAskAgain(nullptr, "平移?", "", mb::kYesNo | mb::kDefButton2 | mb::kAsk, 0, 0,
                                             "K线平移状态"),
            7);
  EXPECT_TRUE(recorder.Requests().empty());
}

TEST(TimedBox, CountdownTextCountsWholeSeconds) {
  struct Row {
    int elapsed;
    const char* text;
  };
  const Row rows[] = {{99, "隐藏\n等待时间: 5 秒"},
                      {1000, "隐藏\n等待时间: 4 秒"},
                      {4100, "隐藏\n等待时间: 0 秒"},
                      {3950, "隐藏\n等待时间: 1 秒"}};
  for (const Row& row : rows) {
    EXPECT_EQ(controls::CountdownText("隐藏", "\n等待时间: %i 秒", 4999, row.elapsed), row.text) << row.elapsed;
  }
  EXPECT_EQ(controls::CountdownText("隐藏", "", 4999, 0), "隐藏");
  // A format is never read as printf's: other markers stay as they are.
  EXPECT_EQ(controls::CountdownText("a", " %s %n %i", 4999, 99), "a %s %n 5");
}

TEST(TimedBox, AnswersTheCommandWhenItRunsOut) {
  const char* kText = "系统快速隐藏，您可以按下相同的快捷键还原窗口";
  {
    MessageBoxRecorder recorder(MessageBoxAnswer::Ok);
    recorder.SetReply(MessageBoxReply::TimedOut(6));
    bool answered = true;
    EXPECT_EQ(controls::TimedMessageBox(mb::kIconQuestion, kText, "等待", 5000, 6, "\n等待时间: %i 秒", nullptr, &answered),
              6);
    EXPECT_FALSE(answered);
    ASSERT_EQ(recorder.Requests().size(), 1u);
    const platform::MessageBoxRequest& request = recorder.Requests()[0];
    EXPECT_EQ(request.timeoutMs, 4999);
    EXPECT_EQ(request.timeoutAnswer, 6);
    EXPECT_EQ(request.title, "等待");
    EXPECT_EQ(request.text, std::string(kText) + "\n等待时间: 5 秒");
    EXPECT_EQ(request.countdownText(2000), std::string(kText) + "\n等待时间: 3 秒");

    recorder.SetReply(MessageBoxReply(MessageBoxAnswer::Ok));
    EXPECT_EQ(controls::TimedMessageBox(mb::kIconQuestion, kText, "等待", 5000, 6, "", nullptr, &answered), 1);
    EXPECT_TRUE(answered);
  }
  // Nobody to answer: the box runs out.
  bool answered = true;
  EXPECT_EQ(controls::TimedMessageBox(mb::kOk, "x", "等待", 5000, 6, "", nullptr, &answered), 6);
  EXPECT_FALSE(answered);
}

}  // namespace
