#include <bit>
#include <ctime>

#include "MarketDataFixture.h"
#include "foundation/CStockRecord.h"
#include "marketdata/QuoteHelpers.h"
#include "platform/ByteWriter.h"

namespace {

class QuoteHelpersTest : public MarketDataTest {};

TEST_F(QuoteHelpersTest, PeriodTable) {
  const struct {
    int period, units, kind;
    const char* name;
  } rows[] = {{1, 1, 0xC0, "1分"},  {2, 1, 0x30, "5分"},  {3, 3, 0x30, "15分"}, {4, 6, 0x30, "30分"},
              {5, 12, 0x30, "60分"}, {6, 1, 0x10, "日线"}, {7, 7, 0x10, "周线"}, {8, 30, 0x10, "月线"},
              {10, 36, 0x30, "180分"}};
  for (const auto& row : rows) {
    int units = -1, kind = -1;
    std::string name;
    ASSERT_EQ(GetPeriodInfo(row.period, units, kind, &name), 1) << row.period;
    EXPECT_EQ(units, row.units) << row.period;
    EXPECT_EQ(kind, row.kind) << row.period;
    EXPECT_EQ(name, row.name) << row.period;
  }
  int units = -1, kind = -1;
  EXPECT_EQ(GetPeriodInfo(9, units, kind, nullptr), 1);
  EXPECT_EQ(units, -1) << "period 9 sets nothing";
  EXPECT_EQ(GetPeriodInfo(0, units, kind, nullptr), 0);
  EXPECT_EQ(GetPeriodInfo(11, units, kind, nullptr), 0);
  EXPECT_TRUE(IsIntradayPeriod(5, 0));
  EXPECT_FALSE(IsIntradayPeriod(6, 0));
  EXPECT_TRUE(IsIntradayPeriod(9, 2));
  EXPECT_FALSE(IsIntradayPeriod(9, 0));
}

TEST_F(QuoteHelpersTest, MultiPeriodFromTheProfile) {
  int units = 0, kind = 0, multi = -1;
  std::string name;
  GetMultiPeriodInfo(9, units, kind, name, &multi);
  EXPECT_EQ(kind, 0x10);
  EXPECT_EQ(units, 10);
  EXPECT_EQ(name, "10日");
  EXPECT_EQ(multi, 0);
  const std::string profile = testsupport::ProgramFolder() + "Setting/FennoStar.ini";
  platform::WriteProfileString(profile, "多日线天数", "多周期类型", "2");
  platform::WriteProfileString(profile, "多日线天数", "多秒钟", "15");
  GetMultiPeriodInfo(9, units, kind, name, &multi);
  EXPECT_EQ(kind, 0xE0);
  EXPECT_EQ(units, 15);
  EXPECT_EQ(name, "15秒");
  platform::WriteProfileString(profile, "多日线天数", "多周期类型", "1");
  GetMultiPeriodInfo(9, units, kind, name, nullptr);
  EXPECT_EQ(name, "3分");
  // A count that is no positive number reads as the default.
  for (const char* stored : {"abc", "0", "-5", ""}) {
    platform::WriteProfileString(profile, "多日线天数", "多分钟", stored);
    GetMultiPeriodInfo(9, units, kind, name, nullptr);
    EXPECT_EQ(units, 3) << stored;
    EXPECT_EQ(name, "3分") << stored;
  }
  kind = 77;
  GetMultiPeriodInfo(6, units, kind, name, nullptr);
  EXPECT_EQ(units, 1);
  EXPECT_EQ(kind, 77);
}

TEST_F(QuoteHelpersTest, PriceSteps) {
  const struct {
    float price;
    MarketType type;
    float step;
  } rows[] = {{0.25f, 0x2101, 0.001f}, {0.26f, 0x2101, 0.005f}, {2.0f, 0x2101, 0.01f},
              {9995.0f, 0x2101, 2.5f}, {9995.5f, 0x2101, 0.001f}, {-1.0f, 0x2101, 0.001f},
              {1.0f, 0x2103, 0.05f},   {50000.0f, 0x2103, 0.05f}};
  for (const auto& row : rows) EXPECT_FLOAT_EQ(GetPriceStep(row.price, row.type), row.step) << row.price;
}

TEST_F(QuoteHelpersTest, FieldIndexesAndTexts) {
  const struct {
    int field, index;
  } rows[] = {{10048, 0}, {10049, 3}, {10061, 6}, {10103, 7}, {10112, 16}, {10113, 17},
              {10114, 18}, {10121, 25}, {10126, 27}, {10127, 27}, {10122, -1}, {10047, -1}};
  for (const auto& row : rows) EXPECT_EQ(GetRealTimeFieldIndex(static_cast<std::uint16_t>(row.field)), row.index) << row.field;
  EXPECT_EQ(TradeNatureText(10, -10, true), "双平仓");
  EXPECT_EQ(TradeNatureText(10, 10, false), "双开仓");
  EXPECT_EQ(TradeNatureText(10, 0, true), "换手");
  EXPECT_EQ(TradeNatureText(10, -4, true), "空平仓");
  EXPECT_EQ(TradeNatureText(10, -4, false), "多平仓");
  EXPECT_EQ(TradeNatureText(10, 4, true), "多开仓");
  EXPECT_EQ(TradeNatureText(10, 4, false), "空开仓");
  const struct {
    const char* in;
    const char* out;
  } paths[] = {{"/data/exp/abc?def.txt", "/data/exp/abc.txt"},
               {"C:/exp/a*b", "C:/exp/a"},
               {"plain.txt", "plain.txt"},
               {"D:name:x.dat", "D:name.dat"},
               {"dir.v2/a<b", "dir.v2/a"}};
  for (const auto& row : paths) {
    std::string path = row.in;
    EXPECT_EQ(SanitizeFileName(path), 1);
    EXPECT_EQ(path, row.out) << row.in;
  }
  EXPECT_EQ(GetRealTimeExType(), 0x0E05);
  EXPECT_EQ(GetStockTrendAltType(), 0x0E06);
  EXPECT_EQ(GetBarsAltType(), 0x0E07);
}

TEST_F(QuoteHelpersTest, PackedTimes) {
  const int year = GetTodayNumber() / 10000;
  const struct {
    std::uint64_t value;
    CalendarTime expected;
  } rows[] = {{20120615, MakeLocalTime(2012, 6, 15, 0, 0, 0)},
              {12311530, MakeLocalTime(year, 12, 31, 15, 30, 0)},
              {1006151530, MakeLocalTime(2000, 6, 15, 15, 30, 0)},
              {4306151530, MakeLocalTime(2033, 6, 15, 15, 30, 0)},
              {20121315, -1},
              {12320000, -1},
              {1006152460, -1}};
  for (const auto& row : rows) EXPECT_EQ(PackedTimeToTimeT(row.value), row.expected) << row.value;
  const CalendarTime before = std::time(nullptr);
  const CalendarTime now = PackedTimeOrNow(20121315);
  EXPECT_GE(now, before);
  EXPECT_LE(now, before + 5);
  EXPECT_EQ(PackedTimeOrNow(20120615), MakeLocalTime(2012, 6, 15, 0, 0, 0));
}

TEST_F(QuoteHelpersTest, MaskedQuoteRecords) {
  platform::ByteWriter writer;
  WriteStockCode(writer, StockCode(0x1101, "600000"));
  for (std::int32_t v : {11, 33, 55, 66}) writer.WriteI32LE(v);
  const std::string record = writer.ToString();
  std::array<std::int32_t, 28> type;
  std::array<std::int32_t, 6> common;
  type.fill(-7);
  common.fill(-7);
  StockCode code;
  const std::uint32_t first = (1u << 1) | (1u << 3) | (1u << 31);  // bit 31 carries no value
  const std::uint32_t second = (1u << 0) | (1u << 5);
  EXPECT_EQ(UnpackMaskedQuote(Bytes(record), first, second, type, common, &code), record.size());
  EXPECT_EQ(code, StockCode(0x1101, "600000"));
  EXPECT_EQ(type[1], 11);
  EXPECT_EQ(type[3], 33);
  EXPECT_EQ(type[0], -7) << "other fields untouched";
  EXPECT_EQ(common[0], 55);
  EXPECT_EQ(common[5], 66);
  type.fill(-7);
  for (std::size_t size = 0; size < record.size(); ++size) {
    EXPECT_EQ(UnpackMaskedQuote(Bytes(record).first(size), first, second, type, common, &code), 0u) << size;
  }
  EXPECT_EQ(type[1], -7) << "a short record writes nothing";
}

TEST_F(QuoteHelpersTest, MaskedMonitorRecords) {
  platform::ByteWriter writer;
  for (std::int32_t v : {5, 40, 41, 42, 43}) writer.WriteI32LE(v);
  const std::string record = writer.ToString();
  std::array<std::int32_t, 28> fields{};
  std::array<std::int32_t, 6> common{};
  std::array<std::int32_t, 20> further{};
  CStockRecord forex;
  forex.SetCode(StockCode(0x8101, "USDJPY"));
  const std::uint32_t second = (1u << 2) | (1u << 4) | (1u << 5) | (1u << 6);
  EXPECT_EQ(UnpackMaskedMonitorRecord(Bytes(record), fields, common, &forex, further, 1u << 5, second), 20u);
  EXPECT_EQ(std::bit_cast<float>(fields[5]), 5.0f);
  EXPECT_EQ(common[2], 40);
  EXPECT_EQ(common[4], 0) << "bit 4 is a skipped value";
  EXPECT_EQ(common[5], 42);
  EXPECT_EQ(further[0], 43);
  CStockRecord share;
  share.SetCode(StockCode(0x1101, "600000"));
  EXPECT_EQ(UnpackMaskedMonitorRecord(Bytes(record), fields, common, &share, further, 1u << 5, 0), 4u);
  EXPECT_EQ(fields[5], 5) << "an integer for stocks";
  EXPECT_EQ(UnpackMaskedMonitorRecord(Bytes(record), fields, common, &share, further, 0, 0), 0u);
  EXPECT_EQ(UnpackMaskedMonitorRecord(Bytes(record).first(19), fields, common, &forex, further, 1u << 5, second), 0u);
}

TEST_F(QuoteHelpersTest, NoticeExtensionBlocks) {
  auto notice = [](std::uint16_t flags, std::int32_t offset, std::size_t blockBytes) {
    platform::ByteWriter writer;
    writer.Seek(10);
    writer.WriteU16LE(flags);
    writer.Seek(20);
    writer.WriteI32LE(offset);
    writer.Seek(24 + static_cast<std::size_t>(std::max(offset, 0)));
    for (std::size_t i = 0; i < blockBytes; ++i) writer.WriteU8(static_cast<std::uint8_t>(i + 1));
    return writer.ToString();
  };
  std::array<std::byte, 78> b78;
  std::array<std::byte, 24> b24;
  std::array<std::byte, 14> b14;
  const std::string all = notice(0x0200 | 0x0800 | 0x8000, 2, 78 + 24 + 14);
  b78.fill(std::byte{9});
  EXPECT_EQ(ReadNoticeExtensionBlocks(Bytes(all), static_cast<std::int32_t>(all.size()) + 1, b78, b24, b14),
            0x0200 | 0x0800 | 0x8000);
  EXPECT_EQ(b78[0], std::byte{1});
  EXPECT_EQ(b24[0], std::byte{79});
  EXPECT_EQ(b14[0], std::byte{103});
  // The stated length is one byte short of the last block: it stays as prepared.
  EXPECT_EQ(ReadNoticeExtensionBlocks(Bytes(all), static_cast<std::int32_t>(all.size()), b78, b24, b14),
            0x0200 | 0x0800 | 0x8000);
  EXPECT_EQ(b24[0], std::byte{79});
  EXPECT_EQ(b14[0], std::byte{0});
  EXPECT_EQ(b14[4], std::byte{0xFF});
  // A stated length beyond the bytes received reads no further than them.
  const std::string cut = all.substr(0, 24 + 2 + 78 + 10);
  EXPECT_EQ(ReadNoticeExtensionBlocks(Bytes(cut), 100000, b78, b24, b14), 0x0200 | 0x0800 | 0x8000);
  EXPECT_EQ(b78[0], std::byte{1});
  EXPECT_EQ(b24[0], std::byte{0});
  // A negative offset or a record too short for the flag word.
  EXPECT_EQ(ReadNoticeExtensionBlocks(Bytes(notice(0x0200, -1, 0)), 1000, b78, b24, b14), 0x0200);
  EXPECT_EQ(b78[0], std::byte{0});
  EXPECT_EQ(ReadNoticeExtensionBlocks(Bytes(all).first(11), 1000, b78, b24, b14), 0);
}

}  // namespace
