#pragma once
// The one exit of every request packet, and the process-wide states it reads: the dispatch
// switch, the relay window, the connection indicator and the local data provider's handle and
// store. User-interface thread only: a packet handed over on another thread is dropped.

#include <cstdint>
#include <functional>
#include <span>

#include "platform/Messages.h"

namespace foundation {
class CCommChannel;
}  // namespace foundation

namespace childframe {

// Send flags of SendRequestPacket (the other bits of a batch's flags pass through unread).
namespace send_flag {
inline constexpr std::uint32_t kAlsoLocal = 0x0001;    // the local provider answers as well
inline constexpr std::uint32_t kLocalOnly = 0x0008;    // only the local provider answers
inline constexpr std::uint32_t kOwnKindOnly = 0x0400;  // no substitute connection
}  // namespace send_flag

// The option item "自动从本地盘读取数据".
inline constexpr int kAnswerLocallyOption = 26209;

// Picks the connection of the kind (or a connected one whose login grants it) and hands the packet
// to it, or in relay mode to the relay window; the local data provider answers when no connection
// took the packet, when the send failed or with kAlsoLocal. The result of the last hand-over.
int SendRequestPacket(std::span<const std::byte> packet, std::uint32_t flags, int kind);

// Sends with the kind written in the packet (or of its instrument) when `kind` is 0: -1 and
// nothing sent when it cannot be told. 0 and nothing sent while dispatch is off.
int SendRequestAutoKind(std::span<const std::byte> packet, std::uint32_t flags, int kind);

// The dispatch switch: on at start; a page being loaded turns it off meanwhile.
void SetDispatchEnabled(bool on);
bool GetDispatchEnabled();

// The window that takes the packets in relay mode (event 1024 of "ORV Comm Data"); 0: none. The
// dialogs that run their own managers in relay mode set it while they are open.
void SetRelayWindow(platform::WindowHandle window);
platform::WindowHandle GetRelayWindow();

// The connection and traffic value: 0.0 sending, -1.0 failed, 1.0 done, a fraction for progress.
// The sink shows it (the main frame's status bar, installed by shell/Startup.cpp), the
// notification-area icon whether any connection is up; the last value is kept.
void UpdateConnectionIndicator(double value);
double LastConnectionIndicator();
using ConnectionIndicatorSink = std::function<void(double value)>;
void InstallConnectionIndicatorSink(ConnectionIndicatorSink sink);

// The handle with which the local data provider signs its answer events; 0 when there is none.
// The provider installs it at start-up.
void SetLocalProviderHandle(std::int32_t handle);
std::int32_t GetLocalProviderHandle();

// What the local data provider stores of an answer; `marketDate` is GetCommonMarketDate. Returns
// the provider's result. Without a store nothing is stored. The local store binding installs it
// while the local provider is bound (LocalStoreBinding).
using LocalAnswerStore =
    std::function<int(std::span<const std::byte> answer, std::uint32_t marketDate)>;
void InstallLocalAnswerStore(LocalAnswerStore store);
const LocalAnswerStore& GetLocalAnswerStore();

// The last answer-locally value handed to the provider (-1 before the first).
int LastAnswerLocallyFlag();

// The site name and address of a channel's parameters (the quote channel for null); empty
// without a channel.
std::string GetCurrentServerName(const foundation::CCommChannel* channel);
std::string GetCurrentServerAddress(const foundation::CCommChannel* channel);

}  // namespace childframe
