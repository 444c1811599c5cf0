// The answers to the monitor engines' requests from the local store: the bar series of every
// instrument and period a bar request (0x1400) names, one answer each in the series layout, and
// the latest quote of every instrument a quote request (0x0A10, 0x0A0F) names, one answer each.

#include <algorithm>

#include "foundation/PacketTypes.h"
#include "marketdata/CLocalDataProvider.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace marketdata::local_answers {
namespace {

constexpr std::size_t kMonitorEchoBytes = 16;
// Most answers one request may bring (instruments times periods).
constexpr std::size_t kMaxMonitorAnswers = 4096;

platform::ByteWriter MonitorAnswerHead(std::span<const std::byte> packet, std::uint16_t type) {
  platform::ByteWriter writer;
  writer.WriteBytes(packet.first(std::min(packet.size(), kMonitorEchoBytes)));
  while (writer.Bytes().size() < kMonitorEchoBytes) writer.WriteZeros(1);
  writer.Seek(0);
  writer.WriteU16LE(type);
  writer.Seek(kMonitorEchoBytes);
  return writer;
}

// The store's bars of a period, through the same reader as a chart's bar request.
const std::vector<DayRecord>* StoreBars(const foundation::BarRequestBody& body) {
  // A chart's request: the 20-byte head (no stated count) and the 24-byte body.
  platform::ByteWriter request;
  request.WriteU16LE(0x0400);
  request.WriteZeros(foundation::kRequestHeadBytes - 2);
  body.Write(request);
  return CLocalDataProvider::ReadDayData(request.Bytes(), body, 0, 0);
}

}  // namespace

std::vector<Answer> AnswerMonitorBars(std::span<const std::byte> packet) {
  platform::ByteReader reader(packet);
  std::uint16_t type = 0;
  std::uint16_t wanted = 0;
  std::uint16_t items = 0;
  std::uint32_t instruments = 0;
  reader.ReadU16LE(type);
  reader.Seek(20);
  reader.ReadU16LE(wanted);
  reader.ReadU16LE(items);
  reader.ReadU32LE(instruments);
  if (!reader.Ok() || type != 0x1400 || wanted == 0) return {};
  // Both counts are checked against the bytes really present before anything is read.
  const std::size_t itemBytes = static_cast<std::size_t>(items) * 4;
  if (itemBytes > reader.Remaining()) return {};
  if (instruments > (reader.Remaining() - itemBytes) / foundation::StockCode::kSize) return {};
  std::vector<std::uint32_t> periods(items);
  for (std::uint32_t& period : periods) reader.ReadU32LE(period);
  std::vector<Answer> answers;
  for (std::uint32_t i = 0; i < instruments && reader.Ok(); ++i) {
    foundation::StockCode code;
    if (!foundation::ReadStockCode(reader, code)) break;
    for (const std::uint32_t period : periods) {
      if (answers.size() >= kMaxMonitorAnswers) return answers;
      foundation::BarRequestBody body;
      body.units = static_cast<std::int16_t>(period & 0xFFFF);
      body.kind = static_cast<std::int16_t>(period >> 16);
      body.wanted = wanted;
      body.code = code;
      const std::vector<DayRecord>* bars = StoreBars(body);
      if (bars == nullptr || bars->empty()) continue;
      platform::ByteWriter writer = MonitorAnswerHead(packet, 0x1400);
      // The whole 24-byte body: its first 20 bytes are the series key, the count follows at 40.
      body.Write(writer);
      writer.WriteI32LE(static_cast<std::int32_t>(bars->size()));
      for (const DayRecord& bar : *bars) bar.Write(writer);
      if (writer.Ok()) answers.push_back(writer.TakeBytes());
    }
  }
  return answers;
}

std::vector<Answer> AnswerMonitorQuotes(std::span<const std::byte> packet) {
  platform::ByteReader reader(packet);
  std::uint16_t type = 0;
  std::uint16_t count = 0;
  reader.ReadU16LE(type);
  reader.Seek(16);
  reader.ReadU16LE(count);
  reader.Seek(20);
  if (!reader.Ok() || (type != 0x0A10 && type != 0x0A0F)) return {};
  if (count > reader.Remaining() / foundation::StockCode::kSize) return {};
  std::vector<Answer> answers;
  for (std::uint16_t i = 0; i < count && answers.size() < kMaxMonitorAnswers; ++i) {
    foundation::StockCode code;
    if (!foundation::ReadStockCode(reader, code)) break;
    // The latest quote is the newest day bar's close, volume and amount.
    foundation::BarRequestBody body;
    body.units = 1;
    body.kind = 0x10;
    body.wanted = 1;
    body.code = code;
    const std::vector<DayRecord>* bars = StoreBars(body);
    if (bars == nullptr || bars->empty()) continue;
    const DayRecord& last = bars->back();
    platform::ByteWriter writer = MonitorAnswerHead(packet, 0x0A10);
    writer.Seek(8);
    foundation::WriteStockCode(writer, code);
    writer.Seek(16);
    writer.WriteI32LE(1);
    writer.WriteU16LE(0);
    writer.WriteU16LE(0);
    writer.WriteI32LE(0);
    writer.WriteI32LE(last.close);
    writer.WriteU32LE(last.volume);
    writer.WriteI32LE(last.amount);
    if (writer.Ok()) answers.push_back(writer.TakeBytes());
  }
  return answers;
}

std::vector<Answer> AnswerMonitorRequest(std::span<const std::byte> packet) {
  if (packet.size() < 2) return {};
  const std::uint16_t type = foundation::PacketTypeOf(packet);
  if (type == 0x1400) return AnswerMonitorBars(packet);
  if (type == 0x0A10 || type == 0x0A0F) return AnswerMonitorQuotes(packet);
  return {};
}

}  // namespace marketdata::local_answers
