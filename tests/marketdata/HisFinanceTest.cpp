// History finance records: loading a stock's file, the field codes, the getters and the searches.

#include "platform/ByteWriter.h"
#include "tests/marketdata/StoreTestSupport.h"

namespace {

class HisFinance : public StoreTest {
 protected:
  // A record whose value k is first + k.
  static std::string Record(const char* code, std::int32_t date, std::int32_t stamp = 1, float first = 1) {
    platform::ByteWriter writer;
    std::string field(code);
    field.resize(6, '\0');
    writer.WriteBytes(field);
    writer.WriteI32LE(date);
    writer.WriteI32LE(stamp);
    for (int k = 0; k < kHisFinanceValueCount; ++k) writer.WriteF32LE(first + static_cast<float>(k));
    return writer.ToString();
  }
};

TEST_F(HisFinance, LoadsWholeFilesSortedByDate) {
  testsupport::WriteFile("FinancialData/600000.dat",
                         Record("600000", 20230930) + Record("600000", 20230331) + Record("600000", 20230630));
  HisFinanceSet set;
  ASSERT_EQ(LoadHisFinanceFile("600000", set), 1);
  ASSERT_EQ(GetHisFinanceCount(set), 3);
  EXPECT_EQ(HisFinanceDate(GetHisFinanceRecord(set, 0)), 20230331);
  EXPECT_EQ(HisFinanceDate(GetHisFinanceRecord(set, 2)), 20230930);
  EXPECT_TRUE(GetHisFinanceRecord(set, 3).empty());
  EXPECT_TRUE(GetHisFinanceRecord(set, -1).empty());

  // A code beginning with 003 reads the file of 600 + the rest.
  HisFinanceSet other;
  EXPECT_EQ(LoadHisFinanceFile("003000", other), 1);
  EXPECT_EQ(GetHisFinanceCount(other), 3);

  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case bad[] = {{"empty", ""}, {"one byte over", Record("600001", 20230331) + Record("600001", 20230630) + "x"},
                      {"one byte short", Record("600001", 20230331).substr(1)}};
  for (const Case& c : bad) {
    testsupport::WriteFile("FinancialData/600001.dat", c.bytes);
    EXPECT_EQ(LoadHisFinanceFile("600001", set), 0) << c.name;
    EXPECT_EQ(GetHisFinanceCount(set), 0) << c.name;
  }
  EXPECT_EQ(LoadHisFinanceFile("../x", set), 0);
  EXPECT_EQ(GetFinanceDataPath(""), testsupport::ProgramFolder() + "FinancialData/");
}

TEST_F(HisFinance, FieldIdsFromCodesAndNumbers) {
  struct Case {
    const char* text;
    int withoutMap;
    int withMap;
  };
  const Case cases[] = {
      {" mgsy ", -1, 50081}, {"MGSY", -1, 50081}, {"81", 50081, 50081}, {"0", 50000, 50000},
      {"999", 50999, 50999}, {"1000", -1, -1}, {"-5", -1, -1}, {"", -1, -1}, {"RQ", -1, 50118},
      {"YLZD3", -1, 50117}, {"LJZJ", -1, 50114}, {"NOPE", -1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFinanceFieldId(c.text), c.withoutMap) << c.text;
  BuildFinanceFieldMap();
  for (const Case& c : cases) EXPECT_EQ(GetFinanceFieldId(c.text), c.withMap) << c.text;
  FinanceFieldEntry entry{7, "junk"};
  EXPECT_EQ(GetFinanceFieldId("zgb", &entry), 50000);
  EXPECT_EQ(entry.code, "ZGB");
  entry = {7, "junk"};
  EXPECT_EQ(GetFinanceFieldId("12", &entry), 50012);
  EXPECT_EQ(entry.id, 50012);
  EXPECT_EQ(entry.code, "");
  EXPECT_EQ(GetFinanceFieldCode(50054), "KCFJCXSYHDJLR");
}

TEST_F(HisFinance, ValueGettersAndPeriods) {
  const std::string bytes = Record("600000", 20230630, 5, 10);
  const HisFinanceRecordView record = AsBytes(bytes);
  EXPECT_DOUBLE_EQ(GetHisFinanceValueById(record, 50000), 10);
  EXPECT_DOUBLE_EQ(GetHisFinanceValueById(record, 50117), 127);
  EXPECT_DOUBLE_EQ(GetHisFinanceValueById(record, 50118), 20230630);
  EXPECT_DOUBLE_EQ(GetHisFinanceValueById(record, 50119), kNoFinanceValue);
  EXPECT_DOUBLE_EQ(GetHisFinanceValueById(record, 49999), kNoFinanceValue);
  EXPECT_DOUBLE_EQ(GetHisFinanceValueById({}, 50000), kNoFinanceValue);
  EXPECT_DOUBLE_EQ(GetHisFinanceValueByIndex(record, 118), 20230630);
  BuildFinanceFieldMap();
  EXPECT_DOUBLE_EQ(GetHisFinanceValue(record, "mgsy"), 91);
  EXPECT_DOUBLE_EQ(GetHisFinanceValue(record, "what"), kNoFinanceValue);
  for (auto [date, period] : {std::pair{20230331, 1}, {20230630, 2}, {20230930, 3}, {20231231, 0}, {331, 1}}) {
    EXPECT_EQ(GetReportPeriod(date), period) << date;
  }
}

TEST_F(HisFinance, SearchesAndRanges) {
  std::string bytes;
  for (int date : {20220331, 20220630, 20220930, 20221231, 20230331}) bytes += Record("600000", date);
  testsupport::WriteFile("FinancialData/600000.dat", bytes);
  HisFinanceSet set;
  ASSERT_EQ(LoadHisFinanceFile("600000", set), 1);
  EXPECT_EQ(FindHisFinanceByDate(set, 20220930, 0, -1, HisFinanceSearch::kExact), 2);
  EXPECT_EQ(FindHisFinanceByDate(set, 20220901, 0, -1, HisFinanceSearch::kExact), -1);
  EXPECT_EQ(FindHisFinanceByDate(set, 20221231, 0, -1, HisFinanceSearch::kLinear), 3);
  EXPECT_EQ(FindHisFinanceByDate(set, 20221231, 4, -1, HisFinanceSearch::kLinear), -1);
  EXPECT_EQ(FindHisFinanceByDate(set, 20220930, 0, -1, HisFinanceSearch::kBisect), 2);

  struct Case {
    std::int32_t date1, date2;
    int first, last;
  };
  const Case cases[] = {
      {0, 0, 0, 5}, {-3, -3, 0, 5}, {-1, -1, 4, 5}, {20220630, 20220630, 1, 2},
      {20220701, 20220701, -1, 0}, {20220630, 20221231, 1, 3},
  };
  for (const Case& c : cases) {
    int first = 99, last = 99;
    GetHisFinanceRange(set, c.date1, c.date2, first, last);
    EXPECT_EQ(first, c.first) << c.date1 << "," << c.date2;
    EXPECT_EQ(last, c.last) << c.date1 << "," << c.date2;
  }

  EXPECT_FALSE(HisFinanceSetLacks(set, "600000"));
  EXPECT_FALSE(HisFinanceSetLacks(set, ""));
  EXPECT_TRUE(HisFinanceSetLacks(set, "600001"));
  HisFinanceSet old;
  testsupport::WriteFile("FinancialData/600002.dat", Record("600002", 19700101));
  ASSERT_EQ(LoadHisFinanceFile("600002", old), 1);
  EXPECT_TRUE(HisFinanceSetLacks(old, "600002"));
  HisFinanceSet none;
  EXPECT_TRUE(HisFinanceSetLacks(none, ""));
  EXPECT_EQ(FindHisFinanceByDate(none, 1, 0, -1, HisFinanceSearch::kBisect), -1);

  SetHisFinanceDescriptor(set, 20220101, 20230331, "600000,600001,600002,600003,600004,600005");
  EXPECT_EQ(set.descriptor->codes.size(), 31u);
  EXPECT_TRUE(HisFinanceDescriptorMatches(set, 1, 20230331, set.descriptor->codes));
  EXPECT_FALSE(HisFinanceDescriptorMatches(set, 20220101, 20230330, set.descriptor->codes));
  ReleaseHisFinanceDescriptor(set);
  EXPECT_FALSE(set.descriptor.has_value());
  EXPECT_EQ(GetHisFinanceCount(set), 0);
}

}  // namespace
