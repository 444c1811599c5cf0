// The tick table: the trade filters across pushes and lists, volumes in K and M, the futures
// open/close labels, the newest eighteen of a snapshot's trades and the member rows of an index.

#include "charts/tables/CDrawRTickDetail.h"
#include "charts/tables/TableHistory.h"
#include "charts/tables/TableTexts.h"
#include "marketdata/TradingSessions.h"
#include "tests/charts/tables/TableFixture.h"

namespace {

using namespace tabletest;
using charts::CDrawRTickDetail;
using charts::TickTrade;

class TickDetailTest : public TableFixture {
 protected:
  std::unique_ptr<CDrawRTickDetail> Table(int kind, const foundation::CStockRecord& record) {
    auto table = std::make_unique<CDrawRTickDetail>(QRect(0, 0, 240, 300));
    EXPECT_NE(table->SetupTable(nullptr, kind), 0);
    EXPECT_EQ(table->SetupTable(nullptr, kind), 0) << "the same kind twice does nothing";
    table->SetTableStock({record}, nullptr);
    return table;
  }
  // A list answer of the type (count at byte 16, trades from byte 20) for the table.
  static std::string TradeList(std::uint16_t type, const CDrawRTickDetail& table, const std::string& trades) {
    std::string full = Answer(type, table.RequestKey(), table.GetStockRecord()->Code(), trades);
    PutI32(full, 16, static_cast<std::int32_t>(trades.size() / 24));
    return full;
  }
  // A pushed code list holding one real-time row of a stock.
  static std::string Push(const foundation::StockCode& code, std::int32_t price, std::uint32_t volume) {
    std::string row(32 + 112, '\0');
    const auto bytes = code.ToBytes();
    row.replace(0, 8, reinterpret_cast<const char*>(bytes.data()), 8);
    PutI16(row, 8, 30);
    PutI32(row, 32 + 12, price);
    PutI32(row, 32 + 16, static_cast<std::int32_t>(volume));
    PutI32(row, 32 + 24, price - 10);
    PutI32(row, 32 + 64, price + 10);
    PutI16(row, 32 + 104, 100);
    std::string full = Answer(0x0A01, 0, foundation::StockCode(), row);
    PutI32(full, 16, 1);
    return full;
  }
  // `count` rising trades from the previous close p: trade i at p + i, 1000·(i + 1) shares.
  static std::string RisingTrades(std::int32_t p, int count) {
    std::string trades;
    for (int i = 0; i < count; ++i) trades += Trade(static_cast<std::int16_t>(i + 1), 0, p + i, 1000u * (i + 1), p - 10, p + 50, i);
    return trades;
  }
  // A snapshot answer (0x0305: count at byte 152, trades from byte 156) holding the trades.
  static std::string Snapshot(const CDrawRTickDetail& table, const std::string& trades) {
    std::string full = Answer(0x0305, table.RequestKey(), kShare, std::string(156 - 20, '\0') + trades);
    PutI32(full, 152, static_cast<std::int32_t>(trades.size() / 24));
    return full;
  }
  static void Feed(CDrawRTickDetail& table, const std::string& answer) {
    const CommEvent event = Event(answer);
    table.OnCommData(&event, nullptr);
  }
};

TEST_F(TickDetailTest, TheSameCumulativeVolumeTwiceAddsOneRow) {
  const foundation::CStockRecord share = Record(kShare);
  auto table = Table(1, share);
  const std::int32_t price = share.PreviousClose();
  Feed(*table, Push(kShare, price, 100000));
  Feed(*table, Push(kShare, price, 100000));
  EXPECT_EQ(table->FilledRows(), 1);
  Feed(*table, Push(kShare, price + 10, 100500));
  EXPECT_EQ(table->FilledRows(), 2);
}

TEST_F(TickDetailTest, StockTradeFilters) {
  const foundation::CStockRecord share = Record(kShare);
  const std::int32_t p = share.PreviousClose();
  struct Case {
    const char* name;
    std::vector<std::string> trades;
    int rows;
    std::string lastVolume;  // column 2 of the last row
  } const cases[] = {
      {"fewer shares than a lot", {Trade(1, 0, p, 1000, p - 10, p, 5), Trade(2, 0, p, 1050, p - 10, p, 6)}, 1, ""},
      {"a falling volume resets without a row",
       {Trade(1, 0, p, 1000, p - 10, p, 5), Trade(2, 0, p, 500, p - 10, p, 6), Trade(3, 0, p, 700, p - 10, p, 7)}, 2, ""},
      {"a trade at the last ask rises", {Trade(1, 0, p, 1000, p - 10, p, 5), Trade(2, 0, p, 1200, p, p + 10, 6)}, 2, "+2"},
      {"a trade at the last bid falls",
       {Trade(1, 0, p, 1000, p - 10, p, 5), Trade(2, 0, p - 10, 1300, p - 20, p, 6)}, 2, "-3"},
      {"a trade without volume is dropped", {Trade(1, 0, p, 0, p - 10, p, 5)}, 0, ""},
  };
  for (const Case& c : cases) {
    auto table = Table(1, share);
    std::string trades;
    for (const std::string& t : c.trades) trades += t;
    Feed(*table, TradeList(0x0601, *table, trades));
    EXPECT_EQ(table->FilledRows(), c.rows) << c.name;
    if (!c.lastVolume.empty()) EXPECT_EQ(Cell(*table, 2, c.rows - 1), c.lastVolume) << c.name;
  }
}

TEST_F(TickDetailTest, HongKongVolumesInThousandsAndMillions) {
  foundation::CStockRecord hk;
  hk.SetCode(foundation::StockCode(0x2101, "00700"));
  hk.SetName("港股");
  hk.SetPreviousClose(300000);
  auto table = Table(6, hk);
  const struct {
    std::uint32_t volume;
    const char* text;
  } cases[] = {{12000, "12K"}, {3000000, "3M"}, {500, "500"}};
  for (const auto& c : cases) {
    TickTrade trade;
    trade.price = 300000;
    trade.volume = c.volume;
    trade.bid = 299000;
    trade.ask = 300000;
    trade.count = 'A';
    ASSERT_TRUE(table->AddTick(&trade, -1, 0, 0)) << c.volume;
    const std::string cell = Cell(*table, 2, table->FilledRows() - 1);
    ASSERT_FALSE(cell.empty());
    EXPECT_EQ(cell.substr(1), c.text) << "after the direction character";
    EXPECT_EQ(cell[0], '+') << "a trade at the ask";
  }
}

TEST_F(TickDetailTest, FuturesOpenAndCloseLabels) {
  foundation::CStockRecord future;
  future.SetCode(foundation::StockCode(0x4101, "IF2501"));
  future.SetName("期货");
  future.SetPreviousClose(4000000);
  auto table = Table(2, future);
  const auto add = [&](std::uint32_t volume, std::uint32_t interest) {
    TickTrade trade;
    trade.timeIndex = 5;
    trade.price = 4000000;
    trade.volume = volume;
    trade.bid = 3999000;
    trade.ask = 4001000;
    trade.count = interest;
    return table->AddTick(&trade, -1, 0, 0);
  };
  ASSERT_TRUE(add(100, 1000));
  EXPECT_EQ(Cell(*table, 2, 0).substr(1), std::string(" －").substr(1)) << "no last total: no volume";
  ASSERT_TRUE(add(110, 1010));
  EXPECT_EQ(Cell(*table, 4, 1), " 双开仓");
  EXPECT_EQ(Cell(*table, 3, 1), "+10");
  ASSERT_TRUE(add(120, 1000));
  EXPECT_EQ(Cell(*table, 4, 2), " 双平仓");
  EXPECT_EQ(Cell(*table, 3, 2), "-10");
}

TEST_F(TickDetailTest, ASnapshotShowsItsNewestEighteenTrades) {
  const foundation::CStockRecord share = Record(kShare);
  auto table = Table(1, share);
  const std::int32_t p = share.PreviousClose();
  const std::string full = Snapshot(*table, RisingTrades(p, 30));
  Feed(*table, full);
  ASSERT_EQ(table->FilledRows(), 18);
  const foundation::StockCode code = share.Code();
  const auto price = [&](std::int32_t value) {
    return charts::table_text::Signed(value, p, marketdata::GetPriceUnitOfCode(&code),
                                      static_cast<std::int16_t>(marketdata::GetCodeDecimals(&code)));
  };
  EXPECT_EQ(Cell(*table, 1, 0), price(p + 12)) << "the oldest shown is trade 12";
  EXPECT_EQ(Cell(*table, 1, 17), price(p + 29));
  // A count beyond the bytes reads only the trades present.
  std::string claimed = full;
  PutI32(claimed, 152, 1000000);
  Feed(*table, claimed);
  EXPECT_EQ(table->FilledRows(), 18);
}

// Fault pinned: the page's history day kept today's trades in the list. The rows follow the day
// the page shows: a past day empties them and takes its own trades, today again drops those.
TEST_F(TickDetailTest, ThePastDayOfThePageTakesTodaysTradesAway) {
  const foundation::CStockRecord share = Record(kShare);
  auto table = Table(1, share);
  const std::int32_t p = share.PreviousClose();
  const std::string trades = RisingTrades(p, 5);
  Feed(*table, Snapshot(*table, trades));
  ASSERT_EQ(table->FilledRows(), 5);

  charts::InstallTableHistoryDay([](const views::CZQView*) { return 20241230; });
  // Today's push is not for the past day; the rows of today go with it.
  Feed(*table, Push(kShare, p + 20, 900000));
  EXPECT_EQ(table->FilledRows(), 0);
  EXPECT_EQ(Cell(*table, 1, 0), "") << "no text of today's first trade stays";
  // The day's own trades fill the list (the first one gives the volume the others add to).
  Feed(*table, TradeList(0x0604, *table, trades.substr(0, 3 * 24)));
  EXPECT_EQ(table->FilledRows(), 2);

  charts::InstallTableHistoryDay({});
  Feed(*table, Push(kShare, p + 20, 900000));
  EXPECT_EQ(table->FilledRows(), 1) << "today again: the past day's rows went, the push added one";
}

// A host whose index lists the given members.
class CMembersHost : public settings::CMainHost {
 public:
  foundation::CStockRecord* GetStocksOfCodeRecord(const settings::CodeRecord* record, int& count,
                                                  std::vector<foundation::CStockRecord*>* array, int*) override {
    if (record == nullptr || record->kind != 256 || array == nullptr) return nullptr;
    for (foundation::CStockRecord& member : members) array->push_back(&member);
    count = static_cast<int>(array->size());
    return nullptr;
  }
  std::vector<foundation::CStockRecord> members;
};

TEST_F(TickDetailTest, AnIndexAsksForItsMembers) {
  m_host.reset();
  CMembersHost host;
  for (int i = 0; i < 25; ++i) {
    foundation::CStockRecord member;
    member.SetCode(foundation::StockCode(0x1101, std::to_string(600000 + i)));
    host.members.push_back(member);
  }
  struct Case {
    foundation::StockCode index;
    std::vector<int> slots;  // the member written into each slot, -1 for an empty one
  } const cases[] = {
      {foundation::StockCode(0x1100, "000001"),
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, -1, -1, -1, -1}},
      // A Shenzhen index leaves out the entries 6 to 18; each entry keeps its own slot.
      {foundation::StockCode(0x1200, "399001"),
       {1, 2, 3, 4, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 19, 20, 21, 22, 23, 24}},
  };
  for (const Case& c : cases) {
    foundation::CStockRecord index;
    index.SetCode(c.index);
    auto table = Table(5, index);
    childframe::StockItemList items;
    const childframe::RequestBuffer request = table->BuildRequest(nullptr, 3, 0, items);
    ASSERT_EQ(request.size(), 20u + 8u * 25u);
    EXPECT_EQ(foundation::PacketTypeOf(request), 0x0201);
    EXPECT_EQ(foundation::PacketKeyOf(request), table->RequestKey());
    const std::span<const std::byte> bytes(request);
    for (std::size_t slot = 0; slot < c.slots.size(); ++slot) {
      const foundation::StockCode code = foundation::StockCode::FromBytes(bytes.subspan(20 + 8 * slot).first<8>());
      if (c.slots[slot] < 0) {
        EXPECT_TRUE(code.IsNull()) << slot;
      } else {
        EXPECT_EQ(code, host.members[static_cast<std::size_t>(c.slots[slot])].Code()) << slot;
      }
    }
  }
  auto shares = Table(1, Record(kShare));
  childframe::StockItemList items;
  EXPECT_TRUE(shares->BuildRequest(nullptr, 3, 0, items).empty()) << "other instruments ask nothing here";
}

TEST_F(TickDetailTest, AnIndexListsItsMembers) {
  const foundation::CStockRecord index = Record(kIndex);
  auto table = Table(5, index);
  std::string now(80, '\0');
  PutI32(now, 12, index.PreviousClose() + 100);
  table->SetMemberRow(index, Bytes(now));
  table->SetMemberRow(index, Bytes(now));
  EXPECT_EQ(table->FilledRows(), 1) << "a member keeps its row";
  EXPECT_EQ(Cell(*table, 0, 0), index.GetName());
  EXPECT_EQ(Cell(*table, 2, 0)[0], '+');
}

}  // namespace
