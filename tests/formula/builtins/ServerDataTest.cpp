// DISPSRVDATA over blocks handed to the data source: which bars are looked up, the field and
// divisor, the marks and their colours, and the blocks it refuses.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "formula/builtins/drawing/ServerDataBodies.h"
#include "platform/ByteWriter.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/SourceFixture.h"

namespace formulatest {
namespace {

using Dump = std::vector<std::string>;

constexpr std::int32_t kFirstDate = 20240101;

// A 40-byte record: key and fields 1 to 5.
void Record40(platform::ByteWriter& writer, std::int32_t key, std::vector<std::int32_t> fields) {
  writer.WriteI32LE(key);
  for (std::int32_t field : fields) writer.WriteI32LE(field);
  writer.WriteZeros(16);
}

struct Record46Fields {
  std::int32_t key = 0;
  std::int32_t mark = 0;
  std::int32_t amount = 0;
  std::int8_t slot3 = 0;
  std::int32_t value3 = 0;
  std::int32_t second3 = 0;
  std::int8_t slot4 = 0;
  std::int32_t value4 = 0;
  std::int32_t second4 = 0;
  std::int32_t value5 = 0;
};

void Record46(platform::ByteWriter& writer, const Record46Fields& r) {
  writer.WriteI32LE(r.key);
  writer.WriteI32LE(r.mark);
  writer.WriteI32LE(r.amount);
  writer.WriteI8(r.slot3);
  writer.WriteI32LE(r.value3);
  writer.WriteI32LE(r.second3);
  writer.WriteI8(r.slot4);
  writer.WriteI32LE(r.value4);
  writer.WriteI32LE(r.second4);
  writer.WriteI32LE(r.value5);
  writer.WriteZeros(12);
}

class ServerDataTest : public testing::Test {
 protected:
  // Bars with dates kFirstDate + i, highs 100 + i and lows 50 + i.
  void SetBars(std::int32_t bars) {
    std::vector<double> dates, high, low;
    for (std::int32_t i = 0; i < bars; ++i) {
      dates.push_back(kFirstDate + i);
      high.push_back(100 + i);
      low.push_back(50 + i);
    }
    s.source.SetField(kFieldDateWord, dates);
    s.source.SetField(formula::kSeriesHigh, high);
    s.source.SetField(formula::kSeriesLow, low);
  }
  void SetBlock(std::uint16_t id, const platform::ByteWriter& writer) {
    const auto bytes = writer.Bytes();
    ASSERT_TRUE(s.source.SetSeriesRecord(id, bytes.data(), static_cast<std::int32_t>(bytes.size())));
  }
  double Run(double type, double field, double mark, double count, double divisor, const std::string& colours = "") {
    s.call.Scalar(type).Scalar(field).Scalar(mark).Scalar(count).Scalar(divisor);
    if (colours.empty()) {
      s.call.Scalar(0);
    } else {
      s.call.Text(colours);
    }
    return s.call.Run(&formula::BuiltinDISPSRVDATA);
  }

  SourceCall s;
};

TEST_F(ServerDataTest, TypeOneLooksUpOnlyTheLastBars) {
  SetBars(20);
  platform::ByteWriter writer;
  for (std::int32_t bar = 10; bar < 17; ++bar) Record40(writer, kFirstDate + bar, {1, 2, 300 + bar, 4, 5});
  SetBlock(1, writer);
  ASSERT_EQ(Run(1, 3, 0, 5, 100), formula::SeriesResult);
  std::vector<double> expected(20, kNone);
  expected[15] = 3.15;
  expected[16] = 3.16;
  EXPECT_TRUE(SeriesNear(s.call.Values(), expected));
  EXPECT_TRUE(DumpCommands(s.call.target).empty());
}

TEST_F(ServerDataTest, DivisorZeroDividesByOneAndFieldsOutsideTheRangeStayEmpty) {
  SetBars(2);
  platform::ByteWriter writer;
  Record40(writer, kFirstDate, {11, 12, 13, 14, 15});
  Record40(writer, kFirstDate + 1, {21, 22, 23, 24, -25});
  SetBlock(1, writer);
  ASSERT_EQ(Run(1, 5, 0, 9, 0), formula::SeriesResult);
  EXPECT_TRUE(SeriesNear(s.call.Values(), {15, -25}));
  for (double field : {0.0, 6.0, 2.5}) {
    SourceCall other;
    other.source.SetField(kFieldDateWord, {kFirstDate});
    const auto bytes = writer.Bytes();
    other.source.SetSeriesRecord(1, bytes.data(), 40);
    other.call.Scalar(1).Scalar(field).Scalar(0).Scalar(1).Scalar(1).Scalar(0);
    ASSERT_EQ(other.call.Run(&formula::BuiltinDISPSRVDATA), formula::SeriesResult);
    EXPECT_TRUE(SeriesNear(other.call.Values(), {kNone})) << field;
  }
}

TEST_F(ServerDataTest, TypeTwoMarks) {
  SetBars(4);
  platform::ByteWriter writer;
  Record46(writer, {kFirstDate + 0, 5, -300, 2, 700, 900, -1, 40, 60, 8});
  Record46(writer, {kFirstDate + 1, -1, 300, 7, 0, 0, 0, 0, 0, 0});
  Record46(writer, {kFirstDate + 2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Record46(writer, {kFirstDate + 3, 0, 0, 1, 500, 100, 0, 0, 0, 0});
  SetBlock(2, writer);
  struct Case {
    const char* label;
    double field;
    double mark;
    std::vector<double> values;
    Dump commands;
  };
  const Case cases[] = {
      {"field 1: the high or low of the bar, the colour byte of the slot", 1, 5, {100, 51, kNone, kNone},
       {"0=100 18 1 255 1 0 []", "1=51 18 1 255 1 0 []"}},
      {"field 2: the magnitude of the amount, the colour by its sign", 2, 1, {3, 3, kNone, kNone},
       {"0=3 18 2 0 2 0 [65535]", "1=3 18 1 0 2 0 [255]"}},
      {"field 3: value, second value and the record's colour slot", 3, 9, {7, kNone, kNone, 5},
       {"0=7 18 9 2 3 9 [12648447]", "3=5 18 9 1 3 1 [65535]"}},
      {"field 4 with a slot the map lacks", 4, 1, {0.4, kNone, kNone, kNone}, {"0=0.4 18 1 255 4 0.6 []"}},
      {"field 5 makes no mark", 5, 1, {0.08, kNone, kNone, kNone}, {}},
      {"no mark without the mark argument", 3, 0, {7, kNone, kNone, 5}, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    SourceCall call;
    call.source.SetField(kFieldDateWord, {kFirstDate, kFirstDate + 1, kFirstDate + 2, kFirstDate + 3});
    call.source.SetField(formula::kSeriesHigh, {100, 101, 102, 103});
    call.source.SetField(formula::kSeriesLow, {50, 51, 52, 53});
    const auto bytes = writer.Bytes();
    call.source.SetSeriesRecord(2, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    const double divisor = row.field == 1 ? 1 : 100;
    call.call.Scalar(2).Scalar(row.field).Scalar(row.mark).Scalar(4).Scalar(divisor).Scalar(0);
    ASSERT_EQ(call.call.Run(&formula::BuiltinDISPSRVDATA), formula::SeriesResult);
    EXPECT_TRUE(SeriesNear(call.call.Values(), row.values));
    EXPECT_EQ(DumpCommands(call.call.target), row.commands);
  }
}

TEST_F(ServerDataTest, TypeThreeDrawsTheGroupAtTheLastBar) {
  SetBars(2);
  s.call.Scalar(3).Series({1, 2}).Series({3, 4}).Series({5, 6}).Series({7, 8}).Text("1;;3");
  ASSERT_EQ(s.call.Run(&formula::BuiltinDISPSRVDATA), formula::SeriesResult);
  EXPECT_TRUE(SeriesNear(s.call.Values(), {0, 0}));
  const formula::DrawCommand* group = s.call.target.values[1].GetCommand();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->kind, 19);
  ASSERT_EQ(group->valueCount, 6);
  const double values[6] = {2, 4, 6, 8, 8, 12};
  const double colours[6] = {1, 0, 3, 16776960, 3355647, 65280};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(group->values[k].GetValue(), values[k]) << k;
    ASSERT_NE(group->values[k].GetCommand(), nullptr) << k;
    EXPECT_EQ(group->values[k].GetCommand()->number, colours[k]) << k;
  }

  SourceCall scalar;
  scalar.source.SetField(kFieldDateWord, {kFirstDate});
  scalar.call.Scalar(3).Scalar(1).Series({3}).Series({5}).Series({7}).Scalar(0);
  ASSERT_EQ(scalar.call.Run(&formula::BuiltinDISPSRVDATA), formula::SeriesResult);
  EXPECT_EQ(DumpCommands(scalar.call.target), (Dump{"0=0 19 0 0 0 0 []"}));
}

TEST_F(ServerDataTest, RefusedCalls) {
  platform::ByteWriter odd;
  Record40(odd, kFirstDate, {1, 2, 3, 4, 5});
  odd.WriteU8(0);
  struct Case {
    const char* label;
    double type;
  };
  const Case cases[] = {
      {"a 41-byte block of type 1", 1},
      {"no block of type 2", 2},
      {"type 4", 4},
      {"type 1.5", 1.5},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    SourceCall call;
    call.source.SetField(kFieldDateWord, {kFirstDate, kFirstDate + 1, kFirstDate + 2});
    const auto bytes = odd.Bytes();
    ASSERT_TRUE(call.source.SetSeriesRecord(1, bytes.data(), static_cast<std::int32_t>(bytes.size())));
    call.call.target.Allocate(1, -1.0);
    call.call.Scalar(row.type).Scalar(1).Scalar(0).Scalar(3).Scalar(1).Scalar(0);
    EXPECT_EQ(call.call.Run(&formula::BuiltinDISPSRVDATA), formula::InvalidValue);
    EXPECT_TRUE(SeriesNear(call.call.Values(), {-1.0}));
  }
  BodyCall shortList(3);
  shortList.Scalar(1).Scalar(1).Scalar(0).Scalar(1);
  EXPECT_EQ(shortList.Run(&formula::BuiltinDISPSRVDATA), 0.0);
  EXPECT_EQ(shortList.status, formula::kBodyStatusFailed);
}

TEST(ServerDataColourTest, TheListReplacesSlotsInOrder) {
  const std::string list = "16711680;0";
  EXPECT_EQ(formula::DispsrvColourMap(1, &list),
            (std::map<std::int32_t, std::int32_t>{{0, 16711680}, {1, 0}, {2, 12648447}}));
  EXPECT_EQ(formula::DispsrvColourMap(2, nullptr),
            (std::map<std::int32_t, std::int32_t>{{0, 255}, {1, 65535}, {2, 12648447}}));
  EXPECT_TRUE(formula::DispsrvColourMap(3, nullptr).empty());
}

}  // namespace
}  // namespace formulatest
