#include "MarketDataFixture.h"
#include "foundation/CStockRecord.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"


namespace {

class TradingSessionsTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    // A-shares: 09:30-11:30, 13:00-15:00, 240 minutes, 2 price decimals.
    CodeTableMarket stocks = Shanghai({Instrument(0x1100, "000001", "上证指数"),
                                       Instrument(0x1101, "600000", "浦发银行"),
                                       Instrument(0x1101, "500001", "基金")});
    stocks.entries[1].priceDecimals = 2;
    ASSERT_EQ(Build(stocks), 1);
    // Night futures: 21:00-23:00, 09:00-11:30, 13:30-15:00.
    CodeTableMarket futures;
    futures.name = "上期";
    futures.marketType = 0x4200;
    futures.date = 20240105;
    MarketTypeEntry night = MakeTypeEntry("铜", 0x4201);
    night.sessions[0] = {1260, 1380};
    night.sessions[1] = {540, 690};
    night.sessions[2] = {810, 900};
    night.tradingMinutes = 360;
    night.priceUnit = 0;
    futures.entries = {night};
    futures.instruments = {Instrument(0x4201, "CU2405", "沪铜")};
    futures.FillEntryRanges();
    ASSERT_EQ(Build(futures), 1);
    CodeTableMarket forex;
    forex.name = "外汇";
    forex.marketType = 0x8100;
    forex.date = 20240105;
    MarketTypeEntry rates = MakeTypeEntry("汇率", 0x8101);
    rates.priceUnit = 10000;
    forex.entries = {rates};
    forex.instruments = {Instrument(0x8101, "USDJPY", "美元日元", 70000),
                         Instrument(0x8101, "USDKRW", "美元韩元", 123450000)};
    forex.FillEntryRanges();
    ASSERT_EQ(Build(forex), 1);
  }

  static CalendarTime Local(int year, int month, int day, int hour, int minute) {
    return MakeLocalTime(year, month, day, hour, minute, 0);
  }
};

TEST_F(TradingSessionsTest, TrendPositionsAndClockTimes) {
  EXPECT_EQ(GetTrendPointCount(0x1101), 241);
  EXPECT_EQ(GetTrendPointCount(0x2101), 0);
  const struct {
    int position;
    int time;
  } toTime[] = {{0, 570}, {120, 690}, {121, 781}, {240, 900}, {300, 900}};
  for (const auto& row : toTime) EXPECT_EQ(TrendIndexToTime(0x1101, row.position, nullptr), row.time) << row.position;
  const struct {
    int hhmm;
    int position;
  } toIndex[] = {{930, 0}, {1130, 120}, {1200, 0}, {1301, 121}, {1500, 240}, {929, 0}, {1501, 0}};
  for (const auto& row : toIndex) EXPECT_EQ(TimeToTrendIndex(0x1101, row.hhmm), row.position) << row.hhmm;
  const struct {
    int minutes;
    int position;
  } clock[] = {{570, 0}, {600, 30}, {720, 120}, {800, 140}, {960, 240}, {500, 0}};
  for (const auto& row : clock) EXPECT_EQ(ClockToTrendIndex(0x1101, row.minutes), row.position) << row.minutes;
  EXPECT_EQ(ClockToTrendIndex(0x2101, 600), 0);
}

TEST_F(TradingSessionsTest, CalendarTimesOfPositions) {
  CalendarTime time = 12345;
  ASSERT_EQ(TrendIndexToCTime(time, 0x1101, 121, false, 15), 1);
  EXPECT_EQ(time, Local(2024, 1, 5, 13, 1) + 15);
  ASSERT_EQ(TrendIndexToCTime(time, 0x1101, 235, true, 0), 1);
  EXPECT_EQ(time, Local(2024, 1, 5, 15, 0)) << "within 10 minutes of the close it snaps";
  ASSERT_EQ(TrendIndexToCTime(time, 0x1101, 235, false, 0), 1);
  EXPECT_EQ(time, Local(2024, 1, 5, 14, 55));
  time = 12345;
  EXPECT_EQ(TrendIndexToCTime(time, 0x1101, 241, false, 0), 0);
  EXPECT_EQ(time, 12345);
}

TEST_F(TradingSessionsTest, NightSessionsCrossMidnight) {
  const MarketTypeEntry* night = GetMarketTypeEntry(0x4201);
  ASSERT_NE(night, nullptr);
  CalendarTime close = 0;
  ASSERT_EQ(GetLastSessionCloseTime(close, 0x4201), 1);
  EXPECT_EQ(close, Local(2024, 1, 6, 15, 0));
  ASSERT_EQ(GetLastSessionCloseTime(close, 0x1101), 1);
  EXPECT_EQ(close, Local(2024, 1, 5, 15, 0));
  bool after = false;
  EXPECT_EQ(TrendIndexToClock(150, &after, night), 570);
  EXPECT_TRUE(after);
  EXPECT_EQ(TrendIndexToClock(30, &after, night), 1290);
  EXPECT_FALSE(after);
  EXPECT_EQ(TrendIndexToClock(9999, &after, night), 900) << "beyond every session: the last close";
  EXPECT_EQ(TrendIndexToClock(5, nullptr, nullptr), 0);
  EXPECT_EQ(GetTrendPointDate(night, 150, 20240105), 20240106);
  EXPECT_EQ(GetTrendPointDate(night, 10, 20240105), 20240105);
  EXPECT_EQ(GetTrendPointDate(night, 150, 20241231), 20250101);
  EXPECT_FALSE(SessionsWrapBefore(night, 0));
  EXPECT_TRUE(SessionsWrapBefore(night, 1));
  EXPECT_TRUE(IsTradingTime(0x4201, 1300));
  EXPECT_FALSE(IsTradingTime(0x4201, 1200));
  EXPECT_FALSE(IsTradingTime(0x2101, 600));
}

TEST_F(TradingSessionsTest, PriceUnitsAndDecimals) {
  const struct {
    MarketType type;
    int unit;
  } units[] = {{0x1101, 100}, {0x1100, 1000}, {0x4201, 1}, {0x8101, 10000}, {0x2101, 1}};
  for (const auto& row : units) EXPECT_EQ(GetPriceUnit(row.type), row.unit) << std::hex << row.type;
  EXPECT_EQ(GetPriceUnitOfCode(nullptr), 1);

  const struct {
    MarketType type;
    int decimals;
  } types[] = {{0x1101, 2}, {0x1202, 3}, {0x1203, 3}, {0x1103, 2}, {0x1104, 4}, {0x1109, 3},
               {0x4201, 0}, {0x5401, 3}, {0x5402, 4}, {0x5101, 2}, {0x8101, 4}, {0x2101, 3},
               {0x3101, 2}};
  for (const auto& row : types) EXPECT_EQ(GetTypeDecimals(row.type), row.decimals) << std::hex << row.type;

  const StockCode fund(0x1101, "500001");
  const StockCode pufa(0x1101, "600000");
  EXPECT_EQ(GetCodeDecimals(&fund), 3);
  EXPECT_EQ(GetCodeDecimals(&pufa), 2);
  EXPECT_EQ(GetCodeDecimals(nullptr), 2);
  EXPECT_EQ(GetStockDecimals(nullptr), 2);
  const StockCode yen(0x8101, "USDJPY");
  const StockCode won(0x8101, "USDKRW");
  EXPECT_EQ(GetCodeDecimals(&yen), 4) << "7 in price units";
  EXPECT_EQ(GetCodeDecimals(&won), 0) << "12345 in price units";
  EXPECT_EQ(GetDecimalsByCodePrefix(&fund), 3);
  EXPECT_EQ(GetDecimalsByCodePrefix(&pufa), -1);
  EXPECT_EQ(GetDecimalsByCodePrefix(nullptr), -1);
}

TEST_F(TradingSessionsTest, GivenDecimalsWinAndLargeOnesAreBounded) {
  CodeTableMarket market = Shanghai({Instrument(0x1101, "600000", "浦发银行")});
  market.entries[1].displayDecimals = 5;
  market.entries[1].priceDecimals = 40;
  ASSERT_EQ(Build(market), 1);
  const StockCode fund(0x1101, "500001");
  EXPECT_EQ(GetCodeDecimals(&fund), 5);
  EXPECT_EQ(GetPriceUnit(0x1101), 1000000000) << "at most 10^9: larger powers do not fit";
  market.entries[1].displayDecimals = -3;
  market.entries[1].priceDecimals = 0;
  ASSERT_EQ(Build(market), 1);
  EXPECT_EQ(GetTypeDecimals(0x1101), 0);
  EXPECT_EQ(GetPriceUnit(0x1101), 1);
}

// A type the table does not list has one price unit wherever it is asked, and the run log says so
// once; a listed type is not logged.
TEST_F(TradingSessionsTest, ATypeTheTableDoesNotListIsLoggedOnce) {
  const std::string log = testsupport::ProgramFolder() + "Setting/runlog.dat";
  testsupport::WriteFile("Setting/runlog.dat", "");
  const MarketType unlisted = 0x113E;
  const StockCode code(unlisted, "609999");
  const int unit = GetPriceUnit(unlisted);
  EXPECT_EQ(unit, 1) << "no table of its group";
  EXPECT_EQ(GetPriceUnitOfCode(&code), unit);
  EXPECT_EQ(GetPriceUnit(unlisted), unit);
  EXPECT_EQ(GetPriceUnit(0x1101), 100);
  const std::string written = platform::GbkToUtf8(testsupport::ReadFile(log));
  EXPECT_NE(written.find("市场类型 113E 不在码表中：价格单位按 " + std::to_string(unit) + " 计"), std::string::npos) << written;
  EXPECT_EQ(written.find("113E", written.find("113E") + 4), std::string::npos) << written;
  EXPECT_EQ(written.find("1101"), std::string::npos) << written;
}

TEST_F(TradingSessionsTest, VolumeUnits) {
  const StockCode share(0x1101, "600000");
  const StockCode index(0x1100, "000001");
  const StockCode hongKong(0x2101, "00005");
  const StockCode sub10(0x110A, "000010");
  const StockCode copper(0x4201, "CU2405");
  EXPECT_EQ(GetVolumeUnit(&share, 0), 100);
  EXPECT_EQ(GetVolumeUnit(&index, 0), 1);
  EXPECT_EQ(GetVolumeUnit(&hongKong, 500), 1);
  EXPECT_EQ(GetVolumeUnit(&sub10, 0), 1);
  EXPECT_EQ(GetVolumeUnit(nullptr, 0), 1);
  EXPECT_EQ(GetVolumeUnit(&share, 10), 10);
  EXPECT_EQ(GetDefaultVolumeUnit(0x1103, 0), 1);
  EXPECT_EQ(GetDefaultVolumeUnit(0x1101, 0x10000 + 5), 5) << "taken as a 16-bit number";

  auto row = [](std::size_t at, std::int32_t unit) {
    platform::ByteWriter writer;
    writer.Seek(at);
    writer.WriteI32LE(unit);
    return writer.ToString();
  };
  const std::string stockRow = row(104, 200);
  const std::string indexRow = row(76, 300);
  const std::string futuresRow = row(68, 5);
  EXPECT_EQ(GetVolumeUnitOfQuote(&share, Bytes(stockRow)), 200);
  EXPECT_EQ(GetVolumeUnitOfQuote(&index, Bytes(indexRow)), 300);
  EXPECT_EQ(GetVolumeUnitOfQuote(&copper, Bytes(futuresRow)), 5);
  EXPECT_EQ(GetVolumeUnitOfQuote(&hongKong, Bytes(stockRow)), 1);
  EXPECT_EQ(GetVolumeUnitOfQuote(&share, Bytes(stockRow).first(100)), 100) << "a short row gives no unit";
  EXPECT_EQ(GetVolumeUnitOfQuote(&share, {}), 100);
}

}  // namespace
