#pragma once
// The notices the communication library hands to its owner window apart from "ORV Comm Data"
// events: the message's wParam is the notice number and lParam the address of a CommNoticeBlock,
// valid only during the call.

#include <cstddef>
#include <cstdint>

namespace comm_notice {
// An alarm notice of the server: its packet (kind 1 at byte 18, the items' total length at byte
// 20, items from byte 24).
inline constexpr std::uintptr_t kAlarm = 1032;
}  // namespace comm_notice

struct CommNoticeBlock {
  const std::byte* data = nullptr;
  std::int32_t length = 0;
};
