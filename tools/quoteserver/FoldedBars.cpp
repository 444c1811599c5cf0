#include "tools/quoteserver/FoldedBars.h"

#include <algorithm>
#include <vector>

#include "foundation/PacketTypes.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/DayRecord.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace quoteserver {
namespace {

constexpr std::size_t kEchoBytes = 16;
constexpr std::size_t kHeadBytes = 20;
constexpr std::size_t kBarBytes = 32;
constexpr std::uint16_t kBarsAnswerType = 0x0402;

bool IsBarRequest(std::uint16_t type) {
  return (type & 0xFF00) == 0x0400 || type == 0x0E07 || type == 0x0F07 || type == 0x1402;
}

}  // namespace

std::optional<std::string> AnswerFoldedBars(std::span<const std::byte> request) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  reader.ReadU16LE(type);
  reader.Seek(kHeadBytes);
  foundation::BarRequestBody body;
  if (!reader.Ok() || !IsBarRequest(type) || !body.Read(reader) || body.units <= 1 || body.wanted == 0) {
    return std::nullopt;
  }
  // The whole file folded into the period, then the newest bars asked for.
  const std::vector<marketdata::DayRecord>* folded = marketdata::CLocalDataProvider::ReadDayData(request, body, 1, 0);
  if (folded == nullptr) return std::nullopt;
  const std::size_t total = folded->size();
  const std::size_t end = total - std::min<std::size_t>(total, body.skip);
  const std::size_t begin = end - std::min<std::size_t>(end, body.wanted);
  platform::ByteWriter writer;
  writer.WriteBytes(request.first(kEchoBytes));
  writer.Seek(0);
  writer.WriteU16LE(kBarsAnswerType);
  writer.Seek(kEchoBytes);
  writer.WriteI32LE(static_cast<std::int32_t>(end - begin));
  for (std::size_t i = begin; i < end; ++i) {
    platform::ByteWriter full;
    (*folded)[i].Write(full);
    writer.WriteBytes(full.Bytes().first(kBarBytes));
  }
  if (!writer.Ok()) return std::nullopt;
  return writer.ToString();
}

}  // namespace quoteserver
