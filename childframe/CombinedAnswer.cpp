#include "childframe/CombinedAnswer.h"

#include "childframe/RequestHeader.h"
#include "platform/ByteReader.h"
#include "platform/CheckedSize.h"

namespace childframe {
namespace {

constexpr std::size_t kCombinedTable = 18;

}  // namespace

bool SplitCombinedAnswer(std::span<const std::byte> answer,
                         std::vector<std::span<const std::byte>>& parts) {
  parts.clear();
  if (PacketTypeOf(answer) != packet_type::kCombined) return false;
  platform::ByteReader reader(answer);
  std::uint16_t count = 0;
  if (!reader.Seek(RequestHeader::kCountOffset) || !reader.ReadU16LE(count)) return false;
  std::size_t tableBytes = 0;
  if (!platform::CheckedRecordBytes(count, 2, reader.Remaining(), tableBytes)) return false;
  std::vector<std::uint16_t> lengths(count);
  for (std::uint16_t& length : lengths) reader.ReadU16LE(length);
  if (!reader.Ok() || reader.Position() != kCombinedTable + tableBytes) return false;
  for (std::uint16_t length : lengths) {
    std::span<const std::byte> part;
    if (!reader.ReadBytes(length, part)) break;
    parts.push_back(part);
  }
  return true;
}

}  // namespace childframe
