#include "platform/ByteWriter.h"

#include <gtest/gtest.h>

#include "platform/ByteReader.h"

namespace {

TEST(ByteWriter, GrowableRoundTripThroughTheReader) {
  platform::ByteWriter w;
  ASSERT_TRUE(w.WriteU8(0xFE));
  ASSERT_TRUE(w.WriteU16LE(0x1234));
  ASSERT_TRUE(w.WriteI32LE(-2));
  ASSERT_TRUE(w.WriteU64LE(0x0102030405060708ull));
  ASSERT_TRUE(w.WriteF64LE(-2.5));
  EXPECT_EQ(w.ToString().substr(0, 7), std::string("\xFE\x34\x12\xFE\xFF\xFF\xFF", 7));
  EXPECT_EQ(w.Size(), 1u + 2 + 4 + 8 + 8);

  platform::ByteReader r(w.Bytes());
  std::uint8_t a = 0;
  std::uint16_t b = 0;
  std::int32_t c = 0;
  std::uint64_t d = 0;
  double e = 0;
  r.ReadU8(a);
  r.ReadU16LE(b);
  r.ReadI32LE(c);
  r.ReadU64LE(d);
  r.ReadF64LE(e);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(a, 0xFE);
  EXPECT_EQ(b, 0x1234);
  EXPECT_EQ(c, -2);
  EXPECT_EQ(d, 0x0102030405060708ull);
  EXPECT_EQ(e, -2.5);
}

TEST(ByteWriter, WritesAtAnOffsetAndPatchesCounts) {
  platform::ByteWriter w;
  ASSERT_TRUE(w.WriteU32LE(0));  // a count patched later
  ASSERT_TRUE(w.WriteU8(7));
  ASSERT_TRUE(w.PatchU32LE(0, 1));
  EXPECT_EQ(w.Position(), 5u) << "patching keeps the position";
  ASSERT_TRUE(w.Seek(8));  // past the end: the gap becomes zeros
  ASSERT_TRUE(w.WriteU8(9));
  EXPECT_EQ(w.ToString(), std::string("\x01\0\0\0\x07\0\0\0\x09", 9));
  ASSERT_TRUE(w.Seek(4));
  ASSERT_TRUE(w.WriteU8(8));  // overwrite in place
  EXPECT_EQ(w.Size(), 9u);
  EXPECT_EQ(w.ToString()[4], '\x08');
}

TEST(ByteWriter, FixedBufferRefusesToWritePastItsEnd) {
  std::array<std::byte, 6> buffer;
  buffer.fill(std::byte{0xCC});
  platform::ByteWriter w{std::span<std::byte>(buffer)};
  ASSERT_TRUE(w.WriteU32LE(0x11223344));
  EXPECT_FALSE(w.WriteU32LE(0x55667788)) << "needs 8 bytes of 6";
  EXPECT_TRUE(w.Failed());
  EXPECT_EQ(buffer[4], std::byte{0xCC}) << "a refused write writes nothing";
  EXPECT_EQ(buffer[5], std::byte{0xCC});
  EXPECT_FALSE(w.WriteU8(1)) << "the error is sticky";
  EXPECT_EQ(buffer[4], std::byte{0xCC});
  EXPECT_EQ(w.Size(), 4u);

  platform::ByteWriter seeker{std::span<std::byte>(buffer)};
  EXPECT_TRUE(seeker.Seek(6));
  EXPECT_FALSE(seeker.WriteU8(1));
  platform::ByteWriter far{std::span<std::byte>(buffer)};
  EXPECT_FALSE(far.Seek(7));
  EXPECT_FALSE(far.WriteZeros(1));
}

TEST(ByteWriter, GbkTextFieldsNeverSplitACharacter) {
  struct Case {
    const char* name;
    const char* utf8;
    std::size_t width;
    platform::ByteWriter::TextField ending;
    std::string bytes;
  };
  using F = platform::ByteWriter::TextField;
  const Case cases[] = {
      {"fits with padding", "中国", 6, F::kMayFill, std::string("\xD6\xD0\xB9\xFA\0\0", 6)},
      {"fills exactly", "中国", 4, F::kMayFill, "\xD6\xD0\xB9\xFA"},
      {"cut before a split character", "中国", 3, F::kMayFill, std::string("\xD6\xD0\0", 3)},
      {"terminated keeps a zero", "中国", 4, F::kTerminated, std::string("\xD6\xD0\0\0", 4)},
      {"ascii cut", "ABCDEF", 4, F::kMayFill, "ABCD"},
      {"zero width", "中", 0, F::kMayFill, ""},
  };
  for (const Case& c : cases) {
    platform::ByteWriter w;
    ASSERT_TRUE(w.WriteGbkText(c.utf8, c.width, c.ending)) << c.name;
    EXPECT_EQ(w.ToString(), c.bytes) << c.name;
  }
}

}  // namespace
