// What the page frame shows of its connections: the progress prompt while a connection comes up
// and the first data arrive, the texts and the follow-ups of a failed sign-in, and the
// reconnection that the connect command starts through the page style's default page.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <memory>

#include "childframe/CZQChildFrame.h"
#include "childframe/ProgressPrompt.h"
#include "childframe/RequestSender.h"
#include "foundation/CommManager.h"
#include "foundation/ServerText.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CPageStyle.h"
#include "settings/CSysConfig.h"
#include "settings/TipsAndLog.h"
#include "frame/OpenPromptThread.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tests/foundation/CommTestSupport.h"
#include "tests/platform/EventPump.h"

namespace {

using roadtest::Packet;

// A progress prompt that writes what it is told into a log.
class CRecordingPrompt : public childframe::CProgressPrompt {
 public:
  CRecordingPrompt(std::vector<std::string>& log, int mode, bool realTime, bool& alive)
      : m_log(log), m_mode(mode), m_realTime(realTime), m_alive(alive) {
    m_alive = true;
  }
  ~CRecordingPrompt() override { m_alive = false; }
  void SetText(std::string_view text) override { m_log.emplace_back(text); }
  void SetProgress(float fraction) override {
    m_log.push_back("bar " + std::to_string(static_cast<int>(fraction * 100.0f + 0.5f)));
  }
  int Mode() const override { return m_mode; }
  bool IsRealTime() const override { return m_realTime; }

 private:
  std::vector<std::string>& m_log;
  int m_mode;
  bool m_realTime;
  bool& m_alive;
};

// A page frame that records the reconnections it is asked for and may open a style's page.
class CRecordingFrame : public childframe::CZQChildFrame {
 public:
  int ReloadSiteAndConnect(int kind, bool disconnectAllFirst) override {
    reconnects.push_back(kind);
    return 1;
  }
  childframe::CZQChildFrame* OpenStyleDefaultPage() override {
    ++styleOpens;
    return styleFrame;
  }
  std::vector<int> reconnects;
  int styleOpens = 0;
  childframe::CZQChildFrame* styleFrame = nullptr;
};

class ConnectionFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    commtest::ResetCommState();
    commtest::WriteSite("行情主站", "127.0.0.1", 7709);
    commtest::SetCurrentSite(1, "行情主站");
    foundation::CCommManager& manager = foundation::GetCommManager();
    manager.SetAutoStart(false);
    manager.SetStatusTipFlag(false);
    ASSERT_EQ(manager.AddConnection(1, frame.Handle(), 258, -1, nullptr, 0), 1);
    channel = manager.FindByKind(1);
    ASSERT_NE(channel, nullptr);
    channel->Connect();
    ASSERT_TRUE(channel->HasHandle());
    ASSERT_EQ(channel->Params().siteName, "行情主站");
    childframe::InstallProgressPromptMaker([this](platform::Window* owner) -> childframe::CProgressPrompt* {
      owners.push_back(owner);
      return new CRecordingPrompt(prompt, promptMode, promptRealTime, promptAlive);
    });
    frame::InstallPromptShower([this](int, const std::string& text, int) { shown.push_back(text); });
    settings::InstallDialogTipShower([this](int x, int y, std::string_view title, std::string_view body, int,
                                            std::uint32_t) { tips.emplace_back(std::string(title) + "|" + std::string(body)); });
  }
  void TearDown() override {
    childframe::DestroyProgressPrompt();
    childframe::InstallProgressPromptMaker({});
    frame::InstallPromptShower({});
    settings::InstallDialogTipShower({});
    foundation::GetCommManager().SetStatusTipFlag(false);
    commtest::ResetCommState();
  }
  platform::LResult Event(std::int32_t code, std::int32_t handle) {
    CommEvent event;
    event.code = code;
    event.handle = handle;
    return frame.OnQuoteEvent(0, &event);
  }

  commtest::FakeComm fake;
  CRecordingFrame frame;
  foundation::CCommChannel* channel = nullptr;
  std::vector<std::string> prompt;
  std::vector<platform::Window*> owners;
  int promptMode = childframe::kPromptModeInitialTransfer;
  bool promptRealTime = false;
  bool promptAlive = false;
  std::vector<std::string> shown;
  std::vector<std::string> tips;
};

TEST_F(ConnectionFeedbackTest, ConnectingAndStatusTextsShowInTheFramesPrompt) {
  EXPECT_EQ(Event(comm_event::kConnecting, 999), 0);  // a handle of no connection
  EXPECT_EQ(childframe::GetProgressPrompt(), nullptr);
  Event(comm_event::kConnecting, channel->Handle());
  ASSERT_NE(childframe::GetProgressPrompt(), nullptr);
  EXPECT_EQ(owners, std::vector<platform::Window*>{&frame});
  Event(comm_event::kConnecting, channel->Handle());
  EXPECT_EQ(owners.size(), 1u);  // the one prompt is kept

  CommEvent status;
  status.code = comm_event::kStatusText;
  status.handle = channel->Handle();
  status.statusText = "正在验证用户...";
  frame.OnQuoteEvent(0, &status);
  status.handle = 999;
  frame.OnQuoteEvent(0, &status);
  EXPECT_EQ(prompt, (std::vector<std::string>{"行情主站:正在尝试连接...", "行情主站:正在尝试连接...",
                                              "正在验证用户..."}));
  // The library's idle turn handles what waits and answers whether there was anything.
  EXPECT_GE(Event(comm_event::kIdle, channel->Handle()), 0);
}

TEST_F(ConnectionFeedbackTest, FirstAnswersMoveThePromptAndCloseIt) {
  childframe::SetLocalProviderHandle(4711);
  struct Case {
    const char* name;
    int mode;
    bool realTime;
    std::uint16_t type;
    std::size_t bodyBytes;
    bool local;
    std::vector<std::string> log;
    bool closed;
  } cases[] = {
      {"a quote answer", 2, false, 0x0201, 80, false, {"bar 100", "行情主站:初始化传输完成"}, true},
      {"a prompt that only hides", 999, false, 0x0201, 80, false, {"bar 100", "行情主站:初始化传输完成"}, false},
      // The prompt of a running task (an indicator calculation over a list) is the task's: an
      // answer that closed it stopped the task with it.
      {"a running task's prompt", childframe::kPromptModeTask, false, 0x0201, 80, false, {"bar 100"}, false},
      {"index quotes go to the indicator and keep it", 2, false, 0x0A02, 80, false, {"行情主站:初始化传输完成"}, false},
      {"short real-time answer, real-time prompt", 2, true, 0x0201, 80, false, {}, false},
      {"long real-time answer, real-time prompt", 2, true, 0x0201, 600, false, {"bar 100"}, false},
      {"an answer of the local store", 2, false, 0x0402, 80, true, {":初始化传输完成"}, true},
  };
  for (const Case& row : cases) {
    prompt.clear();
    promptMode = row.mode;
    promptRealTime = row.realTime;
    childframe::DestroyProgressPrompt();
    ASSERT_NE(childframe::EnsureProgressPrompt(&frame), nullptr);
    childframe::UpdateConnectionIndicator(0.25);
    const std::string answer = Packet(row.type, 0, 0, 0, std::string(row.bodyBytes, 'x'));
    CommEvent event = roadtest::AnswerEvent(answer, row.local ? 4711 : channel->Handle());
    frame.OnQuoteEvent(0, &event);
    EXPECT_EQ(prompt, row.log) << row.name;
    EXPECT_EQ(!promptAlive, row.closed) << row.name;
    EXPECT_EQ(childframe::GetProgressPrompt() == nullptr, row.closed) << row.name;
    if (row.type == 0x0A02) {
      EXPECT_EQ(childframe::LastConnectionIndicator(), 1.0) << row.name;
    }
  }
  childframe::SetLocalProviderHandle(0);
}

// A failed sign-in is told in the prompt, the status pane and the connection tip, each with the
// server's reason cut to what a user reads (a megabyte of reason used to freeze the window). A
// refusal signs in again only when the user says so: answered by an immediate new attempt, a
// server that refuses at once was asked hundreds of times a second.
TEST_F(ConnectionFeedbackTest, AFailedSignInIsToldAndARefusalAsksTheUserBeforeSigningInAgain) {
  const std::string megabyte(1 << 20, 'x');
  const std::string cut = std::string(foundation::kServerTextChars, 'x') + "…";
  struct Case {
    const char* name;
    const char* text;
    std::int32_t state;      // non-zero: the server refused
    std::int32_t serverType;
    bool tipAsked;
    platform::MessageBoxAnswer answer;
    std::string promptText;
    std::vector<std::string> shown;
    std::vector<std::string> asked;
    bool reconnects;
    std::string errorText;
  } cases[] = {
      {"refused, quote server, the user signs in again", "用户或密码错误", 1, 258, true, platform::MessageBoxAnswer::Yes,
       "登陆失败,服务器行情主站:用户或密码错误", {"用户或密码错误"}, {"服务器拒绝登录：用户或密码错误\n是否重新连接服务器？"},
       true, "用户或密码错误"},
      {"refused, futures server, the user does not", "帐户已停用", 1, 264, false, platform::MessageBoxAnswer::No,
       "登陆失败,服务器行情主站:帐户已停用", {"帐户已停用"}, {"服务器拒绝登录：帐户已停用\n是否重新连接服务器？"}, false,
       "帐户已停用"},
      {"refused with a megabyte of reason", megabyte.c_str(), 1, 258, true, platform::MessageBoxAnswer::No,
       "登陆失败,服务器行情主站:" + cut, {cut}, {"服务器拒绝登录：" + cut + "\n是否重新连接服务器？"}, false, cut},
      {"refused, server type without the ask bits", "拒绝", 1, 0x0401, false, platform::MessageBoxAnswer::Yes,
       "登陆失败,服务器行情主站:拒绝", {"拒绝"}, {}, false, "拒绝"},
      {"failed with a text, not refused", "超时", 0, 258, false, platform::MessageBoxAnswer::Yes,
       "登陆失败,服务器行情主站:超时", {}, {}, false, "超时"},
      {"failed without a text", nullptr, 1, 258, true, platform::MessageBoxAnswer::Yes,
       "登陆失败,服务器行情主站:请查看网络", {}, {}, false, ""},
  };
  foundation::CCommConnection* connection = nullptr;
  foundation::GetCommManager().FindByHandle(channel->Handle(), nullptr, &connection);
  ASSERT_NE(connection, nullptr);
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    prompt.clear();
    shown.clear();
    tips.clear();
    frame.reconnects.clear();
    platform::MessageBoxRecorder boxes(row.answer);
    connection->m_errorText = "before";
    childframe::DestroyProgressPrompt();
    childframe::EnsureProgressPrompt(&frame);
    foundation::GetCommManager().SetStatusTipFlag(row.tipAsked);
    CommEvent event;
    event.code = comm_event::kConnectFailed;
    event.handle = channel->Handle();
    event.state = row.state;
    event.serverType = row.serverType;
    event.errorText = row.text;
    frame.OnQuoteEvent(0, &event);
    EXPECT_EQ(prompt, (std::vector<std::string>{"bar 100", row.promptText, "bar 0"}));
    EXPECT_EQ(childframe::LastConnectionIndicator(), -1.0);
    EXPECT_EQ(connection->m_errorText, row.errorText);
    EXPECT_EQ(tips.size(), row.tipAsked ? 1u : 0u);
    if (row.tipAsked) {
      EXPECT_EQ(tips[0].rfind("连接/断开|", 0), 0u) << tips[0];
      EXPECT_LT(tips[0].size(), 2000u);
    }
    EXPECT_FALSE(foundation::GetCommManager().GetStatusTipFlag());
    // The prompt and the question follow once the event has been handled.
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(boxes.Texts().empty());
    // Queued calls run in the order they were queued.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown, row.shown);
    EXPECT_EQ(boxes.Texts(), row.asked);
    EXPECT_EQ(!frame.reconnects.empty(), row.reconnects);
  }
}

// Refusals of several connections at once ask once: one question is queued or open at a time.
TEST_F(ConnectionFeedbackTest, RefusalsAtOnceAskOnce) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  CommEvent event;
  event.code = comm_event::kConnectFailed;
  event.handle = channel->Handle();
  event.state = 1;
  event.serverType = 258;
  event.errorText = "拒绝";
  for (int i = 0; i < 3; ++i) frame.OnQuoteEvent(0, &event);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(boxes.Texts().size(), 1u);
  // Answered: the next refusal asks again.
  frame.OnQuoteEvent(0, &event);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(boxes.Texts().size(), 2u);
  EXPECT_TRUE(frame.reconnects.empty());
}

TEST_F(ConnectionFeedbackTest, TheConnectCommandReconnectsThroughTheStylesDefaultPage) {
  CRecordingFrame styled;
  frame.styleFrame = &styled;
  // A page style configured but not in force yet: its default page opens first.
  const std::string styleFile = settings::GetWindowStyleIniPath();
  const std::string style = "测试风格" + std::to_string(frame.Handle());
  platform::WriteProfileString(styleFile, "页面风格", "当前风格", style);
  platform::WriteProfileString(styleFile, style, "风格ID", "3");
  frame.ConnectMainSite();
  EXPECT_EQ(frame.styleOpens, 1);
  EXPECT_EQ(styled.reconnects.size(), 1u);
  EXPECT_TRUE(frame.reconnects.empty());
  EXPECT_TRUE(foundation::GetCommManager().GetStatusTipFlag());

  // The style is in force now: the frame reconnects through its own sink.
  frame.ConnectMainSite();
  EXPECT_EQ(frame.styleOpens, 1);
  EXPECT_EQ(frame.reconnects.size(), 1u);
  // No page opens for the style: the frame's own sink.
  frame.styleFrame = nullptr;
  platform::WriteProfileString(styleFile, "页面风格", "当前风格", style + "2");
  platform::WriteProfileString(styleFile, style + "2", "风格ID", "4");
  frame.ConnectMainSite();
  EXPECT_EQ(frame.styleOpens, 2);
  EXPECT_EQ(frame.reconnects.size(), 2u);
}

}  // namespace
