// The detail tables of one instrument: the tick list taken from the day's tick answer, live quotes
// and per-stock lists, the texts of the tick rows, the price levels of the price table with their
// outer/inner split and common bar scale, and the detail and analysis table windows.

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MarketType.h"
#include "frame/CSuperTitle.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CGridColumn.h"
#include "grids/reports/CGridSpread.h"
#include "grids/reports/CGridTrendDetail.h"
#include "grids/reports/CTableParamSetting.h"
#include "grids/reports/DetailRecords.h"
#include "grids/reports/DetailTableWindows.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "outside/OutsideRecords.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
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

  // The bid/ask detail's tab has no menu; its table comes later.
  window.OpenRecord(Record(0x1101, "600000", 104));
  EXPECT_EQ(window.GetGrid(), nullptr);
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
