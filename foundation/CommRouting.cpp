// The routing half of the communication manager: "ORV Comm Data" events and channel commands
// reach the sink of the page frame here, by the kind of connection they belong to.

#include "foundation/CommManager.h"
#include "platform/Threads.h"

namespace foundation {

platform::LResult CCommManager::OnCommMessage(CCommSink* sink, platform::WParam wParam,
                                              platform::LParam lParam) {
  if (!m_relay && !platform::IsUiThread()) return 0;
  if (lParam == 0) return 0;
  if (wParam >= comm_message::kConnectChannel && wParam <= comm_message::kDisconnectChannel) {
    auto* requested = reinterpret_cast<CCommChannel*>(lParam);
    // Only a channel of this manager is acted on.
    CCommChannel* channel = nullptr;
    for (const auto& c : m_connections) {
      if (c->Channel() == requested) channel = requested;
    }
    if (channel == nullptr) return 0;
    if (wParam == comm_message::kConnectChannel) return channel->Connect();
    if (wParam == comm_message::kTestChannel) {
      return (channel->HasHandle() && channel->IsConnected()) ? 1 : 0;
    }
    return channel->Disconnect();
  }
  // Only events carry a CommEvent; the library's notices (other numbers) are its owner window's.
  if (wParam != comm_message::kEvent) return 0;
  auto* event = reinterpret_cast<CommEvent*>(lParam);
  if (m_relay && event->code == comm_event::kConnected) {
    CCommConnection* c = FindConnection(event->serverType);
    if (!c || !c->Channel()) return 0;
    c->Channel()->SetHandle(event->handle);
    event->serverType = c->Channel()->Params().serverType;
  }
  if (sink == nullptr) return 0;
  int kind = 0;
  CCommConnection* connection = nullptr;
  CCommChannel* channel = FindByHandle(event->handle, &kind, &connection);
  if (channel == nullptr) {
    sink->OnQuoteEvent(wParam, event);
    sink->OnInfoEvent(wParam, event);
    return 0;
  }
  if (event->code == comm_event::kClosed && event->state != 0) {
    channel->SendFile(0);
    channel->SetHandle(0);
  }
  if (event->code == comm_event::kConnected && m_global) SetKindStatus(kind, 1);
  if (event->code == comm_event::kConnected || event->code == comm_event::kAnswer) {
    CompleteSiteWriteBack(*channel);
  }
  switch (kind) {
    case 1: case 2: case 4: case 5: case 6:
      return sink->OnQuoteEvent(wParam, event);
    case 3:
      return sink->OnInfoEvent(wParam, event);
    default:
      return 0;
  }
}

}  // namespace foundation
