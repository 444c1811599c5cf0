// The cell setters and the row fillers of every market class: texts, direction marks, units and
// decimals of each field, show values, the per-market quote-time switch, the price-offer code
// texts, and rows whose now-data is too short.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <map>
#include <optional>

#include "grids/controls/CGridColumn.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/FinanceData.h"
#include "marketdata/HKStaticData.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "marketdata/NegativeIndexOptions.h"
#include "platform/ByteWriter.h"
#include "tests/grids/framework/TableFixture.h"

namespace tabletest {
namespace {

const std::string kEmpty = settings::GetEmptyValueText();

// A now-data record built by offset.
class Record {
 public:
  explicit Record(std::size_t size) : m_bytes(size) {}
  Record& I32(std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) m_bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::byte>(u >> (8 * i));
    return *this;
  }
  Record& F32(std::size_t offset, float value) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return I32(offset, bits);
  }
  Record& U16(std::size_t offset, std::uint16_t value) {
    m_bytes[offset] = static_cast<std::byte>(value & 0xFF);
    m_bytes[offset + 1] = static_cast<std::byte>(value >> 8);
    return *this;
  }
  const std::byte* Data() const { return m_bytes.data(); }
  std::size_t Size() const { return m_bytes.size(); }

 private:
  std::vector<std::byte> m_bytes;
};

class RowFillersTest : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    marketdata::ClearNegativeIndexOptions();
    // The Shanghai market with its 240 trading minutes: the volume ratio's day.
    marketdata::CodeTableMarket market;
    market.name = "上海";
    market.marketType = 0x1100;
    market.date = 20241231;
    market.entries = {marketdata::MakeTypeEntry("指数", 0x1100), marketdata::MakeTypeEntry("Ａ股", 0x1101)};
    marketdata::CodeTableInstrument instrument;
    instrument.code = foundation::StockCode(0x1101, "600000");
    instrument.name = "浦发";
    market.instruments.push_back(instrument);
    market.FillEntryRanges();
    const std::string record = marketdata::WriteMarketRecord(market);
    ASSERT_EQ(marketdata::BuildMarketTables({reinterpret_cast<const std::byte*>(record.data()), record.size()}), 1);
    const char* zone = std::getenv("TZ");
    m_zone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (m_zone.has_value()) {
      setenv("TZ", m_zone->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    marketdata::DestroyAllTables();
    marketdata::ClearNegativeIndexOptions();
    TableFixture::TearDown();
  }
  std::optional<std::string> m_zone;

  static void WriteSetting(const std::string& name, const std::string& bytes) {
    testsupport::WriteFile("Setting/" + name, bytes);
    platform::ClearProfileCache();
  }

  // A table with one title row and one data row showing the fields; its fillers are real.
  TestTable& RowTable(std::vector<int> fields) {
    TestTable& table = MakeTable(std::move(fields), 1600, 200);
    table.realFillers = true;
    BuildColumns(table);
    EXPECT_TRUE(table.SetRowCount(2));
    return table;
  }

  foundation::CStockRecord& Stock(foundation::MarketType type, const char* code, std::int32_t previousClose,
                                  std::int32_t fiveDayAverage = 0) {
    foundation::CStockRecord& stock = m_stocks.emplace_back();
    stock.SetCode(foundation::StockCode(type, code));
    stock.SetPreviousClose(previousClose);
    stock.SetBaseVolume(fiveDayAverage);
    return stock;
  }

  static grids::RowFillArgs Args(const foundation::CStockRecord& stock, int unit, std::int16_t decimals,
                                 const Record& now, const Record* trade = nullptr, std::uint16_t flags = 0x18) {
    grids::RowFillArgs args;
    args.row = 1;
    args.stock = &stock;
    args.priceUnit = unit;
    args.priceDecimals = decimals;
    args.prevClose = stock.PreviousClose();
    args.nowData = now.Data();
    args.nowDataSize = now.Size();
    args.tradeData = trade != nullptr ? trade->Data() : nullptr;
    args.cellFlags = flags;
    return args;
  }

  // The text of the field's cell in the data row.
  static std::string Cell(const TestTable& table, int fieldId) {
    const int col = table.GetFieldColumn(fieldId);
    return col >= 0 ? table.GetItemText(1, col) : "<no column>";
  }

  static void ExpectCells(const TestTable& table, const std::map<int, std::string>& expected) {
    for (const auto& [field, text] : expected) EXPECT_EQ(Cell(table, field), text) << "field " << field;
  }
};

// ---- Cell setters ----

TEST_F(RowFillersTest, CellSettersAnswerForMissingColumnsAndRanges) {
  grids::CZQGridTable bare;
  EXPECT_EQ(bare.SetCellValue(1, 0, 5, 0, 1, 0, 0x08, nullptr), -1);
  EXPECT_EQ(bare.SetCellDouble(1, 0, 5, 0, 1, 0, 0x08, nullptr), -1);
  EXPECT_EQ(bare.SetCellString(1, 0, "x", 0x08, nullptr), -1);

  TestTable& table = RowTable({10058, 10047, 10049});
  const int price = table.GetFieldColumn(10049);
  EXPECT_EQ(table.SetCellValue(1, 99, 5, 0, 1, 0, 0x08, nullptr), 0);
  EXPECT_EQ(table.SetCellValue(1, -1, 5, 0, 1, 0, 0x08, nullptr), 0);
  EXPECT_EQ(table.SetCellDouble(1, 99, 5, 0, 1, 0, 0x08, nullptr), 0);
  EXPECT_EQ(table.SetCellString(1, 99, "x", 0x08, nullptr), -1);
  // A field the table does not show, given as a field id.
  EXPECT_EQ(table.SetCellValue(1, 10050, 5, 0, 1, 0, 0x01, nullptr), 0);
  // A row the grid does not hold.
  EXPECT_EQ(table.SetCellValue(7, price, 5, 0, 1, 0, 0x08, nullptr), -1);
  EXPECT_EQ(table.SetCellString(7, price, "x", 0x08, nullptr), -1);
  // By field id, then by column.
  EXPECT_EQ(table.SetCellValue(1, 10049, 1012, 1000, 100, 2, 0x01, nullptr), 1);
  EXPECT_EQ(table.GetItemText(1, price), "+10.12");
  EXPECT_EQ(table.SetCellString(1, price, "abc", 0x08, nullptr), 1);
  EXPECT_EQ(table.GetItemText(1, price), "abc");
  // 0x01 is ignored when 0x08 says the argument is a column.
  EXPECT_EQ(table.SetCellValue(1, price, 990, 1000, 100, 2, 0x09, nullptr), 1);
  EXPECT_EQ(table.GetItemText(1, price), "-9.90");
}

TEST_F(RowFillersTest, ZeroValuesFollowTheZeroFlags) {
  TestTable& table = RowTable({10058, 10047, 10050});
  const int col = table.GetFieldColumn(10050);
  const struct {
    std::uint16_t flags;
    const char* text;
  } cases[] = {{0x08, kEmpty.c_str()}, {0x48, " 0.00"}, {0x4A, kEmpty.c_str()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    table.SetCellString(1, col, "wrong", 0x08, nullptr);
    EXPECT_EQ(table.SetCellValue(1, col, 0, 0, 100, 2, c.flags, nullptr), 1);
    EXPECT_EQ(table.GetItemText(1, col), c.text);
  }
  // The float setter never shows " 0.00".
  EXPECT_EQ(table.SetCellDouble(1, col, 0.0, 0, 100, 2, 0x48, nullptr), 1);
  EXPECT_EQ(table.GetItemText(1, col), kEmpty);
}

TEST_F(RowFillersTest, AnUnchangedTextIsNeitherRedrawnNorMeasured) {
  TestTable& table = RowTable({10058, 10047, 10049});
  table.grab();  // painted once, so that a changed cell is drawn at once
  const int col = table.GetFieldColumn(10049);
  grids::CGridColumn* column = table.ColumnAt(col);
  const settings::DynamicTipStyle& style = settings::GetSysConfig()->GetDynamicTipStyle();

  table.cellPaints = table.highlightPaints = 0;
  ASSERT_EQ(table.SetCellValue(1, col, 1012, 1000, 100, 2, 0x3C, &style), 1);
  EXPECT_EQ(table.highlightPaints, 1);
  const int width = column->GetWidthOverride();
  EXPECT_GE(width, 7);  // "+10.12" and one more

  table.cellPaints = table.highlightPaints = 0;
  column->SetWidthOverride(1);
  ASSERT_EQ(table.SetCellValue(1, col, 1012, 1000, 100, 2, 0x3C, &style), 1);
  EXPECT_EQ(table.cellPaints, 0);
  EXPECT_EQ(column->GetWidthOverride(), 1) << "the same text was measured again";

  // Without 0x04 a changed cell waits for the next paint; without 0x10 the width keeps to the caption.
  column->SetWidthOverride(0);
  ASSERT_EQ(table.SetCellValue(1, col, 123456789, 1000, 100, 2, 0x08, nullptr), 1);
  EXPECT_EQ(table.cellPaints, 0);
  EXPECT_LT(column->GetWidthOverride(), 10);
  ASSERT_EQ(table.SetCellValue(1, col, 123456788, 1000, 100, 2, 0x18, nullptr), 1);
  EXPECT_EQ(column->GetWidthOverride(), 12);  // "+1234567.88" and one more
}

TEST_F(RowFillersTest, AStringInATitleRowIsTheCaptionTooAndSubscriptsAreNotMeasured) {
  TestTable& table = RowTable({10058, 10047, 10049});
  const int col = table.GetFieldColumn(10049);
  EXPECT_EQ(table.SetCellString(0, col, "最新", 0x08, nullptr), 0);
  EXPECT_EQ(table.GetCaptionOverride(10049), "最新");
  table.ColumnAt(col)->SetWidthOverride(1);
  EXPECT_EQ(table.SetCellString(1, col, "H<sub>2</sub>O", 0x18, nullptr), 1);
  EXPECT_EQ(table.ColumnAt(col)->GetWidthOverride(), 4);
}

TEST(IntPowerFTest, PowersAndTheirReciprocals) {
  const struct {
    std::int32_t base;
    int exponent;
    double result;
  } cases[] = {{10, 0, 1},  {10, 3, 1000}, {10, 9, 1e9},  {2, 10, 1024}, {-3, 3, -27}, {1, -5, 1},
               {-1, -3, -1}, {10, -2, 0},  {0, 0, 1},     {0, 3, 0},     {10, 10, 1410065408}};
  for (const auto& c : cases) {
    EXPECT_EQ(grids::IntPowerF(c.base, c.exponent), c.result) << c.base << "^" << c.exponent;
  }
}

// ---- Stock rows ----

const std::vector<int> kStockFields = {
    10058, 10047, 10076, 10077, 10048, 10049, 10050, 10051, 10052, 10053, 10054, 10055, 10056, 10057, 10059,
    10060, 10062, 10061, 10063, 10064, 10065, 10066, 10067, 10069, 10070, 10071, 10072, 10102, 10103, 10104,
    10112, 10113, 10122, 10123, 10124, 10126, 10127};

Record StockNow(std::int32_t latest) {
  Record now(112);
  now.I32(0, 10050).I32(4, 10200).I32(8, 9900).I32(12, latest).I32(16, 250000).F32(20, 123456789.0f);
  for (int k = 0; k < 5; ++k) {
    now.I32(24 + 8 * static_cast<std::size_t>(k), 10110 - 10 * k).I32(28 + 8 * static_cast<std::size_t>(k), k == 0 ? 100 : 50);
    now.I32(64 + 8 * static_cast<std::size_t>(k), 10120 + 10 * k).I32(68 + 8 * static_cast<std::size_t>(k), k == 0 ? 100 : 0);
  }
  now.I32(104, 100).I32(108, 12345);
  return now;
}

TEST_F(RowFillersTest, AStockRowShowsEveryFieldAgainstThePreviousClose) {
  TestTable& table = RowTable(kStockFields);
  const auto& stock = Stock(0x1101, "600000", 10000);
  Record trade(24);
  trade.U16(0, 119).I32(4, 300).I32(8, 1200).I32(12, 800);
  ASSERT_EQ(table.FillRowByMarket(Args(stock, 1000, 2, StockNow(10120), &trade)), 1);
  ExpectCells(table, {{10076, "+"},
                      {10077, "-0.10"},  // 1000000 / 10120 = 98, below the previous close
                      {10048, "+10.05"},
                      {10049, "+10.12"},
                      {10050, "+0.12"},
                      {10051, "+2500"},
                      {10052, "+3"},
                      {10053, "+10.20"},
                      {10054, "-9.90"},
                      {10055, "+10.11"},
                      {10056, "+10.12"},
                      {10057, "+1.20"},
                      {10059, " 10.00"},
                      {10062, "+1"},
                      {10061, "+10.11"},
                      {10063, "+10.12"},
                      {10064, "+1"},
                      {10065, "+8"},
                      {10066, "+12"},
                      {10067, "+12345.68"},
                      {10069, "+493.83"},  // amount x unit / volume
                      {10070, "+3.00"},
                      {10071, "+50.00"},  // bids 300, asks 100 shares
                      {10072, "+2"},
                      {10102, "+10.11"},
                      {10103, "+1"},
                      {10104, "+10.10"},
                      {10112, "+10.12"},
                      {10113, "+1"},
                      {10122, kEmpty},  // no finance record
                      {10124, kEmpty},
                      {10126, "+1.23"},
                      {10127, "+123.45"}});
  // A five-day average of 0 leaves the volume ratio as it was.
  EXPECT_EQ(Cell(table, 10060), "");
  EXPECT_EQ(Cell(table, 10123), kEmpty);
}

TEST_F(RowFillersTest, StockRowsAtAndBelowThePreviousClose) {
  TestTable& table = RowTable(kStockFields);
  const auto& stock = Stock(0x1101, "600000", 10000, 5000);
  table.FillRowByMarket(Args(stock, 1000, 2, StockNow(10000)));
  ExpectCells(table, {{10076, " "}, {10049, " 10.00"}, {10050, " 0.00"}, {10057, " 0.00"}});
  table.FillRowByMarket(Args(stock, 1000, 2, StockNow(0)));
  ExpectCells(table, {{10076, "-"}, {10049, kEmpty}, {10050, " 0.00"}, {10057, " 0.00"}, {10077, kEmpty}});
  // Volume ratio: 250000 shares x 241 minutes / (5000 hands x 1 minute), shown / 100.
  EXPECT_EQ(Cell(table, 10060), "+120.50");
  EXPECT_EQ(Cell(table, 10123), "+5000");

  // Previous close 0: no change percentage and no amplitude.
  const auto& fresh = Stock(0x1101, "600001", 0);
  table.FillRowByMarket(Args(fresh, 1000, 2, StockNow(10120)));
  ExpectCells(table, {{10057, kEmpty}, {10070, kEmpty}, {10049, "+10.12"}});
}

TEST_F(RowFillersTest, StockBookVolumesCountInHandsOfTheRowsLot) {
  TestTable& table = RowTable(kStockFields);
  const auto& stock = Stock(0x1101, "600000", 10000);
  const struct {
    std::int32_t lot, volume;
    const char* text;
  } cases[] = {
      {100, 40, nullptr},  // below half a hand
      {0, 40, nullptr},    // a lot of 0 counts as 100
      {100, 300, "+3"},
      {0, 300, "+3"},
      {10, 300, "+30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lot);
    Record now = StockNow(10120);
    now.I32(104, c.lot).I32(28, c.volume);
    table.FillRowByMarket(Args(stock, 1000, 2, now));
    EXPECT_EQ(Cell(table, 10062), c.text != nullptr ? c.text : kEmpty);
  }
  // Equal bid and ask sums: no order ratio and no difference.
  Record balanced = StockNow(10120);
  for (int k = 0; k < 5; ++k) balanced.I32(28 + 8 * static_cast<std::size_t>(k), 100).I32(68 + 8 * static_cast<std::size_t>(k), 100);
  table.FillRowByMarket(Args(stock, 1000, 2, balanced));
  ExpectCells(table, {{10071, kEmpty}, {10072, kEmpty}});
}

TEST_F(RowFillersTest, TurnoverAndEarningsComeFromTheFinanceRecord) {
  TestTable& table = RowTable(kStockFields);
  const auto& stock = Stock(0x1101, "600000", 10000);
  const struct {
    float tradable;  // share-capital field 11157 (x 100 is the capital)
    float earnings;  // 11195
    const char* turnover;
    const char* ratio;
  } cases[] = {
      // 250000 shares of a capital of 250,000 (2500 x 100): 1.00 (the column's percent).
      {2500.0f, 0.5f, "+1.00", "+20.24"},
      // A capital of 10,000 or less takes the same rule, with no jump by 10,000.
      {50.0f, 0.0f, "+50.00", nullptr},
      {0.0f, -0.5f, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tradable);
    marketdata::FinanceRecord record;
    record.words[9] = c.tradable;
    record.words[35] = c.earnings;
    marketdata::SetFinanceRecord(stock.Code(), record);
    table.FillRowByMarket(Args(stock, 1000, 2, StockNow(10120)));
    EXPECT_EQ(Cell(table, 10122), c.turnover != nullptr ? c.turnover : kEmpty);
    EXPECT_EQ(Cell(table, 10124), c.ratio != nullptr ? c.ratio : kEmpty);
  }
  marketdata::ReleaseCurrentFinance(true);
}

TEST_F(RowFillersTest, AShowValueReplacesOnlyItsField) {
  WriteSetting("NegativeIndex.ini", "[SHOWVALUE]\n1100=\n");
  WriteSetting("1100.ini", platform::Utf8ToGbk("[INFO]\n600000=10049=停牌\x02" "10050=\n"));
  marketdata::LoadNegativeIndexOptions();
  TestTable& table = RowTable(kStockFields);
  const auto& stock = Stock(0x1101, "600000", 10000);
  const auto& other = Stock(0x1101, "600001", 10000);
  table.FillRowByMarket(Args(stock, 1000, 2, StockNow(10120)));
  ExpectCells(table, {{10049, "停牌"}, {10050, "+0.12"}, {10048, "+10.05"}});
  table.FillRowByMarket(Args(other, 1000, 2, StockNow(10120)));
  EXPECT_EQ(Cell(table, 10049), "+10.12");
}

TEST_F(RowFillersTest, ATableWithoutQuoteColumnsIsNotChanged) {
  TestTable& table = RowTable({10058, 10047});
  table.SetCellString(1, 0, "600000", 0x08, nullptr);
  table.SetCellString(1, 1, "浦发", 0x08, nullptr);
  const auto& stock = Stock(0x1101, "600000", 10000);
  EXPECT_EQ(table.FillRowByMarket(Args(stock, 1000, 2, StockNow(10120))), 1);
  EXPECT_EQ(table.GetItemText(1, 0), "600000");
  EXPECT_EQ(table.GetItemText(1, 1), "浦发");
}

// Every class reads nothing beyond its layout: one byte short fills no cell.
TEST_F(RowFillersTest, NowDataShorterThanItsLayoutFillsNothing) {
  TestTable& table = RowTable(kStockFields);
  const struct {
    foundation::MarketType type;
    std::size_t size;
  } cases[] = {{0x1101, 112}, {0x1100, 80}, {0x2101, 108}, {0x4101, 96}, {0x5100, 96}, {0x8100, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const auto& stock = Stock(c.type, "000001", 1000);
    Record now(c.size - 1);
    for (std::size_t at = 0; at + 4 <= now.Size(); at += 4) now.I32(at, 1234);
    table.SetCellString(1, table.GetFieldColumn(10049), "kept", 0x08, nullptr);
    EXPECT_EQ(table.FillRowByMarket(Args(stock, 100, 2, now)), 0);
    EXPECT_EQ(Cell(table, 10049), "kept");
    Record whole(c.size);
    whole.I32(12, 1234);
    EXPECT_EQ(table.FillRowByMarket(Args(stock, 100, 2, whole)), 1);
    EXPECT_EQ(Cell(table, 10049), "+12.34");
  }
  grids::RowFillArgs none;
  EXPECT_EQ(table.FillPriceOfferRow(none), 0);
}

// ---- Index rows ----

Record IndexNow(std::int32_t latest, std::int32_t volumeUnit) {
  Record now(80);
  now.I32(0, 300000).I32(4, 310000).I32(8, 290000).I32(12, latest).I32(16, 1234500).F32(20, 123456789.0f);
  now.I32(32, 50000).I32(36, 20000).I32(76, volumeUnit);
  return now;
}

TEST_F(RowFillersTest, IndexRowsFillOneFieldOfEachPairAndLeaveTheBookEmpty) {
  TestTable& table = RowTable({10058, 10047, 10049, 10170, 10154, 10177, 10171, 10050, 10051, 10057, 10062, 10064,
                               10067, 10070, 10102, 10103, 10060, 10065, 10071, 10122, 10076});
  const auto& index = Stock(0x1100, "000001", 300000);
  table.FillRowByMarket(Args(index, 100, 2, IndexNow(303000, 0)));
  ExpectCells(table, {{10049, "+3030.00"},
                      {10170, ""},  // the first of the pair is shown
                      {10154, " 3000.00"},  // "开盘" 10048 is not shown: the futures caption serves
                      {10177, ""},
                      {10050, "+30.00"},
                      {10051, "+12345"},
                      {10171, ""},
                      {10057, "+1.00"},
                      {10062, "+500"},
                      {10064, "+200"},
                      {10067, "+1234567.92"},
                      {10070, "+6.67"},
                      {10102, kEmpty},
                      {10103, kEmpty},
                      {10060, kEmpty},
                      {10065, kEmpty},
                      {10071, kEmpty},
                      {10122, kEmpty}});
  // Unchanged: the change and its percentage are empty, not " 0.00".
  table.FillRowByMarket(Args(index, 100, 2, IndexNow(300000, 0)));
  ExpectCells(table, {{10050, kEmpty}, {10057, kEmpty}, {10076, " "}});
}

TEST_F(RowFillersTest, IndexFuturesCaptionsServeWithoutTheirStockColumns) {
  TestTable& table = RowTable({10058, 10047, 10170, 10177, 10171});
  const auto& index = Stock(0x1100, "000001", 300000);
  table.FillRowByMarket(Args(index, 100, 2, IndexNow(303000, 0)));
  // Volume unit 0: "成交量" undivided.
  ExpectCells(table, {{10170, "+3030.00"}, {10177, "+30.00"}, {10171, "+1234500"}});
  table.FillRowByMarket(Args(index, 100, 2, IndexNow(303000, 100)));
  EXPECT_EQ(Cell(table, 10171), "+12345");
  const auto& unknown = Stock(0x1100, "000002", 0);
  table.FillRowByMarket(Args(unknown, 100, 2, IndexNow(303000, 0)));
  EXPECT_EQ(Cell(table, 10177), kEmpty);
}

TEST_F(RowFillersTest, IndexAmountsBeyondTheIntegerRangeStayWhole) {
  TestTable& table = RowTable({10058, 10047, 10067});
  const auto& index = Stock(0x1100, "000001", 300000);
  Record now = IndexNow(303000, 0);
  now.F32(20, 549755813888.0f);  // 2^39: a day's turnover of the whole market, in hundreds of yuan
  table.FillRowByMarket(Args(index, 100, 2, now));
  EXPECT_EQ(Cell(table, 10067), "+5497558138.88");
}

// ---- Hong Kong rows ----

Record HKNow(std::int32_t bid, std::int32_t ask) {
  Record now(108);
  now.I32(0, 1480).I32(4, 1520).I32(8, 1470).I32(12, 1500).I32(16, 2000).F32(20, 3.0e9f);
  now.I32(24, bid).I32(28, ask).I32(32, 1234);
  for (int k = 0; k < 5; ++k) {
    now.I32(36 + 4 * static_cast<std::size_t>(k), 2000);
    now.I32(56 + 4 * static_cast<std::size_t>(k), 1000);
  }
  now.I32(104, 500);
  return now;
}

std::vector<int> LadderFields() {
  std::vector<int> fields = {10058, 10047};
  for (int f = 10102; f <= 10121; ++f) fields.push_back(f);
  for (const int f : {10051, 10062, 10067, 10071, 10072, 10050, 10057, 10122, 10124, 10126}) fields.push_back(f);
  return fields;
}

TEST_F(RowFillersTest, HongKongLaddersStepFromTheBestPrices) {
  TestTable& table = RowTable(LadderFields());
  const auto& stock = Stock(0x2101, "00005", 1500);
  Record trade(24);
  trade.I32(20, 1234);
  table.FillRowByMarket(Args(stock, 1000, 3, HKNow(1500, 1510), &trade));
  ExpectCells(table, {{10102, " 1.500"}, {10104, "-1.490"}, {10106, "-1.480"}, {10108, "-1.470"}, {10110, "-1.460"},
                      {10112, "+1.510"}, {10114, "+1.520"}, {10116, "+1.530"}, {10118, "+1.540"}, {10120, "+1.550"},
                      {10103, "+2000"},  // shares, whatever the board lot
                      {10051, "+2000"},
                      {10062, "+2000"},
                      {10071, "+33.33"},
                      {10072, "+5000"},
                      {10067, "+300000.00"},  // 3,000,000,000 passes the integer range
                      {10050, kEmpty},
                      {10057, kEmpty},
                      {10122, "+1.234"},
                      {10124, "+12.34"},
                      {10126, kEmpty}});
  // Both sides of the bound 0.25 take their own steps.
  const auto& penny = Stock(0x2101, "08001", 250);
  table.FillRowByMarket(Args(penny, 1000, 3, HKNow(245, 255)));
  ExpectCells(table, {{10102, "-0.245"}, {10110, "-0.241"}, {10112, "+0.255"}, {10120, "+0.275"}});
  EXPECT_EQ(marketdata::GetHKStockUnit(&penny.Code()), 500);
}

// ---- Futures and foreign-market rows ----

Record FuturesNow() {
  Record now(96);
  now.I32(0, 3500).I32(4, 3600).I32(8, 3400).I32(12, 3550).I32(16, 25000).I32(20, 8000);
  now.I32(24, 3549).I32(28, 40).I32(32, 3551).I32(36, 500).I32(40, 3500).I32(44, 3560);
  now.I32(52, 5000).I32(56, 2000).I32(60, 3850).I32(64, 3150).I32(68, 100).I32(72, 7500).I32(88, 3540);
  return now;
}

const std::vector<int> kFuturesFields = {10058, 10047, 10076, 10049, 10050, 10051, 10057, 10059, 10060, 10067,
                                         10182, 10069, 10070, 10155, 10171, 10175, 10160, 10161, 10176, 10180,
                                         10186, 10188, 10190, 10191, 10126};

TEST_F(RowFillersTest, FuturesRowsTakeThePreviousSettlementAsReference) {
  TestTable& table = RowTable(kFuturesFields);
  const auto& contract = Stock(0x4101, "IF2501", 3450);
  Record trade(24);
  trade.I32(4, 300);
  table.FillRowByMarket(Args(contract, 1, 0, FuturesNow(), &trade));
  ExpectCells(table, {{10076, "+"},
                      {10049, "+3550"},
                      {10050, "+50"},
                      {10051, "+25000"},
                      {10171, "+250"},  // volume unit 100
                      {10175, "+3"},
                      {10160, kEmpty},  // 40 of 100
                      {10161, "+5"},
                      {10057, "+1.43"},
                      {10059, " 3500"},  // the previous settlement
                      {10155, "-3450"},
                      {10180, " 3500"},
                      {10060, kEmpty},
                      {10067, kEmpty},
                      {10182, "+500"},
                      {10176, "+8000"},
                      {10069, "+3540"},
                      {10070, "+5.71"},
                      {10186, "+5000"},
                      {10188, "+3850"},
                      {10190, "+60"},
                      {10191, "+1.71"},
                      {10126, kEmpty}});
  // Without a previous settlement the previous close is the reference, and no settlement change shows.
  Record unsettled = FuturesNow();
  unsettled.I32(40, 0).I32(12, 0).I32(68, 0);
  table.FillRowByMarket(Args(contract, 1, 0, unsettled));
  ExpectCells(table, {{10059, " 3450"}, {10180, kEmpty}, {10049, kEmpty}, {10050, kEmpty}, {10057, kEmpty},
                      {10076, "-"}, {10171, "+25000"}, {10190, kEmpty}, {10191, kEmpty}});
}

TEST_F(RowFillersTest, TheQuoteTimeSwitchOfNegativeIndexIni) {
  TestTable& table = RowTable(kFuturesFields);
  const auto& contract = Stock(0x5000, "CL", 3450);
  Record now = FuturesNow();
  now.I32(76, 1700000123);
  const struct {
    const char* file;
    bool time;
  } cases[] = {
      {"[SHOWTIME]\n5000=1\n", true},
      {"[SHOWTIME]\n5000=0\n", false},
      {"[SHOWTIME]\n5000=abc\n", false},
      {"[SHOWTIME]\n5001=1\n", false},
      {"\x01\x02garbage\n[[[\n=", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteSetting("NegativeIndex.ini", c.file);
    table.FillRowByMarket(Args(contract, 1000, 0, now));
    // Every second of the time shows: the time is not rounded to a thousand seconds.
    EXPECT_EQ(Cell(table, 10191), c.time ? "2023-11-14 22:15:23" : "+1.71");
  }
  WriteSetting("NegativeIndex.ini", "[SHOWTIME]\n5000=1\n");
  now.I32(76, 86400 + 3600);
  table.FillRowByMarket(Args(contract, 1000, 0, now));
  EXPECT_EQ(Cell(table, 10191), "1:0:0");
  now.I32(76, 0);
  table.FillRowByMarket(Args(contract, 1000, 0, now));
  EXPECT_EQ(Cell(table, 10191), kEmpty);
}

// ---- Forex rows ----

TEST_F(RowFillersTest, ForexReciprocalsTakeDecimalsByTheirSize) {
  TestTable& table = RowTable(kStockFields);
  const struct {
    std::int32_t unit, latest, previousClose;
    const char* reciprocal;
  } cases[] = {
      {10000, 11050, 11000, "-0.9049"},
      {100, 50, 40, "+2.0000"},
      {100, 11025, 11000, nullptr},
      {1, 2, 1, nullptr},
      {1, 0, 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latest);
    const auto& pair = Stock(0x8100, "EURUSD", c.previousClose);
    Record now(24);
    now.I32(0, c.latest).I32(4, c.latest).I32(8, c.latest).I32(12, c.latest).I32(16, c.latest).I32(20, c.latest);
    table.FillRowByMarket(Args(pair, c.unit, 4, now));
    EXPECT_EQ(Cell(table, 10077), c.reciprocal != nullptr ? c.reciprocal : kEmpty);
  }
  // Every volume, amount and depth cell is empty; an unchanged price gives no change.
  const auto& pair = Stock(0x8100, "USDJPY", 11050);
  Record now(24);
  now.I32(0, 11000).I32(4, 11100).I32(8, 10900).I32(12, 11050).I32(16, 11049).I32(20, 11051);
  table.FillRowByMarket(Args(pair, 100, 2, now));
  ExpectCells(table, {{10049, " 110.50"}, {10050, kEmpty}, {10057, kEmpty}, {10076, " "}, {10055, "-110.49"},
                      {10051, kEmpty}, {10067, kEmpty}, {10102, kEmpty}, {10103, kEmpty}, {10062, kEmpty},
                      {10122, kEmpty}, {10069, kEmpty}, {10070, "+1.81"}});
}

// ---- Price-offer rows ----

Record OfferNow(std::int32_t time) {
  Record now(96);
  for (std::size_t at = 0; at < 76; at += 4) now.I32(at, 1000 + static_cast<std::int32_t>(at));
  now.I32(20, -3).I32(28, 0).I32(36, 7).I32(76, time).I32(80, 5).I32(92, 1000);
  return now;
}

TEST_F(RowFillersTest, PriceOfferRowsShowCodeTextsAndTimes) {
  WriteSetting("PriceOffer_Code.ini",
               platform::Utf8ToGbk("[CODE]\n5=大连\n[PLACE]\n5=仓库甲\n[COMMERCE]\n0=现货\n"
                                             "[CONDITION1]\n7=\n[CONDITION2]\n-3=含税\n"));
  TestTable& table = RowTable({10058, 10047, 10076, 10049, 10171, 10172, 10160, 10161, 10176, 10182, 10191, 10059});
  const auto& offer = Stock(0x4101, "A0001", 1000);
  ASSERT_EQ(table.FillPriceOfferRow(Args(offer, 100, 2, OfferNow(86400))), 1);
  ExpectCells(table, {{10076, "+"}, {10049, "+10.12"}, {10171, "+10.16"}, {10172, "-0.03"}, {10160, kEmpty},
                      {10161, "-0.07"}, {10182, "大连"}, {10191, "0:0:0"}, {10059, " 10.00"}});
  ASSERT_EQ(table.FillPriceOfferDetailRow(Args(offer, 100, 2, OfferNow(1700000123))), 1);
  ExpectCells(table, {{10182, "仓库甲"}, {10160, "现货"}, {10161, kEmpty}, {10176, "含税"}, {10191, "2023-11-14"}});
  table.FillPriceOfferRow(Args(offer, 100, 2, OfferNow(1700000123)));
  EXPECT_EQ(Cell(table, 10191), "2023-11-14 22:15:23");

  // A file that is no profile gives the empty value in every code field.
  WriteSetting("PriceOffer_Code.ini", std::string("\x00\xff[CODE\n5\n==\n", 13));
  table.FillPriceOfferDetailRow(Args(offer, 100, 2, OfferNow(-5)));
  ExpectCells(table, {{10182, kEmpty}, {10160, kEmpty}, {10176, kEmpty}, {10191, kEmpty}});
}

}  // namespace
}  // namespace tabletest
