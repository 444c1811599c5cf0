// The quote tables beside the charts filled from the test quote server as the bottom panel asks
// for them: the Level-2 records of the ten-level book and the stock information table, the books
// of futures markets with three and five levels, the holdings and forex tables and the
// volume-at-price chart; and every answer they take, cut at every length and with a record
// count of 2^31, read within the bytes received.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "charts/panels/CDrawRFuturesHold.h"
#include "charts/panels/CDrawRFuturesInfo.h"
#include "charts/panels/CDrawRPriceInfo.h"
#include "charts/panels/CDrawRStockBSTen.h"
#include "charts/panels/CDrawRStockInfo.h"
#include "charts/panels/CDrawRStockPrice.h"
#include "charts/rightpanel/CCutRBottom.h"
#include "charts/tables/TableTexts.h"
#include "childframe/RequestTag.h"
#include "platform/ByteWriter.h"
#include "tests/charts/tables/TableFixture.h"

namespace {

using namespace tabletest;
using charts::table_text::Empty;

const foundation::StockCode kThreeLevels{0x4901, "ag2506"};
const foundation::StockCode kFiveLevels{0x4402, "au2506"};
const foundation::StockCode kPlainFutures{0x4101, "a2503"};
const foundation::StockCode kForex{0x8101, "EURUSD"};

class BookTablesTest : public TableFixture {
 protected:
  // The cut's batch for its mode asked of the server; every answer, and the server's pushes for
  // the instrument, handed back to the cut. Returns the answers and pushes.
  std::vector<std::string> Fill(charts::CCutRBottom& cut) {
    childframe::RequestList requests;
    childframe::RequestBuffer main = cut.BuildModeRequest(childframe::AdvanceRequestTag(1), 40000, &requests);
    if (!main.empty()) requests.push_back(std::move(main));
    std::vector<std::string> answers;
    for (const auto& request : requests) {
      for (std::string& answer : Ask(AsString(request))) answers.push_back(std::move(answer));
    }
    for (std::string& push : m_server.Pushes({cut.GetStockRecord()->Code()}, 3)) answers.push_back(std::move(push));
    for (const std::string& answer : answers) {
      const CommEvent event = Event(answer);
      cut.OnCommData(&event, nullptr);
    }
    return answers;
  }

  // Every answer at every length, and again with its record count at byte 16 set to 2^31.
  static void EveryPrefix(charts::CCutRBottom& cut, const std::vector<std::string>& answers) {
    for (const std::string& whole : answers) {
      std::string huge = whole;
      if (huge.size() >= 20) huge.replace(16, 4, std::string("\x00\x00\x00\x80", 4));
      for (const std::string* answer : {&whole, static_cast<const std::string*>(&huge)}) {
        for (std::size_t n = 0; n <= answer->size(); ++n) {
          const std::string prefix = answer->substr(0, n);
          const CommEvent event = Event(prefix);
          cut.OnCommData(&event, nullptr);
        }
      }
    }
  }

  views::CZQView m_view;
};

TEST_F(BookTablesTest, TheLevelTwoRecordsOfTheServerFillTheDeepLevelsAndTheTotals) {
  foundation::CStockRecord record = Record(kShare);
  for (const int kind : {18, 19}) {
    SCOPED_TRACE(kind);
    charts::CCutRBottom cut(QRect(), &record, &m_view);
    cut.SetPanelKind(kind);
    cut.SetRectInView(QRect(0, 0, 260, 640), &m_view);
    const std::vector<std::string> answers = Fill(cut);
    if (auto* book = dynamic_cast<charts::CDrawRStockBSTen*>(cut.TopPanel())) {
      for (const int row : {0, 4, 5, 14, 15, 19}) {
        EXPECT_NE(Cell(*book, 0, row), Empty()) << "price of row " << row;
        EXPECT_FALSE(Cell(*book, 1, row).empty()) << "volume of row " << row;
      }
    } else {
      auto* info = dynamic_cast<charts::CDrawRStockInfo*>(cut.TopPanel());
      ASSERT_NE(info, nullptr);
      const auto [bid, ask] = info->BarShares();
      EXPECT_TRUE(bid == 100 || ask == 100) << "the larger side fills its cell: " << bid << " " << ask;
      EXPECT_GT(std::min(bid, ask), 0);
      EXPECT_NE(Cell(*info, 0, 7), Empty()) << "总笔";
      EXPECT_NE(Cell(*info, 0, 24), Empty()) << "总卖 beside its bar: " << Cell(*info, 0, 24);
    }
    EveryPrefix(cut, answers);
  }
}

// A cell's number without its colour mark, in units (a "万" multiplies by 10,000).
double BookCellNumber(const std::string& text) {
  const std::size_t digit = text.find_first_of("0123456789");
  if (digit == std::string::npos) return 0.0;
  const double value = std::strtod(text.c_str() + digit, nullptr);
  return text.find("万") != std::string::npos ? value * 10000.0 : value;
}

// Fault pinned: 现手, 每笔 and the Level-2 totals showed shares beside 总手 in hands, so that 总卖
// and 总买 were a hundred times the ten levels they add up; the test server's trade count was
// ten times the day's trades that the other answers give.
TEST_F(BookTablesTest, TheStockInformationCountsEveryVolumeInHands) {
  foundation::CStockRecord record = Record(kShare);
  charts::CCutRBottom bookCut(QRect(), &record, &m_view);
  bookCut.SetPanelKind(18);
  bookCut.SetRectInView(QRect(0, 0, 260, 640), &m_view);
  Fill(bookCut);
  charts::CCutRBottom infoCut(QRect(), &record, &m_view);
  infoCut.SetPanelKind(19);
  infoCut.SetRectInView(QRect(0, 0, 260, 640), &m_view);
  Fill(infoCut);
  auto* book = dynamic_cast<charts::CDrawRStockBSTen*>(bookCut.TopPanel());
  auto* info = dynamic_cast<charts::CDrawRStockInfo*>(infoCut.TopPanel());
  ASSERT_NE(book, nullptr);
  ASSERT_NE(info, nullptr);
  double asks = 0.0;
  double bids = 0.0;
  for (int row = 0; row < 20; ++row) (row < 10 ? asks : bids) += BookCellNumber(Cell(*book, 1, row));
  ASSERT_GT(asks, 0.0);
  EXPECT_EQ(BookCellNumber(Cell(*info, 0, 24)), asks) << "总卖 " << Cell(*info, 0, 24);
  EXPECT_EQ(BookCellNumber(Cell(*info, 0, 25)), bids) << "总买 " << Cell(*info, 0, 25);
  // 每笔 times 总笔 gives back 总手 (to its two decimals of 万).
  const double count = BookCellNumber(Cell(*info, 0, 7));
  const double total = BookCellNumber(Cell(*info, 0, 3));
  ASSERT_GT(count, 0.0);
  // 总笔 is the day's trade count of the quote rows (as 成交笔数 of the value panel), not one made
  // up from the volume.
  const std::string row = m_server.DataList({kShare}, 0);
  std::int32_t trades = 0;
  ASSERT_GE(row.size(), 20u + 32u);
  std::memcpy(&trades, row.data() + 20 + 28, sizeof trades);
  ASSERT_GT(trades, 0);
  EXPECT_EQ(count, trades);
  EXPECT_NEAR(BookCellNumber(Cell(*info, 0, 20)) * count, total, count + 100.0)
      << "每笔 " << Cell(*info, 0, 20) << " 总笔 " << Cell(*info, 0, 7) << " 总手 " << Cell(*info, 0, 3);

  // 现手 of 6,500 shares is 65 hands.
  charts::CDrawRStockInfo table(QRect(0, 0, 260, 400), 0);
  table.SetView(&m_view);
  table.BuildLayout(&m_view);
  table.SetTableStock({record}, &m_view);
  std::vector<std::byte> now(112);
  std::vector<std::byte> trade(24);
  const auto put = [](std::vector<std::byte>& bytes, std::size_t at, std::int32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
  };
  put(now, 12, record.PreviousClose());
  put(now, 16, 1000000);
  put(trade, 4, 6500);
  table.FillQuote(now, trade, 0);
  EXPECT_EQ(BookCellNumber(Cell(table, 0, 4)), 65.0) << Cell(table, 0, 4);
  EXPECT_EQ(BookCellNumber(Cell(table, 0, 3)), 10000.0) << Cell(table, 0, 3);
}

// Fault pinned: every pushed row of the test server carried the stored day's last-minute volume
// as its current volume, so that 现手 and each new bid/ask record showed the same 649 hands
// while the day's volume grew. A row's current volume is what its step added.
TEST_F(BookTablesTest, TheServersPushedRowsCarryTheVolumeOfTheirStep) {
  const std::vector<foundation::StockCode> codes = {kShare};
  const auto u32 = [](const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
  };
  constexpr std::size_t kRow = 20;
  for (const std::int32_t sequence : {1, 2, 7}) {
    const std::string before = m_server.DataList(codes, sequence - 1);
    const std::string after = m_server.DataList(codes, sequence);
    const std::uint32_t step = u32(after, kRow + 48) - u32(before, kRow + 48);
    ASSERT_GT(step, 0u) << sequence;
    EXPECT_EQ(u32(after, kRow + 12), step) << sequence;
  }
}

TEST_F(BookTablesTest, FuturesBooksTakeTheLevelsOfTheirMarket) {
  const struct {
    foundation::StockCode code;
    int levels;
  } cases[] = {{kThreeLevels, 3}, {kFiveLevels, 5}, {kPlainFutures, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code.GetCodeText());
    foundation::CStockRecord record = Record(c.code);
    charts::CCutRBottom cut(QRect(), &record, &m_view);
    cut.SetMode(40026);
    cut.SetRectInView(QRect(0, 0, 260, 640), &m_view);
    auto* table = dynamic_cast<charts::CDrawRFuturesInfo*>(cut.TopPanel());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Levels(), c.levels);
    const std::vector<std::string> answers = Fill(cut);
    const int half = table->FilledRows() / 2;
    EXPECT_NE(Cell(*table, 0, 1), Empty()) << "最新价";
    for (int level = 2; level <= c.levels; ++level) {
      const int ask = 8 + c.levels - level;
      const int bid = 8 + c.levels + level - 1;
      EXPECT_NE(Cell(*table, 0, ask), Empty()) << "ask " << level;
      EXPECT_NE(Cell(*table, 0, bid), Empty()) << "bid " << level;
      EXPECT_NE(Cell(*table, 0, half + bid), Empty()) << "bid volume " << level;
    }
    EveryPrefix(cut, answers);
  }
}

// The table kept its first instrument's shape: a three-level instrument after a five-level one
// showed five levels a side.
TEST_F(BookTablesTest, AnInstrumentWithABookOfAnotherDepthGetsItsShape) {
  foundation::CStockRecord five = Record(kFiveLevels);
  const foundation::CStockRecord three = Record(kThreeLevels);
  charts::CCutRBottom cut(QRect(), &five, &m_view);
  cut.SetMode(40026);
  cut.SetRectInView(QRect(0, 0, 260, 640), &m_view);
  ASSERT_NE(dynamic_cast<charts::CDrawRFuturesInfo*>(cut.TopPanel()), nullptr);
  EXPECT_EQ(static_cast<charts::CDrawRFuturesInfo*>(cut.TopPanel())->Levels(), 5);
  cut.ChangeStock(&three);
  auto* table = dynamic_cast<charts::CDrawRFuturesInfo*>(cut.TopPanel());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Levels(), 3);
  EXPECT_EQ(table->FilledRows(), 28);
  Fill(cut);
  EXPECT_NE(Cell(*table, 0, 8), Empty()) << "ask 3 of its own book";
}

// The holdings table shows the figures the futures record carries and blanks the rest: the day's
// settlement against the previous one (empty while there is none), and no short closing volume,
// which the record does not carry (its word at byte 88 is the average price).
TEST_F(BookTablesTest, TheHoldingsTableShowsTheRecordsFiguresAndBlanksWhatItLacks) {
  foundation::CStockRecord record = Record(kThreeLevels);
  charts::CDrawRFuturesHold table{QRect()};
  table.SetView(&m_view);
  table.BuildLayout(&m_view);
  table.SetTableStock({record}, &m_view);
  const struct {
    std::int32_t settlement;
    const char* shown;  // 现结: "" for the empty value
  } cases[] = {{0, ""}, {7847, "-7847"}, {7850, " 7850"}, {7853, "+7853"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settlement);
    std::vector<std::byte> now(96);
    platform::ByteWriter w(now);
    for (std::int32_t v : {7850, 7930, 7772, 7850}) w.WriteI32LE(v);  // open, high, low, last
    w.WriteU32LE(1200000);                                              // volume
    w.WriteI32LE(180000);                                               // open interest
    w.Seek(40);
    w.WriteI32LE(7850);  // previous settlement
    w.WriteI32LE(c.settlement);
    w.Seek(68);
    w.WriteI32LE(1);       // volume unit
    w.WriteI32LE(176500);  // previous open interest
    w.Seek(88);
    w.WriteI32LE(7879);  // the average price
    const std::vector<std::byte> trade(24);
    table.FillHoldings(now, trade);
    EXPECT_EQ(Cell(table, 0, 2), *c.shown == '\0' ? Empty() : std::string(c.shown)) << "现结";
    EXPECT_EQ(Cell(table, 0, 12), Empty()) << "空头平仓 is no average price";
    EXPECT_EQ(Cell(table, 0, 9), charts::table_text::Signed(3500, 0, 1, 0)) << "持仓差";
  }
}

TEST_F(BookTablesTest, HoldingsForexAndVolumeAtPriceReadTheServersAnswersWithinTheirBytes) {
  const struct {
    foundation::StockCode code;
    int mode;
  } cases[] = {{kPlainFutures, 40028}, {kForex, 40027}, {kShare, 40002}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    foundation::CStockRecord record = Record(c.code);
    charts::CCutRBottom cut(QRect(), &record, &m_view);
    cut.SetMode(c.mode);
    cut.SetRectInView(QRect(0, 0, 260, 640), &m_view);
    const std::vector<std::string> answers = Fill(cut);
    ASSERT_FALSE(answers.empty());
    if (c.mode == 40028) {
      EXPECT_NE(Cell(*cut.FuturesHold(), 0, 1), Empty()) << "持仓";
      // The answers hold no opening volume of the day: 今开仓 shows the constant 1, never empty.
      EXPECT_EQ(Cell(*cut.FuturesHold(), 0, 3), charts::table_text::SignedDouble(1, 0, 1, 0)) << "今开仓";
    } else if (c.mode == 40027) {
      EXPECT_NE(Cell(*cut.PriceInfo(), 0, 4), Empty()) << "买入";
    } else {
      EXPECT_FALSE(cut.StockPrice()->Entries().empty()) << "the day's ticks booked by price";
    }
    EveryPrefix(cut, answers);
  }
}

}  // namespace
