// What the page frame shows of its connections: the progress prompt while a connection comes up
// and the first data arrive, the texts of a failed sign-in, the connection status after a connect
// the user asked for, and the library's idle turns.

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QPoint>

#include "childframe/CZQChildFrame.h"
#include "childframe/ProgressPrompt.h"
#include "foundation/PacketTypes.h"
#include "childframe/RequestSender.h"
#include "foundation/CommManager.h"
#include "foundation/ServerText.h"
#include "platform/MessageBox.h"
#include "platform/QueuedCalls.h"
#include "settings/TipsAndLog.h"
#include "frame/OpenPromptThread.h"

namespace childframe {

using foundation::PacketType;
using foundation::ToWord;
namespace {

// Server types whose refused sign-in asks the user whether to sign in again.
constexpr std::int32_t kAskAgainBits = 0x0002 | 0x0100;
// Real-time answers up to this length do not move a prompt that follows real-time answers.
constexpr std::int32_t kShortRealTimeAnswer = 512;

// The channel of an event's handle and the site name of its parameters; null and empty when the
// handle belongs to no channel.
foundation::CCommChannel* ChannelOf(const CommEvent* event, std::string& siteName,
                                    foundation::CCommConnection** connection = nullptr) {
  foundation::CCommChannel* channel =
      foundation::GetCommManager().FindByHandle(event->handle, nullptr, connection);
  siteName = channel != nullptr ? channel->Params().siteName : std::string();
  return channel;
}

bool HasText(const char* text) { return text != nullptr && text[0] != '\0'; }

}  // namespace

void CZQChildFrame::HandleConnecting(const CommEvent* event) {
  std::string site;
  if (ChannelOf(event, site) == nullptr) return;
  if (CProgressPrompt* prompt = EnsureProgressPrompt(this)) prompt->SetText(site + ":正在尝试连接...");
}

void CZQChildFrame::HandleStatusText(const CommEvent* event) {
  std::string site;
  CProgressPrompt* prompt = GetProgressPrompt();
  if (prompt == nullptr || ChannelOf(event, site) == nullptr) return;
  prompt->SetText(HasText(event->statusText) ? foundation::BoundServerText(event->statusText) : "");
}

void CZQChildFrame::HandleConnectFailed(const CommEvent* event) {
  std::string site;
  foundation::CCommConnection* connection = nullptr;
  ChannelOf(event, site, &connection);
  const bool hasText = HasText(event->errorText);
  // The server's reason is cut before it is shown or kept: the prompt, the status pane and the
  // connection tip all lay it out.
  const std::string reason = hasText ? foundation::BoundServerText(event->errorText) : std::string();
  if (CProgressPrompt* prompt = GetProgressPrompt()) {
    prompt->SetProgress(1.0f);
    prompt->SetText(hasText ? "登陆失败,服务器" + site + ":" + reason : "登陆失败,服务器" + site + ":请查看网络");
    prompt->SetProgress(0.0f);
  }
  UpdateConnectionIndicator(-1.0);
  foundation::CCommManager& manager = foundation::GetCommManager();
  if (hasText) {
    if (connection != nullptr) connection->m_errorText = reason;
    if (event->state != 0) {
      // A refusal by the server: its text is shown and the connection stops retrying. Signing in
      // again is the user's to decide: a refusal answered by an immediate new attempt would make
      // the terminal hammer a server that refuses at once.
      frame::COpenPromptThread::Start(0, reason, 0);
      // One question at a time: refusals while one is pending or open ask nothing more.
      if ((event->serverType & kAskAgainBits) != 0 && !m_signInQuestionPending) {
        m_signInQuestionPending = platform::InvokeQueued(this, [this, reason] { AskToSignInAgain(reason); });
      }
      manager.SetKindTimer(false, event->serverType, true);
    }
  } else if (connection != nullptr) {
    connection->m_errorText.clear();
  }
  if (manager.GetStatusTipFlag()) {
    const QPoint corner = mapToGlobal(QPoint(width() - 5, height() - 18));
    settings::ShowTipText(corner.x(), corner.y(), "连接/断开", manager.GetStatusText(), 0);
    manager.SetStatusTipFlag(false);
  }
  UpdateSourceStatus();
}

void CZQChildFrame::AskToSignInAgain(const std::string& reason) {
  const platform::MessageBoxAnswer answer = platform::MessageBox(
      this, "服务器拒绝登录：" + reason + "\n是否重新连接服务器？",
      {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question, 2});
  m_signInQuestionPending = false;
  if (answer == platform::MessageBoxAnswer::Yes) ConnectMainSite();
}

platform::LResult CZQChildFrame::HandleIdle() {
  // The library is busy inside a call of ours: what waits for this thread is handled now, which
  // may bring further events into this frame before the call returns.
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr) return 0;
  return dispatcher->processEvents(QEventLoop::AllEvents) ? 1 : 0;
}

void CZQChildFrame::ShowAnswerProgress(const CommEvent* event, std::uint16_t type, double progress) {
  CProgressPrompt* prompt = GetProgressPrompt();
  if (prompt == nullptr || type == ToWord(PacketType::IndexOverview)) {
    UpdateConnectionIndicator(progress);
    return;
  }
  if (prompt->IsRealTime() && type == ToWord(PacketType::RealTime) && event->totalLength <= kShortRealTimeAnswer) {
    return;
  }
  prompt->SetProgress(static_cast<float>(progress));
}

void CZQChildFrame::NoteAnswerArrived(const CommEvent* event, std::uint16_t type) {
  CProgressPrompt* prompt = GetProgressPrompt();
  // A running task's prompt (an indicator calculation over a list) is the task's: it goes with
  // the task, not with the next answer, which would stop the task with it.
  if (prompt == nullptr || prompt->IsRealTime() || prompt->Mode() == kPromptModeTask) return;
  std::string site;
  ChannelOf(event, site);
  prompt->SetText(site + ":初始化传输完成");
  if (type == ToWord(PacketType::IndexOverview)) return;
  if (foundation::GetCommManager().TakePendingKind() == -1 && prompt->Mode() != kPromptModeHideOnly) {
    DestroyProgressPrompt();
  }
}

}  // namespace childframe
