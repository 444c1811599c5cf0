#include "formula/bridges/ServerPacket.h"

#include "foundation/AnswerUnpack.h"

namespace formula {

std::span<const std::byte> UnpackServerPacket(std::span<const std::byte> packet, AnswerEvent* event,
                                              std::int32_t* flag) {
  if (flag != nullptr) *flag = 0;
  if (packet.size() < 2 ||
      (std::to_integer<std::uint16_t>(packet[0]) | std::to_integer<std::uint16_t>(packet[1]) << 8) !=
          foundation::kCompressedAnswerType) {
    return packet;
  }
  if (event == nullptr || event->totalLength < kMinCompressedAnswer) return {};
  // Only the bytes the event says it holds, and only when they are all present.
  const auto total = static_cast<std::size_t>(event->totalLength);
  if (packet.size() < total) return {};
  std::vector<std::byte> inflated;
  if (foundation::UnpackServerPacket(packet.first(total), inflated) != foundation::UnpackResult::kInflated) return {};
  event->answer = std::move(inflated);
  event->totalLength = static_cast<std::int32_t>(event->answer.size());
  event->receivedLength = event->totalLength;
  if (flag != nullptr) *flag = 1;
  return event->answer;
}

}  // namespace formula
