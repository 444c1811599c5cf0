// The detail tables of one instrument: the tick list taken from the day's tick answer, live quotes
// and per-stock lists, the texts of the tick rows, the price levels of the price table with their
// outer/inner split and common bar scale, and the detail and analysis table windows.

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "childframe/RequestTag.h"
#include "foundation/MarketType.h"
#include "frame/CSuperTitle.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CGridColumn.h"
#include "grids/reports/CGridHisBuySellOrder.h"
#include "grids/reports/CGridMajorIndexDetail.h"
#include "grids/reports/CGridSpread.h"
#include "grids/reports/CGridTechDetail.h"
#include "grids/reports/DetailHistory.h"
#include "grids/reports/CGridTrendDetail.h"
#include "grids/reports/CTableParamSetting.h"
#include "grids/reports/DetailRecords.h"
#include "grids/reports/DetailTableWindows.h"
#include "grids/reports/DetailTexts.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "foundation/OutsideRecords.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/VirtualKeys.h"
#include "marketdata/TradingSessions.h"
#include "settings/CurrentStock.h"
#include "tests/grids/controls/ColumnTableFixture.h"
#include "tests/support/TestFolder.h"
#include "views/GridSupport.h"
#include "views/TableWindows.h"

namespace {

using grids::detail::PriceLevel;
using grids::detail::PriceLevels;
using grids::detail::TickRecord;

TickRecord Tick(std::int16_t minute, std::int32_t price, std::uint32_t volume, std::int32_t bid = 0, std::int32_t ask = 0,
                std::int32_t extra = 0, std::int8_t sequence = 0) {
  TickRecord tick;
  tick.minute = minute;
  tick.price = price;
  tick.volume = volume;
  tick.bid = bid;
  tick.ask = ask;
  tick.extra = extra;
  tick.sequence = sequence;
  return tick;
}

void PutI32(std::vector<std::byte>& bytes, std::size_t at, std::int32_t value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4);
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

void PutCode(std::vector<std::byte>& bytes, std::size_t at, const foundation::StockCode& code) {
  if (bytes.size() < at + 8) bytes.resize(at + 8);
  const auto raw = code.ToBytes();
  std::memcpy(bytes.data() + at, raw.data(), raw.size());
}

// A tick answer of the code for the requester key: count at 16, the ticks from 20.
std::vector<std::byte> TickAnswer(const foundation::StockCode& code, std::uint32_t key, const std::vector<TickRecord>& ticks,
                                  std::uint16_t type = 0x0601) {
  std::vector<std::byte> bytes(20 + ticks.size() * TickRecord::kSize);
  bytes[0] = static_cast<std::byte>(type & 0xFF);
  bytes[1] = static_cast<std::byte>(type >> 8);
  PutI32(bytes, 4, static_cast<std::int32_t>(key));
  PutCode(bytes, 8, code);
  PutI32(bytes, 16, static_cast<std::int32_t>(ticks.size()));
  for (std::size_t i = 0; i < ticks.size(); ++i) ticks[i].Write(bytes.data() + 20 + i * TickRecord::kSize);
  return bytes;
}

// A real-time record of a class with its book's ask at `askAt` from the now data.
std::vector<std::byte> QuoteRecord(const foundation::StockCode& code, std::int16_t minute, std::int32_t price,
                                   std::int32_t volume, std::int32_t bid, std::int32_t ask, std::size_t askAt,
                                   std::int32_t openInterest = 0) {
  std::vector<std::byte> bytes(32 + 112);
  PutCode(bytes, 0, code);
  bytes[8] = static_cast<std::byte>(minute & 0xFF);
  bytes[9] = static_cast<std::byte>((minute >> 8) & 0xFF);
  PutI32(bytes, 32 + 12, price);
  PutI32(bytes, 32 + 16, volume);
  PutI32(bytes, 32 + 20, openInterest);
  PutI32(bytes, 32 + 24, bid);
  PutI32(bytes, 32 + askAt, ask);
  return bytes;
}

std::vector<std::uint32_t> Volumes(const std::vector<TickRecord>& ticks) {
  std::vector<std::uint32_t> volumes;
  for (const TickRecord& tick : ticks) volumes.push_back(tick.volume);
  return volumes;
}

// ---- The tick list ----

TEST(TickListTest, KeepsTradesByVolumeUnitPriceAndMinute) {
  struct Case {
    const char* what;
    std::vector<TickRecord> ticks;
    int currentMinute;
    std::vector<std::uint32_t> kept;
  };
  const std::vector<Case> cases = {
      {"a rise below one unit becomes the reference", {Tick(1, 1000, 100), Tick(2, 1000, 100), Tick(3, 1010, 150), Tick(4, 1020, 300)}, 100, {100, 150}},
      {"a repeated volume and price is dropped", {Tick(1, 1000, 100), Tick(200, 1000, 100)}, 100, {100}},
      {"a repeated volume at a new price before the current minute", {Tick(1, 1000, 100), Tick(2, 1010, 100)}, 100, {100}},
      {"a repeated volume at a new price from the current minute on", {Tick(1, 1000, 100), Tick(120, 1010, 100)}, 100, {100, 0}},
      {"without a market entry a repeated volume never counts", {Tick(1, 1000, 100), Tick(120, 1010, 100)}, -1, {100}},
  };
  for (const Case& c : cases) {
    grids::detail::TickListRules rules;
    rules.type = 0x1101;
    rules.volumeUnit = 100;
    rules.currentMinute = c.currentMinute;
    std::uint32_t lastTotal = 0;
    const std::vector<TickRecord> kept = grids::detail::BuildTickList(c.ticks, rules, lastTotal);
    EXPECT_EQ(Volumes(kept), c.kept) << c.what;
    EXPECT_EQ(lastTotal, c.ticks.back().volume) << c.what;
  }
}

TEST(TickListTest, SingleTradeClassesKeepTheirVolumes) {
  grids::detail::TickListRules rules;
  std::uint32_t lastTotal = 99;
  rules.type = 0x2101;  // Hong Kong: a trade without volume stays out
  EXPECT_EQ(Volumes(grids::detail::BuildTickList({{Tick(1, 10, 5), Tick(2, 10, 0), Tick(3, 11, 7)}}, rules, lastTotal)),
            (std::vector<std::uint32_t>{5, 7}));
  EXPECT_EQ(lastTotal, 0u);
  rules.type = 0x2301;  // the group that keeps them
  EXPECT_EQ(grids::detail::BuildTickList({{Tick(1, 10, 5), Tick(2, 10, 0)}}, rules, lastTotal).size(), 2u);
  rules.type = 0x5101;  // foreign markets: every trade
  EXPECT_EQ(grids::detail::BuildTickList({{Tick(1, 10, 0), Tick(2, 10, 0)}}, rules, lastTotal).size(), 2u);
}

TEST(TickAnswerTest, CountsAreHeldToTheBytesReceived) {
  const foundation::StockCode code(0x1101, "600000");
  std::vector<std::byte> answer = TickAnswer(code, 7, {Tick(1, 10, 100), Tick(2, 11, 200), Tick(3, 12, 300)});
  PutI32(answer, 16, 0x7FFFFFFF);
  EXPECT_EQ(grids::detail::ReadTickAnswer(answer).size(), 3u);
  for (std::size_t cut = 0; cut <= answer.size(); ++cut) {
    const auto ticks = grids::detail::ReadTickAnswer(std::span<const std::byte>(answer.data(), cut));
    EXPECT_EQ(ticks.size(), cut < 20 ? 0u : (cut - 20) / TickRecord::kSize) << cut;
  }
  PutI32(answer, 16, static_cast<std::int32_t>(0x80000000u));
  EXPECT_TRUE(grids::detail::ReadTickAnswer(answer).empty());

  // Per-stock lists: entries of {code, n, n trades}; an entry that claims more than the bytes ends
  // the walk, and the instrument's own entry is found behind another's.
  const foundation::StockCode other(0x2101, "00001 ");
  std::vector<std::byte> list(20);
  PutI32(list, 16, 2);
  PutCode(list, 20, other);
  PutI32(list, 28, 1);
  list.resize(32 + 24);
  PutCode(list, 56, code);
  PutI32(list, 64, 2);
  list.resize(68 + 48);
  Tick(5, 20, 1).Write(list.data() + 68);
  Tick(6, 21, 2).Write(list.data() + 92);
  EXPECT_EQ(grids::detail::ReadPerStockTicks(list, code).size(), 2u);
  PutI32(list, 64, 0x7FFFFFFF);
  EXPECT_TRUE(grids::detail::ReadPerStockTicks(list, code).empty());
  PutI32(list, 28, -1);
  EXPECT_TRUE(grids::detail::ReadPerStockTicks(list, code).empty());
}

TEST(TickRequestTest, CarriesTypeTagKeyAndCodeTwice) {
  const foundation::StockCode code(0x1101, "600000");
  const std::vector<std::byte> packet = grids::detail::BuildTickRequest(0x0601, 9, 0x12345678, code);
  ASSERT_EQ(packet.size(), 28u);
  EXPECT_EQ(packet[0], std::byte{0x01});
  EXPECT_EQ(packet[1], std::byte{0x06});
  EXPECT_EQ(packet[2], std::byte{9});
  EXPECT_EQ(packet[4], std::byte{0x78});
  EXPECT_EQ(packet[7], std::byte{0x12});
  EXPECT_EQ(packet[16], std::byte{1});
  EXPECT_EQ(std::memcmp(packet.data() + 8, packet.data() + 20, 8), 0);
  EXPECT_EQ(foundation::StockCode::FromBytes(std::span<const std::byte, 8>(packet.data() + 8, 8)), code);
}

// ---- Price levels ----

TEST(PriceLevelsTest, SplitsTradesIntoOuterAndInner) {
  PriceLevels levels;
  // Cumulative volumes: 1000 at the ask, then 600 at the bid, then 101 between bid and ask.
  levels.AddTicks({{Tick(1, 10000, 1000, 9990, 10000), Tick(2, 9990, 1600, 9990, 10000), Tick(3, 9995, 1701, 9990, 10000)}},
                  240, false);
  ASSERT_EQ(levels.Levels().size(), 3u);
  EXPECT_EQ(levels.Levels()[0].price, 10000);  // highest first
  EXPECT_EQ(levels.Levels()[0].outer, 1000);
  EXPECT_EQ(levels.Levels()[0].inner, 0);
  EXPECT_EQ(levels.Levels()[2].price, 9990);
  EXPECT_EQ(levels.Levels()[2].inner, 600);
  // Between: half each, the odd share of a tick lost.
  EXPECT_EQ(levels.Levels()[1].price, 9995);
  EXPECT_EQ(levels.Levels()[1].inner, 50);
  EXPECT_EQ(levels.Levels()[1].outer, 50);
  EXPECT_EQ(levels.Levels()[1].volume, 101);

  // A quote between bid and ask gives the odd share to the outer side.
  EXPECT_EQ(levels.AddQuote(9995, 1802, 9990, 10000, false), 1);
  EXPECT_EQ(levels.Levels()[1].inner, 100);
  EXPECT_EQ(levels.Levels()[1].outer, 101);
  EXPECT_EQ(levels.Levels()[1].trades, 2.0f);
  // A quote whose volume did not grow is no trade, at an old price or a new one.
  EXPECT_EQ(levels.AddQuote(9995, 1802, 9990, 10000, false), 0);
  EXPECT_EQ(levels.Levels()[1].trades, 2.0f);
  EXPECT_EQ(levels.AddQuote(9980, 1802, 9970, 9990, false), 0);
  EXPECT_EQ(levels.Levels().size(), 3u);
  // A new price goes into its place by price.
  int at = -1;
  EXPECT_EQ(levels.AddQuote(9980, 1900, 9970, 9990, false, &at), 2);
  EXPECT_EQ(at, 3);
  EXPECT_EQ(levels.TotalVolume(), 1900);
}

TEST(PriceLevelsTest, RepeatedTicksCountOnlyFromTheCurrentMinuteWithANewPrice) {
  PriceLevels levels;
  levels.AddTicks({{Tick(1, 100, 500, 99, 100), Tick(2, 101, 500, 100, 101), Tick(300, 102, 500, 101, 102)}}, 240, false);
  ASSERT_EQ(levels.Levels().size(), 2u);
  EXPECT_EQ(levels.Levels()[0].price, 102);
  EXPECT_EQ(levels.Levels()[0].volume, 0);
}

TEST(PriceLevelsTest, BothBarColumnsShareOneScale) {
  PriceLevels levels;
  auto& list = levels.MutableLevels();
  list = {PriceLevel{12, 800, 0, 800}, PriceLevel{11, 900, 500, 400}, PriceLevel{10, 100, 100, 0}};
  grids::detail::BarScale scale = levels.Scale();
  ASSERT_TRUE(scale.valid);
  EXPECT_EQ(scale.top, 800);
  EXPECT_EQ(scale.bottom, 0);
  list = {PriceLevel{12, 0, 0, 0}};
  EXPECT_FALSE(levels.Scale().valid);
  list.clear();
  EXPECT_FALSE(levels.Scale().valid);

  // 400 of 800 fills half of the inner column's bar part; the outer bar ends at its area's right.
  const QRect cell(100, 20, 200, 20);
  const grids::BarCellGeometry inner = grids::ComputeBarCell(grids::kFieldSpreadInner, cell, 400, 800, 0);
  EXPECT_EQ(inner.bar.width(), 70);
  EXPECT_EQ(inner.bar.left(), inner.area.left());
  EXPECT_EQ(inner.text.left(), 240);
  const grids::BarCellGeometry outer = grids::ComputeBarCell(grids::kFieldSpreadOuter, cell, 800, 800, 0);
  EXPECT_EQ(outer.bar.right(), outer.area.right());
  EXPECT_EQ(outer.bar.width(), outer.area.width());
  EXPECT_EQ(outer.text.right(), 159);
}

// ---- The tables ----

class DetailTablesTest : public columntest::ColumnTableFixture {
 protected:
  void SetUp() override {
    ColumnTableFixture::SetUp();
    views::ResetQuoteTableBigFontCache();
    grids::InitColumnPropertyTable();
    settings::SetProfileFilePath(testsupport::ProgramFolder() + "Setting/FennoStar.ini");
    AddMarket("上海", 0x1100, {{0x1101, "Ａ股"}, {0x1100, "指数"}}, {{0x1101, "600000", "浦发银行", 1000}, {0x1100, "000001", "上证指数", 3000000}});
    AddMarket("郑州", 0x4100, {{0x4101, "期货"}}, {{0x4101, "SR401 ", "白糖", 6000}});
    AddMarket("外汇", 0x8100, {{0x8101, "外汇"}}, {{0x8101, "USDJPY", "美元日元", 150000}});
  }
  void TearDown() override {
    m_tables.clear();
    m_parent.reset();
    marketdata::DestroyAllTables();
    ColumnTableFixture::TearDown();
  }

  struct Instrument {
    foundation::MarketType type;
    const char* code;
    const char* name;
    std::int32_t close;
  };
  void AddMarket(const char* name, foundation::MarketType group,
                 std::vector<std::pair<foundation::MarketType, const char*>> types, std::vector<Instrument> instruments) {
    marketdata::CodeTableMarket market;
    market.name = name;
    market.marketType = group;
    market.date = 20241231;
    for (const auto& [type, typeName] : types) market.entries.push_back(marketdata::MakeTypeEntry(typeName, type));
    for (const Instrument& instrument : instruments) {
      marketdata::CodeTableInstrument row;
      row.code = foundation::StockCode(instrument.type, instrument.code);
      row.name = instrument.name;
      row.previousClose = instrument.close;
      market.instruments.push_back(row);
    }
    market.FillEntryRanges();
    const std::string record = marketdata::WriteMarketRecord(market);
    ASSERT_EQ(marketdata::BuildMarketTables({reinterpret_cast<const std::byte*>(record.data()), record.size()}), 1);
  }

  static settings::CodeRecord Record(foundation::MarketType type, const char* code, int kind = 97) {
    settings::CodeRecord record;
    record.kind = kind;
    record.code = foundation::StockCode(type, code);
    return record;
  }

  template <class Table>
  Table& Make(const settings::CodeRecord& record) {
    if (m_parent == nullptr) {
      m_parent = std::make_unique<QWidget>();
      m_parent->resize(900, 400);
    }
    auto table = std::make_unique<Table>();
    table->SetAutoDelete(false);
    if constexpr (std::is_same_v<Table, grids::CGridSpread>) {
      EXPECT_NE(table->CreateSpread(QRect(0, 0, 900, 400), m_parent.get(), 0), 0);
    } else {
      EXPECT_NE(table->CreateTable(QRect(0, 0, 900, 400), m_parent.get(), 0), 0);
    }
    table->SetCurrentMarket(record);
    grids::CTableInitParam param;
    param.columnSetName = "缺省";
    table->InitTable(&param);
    m_parent->show();
    Table& result = *table;
    m_tables.push_back(std::move(table));
    return result;
  }

  static std::string Cell(const grids::CZQGridTable& table, int row, int field) {
    const int col = table.FindColumnByField(field);
    return col >= 0 ? table.GetItemText(row, col) : "<none>";
  }

  std::unique_ptr<QWidget> m_parent;
  std::vector<std::unique_ptr<grids::CZQGridTable>> m_tables;
};

TEST_F(DetailTablesTest, TickRowsShowPricesVolumesAndDirections) {
  auto& table = Make<grids::CGridTrendDetail>(Record(0x1101, "600000"));
  ASSERT_NE(table.GetCurrentStock(), nullptr);
  EXPECT_EQ(table.Name(), "[F1分笔成交明细]");
  const foundation::StockCode code(0x1101, "600000");
  // Price 0 takes the tick before's price; the first the previous close.
  table.TakeTickAnswer(TickAnswer(code, table.RequestKey(),
                                  {Tick(0, 0, 100, 990, 1000), Tick(1, 1010, 300, 1000, 1010), Tick(1, 0, 600, 1000, 1010, 0, 2),
                                   Tick(2, 990, 800, 990, 1000)}));
  ASSERT_EQ(table.RecordCount(), 4);
  const int first = table.GetFixedRowCount();
  EXPECT_EQ(Cell(table, first, 11001), " 1.00");
  EXPECT_EQ(Cell(table, first + 1, 11001), "+1.01");
  EXPECT_EQ(Cell(table, first + 2, 11001), "+1.01");
  EXPECT_EQ(Cell(table, first, 11000), "09:30");
  EXPECT_EQ(Cell(table, first + 2, 11000), "   .02");
  // Volumes in hands with the direction against the trade before: at its ask up, at its bid down.
  EXPECT_EQ(Cell(table, first, 11005), " 1");
  EXPECT_EQ(Cell(table, first + 1, 11005), "+2");
  EXPECT_EQ(Cell(table, first + 3, 11005), "-2");
  EXPECT_EQ(table.GetColumnCount(), 6);
}

TEST_F(DetailTablesTest, FuturesShowOpenInterestChangeAndKind) {
  auto& table = Make<grids::CGridTrendDetail>(Record(0x4101, "SR401 "));
  ASSERT_NE(table.GetCurrentStock(), nullptr);
  const foundation::StockCode code(0x4101, "SR401 ");
  table.TakeTickAnswer(TickAnswer(code, table.RequestKey(), {Tick(0, 6000, 10, 5990, 6000, 100), Tick(1, 6010, 15, 6000, 6010, 95)}));
  const int first = table.GetFixedRowCount();
  EXPECT_EQ(Cell(table, first, 11007), " ");
  EXPECT_EQ(Cell(table, first + 1, 11007), "-5");
  EXPECT_EQ(Cell(table, first + 1, 11008), " 双平仓");
  // The first quote after the list adds a tick of the volume beyond the list's.
  const std::vector<std::byte> quote = QuoteRecord(code, 2, 6020, 18, 6010, 6020, 32, 97);
  EXPECT_TRUE(table.TakeQuote(quote));
  EXPECT_EQ(table.Records().back().volume, 3u);
  EXPECT_FALSE(table.TakeQuote(quote));  // the same volume again
}

TEST_F(DetailTablesTest, FuturesFirstQuoteAfterAnEmptyListOnlySetsTheBase) {
  auto& table = Make<grids::CGridTrendDetail>(Record(0x4101, "SR401 "));
  const foundation::StockCode code(0x4101, "SR401 ");
  EXPECT_FALSE(table.TakeQuote(QuoteRecord(code, 2, 6020, 18, 6010, 6020, 32)));
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_TRUE(table.TakeQuote(QuoteRecord(code, 3, 6030, 25, 6020, 6030, 32)));
  EXPECT_EQ(table.Records().back().volume, 7u);
}

TEST_F(DetailTablesTest, ForexShowsThreeColumnsInThreeGroups) {
  auto& table = Make<grids::CGridTrendDetail>(Record(0x8101, "USDJPY"));
  EXPECT_EQ(table.GetColumnCount(), 3);
  EXPECT_EQ(table.GetColumnGroupCount(), 3);
}

TEST_F(DetailTablesTest, AnswersOfOtherTablesOrInstrumentsAreIgnored) {
  auto& table = Make<grids::CGridTrendDetail>(Record(0x1101, "600000"));
  const foundation::StockCode code(0x1101, "600000");
  const auto send = [&](const std::vector<std::byte>& bytes) {
    CommEvent event;
    event.state = comm_event::kAnswerComplete;
    event.answer = bytes.data();
    event.totalLength = static_cast<std::int32_t>(bytes.size());
    event.receivedLength = event.totalLength;
    table.OnCommData(event);
  };
  send(TickAnswer(code, table.RequestKey() + 1, {Tick(0, 1000, 100)}));
  send(TickAnswer(foundation::StockCode(0x1101, "600001"), table.RequestKey(), {Tick(0, 1000, 100)}));
  EXPECT_EQ(table.RecordCount(), 0);
  send(TickAnswer(code, table.RequestKey(), {Tick(0, 1000, 100), Tick(1, 1010, 300)}));
  EXPECT_EQ(table.RecordCount(), 2);
  // The instrument stays the first one found.
  table.SetCurrentMarket(Record(0x1101, "999999"));
  table.SetCurrentMarket(Record(0x4101, "SR401 "));
  EXPECT_EQ(table.GetCurrentStock()->Code(), code);
}

TEST_F(DetailTablesTest, SortingByAColumnAndEscapeClearsIt) {
  auto& table = Make<grids::CGridTrendDetail>(Record(0x1101, "600000"));
  const foundation::StockCode code(0x1101, "600000");
  table.TakeTickAnswer(TickAnswer(code, table.RequestKey(), {Tick(0, 1000, 100), Tick(1, 1020, 300), Tick(2, 1010, 600)}));
  const int priceColumn = table.FindColumnByField(11001);
  table.OnTitleClick(grids::CGridCellId(0, priceColumn), -1);
  EXPECT_EQ(table.Records()[0].price, 1000);
  EXPECT_EQ(table.Records()[2].price, 1020);
  table.OnTitleClick(grids::CGridCellId(0, priceColumn), -1);
  EXPECT_EQ(table.Records()[0].price, 1020);
  EXPECT_EQ(table.GetSortColumn(), priceColumn);
  EXPECT_EQ(table.OnEscape(), 1);
  EXPECT_EQ(table.GetSortColumn(), -1);
}

TEST_F(DetailTablesTest, PriceTableRowsAndDragRules) {
  auto& table = Make<grids::CGridSpread>(Record(0x1101, "600000", 98));
  EXPECT_EQ(table.Name(), "[F2分价报表]");
  EXPECT_EQ(table.GetColumnGroupCount(), 1);
  const foundation::StockCode code(0x1101, "600000");
  // 10.10 takes a quarter of the day's 40 hands (10 at its ask), 10.00 the rest.
  table.TakeTickAnswer(TickAnswer(code, table.RequestKey(), {Tick(0, 1000, 3000, 990, 1000), Tick(1, 1010, 4000, 1000, 1010)}));
  ASSERT_EQ(table.RecordCount(), 2);
  const int first = table.GetFixedRowCount();
  EXPECT_EQ(Cell(table, first, 11066), "+1.01");
  EXPECT_EQ(Cell(table, first, 11069), "25.00  ");
  EXPECT_EQ(Cell(table, first + 1, 11069), "75.00  ");
  EXPECT_EQ(Cell(table, first, 11070), "+10");
  EXPECT_EQ(Cell(table, first + 1, 11070), "+30");
  EXPECT_NE(*grids::GetColumnPropertyFlags(11070) & 0x08000000, 0);
  for (const int field : {11066, 11067, 11069, 11070, 11068}) {
    EXPECT_FALSE(table.CanDragColumn(0, table.FindColumnByField(field))) << field;
  }
  for (const int field : {11095, 11096}) EXPECT_TRUE(table.CanDragColumn(0, table.FindColumnByField(field))) << field;
  // The two bar columns share the width the others leave.
  const int outer = table.GetColumnWidth(table.FindColumnByField(11070));
  EXPECT_EQ(outer, table.GetColumnWidth(table.FindColumnByField(11068)));
  EXPECT_GT(outer, 0);
  // A live quote at a new price with more volume adds a level; one without does nothing.
  EXPECT_TRUE(table.AddQuote(QuoteRecord(code, 2, 1020, 4500, 1010, 1020, 64)));
  EXPECT_FALSE(table.AddQuote(QuoteRecord(code, 2, 1030, 4500, 1020, 1030, 64)));
  EXPECT_EQ(table.RecordCount(), 3);
}

// The price table paints its outer and inner columns as bars of one scale. The grid paints its data
// cells through its bar painter, which used to draw only the numbers, with a cross and no bar.
TEST_F(DetailTablesTest, PriceTableDrawsItsBarsInTheDataRows) {
  auto& table = Make<grids::CGridSpread>(Record(0x1101, "600000", 98));
  const foundation::StockCode code(0x1101, "600000");
  table.TakeTickAnswer(TickAnswer(code, table.RequestKey(), {Tick(0, 1000, 3000, 990, 1000), Tick(1, 1010, 4000, 1000, 1010)}));
  ASSERT_EQ(table.RecordCount(), 2);
  const QImage image = table.RenderToImage();
  const int outer = table.FindColumnByField(11070);
  ASSERT_GE(outer, 0);
  int left = 0;
  for (int c = 0; c < outer; ++c) left += table.GetColumnWidth(c);
  const int right = left + table.GetColumnWidth(outer);
  int top = 0;
  for (int r = 0; r < table.GetFixedRowCount(); ++r) top += table.GetRowHeight(r);
  // The bars of one scale: 10 outer hands at 10.10 and 30 at 10.00 give bars of one to three. A bar
  // is the longest run of red across the middle of its row (its number stands apart from it).
  const auto barLength = [&](int row) {
    const int y = top + (row - table.GetFixedRowCount()) * table.GetRowHeight(row) + table.GetRowHeight(row) / 2;
    int longest = 0;
    int run = 0;
    for (int x = left; x < right && x < image.width() && y < image.height(); ++x) {
      const QColor pixel(image.pixel(x, y));
      run = pixel.red() > 100 && pixel.green() < 90 && pixel.blue() < 90 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    return longest;
  };
  const int row = table.GetFixedRowCount();
  const int shortBar = barLength(row);
  const int longBar = barLength(row + 1);
  EXPECT_GT(shortBar, 0) << "no bar in the first row's outer column";
  EXPECT_NEAR(longBar, 3 * shortBar, 3 + shortBar / 10);
}

TEST_F(DetailTablesTest, PriceTableIgnoresForex) {
  auto& table = Make<grids::CGridSpread>(Record(0x8101, "USDJPY", 98));
  const foundation::StockCode code(0x8101, "USDJPY");
  const std::vector<std::byte> bytes = TickAnswer(code, table.RequestKey(), {Tick(0, 150000, 1, 149990, 150000)});
  CommEvent event;
  event.state = comm_event::kAnswerComplete;
  event.answer = bytes.data();
  event.totalLength = static_cast<std::int32_t>(bytes.size());
  table.OnCommData(event);
  EXPECT_EQ(table.RecordCount(), 0);
}

// ---- The windows ----

TEST(DetailTabsTest, TitlesAndMenusByKind) {
  EXPECT_EQ(grids::DetailTabTitle(97), "成交明细");
  EXPECT_EQ(grids::DetailTabTitle(98), "分价表");
  EXPECT_EQ(grids::DetailTabTitle(100), "");
  settings::CodeRecord record;
  record.kind = 136;
  for (const auto& [command, title] : std::vector<std::pair<std::int32_t, const char*>>{
           {29913, "区间分析-涨跌幅度"}, {29914, "区间分析-换手率排名"}, {29916, "区间分析-震荡幅度"}, {1, "阶段排序"}}) {
    record.code.marketType = static_cast<foundation::MarketType>(command & 0xFFFF);
    record.code.code[0] = static_cast<char>((command >> 16) & 0xFF);
    record.code.code[1] = static_cast<char>((command >> 24) & 0xFF);
    EXPECT_EQ(grids::AnalysisTabTitle(record), title) << command;
  }
  std::string text;
  int key = 0;
  ASSERT_TRUE(grids::DetailTabMenuItem(97, false, text, key));
  EXPECT_EQ(text, "分价表");
  EXPECT_EQ(key, 0x71);
  ASSERT_TRUE(grids::DetailTabMenuItem(98, false, text, key));
  EXPECT_EQ(text, "成交明细");
  EXPECT_EQ(key, 0x70);
  ASSERT_TRUE(grids::DetailTabMenuItem(101, true, text, key));
  EXPECT_EQ(text, "大盘五分钟成交明细");
  EXPECT_FALSE(grids::DetailTabMenuItem(104, false, text, key));
}

TEST(DetailKindTest, NormalisesByInstrumentAndKey) {
  struct Case {
    foundation::MarketType type;
    int kind;
    views::DetailKey key;
    int expected;
    int result;
  };
  const std::vector<Case> cases = {
      {0x1101, 102, views::DetailKey::kNone, 97, 1},
      {0x1100, 97, views::DetailKey::kNone, 102, 1},
      {0x1101, 144, views::DetailKey::kPriceTable, 144, 0},
      {0x1101, 97, views::DetailKey::kPriceTable, 98, 1},
      {0x1100, 97, views::DetailKey::kPriceTable, 103, 1},
      {0x1101, 101, views::DetailKey::kTicks, 101, 1},
      {0x1101, 103, views::DetailKey::kNone, 98, 1},
  };
  for (const Case& c : cases) {
    settings::CodeRecord record;
    record.kind = c.kind;
    record.code.marketType = c.type;
    EXPECT_EQ(views::NormalizeDetailKind(record, c.key), c.result) << c.kind;
    EXPECT_EQ(record.kind, c.expected) << c.kind;
  }
}

class DetailWindowsTest : public DetailTablesTest {
 protected:
  void TearDown() override {
    for (auto& window : m_windows) window->DestroyWindow();
    m_windows.clear();
    DetailTablesTest::TearDown();
  }
  template <class Window>
  Window& Open(const settings::CodeRecord& record) {
    if (m_parent == nullptr) {
      m_parent = std::make_unique<QWidget>();
      m_parent->resize(900, 400);
    }
    auto window = std::make_unique<Window>();
    EXPECT_TRUE(window->Create(&record, QRect(0, 0, 900, 400), m_parent.get(), 101));
    window->OpenRecord(record);
    m_parent->show();
    Window& result = *window;
    m_windows.push_back(std::move(window));
    return result;
  }
  std::vector<std::unique_ptr<grids::CTableBaseWnd>> m_windows;
};

class MenuNotingDetail : public grids::CTableBaseWndDetail {
 public:
  std::vector<std::string> menus;
  int choice = 0;
  int TrackTabMenu(const std::string& text, int) override {
    menus.push_back(text);
    return choice;
  }
};

TEST_F(DetailWindowsTest, DetailWindowMakesTheTableOfTheKindUnderOneTab) {
  auto& window = Open<MenuNotingDetail>(Record(0x1101, "600000", 97));
  ASSERT_NE(window.GetGrid(), nullptr);
  EXPECT_NE(dynamic_cast<grids::CGridTrendDetail*>(window.GetGrid()), nullptr);
  ASSERT_EQ(window.TabStrip()->GetItemCount(), 1);
  EXPECT_EQ(window.TabStrip()->GetItemPtr(0)->text, "成交明细");
  EXPECT_EQ(window.TabStrip()->GetFixedItemCount(), 0);

  // The right button on the tab offers the price table, which F2 opens; choosing nothing sends none.
  window.OnActiveTabRButtonUp(0, nullptr);
  ASSERT_EQ(window.menus.size(), 1u);
  EXPECT_EQ(window.menus[0], "分价表");

  window.OpenRecord(Record(0x1101, "600000", 98));
  EXPECT_NE(dynamic_cast<grids::CGridSpread*>(window.GetGrid()), nullptr);
  EXPECT_EQ(window.TabStrip()->GetItemCount(), 1);
  EXPECT_EQ(window.TabStrip()->GetItemPtr(0)->text, "分价表");

  // The bid/ask detail's tab has no menu.
  window.OpenRecord(Record(0x1101, "600000", 104));
  EXPECT_NE(dynamic_cast<grids::CGridHisBuySellOrder*>(window.GetGrid()), nullptr);
  window.OnActiveTabRButtonUp(0, nullptr);
  EXPECT_EQ(window.menus.size(), 1u);
}

TEST_F(DetailWindowsTest, DetailWindowTitlesThePageBar) {
  m_parent = std::make_unique<QWidget>();
  auto* bar = new frame::CSuperTitle(m_parent.get(), 0, true);
  Open<grids::CTableBaseWndDetail>(Record(0x1101, "600000", 98));
  EXPECT_NE(bar->Title().find("分价表"), std::string::npos) << bar->Title();
  EXPECT_NE(bar->Title().find("600000"), std::string::npos) << bar->Title();
}

TEST_F(DetailWindowsTest, AnalysisWindowDropsStandardTabsForAnalysisRecords) {
  settings::CodeRecord screening;
  screening.kind = 137;
  auto& window = Open<grids::CTableBaseWndReportAnalysis>(screening);
  EXPECT_EQ(window.GetGrid(), nullptr);
  EXPECT_EQ(window.StandardTabFlags(), 0u);
  EXPECT_EQ(window.TabStrip()->GetFixedItemCount(), 0);
  ASSERT_EQ(window.TabStrip()->GetItemCount(), 1);
  EXPECT_EQ(window.TabStrip()->GetItemPtr(0)->text, "条件选股结果");
}

TEST_F(DetailTablesTest, IntervalDialogChecksRangesAndTakesOnlyChangedLengths) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  std::vector<std::int32_t> lengths = {3, 5, 10, 20, 60};
  grids::CTableParamSetting dialog(nullptr, &lengths);
  ASSERT_TRUE(dialog.Create(grids::kParamSettingTemplate, nullptr));
  EXPECT_EQ(dialog.GetDlgItemText(10037), "10");
  EXPECT_EQ(dialog.ApplyOk(), 2);  // unchanged: as cancelled
  struct Case {
    int edit;
    const char* text;
    const char* warning;
  };
  for (const Case& c : {Case{10038, "21", "区间1设置错误，只能设置1~20之间的值!"},
                        Case{10038, "abc", "区间1设置错误，只能设置1~20之间的值!"},
                        Case{10039, "41", "区间2设置错误，只能设置1~60之间的值!"},
                        Case{10041, "0", "区间5设置错误，只能设置1~360之间的值!"}}) {
    dialog.OnCommand(grids::kIdDefaults);
    dialog.SetDlgItemText(c.edit, c.text);
    EXPECT_EQ(dialog.ApplyOk(), 0) << c.text;
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_EQ(boxes.Texts().back(), c.warning);
  }
  dialog.OnCommand(grids::kIdDefaults);
  for (const int edit : grids::kIntervalEdits) EXPECT_NE(dialog.GetDlgItemText(edit), "");
  EXPECT_EQ(dialog.GetDlgItemText(10041), "60");
  dialog.SetDlgItemText(10041, "100");
  EXPECT_EQ(dialog.ApplyOk(), 1);
  EXPECT_EQ(lengths, (std::vector<std::int32_t>{3, 5, 10, 20, 100}));
  dialog.DestroyWindow();
}

}  // namespace

// ---- The bar, index minute and bid/ask details ----

namespace history {

using grids::detail::BidAskSnapshot;
using grids::detail::IndexMinuteRecord;
using marketdata::DayRecord;

DayRecord Bar(std::uint32_t date, std::int32_t close, std::uint32_t volume = 100) {
  DayRecord bar;
  bar.date = date;
  bar.open = close - 10;
  bar.high = close + 10;
  bar.low = close - 20;
  bar.close = close;
  bar.volume = volume;
  return bar;
}

std::vector<std::uint32_t> Dates(const std::vector<DayRecord>& bars) {
  std::vector<std::uint32_t> dates;
  for (const DayRecord& bar : bars) dates.push_back(bar.date);
  return dates;
}

// A bar answer: count at 16, 32-byte bars from 20.
std::vector<std::byte> BarAnswer(const foundation::StockCode& code, std::uint32_t key, const std::vector<DayRecord>& bars,
                                 std::uint16_t type = 0x0402) {
  std::vector<std::byte> bytes(20 + bars.size() * 32);
  bytes[0] = static_cast<std::byte>(type & 0xFF);
  bytes[1] = static_cast<std::byte>(type >> 8);
  bytes[2] = static_cast<std::byte>(childframe::AdvanceRequestTag(0));  // the current request
  PutI32(bytes, 4, static_cast<std::int32_t>(key));
  PutCode(bytes, 8, code);
  PutI32(bytes, 16, static_cast<std::int32_t>(bars.size()));
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const std::size_t at = 20 + i * 32;
    PutI32(bytes, at, static_cast<std::int32_t>(bars[i].date));
    PutI32(bytes, at + 4, bars[i].open);
    PutI32(bytes, at + 8, bars[i].high);
    PutI32(bytes, at + 12, bars[i].low);
    PutI32(bytes, at + 16, bars[i].close);
    PutI32(bytes, at + 24, static_cast<std::int32_t>(bars[i].volume));
  }
  return bytes;
}

std::vector<std::byte> IndexAnswer(const foundation::StockCode& code, std::uint32_t key,
                                   const std::vector<IndexMinuteRecord>& records) {
  std::vector<std::byte> bytes(20 + records.size() * 16);
  bytes[0] = std::byte{0x05};
  bytes[1] = std::byte{0x06};
  bytes[2] = static_cast<std::byte>(childframe::AdvanceRequestTag(0));  // the current request
  PutI32(bytes, 4, static_cast<std::int32_t>(key));
  PutCode(bytes, 8, code);
  bytes[16] = static_cast<std::byte>(records.size() & 0xFF);
  bytes[17] = static_cast<std::byte>(records.size() >> 8);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::size_t at = 20 + i * 16;
    PutI32(bytes, at, records[i].value);
    PutI32(bytes, at + 4, records[i].volume);
    std::memcpy(bytes.data() + at + 8, &records[i].amount, 4);
    bytes[at + 12] = static_cast<std::byte>(records[i].rising & 0xFF);
    bytes[at + 14] = static_cast<std::byte>(records[i].falling & 0xFF);
  }
  return bytes;
}

BidAskSnapshot Snapshot(std::int16_t minute, std::uint32_t volume, std::int32_t price, std::int32_t bid,
                        std::int16_t lot = 100) {
  BidAskSnapshot snapshot;
  snapshot.minute = minute;
  snapshot.lot = lot;
  snapshot.volume = volume;
  snapshot.price = price;
  snapshot.reference = 1000;
  for (int k = 0; k < 5; ++k) {
    snapshot.bids[static_cast<std::size_t>(k)] = {bid - 10 * k, 300 * (k + 1)};
    snapshot.asks[static_cast<std::size_t>(k)] = {bid + 10 * (k + 1), 500 * (k + 1)};
  }
  return snapshot;
}

std::vector<std::byte> BookAnswer(const foundation::StockCode& code, std::uint32_t key, std::int32_t date,
                                  const std::vector<BidAskSnapshot>& snapshots) {
  std::vector<std::byte> bytes(28 + snapshots.size() * BidAskSnapshot::kSize);
  bytes[0] = std::byte{0x02};
  bytes[1] = std::byte{0x06};
  bytes[2] = static_cast<std::byte>(childframe::AdvanceRequestTag(0));  // the current request
  PutI32(bytes, 4, static_cast<std::int32_t>(key));
  PutCode(bytes, 8, code);
  PutI32(bytes, 20, date);
  PutI32(bytes, 24, static_cast<std::int32_t>(snapshots.size()));
  for (std::size_t i = 0; i < snapshots.size(); ++i) snapshots[i].Write(bytes.data() + 28 + i * BidAskSnapshot::kSize);
  return bytes;
}

// A live quote record of a stock carrying a snapshot: the trade volume at 12, the book from the now
// data's byte 24 and the lot at its byte 104.
std::vector<std::byte> BookQuote(const foundation::StockCode& code, const BidAskSnapshot& snapshot) {
  std::vector<std::byte> bytes(32 + 112);
  PutCode(bytes, 0, code);
  bytes[8] = static_cast<std::byte>(snapshot.minute & 0xFF);
  bytes[9] = static_cast<std::byte>((snapshot.minute >> 8) & 0xFF);
  PutI32(bytes, 12, 100);
  PutI32(bytes, 32 + 12, snapshot.price);
  PutI32(bytes, 32 + 16, static_cast<std::int32_t>(snapshot.volume));
  std::size_t at = 32 + 24;
  for (const auto* side : {&snapshot.bids, &snapshot.asks}) {
    for (const auto& level : *side) {
      PutI32(bytes, at, level.price);
      PutI32(bytes, at + 4, level.volume);
      at += 8;
    }
  }
  bytes[32 + 104] = static_cast<std::byte>(snapshot.lot & 0xFF);
  return bytes;
}

std::int32_t I32(const std::vector<std::byte>& bytes, std::size_t at) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

}  // namespace history

using grids::detail::BidAskSnapshot;
using grids::detail::IndexMinuteRecord;

TEST(BarDetailTest, RequestCountsAndPacket) {
  // Three screens of rows first: 2 groups x 400 px x 3 / 20 px; then the grid's rows; below 24: 50.
  EXPECT_EQ(grids::detail::BarRequestCount(true, 2, 400, 20, 0), 120);
  EXPECT_EQ(grids::detail::BarRequestCount(true, 1, 100, 30, 0), 50);
  EXPECT_EQ(grids::detail::BarRequestCount(false, 2, 400, 20, 30), 30);
  EXPECT_EQ(grids::detail::BarRequestCount(false, 2, 400, 20, 10), 50);
  EXPECT_EQ(grids::detail::BarRequestCount(true, 2, 400, 0, 0), 50);

  grids::detail::BarRequest body;
  body.unitsPerBar = 7;
  body.fromLocal = 120;
  body.fromServer = 0;
  body.wanted = 60;
  body.baseKind = 0x10;
  body.code = foundation::StockCode(0x1101, "600000");
  const std::vector<std::byte> packet = grids::detail::BuildBarRequest(5, 0xABCD, body);
  ASSERT_EQ(packet.size(), 44u);
  EXPECT_EQ(packet[0], std::byte{0x02});
  EXPECT_EQ(packet[1], std::byte{0x04});
  EXPECT_EQ(packet[2], std::byte{5});
  EXPECT_EQ(history::I32(packet, 4), 0xABCD);
  EXPECT_EQ(packet[16], std::byte{3});
  EXPECT_EQ(packet[20], std::byte{7});
  EXPECT_EQ(packet[22], std::byte{120});
  EXPECT_EQ(history::I32(packet, 24), 0);
  EXPECT_EQ(packet[28], std::byte{60});
  EXPECT_EQ(packet[30], std::byte{0x10});
  EXPECT_EQ(std::memcmp(packet.data() + 8, packet.data() + 32, 8), 0);
  EXPECT_EQ(history::I32(packet, 40), 0);
}

TEST(BarDetailTest, MergeKeepsOneBarPerDateAndDropsBadBars) {
  using history::Bar;
  std::vector<marketdata::DayRecord> received;
  ASSERT_TRUE(grids::detail::MergeBars(received, std::vector{Bar(20240102, 1000), Bar(20240103, 1010)}));
  // A second answer repeating the newest date: the later bar of the date stays, once.
  ASSERT_TRUE(grids::detail::MergeBars(received, std::vector{Bar(20240103, 1020), Bar(20240104, 1030)}));
  EXPECT_EQ(history::Dates(received), (std::vector<std::uint32_t>{20240102, 20240103, 20240104}));
  EXPECT_EQ(received[1].close, 1020);
  // Older bars go before; no date, no price or a price below 0 are dropped, and a dropped bar never
  // makes the next bar of its date replace a bar of another date.
  marketdata::DayRecord noPrice = Bar(20231229, 990);
  noPrice.low = 0;
  marketdata::DayRecord negative = Bar(20240103, 1040);
  negative.open = -5;
  ASSERT_TRUE(grids::detail::MergeBars(
      received, std::vector{Bar(0, 900), noPrice, Bar(20231229, 995), Bar(20231228, 980), negative}));
  const std::vector<std::uint32_t> merged = {20231228, 20231229, 20240102, 20240103, 20240104};
  EXPECT_EQ(history::Dates(received), merged);
  EXPECT_EQ(received[1].close, 995);
  EXPECT_EQ(received[3].close, 1020);
  // Only bars to drop: the received bars stay as they were.
  grids::detail::MergeBars(received, std::vector{Bar(0, 900), noPrice});
  EXPECT_EQ(history::Dates(received), merged);
  std::vector<marketdata::DayRecord> none;
  EXPECT_FALSE(grids::detail::MergeBars(none, {}));
}

TEST(BarDetailTest, FiveBarAveragesAndDateTexts) {
  std::vector<grids::detail::DetailBar> bars(6);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    bars[i].bar = history::Bar(20240101 + static_cast<std::uint32_t>(i), 1000 + 10 * static_cast<std::int32_t>(i),
                               100 + static_cast<std::uint32_t>(i));
  }
  grids::detail::ComputeAverages(bars);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(bars[i].averageClose, bars[i].bar.close) << i;
    EXPECT_EQ(bars[i].averageVolume, static_cast<std::int32_t>(bars[i].bar.volume)) << i;
  }
  EXPECT_EQ(bars[4].averageClose, 1020);   // (1000 + ... + 1040) / 5
  EXPECT_EQ(bars[4].averageVolume, 102);
  EXPECT_EQ(bars[5].averageClose, 1030);
  EXPECT_EQ(grids::detail::BarDateText(6, 20240105), "2024/01/05");
  EXPECT_EQ(grids::detail::BarDateText(2, 1051035), "01/05 10:35");
  EXPECT_EQ(grids::detail::BarDateText(10, 12311500), "12/31 15:00");
}

TEST(HistoryAnswersTest, CountsAreHeldToTheBytesReceived) {
  const foundation::StockCode code(0x1101, "600000");
  std::vector<std::byte> bars = history::BarAnswer(code, 1, {history::Bar(20240102, 1000), history::Bar(20240103, 1010)});
  PutI32(bars, 16, static_cast<std::int32_t>(0x80000000u));
  EXPECT_TRUE(grids::detail::ReadBarAnswer(bars).empty());
  PutI32(bars, 16, 0x7FFFFFFF);
  EXPECT_EQ(grids::detail::ReadBarAnswer(bars).size(), 2u);
  std::vector<std::byte> book =
      history::BookAnswer(code, 1, 20241230, {history::Snapshot(1, 100, 1000, 990), history::Snapshot(2, 300, 1000, 990)});
  PutI32(book, 24, 0x7FFFFFFF);
  std::vector<IndexMinuteRecord> minutes(3, IndexMinuteRecord{100000, 100, 1.0f, 1, 2});
  std::vector<std::byte> index = history::IndexAnswer(code, 1, minutes);
  index[16] = std::byte{0xFF};
  index[17] = std::byte{0x7F};
  for (std::size_t cut = 0; cut <= book.size(); ++cut) {
    std::int32_t date = 0;
    const std::size_t n = grids::detail::ReadBidAskAnswer(std::span<const std::byte>(book.data(), cut), date).size();
    EXPECT_EQ(n, cut < 28 ? 0u : (cut - 28) / BidAskSnapshot::kSize) << cut;
    if (cut <= bars.size()) {
      EXPECT_EQ(grids::detail::ReadBarAnswer(std::span<const std::byte>(bars.data(), cut)).size(),
                cut < 20 ? 0u : (cut - 20) / 32)
          << cut;
    }
    if (cut <= index.size()) {
      EXPECT_EQ(grids::detail::ReadIndexMinuteAnswer(std::span<const std::byte>(index.data(), cut)).size(),
                cut < 20 ? 0u : (cut - 20) / 16)
          << cut;
    }
  }
}

TEST(IndexDetailTest, FiveMinuteRowsKeepEveryFifthAndTheLast) {
  std::vector<IndexMinuteRecord> records;
  for (int i = 0; i < 243; ++i) records.push_back({100000 + i, 1000 * (i + 1), 10.0f * static_cast<float>(i + 1), 3, 4});
  const std::vector<grids::detail::IndexDetailRow> rows = grids::detail::BuildIndexRows(records, true);
  ASSERT_EQ(rows.size(), 50u);
  for (std::size_t r = 0; r < 49; ++r) EXPECT_EQ(rows[r].index, static_cast<std::int16_t>(5 * r)) << r;
  EXPECT_EQ(rows.back().index, 242);
  EXPECT_EQ(rows[0].volume, 1000);
  EXPECT_EQ(rows[1].volume, 5000);       // five minutes
  EXPECT_EQ(rows.back().volume, 2000);   // 240 to 242: two
  EXPECT_FLOAT_EQ(rows.back().amount, 20.0f);
  // Minutes not traded yet stay out; one-minute rows keep every traded minute.
  records[3].volume = 0;
  records[7].amount = 0;
  EXPECT_EQ(grids::detail::BuildIndexRows(records, false).size(), 241u);
}

TEST(BidAskDetailTest, DaysMoveByCalendarDays) {
  EXPECT_EQ(grids::detail::ShiftDay(20241230, -1), 20241229);  // a Monday: the Sunday before
  EXPECT_EQ(grids::detail::ShiftDay(20241231, 1), 20250101);
  EXPECT_EQ(grids::detail::ShiftDay(20240301, -1), 20240229);
  EXPECT_EQ(grids::detail::ShiftDay(20241332, 1), 0);
  history::BidAskSnapshot first = history::Snapshot(1, 500, 1000, 990);
  history::BidAskSnapshot later = history::Snapshot(2, 300, 1000, 990);
  EXPECT_EQ(grids::detail::SnapshotVolume(first, nullptr), 500u);
  EXPECT_EQ(grids::detail::SnapshotVolume(later, &first), 0u);  // went down: no wrap round
  EXPECT_EQ(grids::detail::SnapshotVolume(first, &later), 200u);
}

TEST_F(DetailTablesTest, BarDetailAsksForMoreAndKeepsThePageOnScreen) {
  settings::CodeRecord record = Record(0x1101, "600000", 101);
  record.flags = 6;
  auto& table = Make<grids::CGridTechDetail>(record);
  ASSERT_NE(table.GetCurrentStock(), nullptr);
  EXPECT_EQ(table.Name(), "[F1日线成交明细]");
  EXPECT_EQ(table.Period(), 6);
  EXPECT_TRUE(table.WantsMoreHistory());
  const foundation::StockCode code(0x1101, "600000");
  std::vector<marketdata::DayRecord> bars;
  for (int i = 0; i < 200; ++i) {
    const QDate day = QDate(2023, 1, 1).addDays(i);
    bars.push_back(history::Bar(static_cast<std::uint32_t>(day.year() * 10000 + day.month() * 100 + day.day()), 1000 + 10 * i));
  }
  std::vector<marketdata::DayRecord> newer(bars.begin() + 100, bars.end());
  table.TakeBars(newer, true);
  EXPECT_FALSE(table.WantsMoreHistory());
  EXPECT_EQ(table.Body().fromLocal, 100);
  ASSERT_EQ(table.RecordCount(), 100);
  ASSERT_GE(table.GetPageCount(), 3);
  EXPECT_EQ(table.GetCurrentPageIndex(), table.GetPageCount() - 1);
  // The rows of the first page: 5价 and 5量 of rows 1 to 4 their own, row 5 the averages.
  ASSERT_GE(table.Shown().size(), 5u);
  EXPECT_EQ(table.Shown()[3].averageClose, table.Shown()[3].bar.close);
  EXPECT_EQ(table.Shown()[4].averageClose, (2000 + 2010 + 2020 + 2030 + 2040) / 5);

  // From page 2 to page 1: older bars are wanted, and after they arrive the page shows the same bars.
  while (table.GetCurrentPageIndex() > 2) table.OnPagedKey(platform::vk::kPrior);
  EXPECT_FALSE(table.WantsMoreHistory());
  table.OnPagedKey(platform::vk::kPrior);
  EXPECT_TRUE(table.WantsMoreHistory());
  const grids::PageEntry* page = table.GetCurrentPage();
  ASSERT_NE(page, nullptr);
  const std::string firstDate = Cell(table, table.GetFixedRowCount(), 11020);
  const int rowsBefore = page->last - page->first + 1;
  table.TakeBars(std::vector<marketdata::DayRecord>(bars.begin(), bars.begin() + rowsBefore), true);
  ASSERT_EQ(table.RecordCount(), 100 + rowsBefore);
  EXPECT_EQ(Cell(table, table.GetFixedRowCount(), 11020), firstDate);
  EXPECT_NE(table.GetCurrentPageIndex(), 0);
  // Home asks again; End goes to the newest bars.
  table.OnPagedKey(platform::vk::kHome);
  EXPECT_EQ(table.GetCurrentPageIndex(), 0);
  EXPECT_TRUE(table.WantsMoreHistory());
  table.OnPagedKey(platform::vk::kEnd);
  EXPECT_EQ(table.GetCurrentPageIndex(), table.GetPageCount() - 1);

  // The row texts: date, change against the open, prices against the previous close, volume.
  const int last = table.GetFixedRowCount() + (table.GetCurrentPage()->last - table.GetCurrentPage()->first);
  EXPECT_EQ(Cell(table, last, 11020), "2023/07/19");
  EXPECT_EQ(Cell(table, last, 11025), "+2.99");
  EXPECT_EQ(Cell(table, last, 11021), "+0.01");
  EXPECT_EQ(table.GetColumnCount(), 7);
  // Only the table's own bar answer for the instrument is taken.
  const auto offer = [&](const std::vector<std::byte>& bytes) {
    CommEvent event;
    event.state = comm_event::kAnswerComplete;
    event.answer = bytes.data();
    event.totalLength = static_cast<std::int32_t>(bytes.size());
    table.OnCommData(event);
  };
  offer(history::BarAnswer(code, table.RequestKey() + 1, {history::Bar(20300101, 2000)}));
  offer(history::BarAnswer(foundation::StockCode(0x1101, "600001"), table.RequestKey(), {history::Bar(20300101, 2000)}));
  EXPECT_EQ(table.Received().back().date, 20230719u);
  offer(history::BarAnswer(code, table.RequestKey(), {history::Bar(20300101, 2000)}, 0x0400));
  EXPECT_EQ(table.Received().back().date, 20300101u);
}

TEST_F(DetailTablesTest, IndexMinuteRowsAndLiveQuotes) {
  AddMarket("深圳", 0x1200, {{0x1200, "指数"}}, {{0x1200, "399001", "深证成指", 980000}});
  const foundation::StockCode index(0x1200, "399001");
  const int unit = std::max(1, marketdata::GetPriceUnitOfCode(&index));
  ASSERT_EQ(980 * unit, 980000);
  auto& table = Make<grids::CGridMajorIndexDetail>(Record(0x1200, "399001", 102));
  ASSERT_NE(table.GetCurrentStock(), nullptr);
  EXPECT_EQ(table.Name(), "[大盘-一分钟成交明细]");
  EXPECT_EQ(table.GetColumnCount(), 10);
  const foundation::StockCode code(0x1200, "399001");
  table.TakeMinuteAnswer(history::IndexAnswer(
      code, table.RequestKey(), {IndexMinuteRecord{1000 * unit, 20000, 500.0f, 700, 300}, IndexMinuteRecord{0, 30000, 800.0f, 710, 290}}));
  ASSERT_EQ(table.RecordCount(), 2);
  const int first = table.GetFixedRowCount();
  EXPECT_EQ(Cell(table, first, 11041), "+1000.00");
  EXPECT_EQ(Cell(table, first, 11042), "+20.00");
  EXPECT_EQ(Cell(table, first, 11043), "+2.04");
  EXPECT_EQ(Cell(table, first, 11049), "+200");
  // A minute without a value shows the value before it; its volume is the difference.
  EXPECT_EQ(Cell(table, first + 1, 11041), "+1000.00");
  EXPECT_EQ(Cell(table, first + 1, 11049), "+100");
  // Both amount columns on one scale: the first row's interval amount equals its cumulative one.
  EXPECT_EQ(Cell(table, first, 11046), Cell(table, first, 11047));

  // A quote in the last row's minute adds nothing; the next minute's adds the difference. The
  // quote counts the index's volume in lots, the minutes in shares: 450 lots are 45000 shares.
  std::vector<std::byte> quote(32 + 112);
  PutCode(quote, 0, code);
  quote[8] = std::byte{1};
  PutI32(quote, 32 + 12, 1010 * unit);
  PutI32(quote, 32 + 16, 450);
  float amount = 900.0f;
  std::memcpy(quote.data() + 32 + 20, &amount, 4);
  EXPECT_FALSE(table.TakeQuote(quote));
  // A quote whose day volume lies below the last minute's is older than it: no row of a
  // negative volume (which would show as billions of lots).
  quote[8] = std::byte{2};
  PutI32(quote, 32 + 16, 290);
  EXPECT_FALSE(table.TakeQuote(quote));
  PutI32(quote, 32 + 16, 450);
  EXPECT_TRUE(table.TakeQuote(quote));
  EXPECT_EQ(table.Rows().back().volume, 15000);
  ASSERT_EQ(table.RecordCount(), 3);
  EXPECT_EQ(Cell(table, first + 2, 11048), "+450");
  EXPECT_EQ(Cell(table, first + 2, 11049), "+150");
  quote[8] = std::byte{3};
  EXPECT_FALSE(table.TakeQuote(quote));  // the same volume again
}

// An index's day volume past the most a minute record holds (2^31 - 1 shares, where the store's
// records stop) is not known from the records: the volume columns of those rows stay empty instead
// of showing the bound as 21474836 lots. A quote counts the whole day in lots: its row shows it,
// and its own volume stays empty after a record at the bound.
TEST_F(DetailTablesTest, IndexVolumesPastTheRecordsBoundStayEmpty) {
  auto& table = Make<grids::CGridMajorIndexDetail>(Record(0x1100, "000001", 102));
  const foundation::StockCode code(0x1100, "000001");
  const int unit = std::max(1, marketdata::GetPriceUnitOfCode(&code));
  constexpr std::int32_t kBound = 0x7FFFFFFF;
  table.TakeMinuteAnswer(history::IndexAnswer(code, table.RequestKey(),
                                              {IndexMinuteRecord{1380 * unit, 2000000000, 500.0f, 300, 290},
                                               IndexMinuteRecord{1381 * unit, kBound, 800.0f, 301, 289},
                                               IndexMinuteRecord{1382 * unit, kBound, 900.0f, 302, 288}}));
  ASSERT_EQ(table.RecordCount(), 3);
  const int first = table.GetFixedRowCount();
  EXPECT_EQ(Cell(table, first, 11048), "+20000000");
  EXPECT_EQ(Cell(table, first, 11049), "+20000000");
  const std::string empty = grids::detail_texts::Signed(0, 0, 100, 0);
  for (int row = first + 1; row <= first + 2; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Cell(table, row, 11048), empty);
    EXPECT_EQ(Cell(table, row, 11049), empty);
    EXPECT_NE(Cell(table, row, 11041), empty) << "the value is still shown";
  }
  // A quote of a later minute, its day's volume past the bound too.
  std::vector<std::byte> quote(32 + 80);
  PutCode(quote, 0, code);
  quote[8] = std::byte{5};
  PutI32(quote, 32 + 12, 1383 * unit);
  PutI32(quote, 32 + 16, 61559659);  // lots
  float amount = 1000.0f;
  std::memcpy(quote.data() + 32 + 20, &amount, 4);
  EXPECT_TRUE(table.TakeQuote(quote));
  ASSERT_EQ(table.RecordCount(), 4);
  EXPECT_EQ(Cell(table, first + 3, 11048), "+61559659");
  EXPECT_EQ(Cell(table, first + 3, 11049), empty);
  EXPECT_FALSE(table.TakeQuote(quote)) << "one row a minute";
  // The next minute's quote: its own volume against the quote before it.
  quote[8] = std::byte{6};
  PutI32(quote, 32 + 16, 61600000);
  EXPECT_TRUE(table.TakeQuote(quote));
  EXPECT_EQ(Cell(table, first + 4, 11048), "+61600000");
  EXPECT_EQ(Cell(table, first + 4, 11049), "+40341");
}

TEST_F(DetailTablesTest, IndexFiveMinuteRowsTakeQuotesOnlyOnTheirMinutes) {
  auto& table = Make<grids::CGridMajorIndexDetail>(Record(0x1100, "000001", 103));
  EXPECT_EQ(table.Name(), "[大盘-五分钟成交明细]");
  const foundation::StockCode code(0x1100, "000001");
  std::vector<std::byte> quote(32 + 112);
  PutCode(quote, 0, code);
  quote[8] = std::byte{7};
  PutI32(quote, 32 + 16, 100);
  EXPECT_FALSE(table.TakeQuote(quote));
  quote[8] = std::byte{10};
  EXPECT_TRUE(table.TakeQuote(quote));
}

class DayChoosingBook : public grids::CGridHisBuySellOrder {
 public:
  foundation::CalendarTime answer = 0;
  int dialogs = 0;
  foundation::CalendarTime RunDateDialog(foundation::CalendarTime) override {
    ++dialogs;
    return answer;
  }
};

TEST_F(DetailTablesTest, BidAskDaysRequestsAndAnswers) {
  auto& table = Make<DayChoosingBook>(Record(0x1101, "600000", 104));
  ASSERT_NE(table.GetCurrentStock(), nullptr);
  EXPECT_EQ(table.Name(), "[买卖盘明细]");
  EXPECT_EQ(table.ChosenDate(), 20241231);  // the market's day, a Tuesday
  EXPECT_EQ(table.DayCaption(), "今日买卖盘明细");
  table.RequestData(-1, -1, 0, 0);
  ASSERT_EQ(table.SavedRequest().size(), 36u);
  EXPECT_EQ(table.SavedRequest()[0], std::byte{0x02});
  EXPECT_EQ(table.SavedRequest()[1], std::byte{0x06});
  EXPECT_EQ(history::I32(table.SavedRequest(), 32), 0);  // today
  EXPECT_EQ(table.SavedRequest()[16], std::byte{0xF0});
  EXPECT_EQ(table.SavedRequest()[28], std::byte{0xFF});
  // No "后一日" on the market's day.
  EXPECT_EQ(table.DayMenuItems().size(), 3u);

  // 前一日 twice: Monday, then the Sunday before it.
  EXPECT_TRUE(table.OnWindowCommand(grids::kCommandPreviousDay));
  EXPECT_TRUE(table.OnWindowCommand(grids::kCommandPreviousDay));
  EXPECT_EQ(table.ChosenDate(), 20241229);
  EXPECT_EQ(history::I32(table.SavedRequest(), 32), 20241229);
  EXPECT_EQ(table.DayCaption(), "2024年12月29日买卖盘明细");
  ASSERT_EQ(table.DayMenuItems().size(), 4u);
  EXPECT_EQ(table.DayMenuItems()[1].second, "后一日");

  // An answer carrying another date moves the chosen date; 后一日 counts from it.
  const foundation::StockCode code(0x1101, "600000");
  const auto offer = [&](const std::vector<std::byte>& bytes) {
    CommEvent event;
    event.state = comm_event::kAnswerComplete;
    event.answer = bytes.data();
    event.totalLength = static_cast<std::int32_t>(bytes.size());
    table.OnCommData(event);
  };
  // Another table's answer for the same instrument stays out.
  offer(history::BookAnswer(code, table.RequestKey() + 1, 20241220, {history::Snapshot(1, 100, 1000, 990)}));
  EXPECT_EQ(table.RecordCount(), 0);
  offer(history::BookAnswer(code, table.RequestKey(), 20241227,
                            {history::Snapshot(1, 100, 1000, 990), history::Snapshot(2, 300, 1010, 1000)}));
  EXPECT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(table.ChosenDate(), 20241227);
  // The rows stay when the same day is asked for again.
  EXPECT_TRUE(table.OnWindowCommand(grids::kCommandNextDay));
  EXPECT_EQ(table.ChosenDate(), 20241228);
  EXPECT_EQ(table.RecordCount(), 0);

  // The dialog: the same date sends nothing, a date after the market's day does nothing.
  const std::vector<std::byte> before = table.SavedRequest();
  table.answer = foundation::MakeLocalTime(2024, 12, 28, 0, 0, 0);
  EXPECT_TRUE(table.OnWindowCommand(grids::kCommandChooseDay));
  table.answer = foundation::MakeLocalTime(2025, 1, 5, 0, 0, 0);
  EXPECT_TRUE(table.OnWindowCommand(grids::kCommandChooseDay));
  EXPECT_EQ(table.dialogs, 2);
  EXPECT_EQ(table.ChosenDate(), 20241228);
  EXPECT_EQ(table.SavedRequest(), before);
  table.answer = foundation::MakeLocalTime(2024, 12, 20, 0, 0, 0);
  EXPECT_TRUE(table.OnWindowCommand(grids::kCommandChooseDay));
  EXPECT_EQ(history::I32(table.SavedRequest(), 32), 20241220);
  // 后一日 never goes past the market's day.
  for (int i = 0; i < 20; ++i) table.OnWindowCommand(grids::kCommandNextDay);
  EXPECT_EQ(table.ChosenDate(), 20241231);
  EXPECT_EQ(history::I32(table.SavedRequest(), 32), 0);
  EXPECT_FALSE(table.OnWindowCommand(26236));
}

TEST_F(DetailTablesTest, BidAskRequestOnlyWhenTheDayIsNotShown) {
  auto& table = Make<grids::CGridHisBuySellOrder>(Record(0x1101, "600000", 104));
  table.RequestData(-1, -1, 0, 0);
  const std::int8_t tag = static_cast<std::int8_t>(table.SavedRequest()[2]);
  // The day's answer never came: asking again sends again (a new tag).
  table.RequestData(-1, -1, 0, 0);
  const std::int8_t again = static_cast<std::int8_t>(table.SavedRequest()[2]);
  EXPECT_NE(again, tag);
  table.TakeSnapshots(history::BookAnswer(foundation::StockCode(0x1101, "600000"), table.RequestKey(), 0,
                                          {history::Snapshot(1, 100, 1000, 990)}));
  ASSERT_EQ(table.RecordCount(), 1);
  // The day's rows are here: nothing is sent and the rows stay.
  table.RequestData(-1, -1, 0, 0);
  EXPECT_EQ(static_cast<std::int8_t>(table.SavedRequest()[2]), again);
  EXPECT_EQ(table.RecordCount(), 1);
}

TEST_F(DetailTablesTest, BidAskRequestTypeByMarketClass) {
  auto& futures = Make<grids::CGridHisBuySellOrder>(Record(0x4101, "SR401 ", 104));
  const childframe::RequestBuffer packet = futures.MakeDataRequest(1, 0, nullptr, nullptr);
  ASSERT_EQ(packet.size(), 36u);
  EXPECT_EQ(packet[0], std::byte{0x08});
  auto& forex = Make<grids::CGridHisBuySellOrder>(Record(0x8101, "USDJPY", 104));
  EXPECT_TRUE(forex.MakeDataRequest(1, 0, nullptr, nullptr).empty());
}

TEST_F(DetailTablesTest, BidAskRowsAndLiveSnapshots) {
  auto& table = Make<grids::CGridHisBuySellOrder>(Record(0x1101, "600000", 104));
  const foundation::StockCode code(0x1101, "600000");
  // The first row's volume is its own cumulative volume; a trade at the best bid ends "-卖".
  table.TakeSnapshots(history::BookAnswer(code, table.RequestKey(), 0,
                                          {history::Snapshot(1, 1000, 990, 990), history::Snapshot(2, 1500, 1010, 1000, 0)}));
  ASSERT_EQ(table.RecordCount(), 2);
  const int first = table.GetFixedRowCount();
  EXPECT_EQ(Cell(table, first, 11082), "09:31\r\n-0.99\r\n?10\r\n-卖");
  // Shares per hand 0: hundreds.
  EXPECT_EQ(Cell(table, first + 1, 11082), "09:32\r\n+1.01\r\n?5\r\n+买");
  EXPECT_EQ(Cell(table, first, 11083), " 1.00\r\n?5\r\n-0.99\r\n?3");
  EXPECT_EQ(Cell(table, first, 11087), "+1.04\r\n?25\r\n-0.95\r\n?15");
  EXPECT_GE(table.GetDefaultRowHeight(), 4 * 4 + 4);

  // Two identical quotes in one minute add one row; the same data in the next minute a second.
  history::BidAskSnapshot live = history::Snapshot(3, 2000, 1000, 990);
  live.reference = table.GetCurrentStock()->PreviousClose();
  EXPECT_TRUE(table.TakeLiveQuote(history::BookQuote(code, live)));
  EXPECT_FALSE(table.TakeLiveQuote(history::BookQuote(code, live)));
  live.minute = 4;
  EXPECT_TRUE(table.TakeLiveQuote(history::BookQuote(code, live)));
  EXPECT_EQ(table.RecordCount(), 4);
  // Not on another day.
  table.OnWindowCommand(grids::kCommandPreviousDay);
  live.minute = 5;
  EXPECT_FALSE(table.TakeLiveQuote(history::BookQuote(code, live)));
  // A quote cut short adds nothing.
  table.OnWindowCommand(grids::kCommandNextDay);
  const std::vector<std::byte> whole = history::BookQuote(code, live);
  EXPECT_FALSE(table.TakeLiveQuote(std::span<const std::byte>(whole.data(), 32 + 100)));
}

TEST_F(DetailWindowsTest, DetailWindowMakesTheHistoryTables) {
  auto& window = Open<grids::CTableBaseWndDetail>(Record(0x1101, "600000", 101));
  EXPECT_NE(dynamic_cast<grids::CGridTechDetail*>(window.GetGrid()), nullptr);
  window.OpenRecord(Record(0x1100, "000001", 103));
  EXPECT_NE(dynamic_cast<grids::CGridMajorIndexDetail*>(window.GetGrid()), nullptr);
  window.OpenRecord(Record(0x1101, "600000", 104));
  EXPECT_NE(dynamic_cast<grids::CGridHisBuySellOrder*>(window.GetGrid()), nullptr);
}

TEST_F(DetailTablesTest, DateDialogShowsTheDayInItsRange) {
  grids::CDlgHisBuySellSetDate dialog;
  dialog.m_date = foundation::MakeLocalTime(2024, 12, 30, 0, 0, 0);
  ASSERT_TRUE(dialog.Create(grids::kSetDateTemplate, nullptr));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择日期"));
  EXPECT_EQ(dialog.Picker().date(), QDate(2024, 12, 30));
  EXPECT_EQ(dialog.Picker().displayFormat(), QStringLiteral("yyyy-MM-dd dddd"));
  EXPECT_EQ(dialog.Picker().minimumDate(), QDate(1978, 1, 1));
  EXPECT_EQ(dialog.Picker().maximumDate(), QDate(2038, 1, 1));
  dialog.DestroyWindow();
}
