#include "childframe/RequestSender.h"

#include <string>

#include "childframe/FrameGlobals.h"
#include "foundation/CommManager.h"
#include "platform/Threads.h"
#include "settings/CSysConfig.h"
#include "settings/CSysOptionItem.h"
#include "frame/RegisteredMessages.h"

namespace childframe {
namespace {

bool g_dispatchEnabled = true;
platform::WindowHandle g_relayWindow = 0;
double g_indicator = 1.0;
std::int32_t g_localHandle = 0;
int g_answerLocally = -1;

std::function<void(double)>& IndicatorSink() {
  static std::function<void(double)> sink;
  return sink;
}

LocalAnswerStore& Store() {
  static LocalAnswerStore store;
  return store;
}

// The answer-locally value of the option item; the last value stays when there is no such item.
void ReadAnswerLocallyOption() {
  settings::CSysOptionItem* item = settings::GetSysConfig()->GetOptionItem(kAnswerLocallyOption);
  if (item == nullptr) return;
  g_answerLocally = (!item->value.empty() && item->value.front() == '1') ? 1 : 0;
}

}  // namespace

int SendRequestPacket(std::span<const std::byte> packet, std::uint32_t flags, int kind) {
  if (!platform::IsUiThread()) return 0;
  if (!g_dispatchEnabled || packet.empty()) return 0;
  foundation::CCommManager& manager = foundation::GetCommManager();
  foundation::CCommChannel* channel = nullptr;
  if ((flags & send_flag::kLocalOnly) == 0) {
    foundation::CCommConnection* connection = nullptr;
    channel = manager.FindServing(kind, &connection);
    if ((flags & send_flag::kOwnKindOnly) != 0 && connection != nullptr &&
        connection->Kind() != kind) {
      channel = nullptr;
    }
  }
  const bool channelHasHandle = channel != nullptr && channel->HasHandle();
  int result = 0;
  if (channelHasHandle) {
    if (manager.IsRelayMode()) {
      if (g_relayWindow != 0) {
        CommEvent relay;
        relay.size = 0;
        relay.handle = channel->Handle();
        relay.code = comm_event::kRelayRequest;
        relay.totalLength = static_cast<std::int32_t>(packet.size());
        relay.answer = packet.data();
        result = static_cast<int>(platform::SendMessage(g_relayWindow, frame::CommDataMessage(),
                                                        comm_message::kEvent,
                                                        reinterpret_cast<platform::LParam>(&relay)));
      }
    } else {
      UpdateConnectionIndicator(0.0);
      result = channel->SendData(packet.data(), static_cast<std::int32_t>(packet.size()));
    }
  }
  const foundation::LocalRequestAnswerer& local = foundation::GetLocalRequestAnswerer();
  if (!local) return result;
  if (channelHasHandle && (flags & send_flag::kAlsoLocal) == 0 && result != 0) return result;
  ReadAnswerLocallyOption();
  if (!channelHasHandle) g_answerLocally = 1;
  return local(packet, g_answerLocally != 0);
}

int SendRequestAutoKind(std::span<const std::byte> packet, std::uint32_t flags, int kind) {
  if (!g_dispatchEnabled) return 0;
  if (kind == 0) {
    kind = foundation::GetCommManager().GetRequestKind(packet);
    if (kind == -1) return -1;
  }
  return SendRequestPacket(packet, flags, kind);
}

void SetDispatchEnabled(bool on) { g_dispatchEnabled = on; }
bool GetDispatchEnabled() { return g_dispatchEnabled; }

void SetRelayWindow(platform::WindowHandle window) { g_relayWindow = window; }
platform::WindowHandle GetRelayWindow() { return g_relayWindow; }

void UpdateConnectionIndicator(double value) {
  g_indicator = value;
  if (IndicatorSink()) IndicatorSink()(value);
  if (const TrayIndicator& tray = GetTrayIndicator()) {
    tray(foundation::GetCommManager().CountConnected() > 0);
  }
}
double LastConnectionIndicator() { return g_indicator; }
void InstallConnectionIndicatorSink(ConnectionIndicatorSink sink) {
  IndicatorSink() = std::move(sink);
}

void SetLocalProviderHandle(std::int32_t handle) { g_localHandle = handle; }
std::int32_t GetLocalProviderHandle() { return g_localHandle; }

void InstallLocalAnswerStore(LocalAnswerStore store) { Store() = std::move(store); }
const LocalAnswerStore& GetLocalAnswerStore() { return Store(); }

int LastAnswerLocallyFlag() { return g_answerLocally; }

std::string GetCurrentServerName(const foundation::CCommChannel* channel) {
  if (channel == nullptr) channel = foundation::GetCommManager().FindByKind(1);
  return channel ? channel->Params().siteName : std::string();
}

std::string GetCurrentServerAddress(const foundation::CCommChannel* channel) {
  if (channel == nullptr) channel = foundation::GetCommManager().FindByKind(1);
  return channel ? channel->Params().address : std::string();
}

}  // namespace childframe
