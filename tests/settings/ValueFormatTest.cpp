// Value texts, date numbers and report-column values.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "CodeTables.h"
#include "foundation/PackedDate.h"
#include "settings/FinanceAccess.h"
#include "settings/ReportColumns.h"
#include "settings/ValueFormat.h"

namespace settings {
namespace {

const std::string kEmpty = " \xEF\xBC\x8D";

std::string Signed(int value, int reference, int unit, int decimals, int flags = 0) {
  std::array<char, kValueTextSize> out;
  out.fill('x');
  const std::size_t length = FormatSignedValue(value, reference, unit, static_cast<std::int16_t>(decimals), out,
                                               static_cast<std::int16_t>(flags));
  EXPECT_EQ(out[length], '\0');
  return std::string(out.data(), length);
}

std::string Double(double value, int reference, int unit, int decimals, int flags = 0) {
  std::array<char, kValueTextSize> out;
  out.fill('x');
  const std::size_t length = FormatSignedDouble(value, reference, unit, static_cast<std::int16_t>(decimals), out,
                                                static_cast<std::int16_t>(flags));
  return std::string(out.data(), length);
}

TEST(ValueFormatTest, SignedIntegerValues) {
  struct Case {
    int value, reference, unit, decimals, flags;
    const char* expected;
  };
  const Case cases[] = {
      {1234, 1200, 100, 2, 0, "+12.34"},
      {1234, 1200, 100, 2, 0x04, "+12.34%"},
      {1234, 1200, 100, 2, 0x01, " 12.34"},
      {-1234, 0, 100, 2, 0, "-12.34"},
      {-1234, 0, 100, 2, 0x02, " 12.34"},
      {1200, 1200, 100, 2, 0, " 12.00"},
      {15, 0, 10, 0, 0, "+2"},
      {7, 0, 1, -4, 0, "+0007"},
      {123456, 0, 1, -4, 0, "+123456"},
      {12345, 0, 1, 0, 0, "+12345"},
      {1, 0, 1, 1, 0, "+1.0"},
      {1, 0, 10000, 4, 0, "+0.0001"},
      {500000000, 0, 10000, 0, 0, "+50000"},       // 万 as the unit
      {123456789, 0, 100000000, 2, 0, "+1.23"},     // 亿 as the unit
      {5, 0, 0, 0, 0, "+5"},                        // unit 0 counts as 1
      {-2147483647 - 1, 0, 1, 0, 0, "-2147483648"},
      // A quotient from 0.5 to 0.99 at 0 decimals was shown as a missing value.
      {5, 0, 10, 0, 0, "+1"},
      {99, 0, 100, 0, 0x04, "+1%"},
      {-6, 0, 10, 0, 0, "-1"},
      {4, 0, 10, 0, 0, kEmpty.c_str()},
      {4, 0, 10, 0, 0x08, " "},
      {4, 0, 10, 0, 0x0C, " %"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Signed(c.value, c.reference, c.unit, c.decimals, c.flags), c.expected)
        << c.value << "/" << c.unit << " decimals " << c.decimals << " flags " << c.flags;
  }
}

TEST(ValueFormatTest, MissingIntegerValues) {
  struct Case {
    int value, unit, flags;
    std::string expected;
  };
  const Case cases[] = {
      {0, 100, 0, kEmpty},
      {0, 100, 0x10, " 0.00"},
      {0, 100, 0x18, " "},
      {0, 100, 0x20, " 0.00%"},
      {0, 100, 0x30, " 0.00"},
      {0, 100, 0x04, kEmpty},     // no "%" after a missing value
      {55, -1, 0, kEmpty},        // a negative unit is a missing value
      {55, -1, 0x10, " 0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Signed(c.value, 0, c.unit, 2, c.flags), c.expected) << c.flags;
}

TEST(ValueFormatTest, DoubleValues) {
  EXPECT_EQ(Double(1.5, 0, 1, 0), "+1");
  EXPECT_EQ(Double(0.7, 0, 1, 0), "+0");
  EXPECT_EQ(Double(0.0, 0, 1, 2, 0x10), kEmpty);
  EXPECT_EQ(Double(0.0, 0, 1, 2, 0x08), " ");
  EXPECT_EQ(Double(std::nan(""), 0, 1, 2), kEmpty);
  EXPECT_EQ(Double(-3.14159, 0, 1, 3), "-3.142");
  EXPECT_EQ(Double(12.0, 12, 1, 1, 0x04), " 12.0%");
  EXPECT_EQ(Double(7.9, 0, 1, -3), "+007");
  EXPECT_EQ(Double(1e300, 0, 1, 2).size(), kValueTextSize - 1);  // cut to the buffer, never past it
  std::array<char, kValueTextSize> out;
  EXPECT_EQ(FormatUnsignedValue(4000000000u, 0, 10000, 0, out, 0), 7u);
  EXPECT_STREQ(out.data(), "+400000");
  std::array<char, 4> small;
  EXPECT_EQ(FormatSignedValue(123456, 0, 1, 0, small, 0), 3u);
  EXPECT_STREQ(small.data(), "+12");
}

TEST(DateNumberTest, ParsesTheThreeForms) {
  EXPECT_EQ(ParseDateTimeNumber(20060102), foundation::MakeLocalTime(2006, 1, 2, 0, 0, 0));
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(ParseDateTimeNumber(1021530), foundation::MakeLocalTime(local.tm_year + 1900, 1, 2, 15, 30, 0));
  EXPECT_EQ(ParseDateTimeNumber(1606151030), foundation::MakeLocalTime(2006, 6, 15, 10, 30, 0));
  for (long bad : {20061302L, 20060132L, 20060100L, 1022430L, 1021560L, 0L, -5L}) {
    EXPECT_EQ(ParseDateTimeNumber(bad), -1) << bad;
  }
  EXPECT_EQ(RotatingMarkChar(0), '~');
  EXPECT_EQ(RotatingMarkChar(4), '`');
  EXPECT_EQ(RotatingMarkChar(5), '^');
  EXPECT_EQ(RotatingMarkChar(-1), '^');
  EXPECT_EQ(GetWeekdayName(1), "日");
  EXPECT_EQ(GetWeekdayName(7), "六");
  EXPECT_EQ(GetWeekdayName(8), "");
}

TEST(FieldRequestMasksTest, MasksOfColumnLists) {
  std::uint32_t a = 0xDEAD;
  std::uint32_t b = 0xBEEF;
  EXPECT_FALSE(GetFieldRequestMasks(a, b, {0}));
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 0u);
  EXPECT_TRUE(GetFieldRequestMasks(a, b, {10071, 10072}));
  EXPECT_EQ(a, 0x80u | 0x200 | 0x800 | 0x2000 | 0x8000 | 0x20000 | 0x80000 | 0x200000 | 0x800000 | 0x2000000 | 0x4000000);
  EXPECT_EQ(b, 0u);
  EXPECT_TRUE(GetFieldRequestMasks(a, b, {10052, 10065, 10066, 0, 10048}));
  EXPECT_EQ(a, 0x4000000u);
  EXPECT_EQ(b, 0xEu);
  GetFieldRequestMasks(a, b, {10060, 10122, 10124, 10069, 99999});
  EXPECT_EQ(a, 0x38u);
}

class ReportColumnsTest : public testing::Test {
 protected:
  void SetUp() override {
    // A-shares trade 240 minutes a day (241 trend points), 119 of them gone.
    settingstest::ResetTables();
    std::vector<marketdata::MarketTypeEntry> entries = settingstest::NamedEntries(0x1100, 1);
    entries[1].minutesElapsed = 119;
    ASSERT_EQ(settingstest::Build(settingstest::Market("上海", 0x1100, entries, {settingstest::Instrument(0x1101, "600000")})), 1);
    FinanceAccess access;
    access.findFinanceRecord = [this](const foundation::StockCode&) -> const void* { return m_hasFinance ? this : nullptr; };
    access.financeFloat = [](const void*, int field) { return field == 11195 ? 0.5 : -2147483648.0; };
    access.financeValue = [this](const foundation::StockCode&) { return m_shares; };
    InstallFinanceAccess(access);
    m_record.SetCode(foundation::StockCode(0x1101, "600000"));
    m_record.SetPreviousClose(1000);
    m_record.SetBaseVolume(5000);
    m_now.open = 990;
    m_now.high = 1100;
    m_now.low = 900;
    m_now.newPrice = 1050;
    m_now.totalVolume = 120000;
    m_now.amount = 1.26e7f;
    m_now.buy[0] = {1049, 300};
    m_now.buy[1] = {1048, 200};
    m_now.sell[0] = {1051, 100};
    m_extra.currentVolume = 500;
    m_extra.outerVolume = 7000;
    m_extra.innerVolume = 5000;
  }
  void TearDown() override {
    InstallFinanceAccess({});
    settingstest::ResetTables();
  }
  double Value(int field) { return ComputeColumnValue(&m_now, &m_extra, &m_record, 100, 2, field); }

  foundation::CStockRecord m_record;
  QuoteNowData m_now;
  QuoteExtraData m_extra;
  bool m_hasFinance = true;
  std::int64_t m_shares = 100000000;
};

TEST_F(ReportColumnsTest, QuoteColumns) {
  struct Case {
    int field;
    double expected;
  };
  const Case cases[] = {
      {10048, 9.9},   {10049, 10.5},  {10050, 0.5},   {10051, 1200},  {10052, 5},     {10053, 11.0},
      {10054, 9.0},   {10055, 10.49}, {10061, 10.49}, {10056, 10.51}, {10057, 5.0},   {10059, 10.0},
      {10060, 48.2},  {10062, 3},     {10064, 1},     {10065, 50},    {10066, 70},    {10067, 1260},
      {10069, 105},  {10070, 0.2},   {10071, 66.66}, {10072, 4},     {10104, 10.48}, {10105, 2},
      {10112, 10.51}, {10113, 1},     {10123, 5000},  {10124, 21.0},  {10122, 0.0012}, {10058, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(Value(c.field), c.expected, 1e-9) << c.field;
}

TEST_F(ReportColumnsTest, ZeroDivisorsGiveNoValue) {
  // "量比" divided by a zero five-day average and "振幅" by a zero previous close (an infinity).
  m_record.SetBaseVolume(0);
  EXPECT_EQ(Value(10060), 0.0);
  m_record.SetPreviousClose(0);
  EXPECT_EQ(Value(10070), 0.0);
  EXPECT_EQ(Value(10057), 0.0);
  m_now.newPrice = 0;
  EXPECT_EQ(Value(10050), 0.0);
  m_now.totalVolume = 0;
  EXPECT_EQ(Value(10069), 0.0);
  for (auto& level : m_now.buy) level.volume = 0;
  for (auto& level : m_now.sell) level.volume = 0;
  EXPECT_EQ(Value(10071), 0.0);
  m_shares = 0;
  m_now.totalVolume = 5;
  EXPECT_EQ(Value(10122), 0.0);
  m_hasFinance = false;
  EXPECT_EQ(Value(10122), 0.0);
  EXPECT_EQ(Value(10124), 0.0);
  EXPECT_TRUE(std::isfinite(Value(10060)));
}

TEST_F(ReportColumnsTest, MissingInputsAndFinanceColumns) {
  EXPECT_EQ(ComputeColumnValue(&m_now, &m_extra, nullptr, 100, 2, 10049), 0.0);
  EXPECT_EQ(ComputeColumnValue(nullptr, &m_extra, &m_record, 100, 2, 10049), 0.0);
  EXPECT_EQ(ComputeColumnValue(&m_now, nullptr, &m_record, 100, 2, 10049), 0.0);
  EXPECT_EQ(ComputeColumnValue(&m_now, &m_extra, &m_record, 0, 2, 10049), 0.0);
  EXPECT_EQ(Value(11157), 1000000.0);  // the share count / 100
  EXPECT_EQ(Value(11195), 0.5);
  EXPECT_EQ(Value(11160), 0.0);        // missing marker
  EXPECT_EQ(Value(11171), 0.0);        // not a finance column
  m_shares = -2147483648LL;
  EXPECT_EQ(Value(11155), 0.0);
  m_hasFinance = false;
  EXPECT_EQ(Value(11195), 0.0);
}

// A finance value too large for 64 bits (a damaged "curfinance.fin") is missing, not undefined.
TEST(FinanceValue, ValuesNoSixtyFourBitNumberHoldsAreMissing) {
  EXPECT_EQ(FinanceValueOrMissing(123456.9), 123456);
  EXPECT_EQ(FinanceValueOrMissing(-5.5), -5);
  EXPECT_EQ(FinanceValueOrMissing(1e30), kMissingFinanceValue);
  EXPECT_EQ(FinanceValueOrMissing(-1e30), kMissingFinanceValue);
  EXPECT_EQ(FinanceValueOrMissing(std::nan("")), kMissingFinanceValue);
  EXPECT_EQ(FinanceValueOrMissing(HUGE_VAL), kMissingFinanceValue);
}

}  // namespace
}  // namespace settings
