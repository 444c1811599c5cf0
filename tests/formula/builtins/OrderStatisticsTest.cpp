// Per-bar order statistics from the 120-byte records of block 103: lining records up with bars by
// time or by position, the figures read from them and the blocks refused.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "formula/builtins/LibraryBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "platform/ByteWriter.h"
#include "tests/formula/builtins/LibraryBodyFixture.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/SourceFixture.h"

namespace formulatest {
namespace {

using Group = std::array<float, 4>;

struct OrderRecord {
  std::uint32_t time = 0;
  Group first1{}, first2{}, first3{};
  float firstVolume = 0, firstPrice = 0;
  Group second1{}, second2{}, second3{};
  float secondVolume = 0, secondPrice = 0;
};

void Write(platform::ByteWriter& writer, const OrderRecord& r) {
  writer.WriteU32LE(r.time);
  writer.WriteU32LE(0);
  for (const Group* group : {&r.first1, &r.first2, &r.first3}) {
    for (float v : *group) writer.WriteF32LE(v);
  }
  writer.WriteF32LE(r.firstVolume);
  writer.WriteF32LE(r.firstPrice);
  for (const Group* group : {&r.second1, &r.second2, &r.second3}) {
    for (float v : *group) writer.WriteF32LE(v);
  }
  writer.WriteF32LE(r.secondVolume);
  writer.WriteF32LE(r.secondPrice);
}

// Record k of a bar time: groups whose values grow with k.
OrderRecord RecordAt(std::uint32_t time, float k) {
  OrderRecord r;
  r.time = time;
  r.first1 = {k, 1, 1, 1};
  r.first2 = {10 * k, 1, 2, 3};
  r.first3 = {5, 5, 5, 5};
  r.firstVolume = 100 + k;
  r.firstPrice = 1000 + k;
  r.second1 = {2 * k, 2, 2, 2};
  r.second2 = {20 * k, 0, 0, 0};
  r.second3 = {0, 0, 0, 0};
  r.secondVolume = 200 + k;
  r.secondPrice = 0;
  return r;
}

struct StatsCall {
  StatsCall(const std::vector<double>& times, const std::vector<OrderRecord>& records, bool positional = false) {
    s.source.SetField(kFieldDateWord, times);
    s.source.SetField(formula::kSeriesClose, std::vector<double>(times.size(), 7.5));
    if (positional) {
      formula::PeriodRecord period;
      period.periodCode = 9;
      period.unit = 2;
      s.source.SetPeriodRecord(period);
    }
    for (const OrderRecord& record : records) Write(writer, record);
    const auto bytes = writer.Bytes();
    s.source.SetSeriesRecord(103, bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
  std::vector<double> Run(const char* name, std::vector<double> numbers = {}) {
    for (double number : numbers) s.call.Scalar(number);
    EXPECT_EQ(s.call.Run(LibraryBody(name)), formula::SeriesResult) << name;
    return s.call.Values();
  }
  SourceCall s;
  platform::ByteWriter writer;
};

TEST(OrderStatisticsTest, RecordsMatchedByTimeGiveTheFigures) {
  const std::vector<double> times = {20240102, 20240103, 20240104};
  const std::vector<OrderRecord> records = {RecordAt(20240102, 1), RecordAt(20240103, 2), RecordAt(20240104, 0)};
  struct Case {
    const char* name;
    std::vector<double> numbers;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"ALLASKVOL", {}, {16, 26, 6}},
      {"ALLBIDVOL", {}, {20, 40, 0}},
      {"ORDER", {3}, {20, 20, 20}},
      {"ORDER", {2.5}, {kNone, kNone, kNone}},
      {"ORDERNUM", {1, 0}, {4, 5, 3}},
      {"ORDERNUM", {7, 0}, {8, 10, 6}},
      {"ORDERNUM", {7, 4}, {2, 4, 0}},
      {"ORDERVOL", {1, 2}, {2, 2, 2}},
      {"ORDERVOL", {1, 5}, {kNone, kNone, kNone}},
      {"BIGORDER", {1, 4}, {10.0 / 16 * 100, 20.0 / 26 * 100, 0}},
      {"BIGORDER", {4, 1}, {kNone, kNone, kNone}},
      {"AVGBIDVOL", {}, {101, 102, 100}},
      {"AVGASKVOL", {}, {201, 202, 200}},
      {"AVGBIDPRICE", {}, {1001, 1002, 1000}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    StatsCall call(times, records);
    EXPECT_TRUE(SeriesNear(call.Run(row.name, row.numbers), row.expected, 1e-6));
  }
}

TEST(OrderStatisticsTest, ARecordLaterThanTheLastBarIsNeverUsed) {
  StatsCall call({20240102, 20240103}, {RecordAt(20240102, 1), RecordAt(20240105, 2)});
  EXPECT_TRUE(SeriesNear(call.Run("AVGBIDVOL"), {101, kNone}));
}

TEST(OrderStatisticsTest, PositionalPricesFallBackToTheNextLaterPriceOrTheClose) {
  std::vector<OrderRecord> records = {RecordAt(1, 0), RecordAt(2, 0), RecordAt(3, 0)};
  records[1].firstPrice = 0;
  records[2].firstPrice = 0;
  records[0].firstPrice = 0;
  records[1].secondPrice = 0;
  records[2].secondPrice = 900;
  StatsCall call({20240102, 20240103, 20240104, 20240105}, records, true);
  EXPECT_TRUE(SeriesNear(call.Run("AVGBIDPRICE"), {7500, 7500, 7500, kNone}));
  StatsCall ask({20240102, 20240103, 20240104, 20240105}, records, true);
  EXPECT_TRUE(SeriesNear(ask.Run("AVGASKPRICE"), {900, 900, 900, kNone}));
}

TEST(OrderStatisticsTest, RefusedBlocksAndCalls) {
  for (std::int32_t size : {119, 300, 0}) {
    SCOPED_TRACE(size);
    StatsCall call({20240102}, {RecordAt(20240102, 1), RecordAt(20240103, 1), RecordAt(20240104, 1)});
    const auto bytes = call.writer.Bytes();
    call.s.source.SetSeriesRecord(103, bytes.data(), size);
    call.s.call.target.Allocate(1, -1.0);
    EXPECT_EQ(call.s.call.Run(LibraryBody("ALLASKVOL")), formula::InvalidValue);
  }
  StatsCall shortList({20240102}, {RecordAt(20240102, 1)});
  shortList.s.call.Scalar(1);
  EXPECT_EQ(shortList.s.call.Run(LibraryBody("BIGORDER")), 0);
  EXPECT_EQ(shortList.s.call.status, formula::kBodyStatusFailed);
}

}  // namespace
}  // namespace formulatest
