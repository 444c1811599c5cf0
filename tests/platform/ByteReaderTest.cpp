#include "platform/ByteReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "platform/ByteWriter.h"
#include "platform/CheckedSize.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// A record of every width, as golden bytes.
const std::string kRecord =
    Bytes({0xFE,                                             // u8
           0x34, 0x12,                                       // u16 0x1234
           0xFE, 0xFF, 0xFF, 0xFF,                           // i32 -2
           0x78, 0x56, 0x34, 0x12,                           // u32 0x12345678
           0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80,   // i64 min + 1
           0x00, 0x00, 0xC0, 0x3F,                           // f32 1.5
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0}); // f64 -2.5

struct Fields {
  std::uint8_t u8 = 0xAA;
  std::uint16_t u16 = 0xAAAA;
  std::int32_t i32 = 77;
  std::uint32_t u32 = 77;
  std::int64_t i64 = 77;
  float f32 = 77;
  double f64 = 77;
};

bool ReadRecord(platform::ByteReader& r, Fields& f) {
  r.ReadU8(f.u8);
  r.ReadU16LE(f.u16);
  r.ReadI32LE(f.i32);
  r.ReadU32LE(f.u32);
  r.ReadI64LE(f.i64);
  r.ReadF32LE(f.f32);
  r.ReadF64LE(f.f64);
  return r.Ok();
}

TEST(ByteReader, ReadsLittleEndianFieldsOfEveryWidth) {
  platform::ByteReader r(kRecord);
  Fields f;
  ASSERT_TRUE(ReadRecord(r, f));
  EXPECT_EQ(f.u8, 0xFE);
  EXPECT_EQ(f.u16, 0x1234);
  EXPECT_EQ(f.i32, -2);
  EXPECT_EQ(f.u32, 0x12345678u);
  EXPECT_EQ(f.i64, std::numeric_limits<std::int64_t>::min() + 1);
  EXPECT_EQ(f.f32, 1.5f);
  EXPECT_EQ(f.f64, -2.5);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.Remaining(), 0u);
}

// Every truncated prefix of the record fails cleanly and no field past the cut is written.
TEST(ByteReader, EveryTruncatedPrefixFailsWithoutReadingPastTheEnd) {
  for (std::size_t n = 0; n < kRecord.size(); ++n) {
    // A heap copy of exactly n bytes, so that the sanitizer sees any read past the end.
    std::unique_ptr<char[]> copy(new char[n ? n : 1]);
    std::memcpy(copy.get(), kRecord.data(), n);
    platform::ByteReader r(copy.get(), n);
    Fields f;
    EXPECT_FALSE(ReadRecord(r, f)) << n;
    EXPECT_TRUE(r.Failed());
    EXPECT_LE(r.Position(), n);
    if (n < 1) {
      EXPECT_EQ(f.u8, 0xAA) << "untouched";
    }
    if (n < 3) {
      EXPECT_EQ(f.u16, 0xAAAA) << n;
    }
    EXPECT_EQ(f.f64, 77) << n;
  }
}

TEST(ByteReader, FailedReadChangesNothingAndTheErrorSticks) {
  const std::string data = Bytes({1, 2, 3});
  platform::ByteReader r(data);
  std::uint32_t big = 99;
  EXPECT_FALSE(r.ReadU32LE(big));
  EXPECT_EQ(big, 99u);
  EXPECT_EQ(r.Position(), 0u);
  EXPECT_EQ(r.Remaining(), 3u);
  // The error is sticky: a read that would fit now fails too, and writes nothing.
  std::uint8_t small = 99;
  EXPECT_FALSE(r.ReadU8(small));
  EXPECT_EQ(small, 99);
  EXPECT_FALSE(r.Ok());
  r.ClearError();
  EXPECT_TRUE(r.ReadU8(small));
  EXPECT_EQ(small, 1);
}

TEST(ByteReader, SkipSeekAndByteRuns) {
  const std::string data = Bytes({10, 11, 12, 13, 14, 15});
  struct Case {
    const char* name;
    std::function<bool(platform::ByteReader&)> op;
    bool ok;
    std::size_t position;
  };
  const Case cases[] = {
      {"skip to the end", [](auto& r) { return r.Skip(6); }, true, 6},
      {"skip one past", [](auto& r) { return r.Skip(7); }, false, 0},
      {"skip huge", [](auto& r) { return r.Skip(std::numeric_limits<std::size_t>::max()); }, false,
       0},
      {"seek to end", [](auto& r) { return r.Seek(6); }, true, 6},
      {"seek past end", [](auto& r) { return r.Seek(7); }, false, 0},
      {"bytes all", [](auto& r) { std::string s; return r.ReadBytes(6, s) && s.size() == 6; },
       true, 6},
      {"bytes one too many", [](auto& r) { std::string s = "x"; return r.ReadBytes(7, s); }, false,
       0},
      {"bytes after seek",
       [](auto& r) {
         std::vector<std::byte> v;
         return r.Seek(4) && r.ReadBytes(2, v) && v[1] == std::byte{15};
       },
       true, 6},
  };
  for (const Case& c : cases) {
    platform::ByteReader r(data);
    EXPECT_EQ(c.op(r), c.ok) << c.name;
    EXPECT_EQ(r.Ok(), c.ok) << c.name;
    EXPECT_EQ(r.Position(), c.position) << c.name;
  }
}

TEST(ByteReader, ReadsFromSpanAndViewAlike) {
  const std::byte raw[] = {std::byte{0x01}, std::byte{0x02}};
  platform::ByteReader fromSpan{std::span<const std::byte>(raw)};
  std::uint16_t a = 0;
  ASSERT_TRUE(fromSpan.ReadU16LE(a));
  EXPECT_EQ(a, 0x0201);
  platform::ByteReader empty;
  std::uint8_t b = 5;
  EXPECT_FALSE(empty.ReadU8(b));
  EXPECT_EQ(b, 5);
}

TEST(ByteReader, FixedWidthGbkTextFields) {
  struct Case {
    const char* name;
    std::string field;
    std::size_t width;
    const char* utf8;
  };
  const Case cases[] = {
      {"zero-terminated", std::string("\xD6\xD0\xB9\xFA\0\0\0\0", 8), 8, "中国"},
      {"fills the field", "\xD6\xD0\xB9\xFA", 4, "中国"},
      {"ends inside a character", "AB\xD6\xD0\xB9", 5, "AB中"},
      {"text after the zero is ignored", std::string("A\0B", 3), 3, "A"},
      {"empty field", "", 0, ""},
  };
  for (const Case& c : cases) {
    platform::ByteReader r(c.field);
    std::string out = "wrong";
    ASSERT_TRUE(r.ReadGbkText(c.width, out)) << c.name;
    EXPECT_EQ(out, c.utf8) << c.name;
    EXPECT_EQ(r.Position(), c.width) << c.name;
  }
  platform::ByteReader shortField(std::string_view("\xD6\xD0", 2));
  std::string out = "kept";
  EXPECT_FALSE(shortField.ReadGbkText(3, out));
  EXPECT_EQ(out, "kept");
}

TEST(CheckedSize, RejectsOverflowNegativesAndSizesAboveTheLimit) {
  struct Case {
    long long count;
    long long size;
    std::size_t limit;
    bool ok;
    std::size_t bytes;
  };
  const Case cases[] = {
      {0, 40, 0, true, 0},
      {3, 40, 120, true, 120},
      {3, 40, 119, false, 0},
      {-1, 40, 1000, false, 0},
      {1, -40, 1000, false, 0},
      {std::numeric_limits<long long>::max(), 40, std::numeric_limits<std::size_t>::max(), false, 0},
  };
  for (const Case& c : cases) {
    std::size_t bytes = 12345;
    EXPECT_EQ(platform::CheckedRecordBytes(c.count, c.size, c.limit, bytes), c.ok)
        << c.count << "x" << c.size;
    EXPECT_EQ(bytes, c.ok ? c.bytes : 12345u);
  }
  std::uint32_t sum = 7;
  EXPECT_FALSE(platform::CheckedAdd(0xFFFFFFFFu, 1u, sum));
  EXPECT_EQ(sum, 7u);
  EXPECT_TRUE(platform::CheckedAdd(0xFFFFFFFEu, 1u, sum));
  EXPECT_EQ(sum, 0xFFFFFFFFu);
  std::size_t product = 7;
  EXPECT_FALSE(platform::CheckedMul(std::size_t{1} << 40, std::size_t{1} << 40, product));
  EXPECT_EQ(product, 7u);
}

// Doubles from files and answers become integers only when the integer holds them: a plain cast
// of 1e30 (a finance value of a damaged file) was undefined and stopped the sanitizer build.
TEST(CheckedSize, DoublesConvertOnlyWithinTheTargetRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const struct Row {
    double value;
    bool int64Ok;
    std::int64_t int64;
    bool uint32Ok;
    std::uint32_t uint32;
  } rows[] = {
      {0.0, true, 0, true, 0},
      {-0.9, true, 0, true, 0},
      {12.7, true, 12, true, 12},
      {-12.7, true, -12, false, 0},
      {4294967295.0, true, 4294967295, true, 4294967295u},
      {4294967296.0, true, 4294967296, false, 0},
      {-9223372036854775808.0, true, INT64_MIN, false, 0},
      {9223372036854775808.0, false, 0, false, 0},
      {1e30, false, 0, false, 0},
      {nan, false, 0, false, 0},
      {infinity, false, 0, false, 0},
      {-infinity, false, 0, false, 0},
  };
  for (const Row& row : rows) {
    std::int64_t wide = 77;
    std::uint32_t narrow = 77;
    EXPECT_EQ(platform::CheckedFromDouble(row.value, wide), row.int64Ok) << row.value;
    EXPECT_EQ(wide, row.int64Ok ? row.int64 : 77) << row.value;
    EXPECT_EQ(platform::CheckedFromDouble(row.value, narrow), row.uint32Ok) << row.value;
    EXPECT_EQ(narrow, row.uint32Ok ? row.uint32 : 77u) << row.value;
  }
}

}  // namespace
