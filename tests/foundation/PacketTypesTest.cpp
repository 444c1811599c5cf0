// The shared packet records: the request head, the bar request body, combined and compressed
// packets, read from untrusted bytes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

using namespace foundation;

namespace {

std::vector<std::byte> PacketBytes(std::initializer_list<int> values) {
  std::vector<std::byte> out;
  for (int v : values) out.push_back(static_cast<std::byte>(v));
  return out;
}

std::vector<std::byte> Packet(std::uint16_t type, std::size_t length, std::uint8_t fill = 0) {
  std::vector<std::byte> packet(length, std::byte{fill});
  platform::ByteWriter writer(packet);
  writer.WriteU16LE(type);
  return packet;
}

TEST(PacketTypes, RequestHeadHasItsGoldenBytesAndRefusesEveryPrefix) {
  foundation::RequestHeader head;
  head.type = 0x0402;
  head.tag = 7;
  head.kindByte = 0x05;
  head.key = 0x11223344;
  head.code = StockCode(0x1101, "600000");
  head.count = -24;
  platform::ByteWriter writer;
  ASSERT_TRUE(head.Write(writer));
  const auto golden = PacketBytes({0x02, 0x04, 7, 5, 0x44, 0x33, 0x22, 0x11, 0x01, 0x11, '6', '0', '0', '0', '0', '0',
                             0xE8, 0xFF, 0, 0});
  ASSERT_EQ(writer.Size(), golden.size());
  EXPECT_EQ(0, std::memcmp(writer.Bytes().data(), golden.data(), golden.size()));

  for (std::size_t n = 0; n < golden.size(); ++n) {
    platform::ByteReader reader(std::span<const std::byte>(golden).first(n));
    foundation::RequestHeader read;
    read.type = 0xBEEF;
    EXPECT_FALSE(read.Read(reader)) << n;
    EXPECT_EQ(read.type, 0xBEEF) << n;
    EXPECT_EQ(reader.Position(), 0u) << n;
  }
  platform::ByteReader reader(golden);
  foundation::RequestHeader read;
  ASSERT_TRUE(read.Read(reader));
  EXPECT_EQ(read.type, 0x0402);
  EXPECT_EQ(read.key, 0x11223344u);
  EXPECT_EQ(read.code, head.code);
  EXPECT_EQ(read.count, -24);
  EXPECT_EQ(StatedBodyLength(read.count), 24u);
}

TEST(PacketTypes, StatedBodyLengthAndEcho) {
  EXPECT_EQ(StatedBodyLength(3), 24u);
  EXPECT_EQ(StatedBodyLength(0), 0u);
  EXPECT_EQ(StatedBodyLength(-1), 1u);
  EXPECT_EQ(StatedBodyLength(-32768), 32768u);
  EXPECT_EQ(StatedBodyLength(32767), 262136u);

  // The echo copies 16 bytes and zeroes the rest of a short request's head.
  std::vector<std::byte> answer(20, std::byte{0xAA});
  const auto request = PacketBytes({1, 2, 3, 4, 5});
  CopyRequestHead(request, answer);
  EXPECT_EQ(answer[4], std::byte{5});
  EXPECT_EQ(answer[5], std::byte{0});
  EXPECT_EQ(answer[15], std::byte{0});
  EXPECT_EQ(answer[16], std::byte{0xAA});
}

TEST(PacketTypes, BarRequestBodyRoundTripsAndRefusesShortBodies) {
  BarRequestBody body;
  body.units = 7;
  body.skip = 5;
  body.wanted = 10;
  body.kind = 0x0010;
  body.code = StockCode(0x1201, "000001");
  body.carriedTail = 99;
  platform::ByteWriter writer;
  ASSERT_TRUE(body.Write(writer));
  ASSERT_EQ(writer.Size(), BarRequestBody::kSize);
  platform::ByteReader reader(writer.Bytes());
  BarRequestBody read;
  ASSERT_TRUE(read.Read(reader));
  EXPECT_EQ(read.units, 7);
  EXPECT_EQ(read.skip, 5);
  EXPECT_EQ(read.wanted, 10);
  EXPECT_EQ(read.kind, 0x0010);
  EXPECT_EQ(read.code, body.code);
  EXPECT_EQ(read.carriedTail, 99u);
  platform::ByteReader shortReader(writer.Bytes().first(23));
  BarRequestBody untouched;
  untouched.units = -3;
  EXPECT_FALSE(untouched.Read(shortReader));
  EXPECT_EQ(untouched.units, -3);
}

TEST(PacketTypes, CombinedPacketsSplitOnlyWhenTheirPartsFit) {
  const auto a = Packet(0x0201, 28, 1);
  const auto b = Packet(0x0402, 44, 2);
  const std::span<const std::byte> parts[] = {a, b};
  const std::vector<std::byte> joined = JoinCombinedPacket(parts, 0x04);
  ASSERT_EQ(joined.size(), 18u + 4u + 28u + 44u);
  EXPECT_EQ(joined[3], std::byte{0x04});

  std::vector<std::span<const std::byte>> split;
  ASSERT_TRUE(SplitCombinedPacket(joined, split));
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(foundation::PacketTypeOf(split[0]), 0x0201);
  EXPECT_EQ(split[1].size(), 44u);

  // A combined packet inside a combined packet is a part like any other, split again by its reader.
  const std::span<const std::byte> outerParts[] = {joined};
  const auto outer = JoinCombinedPacket(outerParts, 0x04);
  ASSERT_TRUE(SplitCombinedPacket(outer, split));
  ASSERT_EQ(split.size(), 1u);
  ASSERT_TRUE(SplitCombinedPacket(split[0], split));
  EXPECT_EQ(split.size(), 2u);

  struct Case {
    const char* name;
    std::vector<std::byte> packet;
    bool ok;
    std::size_t parts;
  };
  auto with = [&](std::size_t offset, std::int16_t value, std::vector<std::byte> packet) {
    platform::ByteWriter writer(packet);
    writer.Seek(offset);
    writer.WriteI16LE(value);
    return packet;
  };
  const Case cases[] = {
      {"count 0 gives no parts", with(16, 0, Packet(0x8FFE, 18)), true, 0},
      {"one byte short of its last part", std::vector<std::byte>(joined.begin(), joined.end() - 1), false, 0},
      {"table cut short", std::vector<std::byte>(joined.begin(), joined.begin() + 20), false, 0},
      {"no count", Packet(0x8FFE, 17), false, 0},
      {"negative count", with(16, -1, Packet(0x8FFE, 40)), false, 0},
      {"negative part length", with(18, -4, with(16, 1, Packet(0x8FFE, 40))), false, 0},
      {"zero-length part", with(18, 0, with(16, 1, Packet(0x8FFE, 20))), true, 1},
  };
  for (const Case& c : cases) {
    split.assign(3, std::span<const std::byte>());
    EXPECT_EQ(SplitCombinedPacket(c.packet, split), c.ok) << c.name;
    EXPECT_EQ(split.size(), c.parts) << c.name;
  }
}

TEST(PacketTypes, CompressedAnswersUnwrapOnlyWhenEveryLengthHolds) {
  std::vector<std::byte> inner = Packet(0x0402, 300, 9);
  const std::vector<std::byte> wrapped = WrapCompressedPacket(inner);
  ASSERT_GT(wrapped.size(), 13u);
  std::vector<std::byte> out(3, std::byte{1});
  ASSERT_TRUE(UnwrapCompressedPacket(wrapped, out));
  EXPECT_EQ(out, inner);

  auto patched = [&](std::size_t offset, std::int32_t value) {
    std::vector<std::byte> packet = wrapped;
    platform::ByteWriter writer(packet);
    writer.Seek(offset);
    writer.WriteI32LE(value);
    return packet;
  };
  const std::int32_t c = static_cast<std::int32_t>(wrapped.size() - 13);
  struct Case {
    const char* name;
    std::vector<std::byte> packet;
  };
  const Case cases[] = {
      {"carrier of 12 bytes", std::vector<std::byte>(wrapped.begin(), wrapped.begin() + 12)},
      {"carrier one byte short", std::vector<std::byte>(wrapped.begin(), wrapped.end() - 1)},
      {"carrier one byte long", [&] { auto p = wrapped; p.push_back(std::byte{0}); return p; }()},
      {"declared length one less than inflates", patched(8, 299)},
      {"declared length one more than inflates", patched(8, 301)},
      {"compressed length 0", patched(4, 0)},
      {"uncompressed length 0", patched(8, 0)},
      {"uncompressed length beyond the bound", patched(8, kMaxInflatedBytes + 1)},
      {"compressed length disagrees with the carrier", patched(4, c - 1)},
      {"another type", [&] { auto p = wrapped; p[0] = std::byte{0x02}; return p; }()},
      {"stream damaged", [&] { auto p = wrapped; p[14] ^= std::byte{0xFF}; p[15] ^= std::byte{0xFF}; return p; }()},
  };
  for (const Case& one : cases) {
    out.assign(3, std::byte{1});
    EXPECT_FALSE(UnwrapCompressedPacket(one.packet, out)) << one.name;
    EXPECT_TRUE(out.empty()) << one.name;
  }
}

TEST(PacketTypes, AcceptedAnswerTypesAndRanges) {
  EXPECT_FALSE(IsAcceptedAnswerType(0x00FF));
  EXPECT_TRUE(IsAcceptedAnswerType(0x0100));
  EXPECT_TRUE(IsAcceptedAnswerType(0x8FFF));
  EXPECT_FALSE(IsAcceptedAnswerType(0x9000));
  EXPECT_TRUE(IsTextPortionType(0x0504));
  EXPECT_FALSE(IsTextPortionType(0x0505));
  EXPECT_TRUE(IsDetailItemsType(0x0706));
  EXPECT_FALSE(IsDetailItemsType(0x0701));
  EXPECT_TRUE(IsNewListType(0x0B06));
  EXPECT_FALSE(IsNewListType(0x0B05));
  EXPECT_EQ(ToWord(PacketType::LocalStore), 3089);
  EXPECT_EQ(ToWord(PacketType::LocalAnswer), 3090);
  EXPECT_EQ(ToWord(PacketType::LocalIgnore), 3091);
}

}  // namespace
