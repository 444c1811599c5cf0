// The analysis-unit record's report-tab text (split into lines, joined from lines, never past its
// field) and its unit tags.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/AnalysisUnitRecord.h"

namespace pages {
namespace {

std::string TabText(const AnalysisUnitRecord& record) {
  const auto* field = reinterpret_cast<const char*>(record.Bytes().data() + kReportTabOffset);
  return std::string(field, kReportTabBytes);
}

TEST(AnalysisUnitRecord, NewRecordIsZeroButItsTail) {
  const AnalysisUnitRecord record;
  for (std::size_t i = 0; i < kUnitRecordBytes; ++i) {
    const unsigned expected = i == kUnitTailOffset ? 255u : 0u;
    ASSERT_EQ(std::to_integer<unsigned>(record.Bytes()[i]), expected) << i;
  }
}

TEST(AnalysisUnitRecord, JoinAndSplitReportTabText) {
  struct Case {
    std::vector<std::string> joined;
    std::string text;
    std::vector<std::string> split;
  };
  const Case cases[] = {
      {{"A", "B"}, "A\r\nB\r\n", {"A", "B", ""}},
      {{}, "", {""}},
      {{"", "涨幅排名"}, "\r\n涨幅排名\r\n", {"", "涨幅排名", ""}},
  };
  for (const Case& c : cases) {
    AnalysisUnitRecord record;
    // Old text is gone whole, not only where the new text lies.
    record.JoinReportTabText({std::string(500, 'x')});
    EXPECT_EQ(record.JoinReportTabText(c.joined), static_cast<int>(c.joined.size()));
    const std::string field = TabText(record);
    EXPECT_EQ(field.substr(0, c.text.size()), c.text);
    EXPECT_EQ(field.find_first_not_of('\0', c.text.size()), std::string::npos) << c.text;
    std::vector<std::string> lines{"stale"};
    EXPECT_EQ(record.SplitReportTabText(lines), static_cast<int>(c.split.size()));
    EXPECT_EQ(lines, c.split);
  }
}

TEST(AnalysisUnitRecord, JoinNeverPassesTheField) {
  AnalysisUnitRecord record;
  record.Bytes()[kReportTabOffset + kReportTabBytes] = std::byte{0x5A};
  // 14400 bytes of lines fill the field with their ends; the next line is left out whole.
  const std::vector<std::string> lines = {std::string(7198, 'a'), std::string(7198, 'b'), "c"};
  EXPECT_EQ(record.JoinReportTabText(lines), 2);
  EXPECT_EQ(std::to_integer<unsigned>(record.Bytes()[kReportTabOffset + kReportTabBytes]), 0x5Au);
  std::vector<std::string> back;
  record.SplitReportTabText(back);
  EXPECT_EQ(back, (std::vector<std::string>{lines[0], lines[1], ""}));
  // One line longer than the field writes nothing.
  EXPECT_EQ(record.JoinReportTabText({std::string(kReportTabBytes, 'z')}), 0);
  EXPECT_EQ(TabText(record), std::string(kReportTabBytes, '\0'));
  // A field full to its last byte is read up to its end, not beyond.
  std::fill_n(record.Bytes().begin() + kReportTabOffset, kReportTabBytes, std::byte{'q'});
  record.SplitReportTabText(back);
  EXPECT_EQ(back, std::vector<std::string>{std::string(kReportTabBytes, 'q')});
}

TEST(AnalysisUnitRecord, UnitTags) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::int16_t>> own;
    std::vector<std::pair<int, std::int16_t>> other;
    bool withOther;
    int expected;
  };
  const Case cases[] = {
      {"no tags, alone", {}, {}, false, 0},
      {"a tag, alone", {{11, -3}}, {}, false, 1},
      {"the same value at another position", {{0, 5}}, {{1, 5}}, true, 0},
      {"the same value at the same position", {{0, 5}}, {{0, 5}}, true, 1},
      {"a later position matches", {{0, 5}, {7, 9}}, {{0, 6}, {7, 9}}, true, 1},
      {"both without tags", {}, {}, true, 0},
  };
  for (const Case& c : cases) {
    AnalysisUnitRecord own;
    AnalysisUnitRecord other;
    for (const auto& [position, tag] : c.own) own.SetTag(position, tag);
    for (const auto& [position, tag] : c.other) other.SetTag(position, tag);
    EXPECT_EQ(own.MatchUnitTags(c.withOther ? &other : nullptr), c.expected) << c.what;
  }
  AnalysisUnitRecord record;
  record.SetTag(12, 4);
  record.SetTag(-1, 4);
  EXPECT_EQ(record.MatchUnitTags(nullptr), 0);
  record.SetTag(1, 0x1234);
  EXPECT_EQ(std::to_integer<unsigned>(record.Bytes()[kUnitTagOffset + 2]), 0x34u);
}

}  // namespace
}  // namespace pages
