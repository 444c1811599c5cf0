#include "frame/OpenPromptThread.h"

#include <gtest/gtest.h>

#include <QtCore/QThread>
#include <thread>

#include "foundation/ServerText.h"
#include "frame/CMainFrame.h"
#include "tests/platform/EventPump.h"

namespace {

struct Shown {
  int number;
  std::string text;
  int mode;
  bool onUiThread;
};

TEST(OpenPromptThread, TextsAreShownAfterTheCallerGoesOnFromAnyThread) {
  std::vector<Shown> shown;
  frame::InstallPromptShower([&](int number, const std::string& text, int mode) {
    shown.push_back({number, text, mode, QThread::currentThread() == qApp->thread()});
  });
  EXPECT_FALSE(frame::COpenPromptThread::Start(0, "", 0));
  EXPECT_TRUE(frame::COpenPromptThread::Start(3, "服务器将于今晚维护", 1));
  EXPECT_TRUE(shown.empty());  // the caller never waits for the prompt
  bool fromWorker = false;
  std::thread worker([&] { fromWorker = frame::COpenPromptThread::Start(0, "连接被拒绝", 0); });
  worker.join();
  EXPECT_TRUE(fromWorker);
  ASSERT_TRUE(testpump::PumpUntil([&] { return shown.size() == 2; }));
  EXPECT_EQ(shown[0].number, 3);
  EXPECT_EQ(shown[0].text, "服务器将于今晚维护");
  EXPECT_EQ(shown[0].mode, 1);
  EXPECT_EQ(shown[1].text, "连接被拒绝");
  EXPECT_TRUE(shown[0].onUiThread && shown[1].onUiThread);
  frame::InstallPromptShower({});
}

TEST(OpenPromptThread, WithoutANoticeWindowTheStatusPaneShowsTheText) {
  CMainFrame frame;
  frame::InstallPromptShower({});
  ASSERT_TRUE(frame::COpenPromptThread::Start(0, "帐户已停用", 0));
  EXPECT_TRUE(testpump::PumpUntil([&] { return frame.StatusText() == QStringLiteral("帐户已停用"); }));
  // A report of several lines stands on the pane's one line.
  ASSERT_TRUE(frame::COpenPromptThread::Start(0, "提示信息开始\r\n\r\n^_^ 数据生成成功!\r\n\r\n^_^ 结果文件:a.dfx!\r\n\r\n", 0));
  EXPECT_TRUE(testpump::PumpUntil(
      [&] { return frame.StatusText() == QStringLiteral("提示信息开始 ^_^ 数据生成成功! ^_^ 结果文件:a.dfx!"); }))
      << frame.StatusText().toStdString();
}

// The connection's progress shares the pane: it does not wipe a prompt the moment the next answer
// comes, only a failure does.
TEST(OpenPromptThread, APromptStandsOverTheConnectionProgressUntilAFailure) {
  CMainFrame frame;
  frame.ShowConnectionProgress(0.0);
  EXPECT_EQ(frame.StatusText(), QStringLiteral("正在发送请求..."));
  frame.ShowConnectionProgress(0.5);
  EXPECT_EQ(frame.StatusText(), QStringLiteral("正在接收数据 50%"));
  frame.ShowConnectionProgress(1.0);
  EXPECT_EQ(frame.StatusText(), QStringLiteral("就绪"));
  frame::InstallPromptShower({});
  ASSERT_TRUE(frame::COpenPromptThread::Start(0, "^_^ 数据生成成功!", 0));
  ASSERT_TRUE(testpump::PumpUntil([&] { return frame.StatusText() == QStringLiteral("^_^ 数据生成成功!"); }));
  for (double value : {0.0, 0.5, 1.0}) {
    frame.ShowConnectionProgress(value);
    EXPECT_EQ(frame.StatusText(), QStringLiteral("^_^ 数据生成成功!")) << value;
  }
  frame.ShowConnectionProgress(-1.0);
  EXPECT_EQ(frame.StatusText(), QStringLiteral("连接失败"));
  frame.ShowConnectionProgress(1.0);
  EXPECT_EQ(frame.StatusText(), QStringLiteral("就绪"));
}

// Texts come from servers: a megabyte of text reaches the shower and the status pane cut to what
// a user reads, a page to its bound, so that laying it out never freezes the window.
TEST(OpenPromptThread, ServerTextsAreCutBeforeTheyAreShown) {
  std::vector<Shown> shown;
  frame::InstallPromptShower([&](int number, const std::string& text, int mode) {
    shown.push_back({number, text, mode, true});
  });
  std::string megabyte;
  while (megabyte.size() < (1u << 20)) megabyte += "拒绝";
  ASSERT_TRUE(frame::COpenPromptThread::Start(0, megabyte, 0));
  ASSERT_TRUE(frame::COpenPromptThread::Start(0, megabyte, 1));
  ASSERT_TRUE(testpump::PumpUntil([&] { return shown.size() == 2; }));
  EXPECT_EQ(shown[0].text, foundation::BoundServerText(megabyte));
  EXPECT_EQ(shown[1].text.size(), 64u * 1024u - (64u * 1024u) % 3u) << "a page is cut on a character";
  frame::InstallPromptShower({});

  CMainFrame frame;
  ASSERT_TRUE(frame::COpenPromptThread::Start(0, megabyte, 1));
  EXPECT_TRUE(testpump::PumpUntil(
      [&] { return frame.StatusText() == QString::fromStdString(foundation::BoundServerText(megabyte)); }));
}

}  // namespace
