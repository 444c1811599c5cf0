#include "tools/quoteserver/FundFlowFeed.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ByteWriter.h"

namespace quoteserver {
namespace {

constexpr std::size_t kEchoBytes = 16;
constexpr std::size_t kCountAt = 16;
constexpr std::size_t kBarsAt = 20;
constexpr std::size_t kBarBytes = 32;
constexpr std::size_t kRecordBytes = 120;
constexpr std::uint16_t kFeedType = 0x0B0B;
constexpr std::int16_t kFundFlowKind = 'g';
// Far more bars than any answer of the store holds.
constexpr std::int64_t kMaxBars = 100000;

template <typename T>
T WordAt(std::string_view bytes, std::size_t at) {
  T value{};
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Four shares that add up to 1, moving with the date and the code.
std::array<float, 4> Shares(std::uint32_t seed) {
  std::array<float, 4> weights{};
  float sum = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    seed = seed * 1103515245u + 12345u;
    weights[i] = 1.0f + static_cast<float>((seed >> 16) % 100) / 25.0f;
    sum += weights[i];
  }
  for (float& weight : weights) weight /= sum;
  return weights;
}

}  // namespace

std::optional<std::string> FundFlowFeedFor(std::span<const std::byte> request, std::string_view answer) {
  if (request.size() < kEchoBytes || answer.size() < kBarsAt) return std::nullopt;
  const auto type = WordAt<std::uint16_t>(answer, 0);
  std::size_t barsAt = kBarsAt;
  switch (type) {
    case 0x0400:
    case 0x0402: break;
    case 0x0409: barsAt = 24; break;
    case 0x040D:
    case 0x0E07: barsAt = 32; break;
    default: return std::nullopt;
  }
  if (answer.size() < barsAt) return std::nullopt;
  const std::int64_t count = WordAt<std::int32_t>(answer, kCountAt);
  const std::int64_t held = static_cast<std::int64_t>((answer.size() - barsAt) / kBarBytes);
  const std::int64_t bars = std::min({count, held, kMaxBars});
  if (bars <= 0) return std::nullopt;
  std::uint32_t codeSeed = 0;
  for (std::size_t i = 8; i < 16; ++i) codeSeed = codeSeed * 31u + static_cast<std::uint8_t>(request[i]);
  std::vector<std::uint32_t> dates;
  for (std::int64_t n = 0; n < bars; ++n) {
    const auto date = WordAt<std::uint32_t>(answer, barsAt + static_cast<std::size_t>(n) * kBarBytes);
    // Minute bars have no feed.
    if (date == 0 || date > 99999999u) return std::nullopt;
    dates.push_back(date);
  }
  std::sort(dates.begin(), dates.end());
  dates.erase(std::unique(dates.begin(), dates.end()), dates.end());

  platform::ByteWriter writer;
  writer.WriteBytes(request.first(kEchoBytes));
  writer.Seek(0);
  writer.WriteU16LE(kFeedType);
  writer.Seek(kEchoBytes);
  writer.WriteI16LE(kFundFlowKind);
  writer.WriteZeros(2);
  writer.WriteI32LE(static_cast<std::int32_t>(dates.back()));
  writer.WriteZeros(8);
  writer.WriteI32LE(static_cast<std::int32_t>(dates.size() * kRecordBytes));
  for (std::uint32_t date : dates) {
    const std::array<float, 4> buy = Shares(date * 2654435761u ^ codeSeed);
    const std::array<float, 4> sell = Shares(date * 40503u ^ codeSeed ^ 0x5bd1e995u);
    writer.WriteU32LE(date);
    writer.WriteZeros(20);
    for (float share : buy) writer.WriteF32LE(share);
    writer.WriteZeros(40);
    for (float share : sell) writer.WriteF32LE(share);
    writer.WriteZeros(24);
  }
  return writer.ToString();
}

}  // namespace quoteserver
