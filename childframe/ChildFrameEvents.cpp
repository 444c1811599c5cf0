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
#include "settings/TipsAndLog.h"
#include "shell/OpenPromptThread.h"

namespace childframe {

using foundation::PacketType;
using foundation::ToWord;
namespace {

// Server types whose refused sign-in asks the user for the connection settings again.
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
  prompt->SetText(HasText(event->statusText) ? event->statusText : "");
}

void CZQChildFrame::HandleConnectFailed(const CommEvent* event) {
  std::string site;
  foundation::CCommConnection* connection = nullptr;
  ChannelOf(event, site, &connection);
  const bool hasText = HasText(event->errorText);
  if (CProgressPrompt* prompt = GetProgressPrompt()) {
    prompt->SetProgress(1.0f);
    prompt->SetText(hasText ? "登陆失败,服务器" + site + ":" + event->errorText
                            : "登陆失败,服务器" + site + ":请查看网络");
    prompt->SetProgress(0.0f);
  }
  UpdateConnectionIndicator(-1.0);
  foundation::CCommManager& manager = foundation::GetCommManager();
  if (hasText) {
    if (connection != nullptr) connection->m_errorText = event->errorText;
    if (event->state != 0) {
      // A refusal by the server: its text is shown, the user may change the settings, and the
      // connection stops retrying.
      shell::COpenPromptThread::Start(0, event->errorText, 0);
      if ((event->serverType & kAskAgainBits) != 0) {
        platform::PostMessage(Handle(), platform::kMsgCommand, kCommandConnectMainSite, 0);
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
  if (prompt == nullptr || prompt->IsRealTime()) return;
  std::string site;
  ChannelOf(event, site);
  prompt->SetText(site + ":初始化传输完成");
  if (type == ToWord(PacketType::IndexOverview)) return;
  if (foundation::GetCommManager().TakePendingKind() == -1 && prompt->Mode() != kPromptModeHideOnly) {
    DestroyProgressPrompt();
  }
}

}  // namespace childframe
