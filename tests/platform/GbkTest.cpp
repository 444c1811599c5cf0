#include "platform/Gbk.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Gbk, ConvertsChineseBothWays) {
  struct Case {
    const char* utf8;
    std::string gbk;
  };
  const Case cases[] = {
      {"", ""},
      {"abc 123", "abc 123"},
      {"中国", "\xD6\xD0\xB9\xFA"},
      {"行情A股", "\xD0\xD0\xC7\xE9\x41\xB9\xC9"},
      {"€", "\x80"},  // the single-byte euro sign of code page 936
      {"·", "\xA1\xA4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
    EXPECT_EQ(platform::GbkToUtf8(c.gbk), c.utf8) << c.utf8;
  }
}

// Every double-byte code that decodes to a character encodes back to the same two bytes.
TEST(Gbk, EveryDefinedDoubleByteCharacterRoundTrips) {
  int defined = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string gbk{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = platform::GbkToUtf8(gbk);
      if (utf8 == "\xEF\xBF\xBD") continue;  // no character at this code
      ++defined;
      ASSERT_EQ(platform::Utf8ToGbk(utf8), gbk) << std::hex << lead << " " << trail;
    }
  }
  EXPECT_GE(defined, 21000) << "the converter knows the GBK repertoire";
}

TEST(Gbk, InvalidInputIsReplacedWithoutLosingWhatFollows) {
  struct Case {
    const char* name;
    std::string gbk;
    const char* utf8;
  };
  const Case cases[] = {
      {"byte 0xFF", "A\xFF" "B", "A\xEF\xBF\xBD" "B"},
      {"lead byte then a non-trail byte", "\x81 x", "\xEF\xBF\xBD x"},
      {"lone lead byte at the end", "AB\xD6", "AB\xEF\xBF\xBD"},
      {"well-formed code without a character", "\xAA\xA1\xD6\xD0", "\xEF\xBF\xBD中"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::GbkToUtf8(c.gbk), c.utf8) << c.name;
  }
}

TEST(Gbk, CharactersOutsideGbkAndBadUtf8BecomeQuestionMarks) {
  EXPECT_EQ(platform::Utf8ToGbk("a\xF0\x9F\x98\x80" "b"), "a?b");  // an emoji
  EXPECT_EQ(platform::Utf8ToGbk("a\xC3" "b"), "a?b");               // cut sequence
  EXPECT_EQ(platform::Utf8ToGbk("\xED\xA0\x80"), "???");            // a surrogate
  EXPECT_EQ(platform::Utf8ToGbk("中\xE4\xB8"), "\xD6\xD0??");       // cut at the end
}

TEST(Gbk, FieldsAreCutOnCharacterBoundaries) {
  // UTF-8 into a GBK field of N bytes.
  struct ToField {
    const char* utf8;
    std::size_t width;
    std::string gbk;
  };
  const ToField toField[] = {
      {"中国", 4, "\xD6\xD0\xB9\xFA"}, {"中国", 3, "\xD6\xD0"}, {"中国", 1, ""},
      {"a中", 2, "a"},                 {"ab", 5, "ab"},         {"", 3, ""},
  };
  for (const ToField& c : toField) {
    EXPECT_EQ(platform::Utf8ToGbkField(c.utf8, c.width), c.gbk) << c.utf8 << " " << c.width;
  }
  // A GBK field whose end cuts a character.
  struct FromField {
    std::string field;
    const char* utf8;
  };
  const FromField fromField[] = {
      {"\xD6\xD0\xB9", "中"},
      {std::string("\xD6\xD0\0\xB9\xFA", 5), "中"},
      // 0x5B is '[' on its own but a trail byte here: the pair is one character.
      {"\x81\x5B", "乕"},
      {"\xD6", ""},
  };
  for (const FromField& c : fromField) {
    EXPECT_EQ(platform::GbkFieldToUtf8(c.field), c.utf8);
  }
  EXPECT_EQ(platform::GbkPrefixLength("a\xD6\xD0" "b", 2), 1u);
  EXPECT_EQ(platform::GbkPrefixLength("a\xD6\xD0" "b", 3), 3u);
  EXPECT_EQ(platform::Utf8Prefix("a中", 3), "a");
  EXPECT_EQ(platform::Utf8Prefix("a中", 4), "a中");
}

TEST(Gbk, ConvertsOnManyThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&failures] {
      for (int i = 0; i < 2000; ++i) {
        if (platform::GbkToUtf8(platform::Utf8ToGbk("上海证券交易所")) != "上海证券交易所") {
          ++failures;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
