// The answer road of the page frame: events of the quote connections, unpacking and routing of
// answers, the local store, and forwarding to the views and answer-taking windows.

#include <QtCore/QString>

#include <cstring>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/FrameHooks.h"
#include "childframe/FrameKeys.h"
#include "foundation/PacketTypes.h"
#include "childframe/RequestSender.h"
#include "foundation/CommChannel.h"
#include "foundation/CommManager.h"
#include "foundation/LoginAnswer.h"
#include "foundation/ServerCapabilities.h"
#include "marketdata/CDataInitThread.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "platform/ByteReader.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/CSysOptionItem.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"

namespace childframe {

using foundation::PacketType;
using foundation::ToWord;
namespace {

// The information connection's kind.
constexpr int kInformationKind = 3;

bool IsLoginAnswerType(std::uint16_t type) {
  return type == ToWord(PacketType::QuoteLogin) ||
         (type >= ToWord(PacketType::HKLogin) && type <= ToWord(PacketType::ForeignLogin));
}

// Answers that are never written to the local store.
bool IsNeverStored(std::uint16_t type) {
  switch (type) {
    case ToWord(PacketType::InfoPacket):
    case ToWord(PacketType::UnreadLogin):
    case ToWord(PacketType::DataMaintain):
    case ToWord(PacketType::IndexOverview):
    case ToWord(PacketType::UnreadList4):
    case ToWord(PacketType::UnreadList9):
      return true;
    default: return false;
  }
}

bool IsReconnectServerType(std::int32_t serverType) {
  return serverType == 258 || (serverType >= 263 && serverType <= 267);
}

bool IsVisibleWindow(platform::WindowHandle handle) {
  platform::Window* window = platform::Window::FromHandle(handle);
  return window != nullptr && window->isVisible();
}

}  // namespace

platform::LResult CZQChildFrame::OnQuoteEvent(platform::WParam wParam, const CommEvent* event) {
  if (wParam != comm_message::kEvent || event == nullptr) return 0;
  foundation::CCommManager& manager = foundation::GetCommManager();
  switch (event->code) {
    case comm_event::kConnecting:
      HandleConnecting(event);
      return 0;
    case comm_event::kConnectFailed:
      HandleConnectFailed(event);
      return 0;
    case comm_event::kStatusText:
      HandleStatusText(event);
      return 0;
    case comm_event::kIdle:
      return HandleIdle();
    case comm_event::kConnected: {
      if (manager.IsRelayMode()) {
        platform::PostMessage(Handle(), frame::GetOrvMainMessage(),
                              frame::GetOrvMainMessage() + kRelayConnectedSubCode,
                              static_cast<platform::LParam>(event->serverType & 0xFFFF) << 16);
        return 1;
      }
      std::span<const std::byte> login;
      if (event->loginAnswer != nullptr && event->loginLength > 0) {
        login = {event->loginAnswer, static_cast<std::size_t>(event->loginLength)};
      }
      const int result = HandleLoginAnswer(event, login);
      UpdateSourceStatus();
      return result;
    }
    case comm_event::kClosed:
      UpdateConnectionIndicator(-1.0);
      UpdateSourceStatus();
      return 0;
    case comm_event::kCloseFrame:
      DestroyWindow();
      return 0;
    case comm_event::kAnswer:
      HandleAnswerEvent(event);
      return 0;
    default:
      // The relay event needs no action.
      return 0;
  }
}

platform::LResult CZQChildFrame::OnInfoEvent(platform::WParam wParam, const CommEvent* event) {
  // A complete answer of the information connection goes to the frame's views, whose chart objects
  // take their information lists from it; nothing else of the frame's dispatch runs for it.
  if (wParam != comm_message::kEvent || event == nullptr || event->code != comm_event::kAnswer ||
      event->state != comm_event::kAnswerComplete) {
    return 1;
  }
  // Events of no channel come here as well as to the quote side, which dispatches them.
  const foundation::CCommChannel* information = foundation::GetCommManager().FindByKind(kInformationKind);
  if (information == nullptr || !information->HasHandle() || event->handle != information->Handle()) return 1;
  const std::vector<platform::WindowHandle> views = m_views;
  for (platform::WindowHandle view : views) {
    if (platform::IsWindowAlive(view)) SendAnswer(view, 1, event);
  }
  return 1;
}

void CZQChildFrame::HandleAnswerEvent(const CommEvent* event) {
  const std::uint16_t type = foundation::PacketTypeOf(AnswerBytes(*event));
  if (!IsLocalSource(event) && foundation::IsAcceptedAnswerType(type) && event->totalLength != 0) {
    if (platform::WindowHandle screening = GetAnswerWindow(AnswerWindow::kScreening)) {
      SendAnswer(screening, 0, event);
    }
    const double progress =
        static_cast<double>(event->receivedLength) / static_cast<double>(event->totalLength);
    ShowAnswerProgress(event, type, progress);
  }
  DispatchAnswer(event);
}

void CZQChildFrame::DispatchAnswer(const CommEvent* event, int depth) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete) return;
  const std::uint16_t type = foundation::PacketTypeOf(AnswerBytes(*event));
  NoteAnswerArrived(event, type);
  if (!foundation::IsAcceptedAnswerType(type)) return;
  m_answers->Take(*event, depth);
}

std::size_t CZQChildFrame::WaitingAnswerCount() const { return m_answers->WaitingCount(); }

void CZQChildFrame::RouteAnswer(const CommEvent& event, std::span<const std::byte> answer) {
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  if (type == ToWord(PacketType::Reconnect)) {
    platform::ByteReader reader(answer);
    std::uint16_t serverType = 0;
    if (reader.Seek(foundation::RequestHeader::kCountOffset) && reader.ReadU16LE(serverType) &&
        IsReconnectServerType(serverType)) {
      foundation::GetCommManager().SetKindTimer(true, serverType, true);
      return;
    }
  } else if (type == ToWord(PacketType::ServerText) || type == ToWord(PacketType::LoginReply) ||
             type == ToWord(PacketType::ServerPrompt)) {
    HandleTextPacket(answer, &event);
    ForwardAnswer(&event);
    return;
  } else if (IsLoginAnswerType(type)) {
    HandleLoginAnswer(&event, answer);
    return;
  }
  HandleServerAnswer(&event, answer);
  if (!IsNeverStored(type) && !IsLocalSource(&event)) StoreAnswerLocally(answer);
  if (type == ToWord(PacketType::FileTransfer)) NoteReceivedFile(answer);
  ForwardAnswer(&event);
}

int CZQChildFrame::HandleLoginAnswer(const CommEvent* event, std::span<const std::byte> loginAnswer) {
  if (event == nullptr) return 0;
  foundation::LoginAnswer login;
  if (!foundation::ParseLoginAnswer(loginAnswer, login)) return 0;
  foundation::CCommManager& manager = foundation::GetCommManager();
  if (!manager.RecordLogin(event->handle, login.serverId, login.loginFlags)) return 0;
  std::int32_t serverType = 0;
  foundation::CCommConnection* connection = nullptr;
  manager.FindByHandle(event->handle, nullptr, &connection);
  if (connection != nullptr) serverType = connection->ServerType();
  platform::WriteProfileString(settings::GetProfileFilePath(), "system", "服务器标识",
                               std::to_string(login.serverId));
  if (serverType == 258) {
    // The quote server's capability word decides which bar periods it keeps itself.
    foundation::SetServerCapabilityWord(login.capability);
    std::memcpy(settings::GetSysConfig()->m_ServerInfo.data(), login.serverInfo.data(),
                settings::GetSysConfig()->m_ServerInfo.size());
  }
  // The Hong Kong connection says whether its queues are delayed.
  if (login.packetType == ToWord(PacketType::HKLogin)) foundation::SetHKDelaySetting(foundation::HKDelayOfLoginAnswer(loginAnswer));
  UpdateConnectionIndicator(1.0);
  NotifyLoginAnswered(serverType);
  // The start-up requests of the connection go out once this event has been handled.
  if (serverType != 0) platform::PostMessage(Handle(), frame::GetOrvMainMessage(), 0, serverType);
  // A page shown before the quote server came up holds the local store's data: after the
  // start-up requests it asks again, from the server, and the server pushes its instruments.
  if (serverType == 258) {
    if (CZQChildFrame* active = GetActiveChildFrame()) {
      for (const platform::WindowHandle view : active->ViewHandles()) {
        if (platform::IsWindowAlive(view)) platform::PostMessage(view, QuoteLoginMessage(), 0, 0);
      }
    }
  }
  return 1;
}

bool CZQChildFrame::IsLocalSource(const CommEvent* event) const {
  if (event != nullptr) {
    return GetLocalProviderHandle() != 0 && event->handle == GetLocalProviderHandle();
  }
  foundation::CCommChannel* channel = foundation::GetCommManager().FindByKind(1);
  return channel != nullptr && !channel->HasHandle();
}

void CZQChildFrame::SendAnswer(platform::WindowHandle window, platform::WParam flag,
                               const CommEvent* event) {
  if (window != 0 && platform::IsWindowAlive(window)) {
    platform::SendMessage(window, frame::CommDataMessage(), flag,
                          reinterpret_cast<platform::LParam>(event));
  }
}

void CZQChildFrame::ForwardAnswer(const CommEvent* event) {
  foundation::CCommChannel* quote = foundation::GetCommManager().FindByKind(1);
  const platform::WParam flag = (quote != nullptr && event->handle != quote->Handle()) ? 1 : 0;
  if (IsMultiViewFrame()) {
    // A view may close itself while it handles the answer: walk a copy.
    const std::vector<platform::WindowHandle> views = m_views;
    for (platform::WindowHandle view : views) SendAnswer(view, flag, event);
  } else {
    platform::WindowHandle view = platform::IsWindowAlive(m_activeView) ? m_activeView : 0;
    for (std::size_t i = 0; view == 0 && i < m_views.size(); ++i) {
      if (platform::IsWindowAlive(m_views[i])) view = m_views[i];
    }
    SendAnswer(view, flag, event);
  }
  SendAnswer(FindControlBar(kAnswerBarId), flag, event);
  SendAnswer(GetAnswerWindow(AnswerWindow::kInfoBrowser), flag, event);
  if (IsAlarmRunning()) SendAnswer(GetAnswerWindow(AnswerWindow::kAlarmList), 0, event);
  const platform::WindowHandle unite = GetAnswerWindow(AnswerWindow::kUniteAnalysis);
  if (IsVisibleWindow(unite)) SendAnswer(unite, 0, event);
  const platform::WindowHandle brokers = GetAnswerWindow(AnswerWindow::kBrokerList);
  if (IsVisibleWindow(brokers)) SendAnswer(brokers, 0, event);
  SendAnswer(GetAnswerWindow(AnswerWindow::kHistoryWindow), 0, event);
  BroadcastCommData(0, reinterpret_cast<platform::LParam>(event));
}

bool IsAlwaysStoredAnswer(std::uint16_t type) {
  switch (type) {
    case ToWord(PacketType::FileTransfer):
    case ToWord(PacketType::Commentary):
      return true;
    default:
      return foundation::IsTextPortionType(type);
  }
}

int StoreAnswerLocally(std::span<const std::byte> answer) {
  if (answer.empty()) return 0;
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  const bool always =
      IsAlwaysStoredAnswer(type) || type == ToWord(PacketType::MonitorRecords) ||
      type == ToWord(PacketType::MonitorRecords2) || type == ToWord(PacketType::MonitorBars) ||
      type == ToWord(PacketType::MonitorBars2) || type == ToWord(PacketType::BarSeries) ||
      type == ToWord(PacketType::BarSeries2);
  if (!always) {
    settings::CSysOptionItem* item = settings::GetSysConfig()->GetOptionItem(kAnswerLocallyOption);
    if (item != nullptr && (item->value.empty() || item->value.front() != '1')) return 0;
  }
  const LocalAnswerStore& store = GetLocalAnswerStore();
  if (!store) return 0;
  return store(answer, GetCommonMarketDate());
}

std::uint32_t GetCommonMarketDate() {
  const marketdata::CMarketTable* shanghai = marketdata::GetMarketTableMap().Find(0x1100);
  const marketdata::CMarketTable* shenzhen = marketdata::GetMarketTableMap().Find(0x1200);
  if (shanghai == nullptr || shenzhen == nullptr) return 0;
  if (shanghai->Head().date != shenzhen->Head().date) return 0;
  return static_cast<std::uint32_t>(shanghai->Head().date);
}

bool CZQChildFrame::IsAlarmRunning() const {
  const platform::WindowHandle alarms = GetAnswerWindow(AnswerWindow::kAlarmList);
  return alarms != 0 && platform::SendMessage(alarms, frame::CompileDataMessage(), 5, 0) == 1;
}

}  // namespace childframe
