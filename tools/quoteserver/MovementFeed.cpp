#include "tools/quoteserver/MovementFeed.h"

#include <algorithm>
#include <array>

#include "foundation/MarketType.h"
#include "foundation/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace quoteserver {
namespace {

constexpr std::size_t kMovementMaskOffset = 24;
constexpr std::size_t kMovementHeadEcho = 16;
constexpr int kMaxSplitDepth = 4;
// The first movement of the day at 09:30:00, one every 47 seconds after it.
constexpr std::int32_t kFirstMovementSecond = 9 * 3600 + 30 * 60;
constexpr std::int32_t kMovementStep = 47;

constexpr std::array<std::uint32_t, 16> kKindBits = {0x1,   0x2,   0x4,   0x8,    0x10,   0x20,    0x40,    0x80,
                                                     0x100, 0x200, 0x400, 0x800, 0x1000, 0x8000, 0x10000, 0x20000};

std::optional<std::uint32_t> MaskAt(std::span<const std::byte> request, int depth) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  if (!reader.ReadU16LE(type)) return std::nullopt;
  if (type == kCombinedType && depth < kMaxSplitDepth) {
    std::vector<std::span<const std::byte>> parts;
    if (!foundation::SplitCombinedPacket(request, parts)) return std::nullopt;
    std::optional<std::uint32_t> found;
    for (std::span<const std::byte> part : parts) {
      if (auto mask = MaskAt(part, depth + 1)) found = mask;
    }
    return found;
  }
  if (type != kMovementListType) return std::nullopt;
  std::uint32_t mask = 0;
  if (!reader.Seek(kMovementMaskOffset) || !reader.ReadU32LE(mask)) return std::nullopt;
  return mask;
}

// The value a movement of the kind carries: a volume ratio, an amount in 10 000, lots, or none.
float ValueOf(std::uint32_t bit, int number) {
  if (bit == 0x1) return 1.25F + static_cast<float>(number % 5) * 0.5F;
  if (bit == 0x2 || bit == 0x4 || bit == 0x8) return static_cast<float>(800 + (number % 7) * 150);
  if (bit == 0x10 || bit == 0x20 || bit == 0x40) return static_cast<float>(1200 + (number % 9) * 300);
  return 0.0F;
}

}  // namespace

std::optional<std::uint32_t> MovementMaskOf(std::span<const std::byte> request) { return MaskAt(request, 0); }

std::string MovementAnswer(std::span<const std::byte> head, const std::vector<ServedInstrument>& instruments,
                           std::uint32_t mask, int first, int count) {
  std::vector<std::uint32_t> kinds;
  for (std::uint32_t bit : kKindBits) {
    if ((mask & bit) != 0) kinds.push_back(bit);
  }
  std::vector<const ServedInstrument*> stocks;
  for (const ServedInstrument& instrument : instruments) {
    if (foundation::GetMarketClass(instrument.code.marketType) != foundation::kMarketClassStock ||
        foundation::IsIndexOrOtherStock(instrument.code.marketType) || instrument.previousClose <= 0) {
      continue;
    }
    stocks.push_back(&instrument);
  }
  if (kinds.empty() || stocks.empty()) count = 0;
  count = std::clamp(count, 0, 0x7FFF);
  platform::ByteWriter answer;
  answer.WriteU16LE(kMovementListType);
  if (head.size() > 2) answer.WriteBytes(head.subspan(2, std::min(head.size(), kMovementHeadEcho) - 2));
  answer.Seek(16);
  answer.WriteI16LE(static_cast<std::int16_t>(count));
  answer.WriteZeros(2);
  for (int i = 0; i < count; ++i) {
    const int number = first + i;
    const ServedInstrument& stock = *stocks[static_cast<std::size_t>(number) % stocks.size()];
    const std::uint32_t bit = kinds[static_cast<std::size_t>(number) % kinds.size()];
    foundation::WriteStockCode(answer, stock.code);
    answer.WriteU32LE(bit);
    answer.WriteI32LE((kFirstMovementSecond + number * kMovementStep) % 86400);
    // Within 4 % of the previous close, above it for every other movement.
    const std::int64_t offset = (number % 2 == 0 ? 1 : -1) * (5 + (number * 7) % 35);
    answer.WriteI32LE(static_cast<std::int32_t>(stock.previousClose + stock.previousClose * offset / 1000));
    answer.WriteF32LE(ValueOf(bit, number));
  }
  return answer.ToString();
}

}  // namespace quoteserver
