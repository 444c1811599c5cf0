#include "foundation/TextRecords.h"

#include <gtest/gtest.h>

#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace foundation {
namespace {

using Lines = std::vector<std::string>;

TEST(TextRecordsTest, SplitAtFirstCutsOnceAndLeavesOutputsAloneForEmptyInput) {
  std::string left = "x";
  std::string right = "y";
  EXPECT_EQ(SplitAtFirst("", ";", left, right), 0);
  EXPECT_EQ(SplitAtFirst("a;b", "", left, right), 0);
  EXPECT_EQ(left, "x");
  EXPECT_EQ(right, "y");
  EXPECT_EQ(SplitAtFirst("a;b;c", ";", left, right), 1);
  EXPECT_EQ(left, "a");
  EXPECT_EQ(right, "b;c");
  EXPECT_EQ(SplitAtFirst("abc", ";", left, right), 1);
  EXPECT_EQ(left, "abc");
  EXPECT_EQ(right, "");
  EXPECT_EQ(FillBytes('\x01', 3), "\x01\x01\x01");
  EXPECT_EQ(FillBytes('a', -1), "");
}

TEST(TextRecordsTest, FindStringNoCaseHonoursItsStartAndItsEdges) {
  const Lines strings = {"Alpha", "beta", "ALPHA"};
  EXPECT_EQ(FindStringNoCase(strings, "alpha", 0), 0);
  EXPECT_EQ(FindStringNoCase(strings, "alpha", 1), 2);
  EXPECT_EQ(FindStringNoCase(strings, "alpha", 3), -1);
  EXPECT_EQ(FindStringNoCase(strings, "alpha", -1), -1);
  EXPECT_EQ(FindStringNoCase(strings, "", 0), -1);
  EXPECT_EQ(FindStringNoCase(strings, "gamma", 0), -1);
}

TEST(TextRecordsTest, KeyValueLinesTakeTheSecondPartOfTheFirstMatch) {
  const Lines lines = {"nothing here", "depart=8", "flag=", "open_star=12abc", "a=b=c", "depart=9"};
  std::string value = "untouched";
  EXPECT_EQ(FindKeyValue("DEPART", value, lines), 1);
  EXPECT_EQ(value, "8");
  EXPECT_EQ(FindKeyValue("flag", value, lines), 1);
  EXPECT_EQ(value, "");
  EXPECT_EQ(FindKeyValue("a", value, lines), 1);
  EXPECT_EQ(value, "b");
  value = "untouched";
  EXPECT_EQ(FindKeyValue("nothing here", value, lines), 0);
  EXPECT_EQ(value, "untouched");
  EXPECT_EQ(GetKeyValueInt("open_star", value, lines), 12);
  EXPECT_EQ(GetKeyValueInt("missing", value, lines), 0);
}

TEST(TextRecordsTest, ParseUIntListMarksWhatIsNoNumber) {
  std::vector<std::uint32_t> out;
  EXPECT_EQ(ParseUIntList(Lines{}, out), 0);
  ASSERT_EQ(ParseUIntList(Lines{"1", "x", "4294967295", "4294967296", "17abc"}, out), 1);
  EXPECT_EQ(out, (std::vector<std::uint32_t>{1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 17}));
  std::int32_t key = 5;
  EXPECT_EQ(FindKeyByValue(3, key, {}), 0);
  EXPECT_EQ(key, 5);
  EXPECT_EQ(FindKeyByValue(3, key, {{1, 2}, {4, 3}, {7, 3}}), 1);
  EXPECT_EQ(key, 4);
  EXPECT_EQ(FindKeyByValue(9, key, {{1, 2}}), 0);
  EXPECT_EQ(key, -1);
}

TEST(TextRecordsTest, FilesAreReadWholeAndCommentLinesDropped) {
  const std::string path = testsupport::WriteFile("Setting/lines.txt", ";comment\r\n" + platform::Utf8ToGbk("；注释") + "\r\nA=1\r\n");
  Lines lines = {"stale"};
  EXPECT_EQ(ReadTextLines(lines, path, ""), 1);
  EXPECT_EQ(lines, Lines{"A=1"});

  std::string buffer;
  EXPECT_EQ(ReadWholeFile(buffer, path), 1);
  EXPECT_FALSE(buffer.empty());
  EXPECT_EQ(ReadWholeFile(buffer, path), 0);  // a buffer already held is not replaced
  std::string none;
  EXPECT_EQ(ReadWholeFile(none, testsupport::WriteFile("Setting/empty.txt", "")), 0);
  EXPECT_EQ(ReadWholeFile(none, ""), 0);

  const std::string created = testsupport::ProgramFolder() + "Setting/new.txt";
  EXPECT_EQ(ReadTextLines(lines, created, "B=2"), 0);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(ReadTextLines(lines, created, ""), 1);
  EXPECT_EQ(lines, Lines{"B=2"});
}

}  // namespace
}  // namespace foundation
