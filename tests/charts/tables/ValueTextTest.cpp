// The value texts of the right-hand tables and the quote, index-information and title tables that
// write them: units 万 and 亿, the bid/ask ratio, member counts, the funds' rows, turnover on
// both sides of a capital of 10,000, and history-day answers of another day.

#include <cstdlib>

#include "charts/tables/CDrawRIndexInfo.h"
#include "charts/tables/CDrawRStockQuote.h"
#include "charts/tables/CDrawRStockTitle.h"
#include "charts/tables/TableHistory.h"
#include "charts/tables/TableTexts.h"
#include "tests/charts/tables/TableFixture.h"

namespace {

using namespace tabletest;
namespace text = charts::table_text;

TEST(ValueTextTest, UnitsRatiosAndCounts) {
  struct Case {
    std::string got;
    std::string want;
  } const cases[] = {
      {text::IndexVolume(100000001), "+1.00亿"},
      {text::IndexVolume(10000), "+10000"},
      {text::IndexVolume(10001), "+1万"},
      {text::IndexAmount(1000000), "+10000万"},
      {text::IndexAmount(1000001), "+1.00亿"},
      {text::QuoteVolume(1234567 / 100), "+1.23万"},
      {text::QuoteVolume(10000), "+10000"},
      {text::QuoteVolume(200000000), "+2.00亿"},
      {text::QuoteAmount(123456789), "+1.23亿"},
      {text::BidAskRatio(500, 500), " －"},
      {text::BidAskRatio(0, 0), " －"},
      {text::BidAskRatio(300, 500), "-25.00%"},
      {text::ThousandsVolume(12000), " 12K"},
      {text::ThousandsVolume(3000000), " 3M"},
      {text::ThousandsVolume(999), " 999"},
      {text::MemberCount(0), " -- "},
      {text::MemberCount(5), " 5 "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ValueTextTest, BoundedReadsRefuseShortBytes) {
  const std::string bytes = "\x01\x02\x03";
  std::int32_t value = 7;
  EXPECT_FALSE(text::ReadI32(Bytes(bytes), 0, value));
  EXPECT_FALSE(text::ReadI32(Bytes(bytes), std::size_t(-2), value));
  EXPECT_EQ(value, 7);
  std::int16_t half = 0;
  EXPECT_TRUE(text::ReadI16(Bytes(bytes), 1, half));
  EXPECT_EQ(half, 0x0302);
}

class QuoteTableTest : public TableFixture {
 protected:
  // A stock now-data of 112 bytes and a 24-byte extension.
  static std::string Now(std::int32_t last, std::uint32_t volume, std::int32_t bids, std::int32_t asks) {
    std::string now(112, '\0');
    PutI32(now, 0, last);
    PutI32(now, 4, last);
    PutI32(now, 8, last);
    PutI32(now, 12, last);
    PutI32(now, 16, static_cast<std::int32_t>(volume));
    PutF32(now, 20, 5.0e6f);
    for (int k = 0; k < 5; ++k) {
      PutI32(now, 24 + 8 * k, last - 10 * (k + 1));
      PutI32(now, 28 + 8 * k, k == 0 ? bids : 0);
      PutI32(now, 64 + 8 * k, last + 10 * (k + 1));
      PutI32(now, 68 + 8 * k, k == 0 ? asks : 0);
    }
    PutI16(now, 104, 100);
    PutI32(now, 108, 1234);
    return now;
  }
  static std::string Extension() {
    std::string ext(24, '\0');
    PutI32(ext, 4, 500);
    PutI32(ext, 8, 40000);
    PutI32(ext, 12, 70000);
    return ext;
  }
  std::unique_ptr<charts::CDrawRStockQuote> Quote(int variant, const foundation::CStockRecord& record) {
    auto table = std::make_unique<charts::CDrawRStockQuote>(QRect(0, 0, 220, 400), variant);
    table->SetupTable(nullptr);
    table->SetTableStock({record}, nullptr);
    return table;
  }
};

TEST_F(QuoteTableTest, StockRows) {
  foundation::CStockRecord share = Record(kShare);
  const std::int32_t close = share.PreviousClose();
  ASSERT_GT(close, 0);
  auto table = Quote(1, share);
  ASSERT_EQ(table->FilledRows(), 36);
  table->FillStockValues(Bytes(Now(close, 1234567, 500, 500)), Bytes(Extension()), 0);
  EXPECT_EQ(Cell(*table, 0, 0), " －") << "equal bid and ask sums";
  EXPECT_EQ(Cell(*table, 0, 12), " 0.00") << "a zero change";
  EXPECT_EQ(Cell(*table, 0, 13), " 0.00") << "no % after a zero change";
  EXPECT_EQ(Cell(*table, 0, 14), "+1.23万");
  EXPECT_EQ(Cell(*table, 0, 17), "+400") << "the volume at the ask in lots";
  EXPECT_EQ(Cell(*table, 0, 35), "+700") << "the volume at the bid in lots";
  table->FillStockValues(Bytes(Now(close, 1234567, 300, 500)), Bytes(Extension()), 0);
  EXPECT_EQ(Cell(*table, 0, 0), "-25.00%");
  // Short records are not read.
  table->FillStockValues(Bytes(Now(close, 1, 1, 1).substr(0, 100)), Bytes(Extension()), 0);
  EXPECT_EQ(Cell(*table, 0, 0), "-25.00%");
}

TEST_F(QuoteTableTest, FundRowsStayBesideTheirCaptions) {
  const foundation::CStockRecord share = Record(kShare);
  auto table = Quote(3, share);
  ASSERT_EQ(table->FilledRows(), 36);
  table->FillStockValues(Bytes(Now(share.PreviousClose(), 1234567, 500, 300)), Bytes(Extension()), 0);
  EXPECT_EQ(table->Rows()[34].caption, " 内盘");
  EXPECT_EQ(Cell(*table, 0, 34), "+700") << "the inner volume, not the amount";
  EXPECT_EQ(table->Rows()[35].caption, " ");
  EXPECT_EQ(Cell(*table, 0, 35), "") << "nothing written past the inner volume";
  EXPECT_EQ(Cell(*table, 0, 15), "+0.12") << "the net value";
  EXPECT_EQ(Cell(*table, 0, 17), " ");
}

TEST_F(QuoteTableTest, TurnoverRunsOnAcrossACapitalOf10000) {
  const foundation::CStockRecord share = Record(kShare);
  auto table = Quote(1, share);
  const auto turnover = [&](float capital) {
    marketdata::FinanceRecord record;
    record.words.fill(capital);
    marketdata::SetFinanceRecord(share.Code(), record);
    table->FillStockValues(Bytes(Now(share.PreviousClose(), 100000000, 1, 2)), Bytes(Extension()), 0);
    const std::string cell = Cell(*table, 0, 15);
    EXPECT_EQ(cell.back(), '%') << cell;
    return std::atof(cell.c_str() + 1);
  };
  // GetFinanceValue gives the stored capital times 100.
  const double below = turnover(99.99f);
  const double above = turnover(100.01f);
  ASSERT_GT(below, 0.0);
  EXPECT_NEAR(above / below, 1.0, 0.01);
  marketdata::ReleaseCurrentFinance(false);
  table->FillStockValues(Bytes(Now(share.PreviousClose(), 100000000, 1, 2)), Bytes(Extension()), 0);
  EXPECT_EQ(Cell(*table, 0, 15), " －") << "no finance record: no %";
}

TEST_F(QuoteTableTest, ABondsAverageIsTenTimesThePlainOne) {
  foundation::CStockRecord share = Record(kShare);
  foundation::CStockRecord bond = share;
  bond.SetCode(foundation::StockCode(0x1103, "010107"));
  auto plain = Quote(1, share);
  auto bonds = Quote(2, bond);
  const std::string now = Now(share.PreviousClose(), 200000, 1, 2);
  plain->FillStockValues(Bytes(now), Bytes(Extension()), 0);
  bonds->FillStockValues(Bytes(now), Bytes(Extension()), 0);
  const double a = std::atof(Cell(*plain, 0, 29).c_str() + 1);
  const double b = std::atof(Cell(*bonds, 0, 28).c_str() + 1);
  ASSERT_GT(a, 0.0);
  EXPECT_NEAR(b / a, 10.0, 0.05);
}

TEST_F(QuoteTableTest, AHistoryDayAnswerOfAnotherDayChangesNothing) {
  const foundation::CStockRecord share = Record(kShare);
  auto table = Quote(1, share);
  table->AddStyle(charts::table_style::kHistoryDay);
  charts::InstallTableHistoryDay([](const views::CZQView*) { return 20241230; });
  const auto answer = [&](std::int32_t date) {
    std::string full = Answer(0x0304, table->RequestKey(), share.Code(), std::string(138 - 20, '\0'));
    PutI32(full, 16, date);
    PutI32(full, 20, share.PreviousClose());
    full.replace(24, 112, Now(share.PreviousClose() + 50, 1234567, 300, 500));
    PutI16(full, 136, 240);
    return full;
  };
  const std::string other = answer(20241231);
  CommEvent event = Event(other);
  table->OnCommData(&event, nullptr);
  EXPECT_EQ(Cell(*table, 0, 0), "");
  const std::string same = answer(20241230);
  event = Event(same);
  table->OnCommData(&event, nullptr);
  EXPECT_EQ(Cell(*table, 0, 0), "-25.00%");
  EXPECT_EQ(charts::HistoryPreviousClose(nullptr, share.Code()), share.PreviousClose());
  charts::InstallTableHistoryDay({});
  charts::ForgetHistoryPreviousClose(nullptr);
}

class IndexTableTest : public TableFixture {};

TEST_F(IndexTableTest, IndexRows) {
  foundation::CStockRecord index = Record(kIndex);
  index.SetPreviousClose(0);
  charts::CDrawRIndexInfo table(QRect(0, 0, 240, 300));
  table.SetupTable(nullptr);
  table.SetTableStock({index}, nullptr);
  ASSERT_EQ(table.RowsPerGroup(), 11);
  std::string now(80, '\0');
  PutI32(now, 12, 3000000);
  PutI32(now, 4, 3100000);
  PutI32(now, 8, 2900000);
  PutI32(now, 16, 100000001);
  PutF32(now, 20, 1000000.0f);
  PutI16(now, 24, 5);
  PutI16(now, 26, 3);
  PutI32(now, 32, 700);
  PutI32(now, 36, 700);
  table.FillValues(Bytes(now), 0);
  EXPECT_EQ(Cell(table, 0, 3), "+1.00亿");
  EXPECT_EQ(Cell(table, 0, 4), "+10000万");
  EXPECT_EQ(Cell(table, 0, 5), " －") << "equal bid and ask volumes";
  EXPECT_EQ(Cell(table, 0, 2), " －") << "no previous close: no change in per cent";
  EXPECT_EQ(Cell(table, 0, 15), " －") << "no previous close: no amplitude";
  EXPECT_EQ(Cell(table, 0, 19), " 5 ");
  EXPECT_EQ(Cell(table, 0, 20), " -- ") << "members 0 with 5 rising and 3 falling";
  EXPECT_EQ(Cell(table, 0, 21), " 3 ");
  EXPECT_EQ(Cell(table, 0, 8), " ");
}

TEST_F(IndexTableTest, TheTitlesClickAreas) {
  std::vector<std::pair<int, int>> sent;
  charts::InstallTitleCommand([&](int command, int code) { sent.emplace_back(command, code); });
  charts::CDrawRStockTitle title(QRect(0, 0, 300, 24));
  title.SetupTable(nullptr);
  title.SetTableStock({Record(kShare)}, nullptr);
  const QRect rect = title.GetObjectRect();
  const int right = rect.left() + rect.width();
  struct Case {
    std::uint32_t mode;
    int x;
    int taken;
    int code;
  } const cases[] = {
      {charts::kCostDistributionMode, right - 20, 1, 59},
      {charts::kCostDistributionMode, right - 1, 1, 27},
      {charts::kCostDistributionMode, right - 60, 1, 57},
      {charts::kCostDistributionMode, right - 70, 0, 0},
      {40001, right - 20, 0, 0},
  };
  for (const Case& c : cases) {
    sent.clear();
    EXPECT_EQ(title.OnLButtonDown(c.mode, c.x, rect.top() + 5, nullptr), c.taken) << c.x;
    if (c.taken != 0) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0], std::make_pair(charts::kTitleAreaCommand, c.code));
    } else {
      EXPECT_TRUE(sent.empty());
    }
  }
  charts::InstallTitleCommand({});
}

// The fault: the title's text was placed from the repainted strip's left edge, so a repaint of the
// whole view put the code against the panel's edge (its first glyph cut off there) and a strip
// repainted inside the title moved it. It now keeps its margin of 4 pixels in its own rectangle.
TEST_F(IndexTableTest, TheTitleKeepsItsMarginWhateverIsRepainted) {
  charts::CDrawRStockTitle title(QRect(40, 4, 260, 26));
  title.SetupTable(nullptr);
  title.SetTableStock({Record(kShare)}, nullptr);
  const QRgb outside = qRgb(0x40, 0x40, 0x40);
  const auto firstInkColumn = [&](const QRect& clip) {
    QImage image(320, 40, QImage::Format_RGB32);
    image.fill(outside);
    {
      QPainter painter(&image);
      charts::CChartDC dc(painter);
      title.OnDraw(dc, clip);
    }
    // The fill is one colour: the first column holding another one is the code's first glyph.
    const QRgb fill = image.pixel(50, 6);
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 4; y < 30; ++y) {
        if (image.pixel(x, y) != outside && image.pixel(x, y) != fill) return x;
      }
    }
    return -1;
  };
  const int drawn = firstInkColumn(QRect());
  EXPECT_GE(drawn, 44);
  EXPECT_LT(drawn, 60);
  for (const QRect& clip : {QRect(0, 0, 320, 40), QRect(100, 0, 120, 40), QRect(60, 4, 20, 26)}) {
    EXPECT_EQ(firstInkColumn(clip), drawn) << clip.left();
  }
}

}  // namespace
