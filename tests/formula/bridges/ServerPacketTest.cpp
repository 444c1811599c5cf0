// Unpacking compressed server answers into an answer event.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "formula/bridges/ServerPacket.h"
#include "platform/ByteWriter.h"

namespace formulatest {
namespace {

std::vector<std::byte> BytesOf(const std::string& text) {
  const auto* first = reinterpret_cast<const std::byte*>(text.data());
  return std::vector<std::byte>(first, first + text.size());
}

// A compressed answer of payload, with the sizes it states (by default the true ones).
std::vector<std::byte> Compressed(const std::string& payload, std::int64_t statedCompressed = -1,
                                  std::int64_t statedInflated = -1) {
  uLongf length = compressBound(static_cast<uLong>(payload.size()));
  std::vector<Bytef> stream(length);
  EXPECT_EQ(compress(stream.data(), &length, reinterpret_cast<const Bytef*>(payload.data()), payload.size()), Z_OK);
  platform::ByteWriter writer;
  writer.WriteU16LE(0x8001);
  writer.WriteU16LE(0);
  writer.WriteI32LE(static_cast<std::int32_t>(statedCompressed >= 0 ? statedCompressed : length));
  writer.WriteI32LE(static_cast<std::int32_t>(statedInflated >= 0 ? statedInflated : payload.size()));
  writer.WriteBytes(std::as_bytes(std::span(stream.data(), length)));
  writer.WriteU8(0);
  return writer.TakeBytes();
}

formula::AnswerEvent EventOf(const std::vector<std::byte>& packet) {
  formula::AnswerEvent event;
  event.answer = packet;
  event.totalLength = static_cast<std::int32_t>(packet.size());
  event.receivedLength = event.totalLength;
  return event;
}

TEST(ServerPacket, CompressedAnswerRoundTrips) {
  std::string payload;
  for (int i = 0; i < 500; ++i) payload += "line " + std::to_string(i) + ";";
  const std::vector<std::byte> packet = Compressed(payload);
  formula::AnswerEvent event = EventOf(packet);
  std::int32_t flag = -1;
  const std::span<const std::byte> answer = formula::UnpackServerPacket(packet, &event, &flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(std::vector<std::byte>(answer.begin(), answer.end()), BytesOf(payload));
  EXPECT_EQ(event.answer, BytesOf(payload));
  EXPECT_EQ(event.totalLength, static_cast<std::int32_t>(payload.size()));
  EXPECT_EQ(event.receivedLength, event.totalLength);

  // Any other answer passes unchanged.
  const std::vector<std::byte> plain = BytesOf(std::string("\x05\x06rest", 6));
  flag = -1;
  const std::span<const std::byte> same = formula::UnpackServerPacket(plain, nullptr, &flag);
  EXPECT_EQ(same.data(), plain.data());
  EXPECT_EQ(same.size(), plain.size());
  EXPECT_EQ(flag, 0);
}

// Fixed fault: the stated inflated size was allocated straight from the wire.
TEST(ServerPacket, InconsistentAnswersAreRefusedAndTheEventKept) {
  const std::string payload(300, 'x');
  const std::vector<std::byte> good = Compressed(payload);
  const std::int64_t compressedSize = static_cast<std::int64_t>(good.size()) - 13;
  struct Row {
    const char* label;
    std::vector<std::byte> packet;
    std::int32_t totalLength;
  };
  std::vector<Row> rows = {
      {"absurd inflated size", Compressed(payload, -1, 0x7FFFFFFF), 0},
      {"inflated size beyond the bound", Compressed(payload, -1, 64 * 1024 * 1024 + 1), 0},
      {"inflated size one too large", Compressed(payload, -1, 301), 0},
      {"inflated size one too small", Compressed(payload, -1, 299), 0},
      {"zero inflated size", Compressed(payload, -1, 0), 0},
      {"negative compressed size", Compressed(payload, 0xFFFFFFFF, -1), 0},
      {"compressed size one too large", Compressed(payload, compressedSize + 1, -1), 0},
      {"total length one short", good, static_cast<std::int32_t>(good.size()) - 1},
      {"total length beyond the bytes", good, static_cast<std::int32_t>(good.size()) + 1},
      {"total length below a head", good, 12},
  };
  std::vector<std::byte> corrupt = good;
  corrupt[14] ^= std::byte{0x5A};
  rows.push_back({"corrupt stream", corrupt, 0});
  for (Row& row : rows) {
    formula::AnswerEvent event = EventOf(row.packet);
    if (row.totalLength != 0) event.totalLength = row.totalLength;
    const formula::AnswerEvent before = event;
    std::int32_t flag = -1;
    EXPECT_TRUE(formula::UnpackServerPacket(row.packet, &event, &flag).empty()) << row.label;
    EXPECT_EQ(flag, 0) << row.label;
    EXPECT_EQ(event.answer, before.answer) << row.label;
    EXPECT_EQ(event.totalLength, before.totalLength) << row.label;
  }
  std::int32_t flag = -1;
  EXPECT_TRUE(formula::UnpackServerPacket(good, nullptr, &flag).empty()) << "no event";
}

TEST(ServerPacket, EveryPrefixIsRefused) {
  const std::vector<std::byte> good = Compressed(std::string(100, 'y'));
  for (std::size_t n = 2; n < good.size(); ++n) {
    const std::vector<std::byte> prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    formula::AnswerEvent event = EventOf(prefix);
    std::int32_t flag = -1;
    EXPECT_TRUE(formula::UnpackServerPacket(prefix, &event, &flag).empty()) << n;
    EXPECT_EQ(flag, 0);
  }
}

}  // namespace
}  // namespace formulatest
