#include "platform/Archive.h"

#include <gtest/gtest.h>

#include "platform/FileBytes.h"
#include "tests/support/TestFolder.h"

namespace {

std::string Hex(std::span<const std::byte> bytes, std::size_t count) {
  std::string out;
  char buf[4];
  for (std::size_t i = 0; i < std::min(count, bytes.size()); ++i) {
    std::snprintf(buf, sizeof buf, "%02X ", std::to_integer<unsigned>(bytes[i]));
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

std::string AsString(std::span<const std::byte> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Lengths are counted in GBK bytes; the prefix grows at 255, at 65534 (0xFFFE tags wide
// strings, so a 3-byte prefix never holds it) and keeps 7 bytes up to 0xFFFFFFFE.
TEST(Archive, StringLengthPrefixes) {
  struct Case {
    std::size_t length;
    const char* prefix;
  };
  const Case cases[] = {
      {0, "00"},
      {1, "01"},
      {254, "FE"},
      {255, "FF FF 00"},
      {256, "FF 00 01"},
      {65533, "FF FD FF"},
      {65534, "FF FF FF FE FF 00 00"},
      {65535, "FF FF FF FF FF 00 00"},
      {70000, "FF FF FF 70 11 01 00"},
  };
  for (const Case& c : cases) {
    const std::string text(c.length, 'x');
    platform::Archive out;
    ASSERT_TRUE(out.WriteString(text));
    const std::size_t prefixBytes = out.Bytes().size() - c.length;
    EXPECT_EQ(Hex(out.Bytes(), prefixBytes), c.prefix) << c.length;

    platform::Archive in(AsString(out.Bytes()));
    std::string back = "wrong";
    ASSERT_TRUE(in.ReadString(back)) << c.length;
    EXPECT_EQ(back, text);
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST(Archive, ChineseStringsAreCountedInGbkBytes) {
  std::string text;
  for (int i = 0; i < 128; ++i) text += "股";  // 384 UTF-8 bytes, 256 GBK bytes
  platform::Archive out;
  ASSERT_TRUE(out.WriteString(text));
  EXPECT_EQ(out.Bytes().size(), 3u + 256u);
  EXPECT_EQ(Hex(out.Bytes(), 5), "FF 00 01 B9 C9");
  platform::Archive in(AsString(out.Bytes()));
  std::string back;
  ASSERT_TRUE(in.ReadString(back));
  EXPECT_EQ(back, text);
}

TEST(Archive, ReadsLongerPrefixesThanNeededAndWideStrings) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* text;
  };
  const Case cases[] = {
      {"3-byte prefix for a short text", std::string("\xFF\x02\x00" "ab", 5), "ab"},
      {"7-byte prefix for a short text", std::string("\xFF\xFF\xFF\x02\x00\x00\x00" "ab", 9), "ab"},
      {"wide string", std::string("\xFF\xFE\xFF\x02\x2D\x4E\xFD\x56", 8), "中国"},
      {"empty wide string", std::string("\xFF\xFE\xFF\x00", 4), ""},
  };
  for (const Case& c : cases) {
    platform::Archive in(c.bytes);
    std::string back = "wrong";
    ASSERT_TRUE(in.ReadString(back)) << c.name;
    EXPECT_EQ(back, c.text) << c.name;
    EXPECT_EQ(in.Remaining(), 0u) << c.name;
  }
}

// A cut or impossible prefix fails clearly: nothing is read, the output keeps its value and
// the position stays at the string's start.
TEST(Archive, ShortOrMalformedStringsFailWithoutConsumingAnything) {
  struct Case {
    const char* name;
    std::string bytes;
    platform::Archive::Error error;
  };
  using E = platform::Archive::Error;
  const Case cases[] = {
      {"empty input", "", E::kEndOfData},
      {"3-byte prefix cut", "\xFF", E::kEndOfData},
      {"3-byte prefix cut after one byte", std::string("\xFF\x05", 2), E::kEndOfData},
      {"7-byte prefix cut", std::string("\xFF\xFF\xFF\x05\x00", 5), E::kEndOfData},
      {"text shorter than its length", "\x05" "abcd", E::kEndOfData},
      {"length near 4 GiB", std::string("\xFF\xFF\xFF\xFE\xFF\xFF\xFF" "ab", 9), E::kEndOfData},
      {"64-bit length", std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 15),
       E::kEndOfData},
      {"wide string cut", std::string("\xFF\xFE\xFF\x02\x2D\x4E\x56", 7), E::kEndOfData},
      {"two wide tags", std::string("\xFF\xFE\xFF\xFF\xFE\xFF\x00", 7), E::kMalformed},
  };
  for (const Case& c : cases) {
    platform::Archive in(c.bytes);
    std::string out = "kept";
    EXPECT_FALSE(in.ReadString(out)) << c.name;
    EXPECT_EQ(out, "kept") << c.name;
    EXPECT_EQ(in.Position(), 0u) << c.name;
    EXPECT_EQ(in.GetError(), c.error) << c.name;
    std::uint8_t b = 7;
    EXPECT_FALSE(in.ReadByte(b)) << "sticky: " << c.name;
    EXPECT_EQ(b, 7);
  }
}

TEST(Archive, NumbersCountsAndEveryTruncatedRecord) {
  platform::Archive out;
  out.WriteByte(0xAB);
  out.WriteWord(0xBEEF);
  out.WriteShort(-3);
  out.WriteLong(-70000);
  out.WriteDword(0xDEADBEEF);
  out.WriteInt64(-1234567890123LL);
  out.WriteFloat(0.25f);
  out.WriteDouble(1e300);
  out.WriteCount(3);
  out.WriteCount(70000);
  out.WriteString("上证指数");
  out.WriteFixedText("平安银行", 10);
  ASSERT_TRUE(out.Ok());
  const std::string bytes = AsString(out.Bytes());

  auto load = [](platform::Archive& in) {
    std::uint8_t b = 0;
    std::uint16_t w = 0;
    std::int16_t s = 0;
    std::int32_t l = 0;
    std::uint32_t d = 0, c1 = 0, c2 = 0;
    std::int64_t i = 0;
    float f = 0;
    double g = 0;
    std::string text, fixed;
    in.ReadByte(b);
    in.ReadWord(w);
    in.ReadShort(s);
    in.ReadLong(l);
    in.ReadDword(d);
    in.ReadInt64(i);
    in.ReadFloat(f);
    in.ReadDouble(g);
    in.ReadCount(c1);
    in.ReadCount(c2);
    in.ReadString(text);
    in.ReadFixedText(10, fixed);
    if (!in.Ok()) return false;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(s, -3);
    EXPECT_EQ(l, -70000);
    EXPECT_EQ(d, 0xDEADBEEFu);
    EXPECT_EQ(i, -1234567890123LL);
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(g, 1e300);
    EXPECT_EQ(c1, 3u);
    EXPECT_EQ(c2, 70000u);
    EXPECT_EQ(text, "上证指数");
    EXPECT_EQ(fixed, "平安银行");
    return true;
  };
  platform::Archive whole(bytes);
  ASSERT_TRUE(load(whole));
  EXPECT_EQ(whole.Remaining(), 0u);
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    platform::Archive cut(std::string_view(bytes).substr(0, n));
    EXPECT_FALSE(load(cut)) << n;
    EXPECT_EQ(cut.GetError(), platform::Archive::Error::kEndOfData) << n;
    EXPECT_LE(cut.Position(), n);
  }
  // The count of 70000 takes the long form.
  EXPECT_NE(bytes.find(std::string("\xFF\xFF\x70\x11\x01\x00", 6)), std::string::npos);
}

TEST(Archive, ModesVersionAndFiles) {
  platform::Archive out;
  EXPECT_TRUE(out.IsStoring());
  std::uint8_t b = 0;
  EXPECT_FALSE(out.ReadByte(b));
  EXPECT_EQ(out.GetError(), platform::Archive::Error::kWrongMode);

  platform::Archive store;
  store.WriteLong(42);
  store.WriteString("自选股");
  const std::string path = testsupport::ProgramFolder() + "SavePageInfo/a.dat";
  ASSERT_TRUE(store.SaveToFile(path));

  platform::Archive in = platform::Archive::LoadFile(path);
  ASSERT_TRUE(in.IsLoading());
  EXPECT_EQ(in.LoadVersion(), 0);
  in.SetLoadVersion(3);
  EXPECT_EQ(in.LoadVersion(), 3);
  std::int32_t value = 0;
  std::string text;
  ASSERT_TRUE(in.ReadLong(value) && in.ReadString(text));
  EXPECT_EQ(value, 42);
  EXPECT_EQ(text, "自选股");
  EXPECT_FALSE(in.WriteLong(1));
  EXPECT_EQ(in.GetError(), platform::Archive::Error::kWrongMode);

  platform::Archive missing = platform::Archive::LoadFile(path + ".none");
  EXPECT_EQ(missing.GetError(), platform::Archive::Error::kFileMissing);
  EXPECT_FALSE(missing.ReadLong(value));
  EXPECT_EQ(value, 42);

  // A failed save leaves the old file untouched.
  platform::Archive bad;
  bad.WriteLong(7);
  EXPECT_FALSE(bad.SaveToFile(testsupport::ProgramFolder() + "SavePageInfo/a.dat/x"));
  std::string onDisk;
  ASSERT_EQ(platform::ReadWholeFile(path, onDisk), platform::FileReadResult::kOk);
  EXPECT_EQ(onDisk, AsString(store.Bytes()));
}

}  // namespace
