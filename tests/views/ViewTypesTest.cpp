#include "views/ViewTypes.h"

#include <gtest/gtest.h>

#include "platform/Archive.h"

namespace {

settings::CodeRecord SampleRecord() {
  settings::CodeRecord record;
  record.kind = 105;
  record.flags = 0x00038105;
  record.code = foundation::StockCode(0x1101, "600000");
  record.SetName("浦发银行");
  for (int i = 0; i < settings::CodeRecord::kMarketListSize; ++i) {
    record.marketList[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(0x1100 + i);
  }
  return record;
}

TEST(CodeRecordArchive, RoundTripsAndReadsTheMarketListOnlyFromVersionOne) {
  settings::CodeRecord written = SampleRecord();
  platform::Archive store;
  ASSERT_TRUE(views::SerializeCodeRecord(store, written));
  const auto bytes = store.Bytes();
  const std::vector<std::byte> data(bytes.begin(), bytes.end());

  struct Case {
    const char* name;
    int version;
    std::size_t cut;  // bytes taken away from the end
    bool ok;
    bool marketListRead;
  } cases[] = {
      {"current version", 7, 0, true, true},
      {"version 0 stops before the words", 0, 24, true, false},
      {"short code text", 7, data.size() - 12, false, false},
      {"short word list", 7, 2, false, false},
  };
  for (const Case& row : cases) {
    platform::Archive load(std::vector<std::byte>(data.begin(), data.end() - static_cast<long>(row.cut)));
    load.SetLoadVersion(row.version);
    settings::CodeRecord read;
    read.kind = -5;
    EXPECT_EQ(views::SerializeCodeRecord(load, read), row.ok) << row.name;
    if (!row.ok) {
      EXPECT_EQ(read.kind, -5) << row.name << ": unchanged after a short load";
      continue;
    }
    EXPECT_EQ(read.kind, written.kind) << row.name;
    EXPECT_EQ(read.flags, written.flags) << row.name;
    EXPECT_EQ(read.code, written.code) << row.name;
    EXPECT_EQ(read.GetName(), "浦发银行") << row.name;
    EXPECT_EQ(read.marketList == written.marketList, row.marketListRead) << row.name;
    EXPECT_EQ(load.Remaining(), 0u) << row.name;
  }
}

TEST(CodeRecordArchive, KeepsAtMostSixCodeCharacters) {
  platform::Archive store;
  store.WriteLong(96);
  store.WriteLong(0);
  store.WriteWord(0x1201);
  store.WriteString("0000012345");
  for (int i = 0; i < 32; ++i) store.WriteByte(0);
  const auto bytes = store.Bytes();
  platform::Archive load(std::vector<std::byte>(bytes.begin(), bytes.end()));
  settings::CodeRecord read;
  ASSERT_TRUE(views::SerializeCodeRecord(load, read));
  EXPECT_EQ(read.code, foundation::StockCode(0x1201, "000001"));
}

TEST(ViewTypes, SameStockCodeNeedsBothRecordsAndEqualTypesAndTexts) {
  settings::CodeRecord a = SampleRecord(), b = SampleRecord(), other = SampleRecord();
  b.kind = 96;  // the kind plays no part
  other.code.marketType = 0x1201;
  EXPECT_TRUE(views::IsSameStockCode(&a, &b));
  EXPECT_FALSE(views::IsSameStockCode(&a, &other));
  EXPECT_FALSE(views::IsSameStockCode(&a, nullptr));
  EXPECT_FALSE(views::IsSameStockCode(nullptr, &a));
}

// Every period is on the cycle: 180 minutes (10) between 60 minutes and the day, none skipped.
TEST(ViewTypes, PeriodKeysStepRoundTheTenPeriods) {
  struct Case {
    int period, next, previous;
  } cases[] = {{1, 2, 9}, {4, 5, 3}, {5, 10, 4}, {10, 6, 5}, {6, 7, 10}, {7, 8, 6}, {8, 9, 7}, {9, 1, 8}, {0, 6, 6}};
  for (const Case& row : cases) {
    EXPECT_EQ(views::NextPeriodOf(row.period), row.next) << row.period;
    EXPECT_EQ(views::PreviousPeriodOf(row.period), row.previous) << row.period;
  }
}

TEST(ViewTypes, IndexTypesAreIndexClassWithAnExchangeAndSubTypeZeroOrFourteen) {
  EXPECT_TRUE(views::IsIndexType(0x1100));
  EXPECT_TRUE(views::IsIndexType(0x120E));
  EXPECT_FALSE(views::IsIndexType(0x1101));
  EXPECT_FALSE(views::IsIndexType(0x1000));
  EXPECT_FALSE(views::IsIndexType(0x2100));
}

}  // namespace
