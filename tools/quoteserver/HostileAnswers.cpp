#include "tools/quoteserver/HostileAnswers.h"

#include <cstring>
#include <span>
#include <vector>

#include "foundation/PacketTypes.h"
#include "outside/Palomi/WireFrame.h"

namespace quoteserver {
namespace {

constexpr std::uint16_t kLiveQuotesType = 0x0A01;
// A live-quote answer: its 16-byte head (type, tag, key) and the count of quotes.
constexpr std::size_t kLiveQuotesHead = 20;

std::vector<std::byte> EmptyLiveQuotes(std::size_t length) {
  std::vector<std::byte> answer(std::max(length, kLiveQuotesHead));
  answer[0] = static_cast<std::byte>(kLiveQuotesType & 0xFF);
  answer[1] = static_cast<std::byte>(kLiveQuotesType >> 8);
  return answer;
}

std::string Frame(std::span<const std::byte> packet) {
  return palomi::EncodeFrame(palomi::FrameKind::kPacket, packet);
}

}  // namespace

std::string InflateBombFrames(int count, std::size_t inflatedBytes) {
  std::vector<std::byte> answer = EmptyLiveQuotes(inflatedBytes);
  // The filler repeats a block that deflate cannot shrink by much more than a hundred times, so the
  // stated size stays within what a compressed answer may claim.
  std::uint32_t seed = 12345;
  for (std::size_t i = kLiveQuotesHead; i < answer.size(); ++i) {
    if ((i - kLiveQuotesHead) % 997 == 0) seed = 12345;
    seed = seed * 1103515245u + 12345u;
    answer[i] = static_cast<std::byte>(seed >> 24);
  }
  const std::vector<std::byte> compressed = foundation::WrapCompressedPacket(answer);
  std::string frames;
  if (compressed.empty() || compressed.size() > palomi::kMaxFramePayload) return frames;
  const std::string frame = Frame(compressed);
  for (int i = 0; i < count; ++i) frames += frame;
  return frames;
}

std::string ManyPartsFrame(int parts) {
  const std::vector<std::byte> part = EmptyLiveQuotes(kLiveQuotesHead);
  std::vector<std::span<const std::byte>> spans(static_cast<std::size_t>(std::max(parts, 0)), part);
  const std::vector<std::byte> combined = foundation::JoinCombinedPacket(spans, 0);
  return combined.empty() ? std::string() : Frame(combined);
}

}  // namespace quoteserver
