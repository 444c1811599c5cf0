#include <gtest/gtest.h>

#include <thread>

#include "platform/MessageBox.h"
#include "platform/Threads.h"
#include "tests/platform/EventPump.h"

using platform::MessageBoxAnswer;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using platform::MessageBoxStyle;

namespace {

TEST(MessageBox, AnswererSeesTheBoxAndChoosesTheAnswer) {
  platform::MessageBoxRecorder recorder(MessageBoxAnswer::Yes);
  EXPECT_EQ(platform::MessageBox(nullptr, "确定是否保存？",
                                 {MessageBoxButtons::YesNo, MessageBoxIcon::Question, 2}),
            MessageBoxAnswer::Yes);
  recorder.SetAnswer(MessageBoxAnswer::Cancel);
  EXPECT_EQ(platform::MessageBox(nullptr, "数据头校验错误", {}, "提示："),
            MessageBoxAnswer::Cancel);

  ASSERT_EQ(recorder.Requests().size(), 2u);
  const platform::MessageBoxRequest& first = recorder.Requests()[0];
  EXPECT_EQ(first.title, "提示");
  EXPECT_EQ(first.text, "确定是否保存？");
  EXPECT_EQ(first.style.buttons, MessageBoxButtons::YesNo);
  EXPECT_EQ(first.style.icon, MessageBoxIcon::Question);
  EXPECT_EQ(first.style.defaultButton, 2);
  EXPECT_EQ(recorder.Requests()[1].title, "提示：");
  EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{"确定是否保存？", "数据头校验错误"}));
}

TEST(MessageBox, RecordersNestAndRestore) {
  platform::MessageBoxRecorder outer(MessageBoxAnswer::Ok);
  {
    platform::MessageBoxRecorder inner(MessageBoxAnswer::No);
    EXPECT_EQ(platform::MessageBox(nullptr, "inner", {MessageBoxButtons::YesNo}),
              MessageBoxAnswer::No);
    EXPECT_EQ(inner.Texts(), std::vector<std::string>{"inner"});
  }
  EXPECT_EQ(platform::MessageBox(nullptr, "outer"), MessageBoxAnswer::Ok);
  EXPECT_EQ(outer.Texts(), std::vector<std::string>{"outer"});
}

// Without an answerer the tests run offscreen: a box answers with its default button at once.
TEST(MessageBox, WithoutDisplayTheDefaultButtonAnswers) {
  struct Row {
    MessageBoxButtons buttons;
    int defaultButton;
    MessageBoxAnswer answer;
  };
  const Row rows[] = {
      {MessageBoxButtons::Ok, 1, MessageBoxAnswer::Ok},
      {MessageBoxButtons::Ok, 2, MessageBoxAnswer::Ok},
      {MessageBoxButtons::OkCancel, 1, MessageBoxAnswer::Ok},
      {MessageBoxButtons::OkCancel, 2, MessageBoxAnswer::Cancel},
      {MessageBoxButtons::OkCancel, 3, MessageBoxAnswer::Ok},
      {MessageBoxButtons::YesNo, 1, MessageBoxAnswer::Yes},
      {MessageBoxButtons::YesNo, 2, MessageBoxAnswer::No},
      {MessageBoxButtons::YesNoCancel, 3, MessageBoxAnswer::Cancel},
      {MessageBoxButtons::YesNoCancel, 0, MessageBoxAnswer::Yes},
      {MessageBoxButtons::YesNoCancel, -1, MessageBoxAnswer::Yes},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.buttons) * 10 + row.defaultButton);
    const MessageBoxStyle style{row.buttons, MessageBoxIcon::Warning, row.defaultButton};
    EXPECT_EQ(platform::DefaultAnswer(style), row.answer);
    EXPECT_EQ(platform::MessageBox(nullptr, "text", style), row.answer);
  }
}

TEST(MessageBox, FromAWorkerTheAnswererRunsOnTheUiThread) {
  bool onUi = false;
  platform::SetMessageBoxAnswerer([&](const platform::MessageBoxRequest& request) {
    onUi = platform::IsUiThread();
    return request.text == "继续?" ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
  });
  MessageBoxAnswer answer = MessageBoxAnswer::Cancel;
  platform::Thread worker;
  ASSERT_TRUE(worker.Start(
      [&] { answer = platform::MessageBox(nullptr, "继续?", {MessageBoxButtons::YesNo}); }));
  ASSERT_TRUE(worker.Join());
  platform::SetMessageBoxAnswerer(nullptr);
  EXPECT_EQ(answer, MessageBoxAnswer::Yes);
  EXPECT_TRUE(onUi);
}

}  // namespace

namespace {

TEST(MessageBox, CheckBoxAndSelfClosingReachTheAnswerer) {
  platform::MessageBoxRecorder recorder(MessageBoxAnswer::Ok);
  recorder.SetReply(platform::MessageBoxReply(MessageBoxAnswer::Retry, true));
  platform::MessageBoxRequest request{"提示", "重试?", {MessageBoxButtons::RetryCancel}};
  request.checkText = "下次不再提示!";
  request.timeoutMs = 3000;
  request.timeoutAnswer = 6;
  const platform::MessageBoxReply reply = platform::ShowMessageBox(nullptr, request);
  EXPECT_EQ(reply.answer, 4);
  EXPECT_TRUE(reply.checked);
  EXPECT_FALSE(reply.timedOut);
  ASSERT_EQ(recorder.Requests().size(), 1u);
  EXPECT_EQ(recorder.Requests()[0].checkText, "下次不再提示!");
  EXPECT_EQ(recorder.Requests()[0].timeoutMs, 3000);
}

TEST(MessageBox, WithoutDisplayASelfClosingBoxRunsOut) {
  struct Row {
    MessageBoxButtons buttons;
    MessageBoxAnswer answer;
  };
  for (const Row row : {Row{MessageBoxButtons::AbortRetryIgnore, MessageBoxAnswer::Abort},
                        Row{MessageBoxButtons::RetryCancel, MessageBoxAnswer::Retry},
                        Row{MessageBoxButtons::ContinueAbort, MessageBoxAnswer::Continue}}) {
    EXPECT_EQ(platform::MessageBox(nullptr, "text", {row.buttons}), row.answer);
  }
  platform::MessageBoxRequest request{"等待", "隐藏", {}};
  request.timeoutMs = 5000;
  request.timeoutAnswer = 6;
  const platform::MessageBoxReply reply = platform::ShowMessageBox(nullptr, request);
  EXPECT_TRUE(reply.timedOut);
  EXPECT_EQ(reply.answer, 6);
}

}  // namespace
