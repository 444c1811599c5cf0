#include <gtest/gtest.h>

#include "charts/panels/CCutSmallPicture.h"
#include "charts/panels/CDrawOrderFlow.h"
#include "charts/panels/CDrawRFuturesInfo.h"
#include "charts/panels/CDrawRPriceInfo.h"
#include "charts/panels/CDrawRStockBSTen.h"
#include "charts/panels/CDrawRStockInfo.h"
#include "childframe/RequestTag.h"
#include "tests/charts/trend/MinuteRows.h"
#include "charts/panels/CDrawRStockPrice.h"
#include "charts/tables/TableHistory.h"
#include "charts/tables/TableTexts.h"
#include "platform/ByteWriter.h"
#include "charts/panels/CDrawSmallCost.h"
#include "charts/rightpanel/CCutRBottom.h"
#include "charts/rightpanel/CCutRMainManager.h"
#include "charts/rightpanel/RightPanelClasses.h"
#include "charts/rightpanel/RightPanelRules.h"
#include "charts/tables/CDrawRIndexInfo.h"
#include "charts/tables/CDrawRStockQuote.h"
#include "charts/tables/CDrawRStockTitle.h"
#include "charts/tables/CDrawRTickDetail.h"
#include "marketdata/TradingSessions.h"
#include "platform/Archive.h"
#include "settings/CMainHost.h"
#include "tests/charts/tables/TableFixture.h"

namespace {

using namespace tabletest;

class RightPanelCutTest : public TableFixture {
 protected:
  // Sends the cut's batch for its mode to the test quote server and hands every answer back; the
  // detail table also gets the server's tick list.
  void Fill(charts::CCutRBottom& cut) {
    const std::int8_t tag = childframe::AdvanceRequestTag(1);
    childframe::RequestList requests;
    childframe::RequestBuffer main = cut.BuildModeRequest(tag, 40000, &requests);
    if (!main.empty()) requests.push_back(std::move(main));
    std::vector<std::string> asked;
    for (const auto& request : requests) asked.push_back(AsString(request));
    if (charts::CDrawRTickDetail* detail = cut.DetailTable()) {
      const foundation::StockCode code = detail->GetStockRecord()->Code();
      asked.push_back(Request(0x0601, detail->RequestKey(), code, -20, CodeBody(code)));
    }
    for (const std::string& request : asked) {
      for (const std::string& answer : Ask(request)) {
        CommEvent event = Event(answer);
        cut.OnCommData(&event, nullptr);
      }
    }
  }

  // Paints every visible object of the cut on a black image and saves it as a PNG.
  static QImage Paint(charts::CCutRBottom& cut, const char* name) {
    const QRect rect = cut.GetObjectRect();
    QImage image(rect.right() + 2, rect.bottom() + 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      charts::CChartDC dc(painter);
      for (charts::CZQDrawObj* object : cut.Owned()) {
        if (object->IsVisible()) object->OnDraw(dc, QRect());
      }
    }
    const QString folder = QDir::currentPath() + QStringLiteral("/rightpanel-pictures");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QLatin1String(name)));
    return image;
  }

  views::CZQView m_view;
};

TEST_F(RightPanelCutTest, StockAndIndexChooseTheirTablesAndFillThePanel) {
  const struct {
    foundation::StockCode code;
    int mode;
    bool index;
    const char* picture;
  } cases[] = {{kShare, 40000, false, "stock-40000.png"},
               {kShare, 40001, false, "stock-40001.png"},
               {kIndex, 40000, true, "index-40000.png"}};
  for (const auto& c : cases) {
    const foundation::CStockRecord record = Record(c.code);
    charts::CCutRBottom cut(QRect(), &record, &m_view);
    EXPECT_EQ(cut.RecalcLayout(QRect(0, 0, 240, 600), &m_view, 0), 0) << "no mode yet: nothing laid out";
    cut.SetPanelKind(3);
    EXPECT_EQ(cut.Mode(), 40001);
    cut.SetMode(c.mode);
    cut.SetRectInView(QRect(0, 0, 240, 600), &m_view);
    ASSERT_NE(cut.TopPanel(), nullptr) << c.picture;
    EXPECT_EQ(dynamic_cast<charts::CDrawRIndexInfo*>(cut.TopPanel()) != nullptr, c.index) << c.picture;
    EXPECT_EQ(dynamic_cast<charts::CDrawRStockQuote*>(cut.TopPanel()) != nullptr, !c.index) << c.picture;
    ASSERT_NE(cut.Title(), nullptr);
    EXPECT_TRUE(cut.Title()->IsVisible());
    EXPECT_LE(cut.Title()->GetObjectRect().bottom(), cut.TopPanel()->GetObjectRect().top());
    if (c.mode == 40001) {
      ASSERT_NE(cut.DetailTable(), nullptr);
      EXPECT_TRUE(cut.DetailTable()->IsVisible());
      EXPECT_GT(cut.DetailTable()->GetObjectRect().top(), cut.TopPanel()->GetObjectRect().top());
      // A Shanghai stock's trades are listed with their trade count, not in the futures columns
      // (增仓, 开平仓), whose last column had 7 pixels and painted its label over the one before.
      EXPECT_EQ(cut.DetailTable()->Kind(), 1) << c.picture;
      EXPECT_EQ(cut.DetailTable()->ColumnCount(), 4) << c.picture;
    } else if (cut.DetailTable() != nullptr) {
      EXPECT_FALSE(cut.DetailTable()->IsVisible()) << "quote mode shows the quote only";
    }
    Fill(cut);
    const QImage image = Paint(cut, c.picture);
    // The quote panel was filled: its values paint well beyond the captions alone.
    const QRect quote = cut.TopPanel()->GetObjectRect().intersected(image.rect());
    int lit = 0;
    for (int y = quote.top(); y <= quote.bottom(); ++y) {
      for (int x = quote.left() + quote.width() / 4; x < quote.left() + quote.width() / 2; ++x) {
        if (image.pixel(x, y) != QColor(Qt::black).rgb() && image.pixel(x, y) != QColor(Qt::white).rgb()) ++lit;
      }
    }
    EXPECT_GT(lit, 100) << c.picture;
    if (c.mode == 40001) {
      // Every text of the filled list lies inside its own cell.
      charts::CDrawRTickDetail& detail = *cut.DetailTable();
      ASSERT_GT(detail.FilledRows(), 0) << c.picture;
      for (int cell = 0; cell < detail.CellCount(); ++cell) {
        const QPoint at = detail.CellFromIndex(cell);
        if (at.y() >= detail.FilledRows()) break;
        QRect box;
        if (!detail.GetCellRect(at.x(), at.y(), box)) continue;
        QRect text = box;
        const charts::text_fit::Fitted fitted = detail.FitCellText(text, cell);
        EXPECT_TRUE(fitted.fits) << c.picture << " cell " << at.x() << "," << at.y() << " '" << fitted.text << "'";
        EXPECT_GE(text.left(), box.left()) << c.picture << " cell " << at.x() << "," << at.y() << " '" << fitted.text << "'";
      }
    }
  }
}

TEST_F(RightPanelCutTest, QuoteBatchHoldsTheQuoteRequestTwice) {
  const foundation::CStockRecord record = Record(kShare);
  charts::CCutRBottom cut(QRect(), &record, &m_view);
  cut.SetMode(40000);
  cut.SetRectInView(QRect(0, 0, 240, 600), &m_view);
  childframe::RequestList extra;
  const childframe::RequestBuffer main = cut.BuildModeRequest(3, 40000, &extra);
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_EQ(extra[0], main);
  EXPECT_EQ(foundation::PacketTypeOf(main), 0x0201);

  // The tick mode adds its 0x0603 after the quote request, asking for the shown rows + 2.
  cut.SetMode(40001);
  extra.clear();
  const childframe::RequestBuffer ticks = cut.BuildModeRequest(3, 40000, &extra);
  ASSERT_EQ(ticks.size(), 36u);
  EXPECT_EQ(foundation::PacketTypeOf(ticks), 0x0603);
  std::int16_t rows = 0;
  std::memcpy(&rows, ticks.data() + 28, 2);
  EXPECT_EQ(rows, charts::rightpanel::DetailRowsWanted(cut.DetailTable()->RowsPerGroup()));
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_EQ(foundation::PacketTypeOf(extra[0]), 0x0201);
}

// The order-size flow picture asks for its list answer (with the single one beside it and the
// quote first) and starts at zero for each instrument.
TEST_F(RightPanelCutTest, OrderFlowPictureAsksForBothOrderSizeAnswers) {
  const foundation::CStockRecord record = Record(kShare);
  charts::CCutRBottom cut(QRect(), &record, &m_view);
  cut.SetMode(charts::kOrderFlowPicture);
  cut.SetRectInView(QRect(0, 0, 240, 600), &m_view);
  ASSERT_NE(cut.OrderFlow(), nullptr);
  EXPECT_EQ(cut.OrderFlow()->GetStockRecord()->Code().ToBytes(), record.Code().ToBytes());
  childframe::RequestList extra;
  const childframe::RequestBuffer main = cut.BuildModeRequest(3, 40000, &extra);
  EXPECT_EQ(foundation::PacketTypeOf(main), 0x0A0E);
  ASSERT_EQ(extra.size(), 2u);
  EXPECT_EQ(foundation::PacketTypeOf(extra[0]), 0x0201);
  EXPECT_EQ(foundation::PacketTypeOf(extra[1]), 0x0B07);
}

// The small pictures: each mode shows its picture (and the figure the panel owns) alone under
// the title or under the quote, hides it again when the mode changes, names the figure to the
// main host when asked for it and deletes it once with the panel.
TEST_F(RightPanelCutTest, SmallPicturesShowTheirFigureAndLeaveWithTheirMode) {
  settings::CMainHost* host = settings::GetMainHost();
  ASSERT_NE(host, nullptr);
  const foundation::CStockRecord record = Record(kShare);
  const struct {
    int mode;
    bool figure;
    bool belowQuote;
  } cases[] = {{40008, true, false}, {40051, true, false}, {40055, false, true}, {40056, false, true}};
  for (const auto& c : cases) {
    auto cut = std::make_unique<charts::CCutRBottom>(QRect(), &record, &m_view);
    cut->SetPanelKind(3);
    cut->SetMode(c.mode);
    cut->SetRectInView(QRect(0, 0, 240, 600), &m_view);
    charts::CCutSmallPicture* picture = cut->SmallPicture(c.mode);
    ASSERT_NE(picture, nullptr) << c.mode;
    EXPECT_TRUE(picture->IsVisible()) << c.mode;
    EXPECT_EQ(picture->Figure() != nullptr, c.figure) << c.mode;
    EXPECT_EQ(picture->Placeholder() == nullptr, c.figure) << c.mode;
    const QRect area = picture->GetObjectRect();
    EXPECT_GE(area.top(), cut->Title()->GetObjectRect().bottom()) << "never over the title: " << c.mode;
    if (c.belowQuote) {
      ASSERT_NE(cut->TopPanel(), nullptr);
      EXPECT_TRUE(cut->TopPanel()->IsVisible()) << c.mode;
      EXPECT_GT(area.top(), cut->TopPanel()->GetObjectRect().top()) << c.mode;
      EXPECT_EQ(picture->OnPanelNotify(0, 0), 1);
    } else {
      EXPECT_TRUE(cut->TopPanel() == nullptr || !cut->TopPanel()->IsVisible()) << c.mode;
      EXPECT_EQ(cut->Title()->IsVisible(), c.mode == 40008) << c.mode;
      ASSERT_NE(picture->Figure(), nullptr);
      EXPECT_TRUE(picture->Figure()->IsVisible()) << c.mode;
      const QRect figure = picture->Figure()->GetObjectRect();
      EXPECT_EQ(figure.top(), area.top()) << c.mode;
      EXPECT_EQ(figure.bottom(), c.mode == 40051 ? area.top() + 2 * (area.height() / 3) : area.bottom()) << c.mode;
      // Asked for its figure, the panel names it to the host.
      const charts::HostFigure which =
          c.mode == 40008 ? charts::HostFigure::kCostDistribution : charts::HostFigure::kSecondSmall;
      EXPECT_EQ(cut->GetModePane(c.mode), picture->Figure());
      EXPECT_EQ(charts::HostSmallFigure(host, which), picture->Figure());
    }
    cut->SetMode(40001);
    EXPECT_FALSE(picture->IsVisible()) << c.mode;
    if (picture->Figure() != nullptr) EXPECT_FALSE(picture->Figure()->IsVisible()) << c.mode;
    cut.reset();
    EXPECT_EQ(charts::HostSmallFigure(host, charts::HostFigure::kCostDistribution), nullptr);
    EXPECT_EQ(charts::HostSmallFigure(host, charts::HostFigure::kSecondSmall), nullptr);
  }
}

// The cost picture of a stock reads the stock's local day bars, computes the distribution at the
// last day and draws it; a new instrument reads its own bars.
TEST_F(RightPanelCutTest, CostPictureDrawsTheDistributionOfTheLocalBars) {
  const foundation::CStockRecord record = Record(kShare);
  charts::CCutRBottom cut(QRect(), &record, &m_view);
  cut.SetPanelKind(3);
  cut.SetMode(40008);
  cut.SetRectInView(QRect(0, 0, 240, 600), &m_view);
  auto* figure = dynamic_cast<charts::CDrawSmallCost*>(cut.SmallPicture(40008)->Figure());
  ASSERT_NE(figure, nullptr);
  ASSERT_GT(figure->BarCount(), 0u) << "the sample store holds the share's day bars";
  EXPECT_TRUE(figure->HasDistribution());
  EXPECT_GT(figure->RangeHigh(), figure->RangeLow());
  const QImage image = Paint(cut, "stock-40008.png");
  const QRect plot = figure->PlotRect().intersected(image.rect());
  int lit = 0;
  for (int y = plot.top() + 2; y < plot.bottom() - 2; ++y) {
    for (int x = plot.left() + 2; x < plot.right() - 2; ++x) lit += image.pixel(x, y) != QColor(Qt::black).rgb();
  }
  EXPECT_GT(lit, plot.width() * 4) << "the rows of the distribution are drawn";
}

// The volume-at-price mode asks for the day's ticks beside the quote, books the server's answer
// by price and draws it under the quote panel; a double click puts it over the whole area.
TEST_F(RightPanelCutTest, PriceModeFillsTheVolumeAtPriceChartFromTheServer) {
  const foundation::CStockRecord record = Record(kShare);
  charts::CCutRBottom cut(QRect(), &record, &m_view);
  cut.SetPanelKind(3);
  cut.SetMode(40002);
  cut.SetRectInView(QRect(0, 0, 240, 600), &m_view);
  charts::CDrawRStockPrice* chart = cut.StockPrice();
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->IsVisible());
  EXPECT_GT(chart->GetObjectRect().top(), cut.TopPanel()->GetObjectRect().top());
  childframe::RequestList extra;
  const childframe::RequestBuffer main = cut.BuildModeRequest(3, 40000, &extra);
  EXPECT_EQ(foundation::PacketTypeOf(main), 0x0601);
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_EQ(foundation::PacketTypeOf(extra[0]), 0x0201);
  Fill(cut);
  ASSERT_FALSE(chart->Entries().empty()) << "the server's ticks are booked";
  for (std::size_t n = 1; n < chart->Entries().size(); ++n) {
    EXPECT_GT(chart->Entries()[n - 1].price, chart->Entries()[n].price) << "highest price first";
  }
  const int unit = marketdata::GetPriceUnitOfCode(&kShare);
  EXPECT_EQ(chart->PriceText(10 * unit + unit * 45 / 100), "10.45");
  Paint(cut, "stock-40002.png");

  const QRect below = chart->GetObjectRect();
  const QPoint inside = below.center();
  EXPECT_EQ(cut.OnLButtonDblClk(0, inside.x(), inside.y(), &m_view), 1);
  EXPECT_TRUE(cut.IsExpanded(40002));
  EXPECT_LT(chart->GetObjectRect().top(), below.top()) << "over the quote panel's place";
  // A new instrument empties the chart until its own ticks come.
  const foundation::CStockRecord other = Record(kIndex);
  cut.ChangeStock(&other);
  EXPECT_TRUE(chart->Entries().empty());
}

// A price label carries as many decimals as the instrument shows: a fund of three decimals labels
// 1.045 as 1.045, a share of two 10.5 as 10.50, and a tick booked for the fund keeps its three.
TEST_F(RightPanelCutTest, PriceLabelsCarryTheInstrumentsDecimals) {
  const struct {
    foundation::StockCode code;
    int decimals;
    std::int32_t thousandths;
    const char* shown;
  } cases[] = {{foundation::StockCode(0x1102, "510050"), 3, 1045, "1.045"},
               {kShare, 2, 10500, "10.50"}};
  for (const auto& c : cases) {
    ASSERT_EQ(marketdata::GetTypeDecimals(c.code.marketType), c.decimals) << c.shown;
    foundation::CStockRecord record;
    record.SetCode(c.code);
    const int unit = marketdata::GetPriceUnitOfCode(&c.code);
    ASSERT_GE(unit, 1000) << c.shown;
    const std::int32_t price = static_cast<std::int32_t>(static_cast<std::int64_t>(c.thousandths) * unit / 1000);
    record.SetPreviousClose(price);
    charts::CDrawRStockPrice own(QRect(0, 0, 240, 400), QMargins(60, 30, 30, 40));
    own.SetStock(&record, 1, nullptr);
    EXPECT_EQ(own.PriceText(price), c.shown);
    own.AddTicks(std::vector<charts::PriceTick>{{price, 100, price, price + 1}}, true, nullptr, 0);
    EXPECT_EQ(own.PriceText(price), c.shown) << "after a booked tick";
  }
}

// A foreign-exchange instrument shows the price table over the foreign detail table; the table
// fills only from a whole quote and measures the range against the low.
TEST_F(RightPanelCutTest, ForeignExchangeShowsItsPriceTable) {
  foundation::CStockRecord forex;
  forex.SetCode(foundation::StockCode(0x8100, "USDCNY"));
  forex.SetPreviousClose(10000);
  charts::CCutRBottom cut(QRect(), &forex, &m_view);
  cut.SetMode(40000);
  cut.SetRectInView(QRect(0, 0, 240, 600), &m_view);
  auto* table = dynamic_cast<charts::CDrawRPriceInfo*>(cut.TopPanel());
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->IsVisible());
  EXPECT_EQ(cut.DetailTable(), cut.TickDetail(4));

  const auto now = [](std::array<std::int32_t, 6> prices) {
    std::vector<std::byte> bytes(24);
    platform::ByteWriter writer(bytes);
    for (std::int32_t price : prices) writer.WriteI32LE(price);
    return bytes;
  };
  const auto cell = [&](int row) {
    std::string text;
    table->GetCellTextAt(0, row, text);
    return text;
  };
  table->FillStockValues(now({10100, 11000, 10000, 10500, 10490, 0}), {}, 0);
  EXPECT_TRUE(cell(0).empty()) << "no ask yet: nothing is filled";
  table->FillStockValues(now({10100, 11000, 10000, 10500, 10490, 10510}), {}, 0);
  EXPECT_EQ(cell(0).front(), '+') << "last above the previous close";
  EXPECT_EQ(cell(6).front(), ' ') << "the previous close in the flat colour";
  EXPECT_NE(cell(3).find("10.00"), std::string::npos) << "range over the low: " << cell(3);
  table->FillStockValues(now({10100, 11000, 10000, 10000, 9990, 10010}), {}, 0);
  EXPECT_EQ(cell(1), charts::table_text::Empty()) << "no change";
  Paint(cut, "forex-40000.png");
}

// Futures: the table's shape follows the market's book, a market with a book asks for it beside
// the quote, the book ratio and the levels fill their cells, and a refresh listing several
// instruments fills only from the table's own.
TEST_F(RightPanelCutTest, FuturesShowTheirInformationTableInTheShapeOfTheirBook) {
  const auto now = [](std::int32_t bidVolume, std::int32_t askVolume) {
    std::vector<std::byte> bytes(96);
    platform::ByteWriter writer(bytes);
    for (std::int32_t value : {3000, 3100, 2900, 3050, 5000, 1234, 3049, bidVolume, 3051, askVolume, 3000}) {
      writer.WriteI32LE(value);
    }
    return bytes;
  };
  const std::vector<std::byte> trade(24);
  const struct {
    foundation::MarketType type;
    int rows;
    std::size_t requests;  // besides the main one
  } cases[] = {{0x4100, 20, 1}, {0x4400, 36, 2}, {0x4900, 28, 2}};
  for (const auto& c : cases) {
    foundation::CStockRecord futures;
    futures.SetCode(foundation::StockCode(c.type, "IF2412"));
    futures.SetPreviousClose(3000);
    charts::CCutRBottom cut(QRect(), &futures, &m_view);
    cut.SetMode(40026);
    cut.SetRectInView(QRect(0, 0, 240, 600), &m_view);
    auto* table = dynamic_cast<charts::CDrawRFuturesInfo*>(cut.TopPanel());
    ASSERT_NE(table, nullptr) << c.type;
    EXPECT_EQ(table->FilledRows(), c.rows) << c.type;
    childframe::RequestList extra;
    const childframe::RequestBuffer main = cut.BuildModeRequest(3, 40000, &extra);
    EXPECT_EQ(foundation::PacketTypeOf(main), 0x0201) << c.type;
    ASSERT_EQ(extra.size(), c.requests) << c.type;
    const bool depth = std::any_of(extra.begin(), extra.end(), [](const childframe::RequestBuffer& request) {
      return foundation::PacketTypeOf(request) == 0x0209;
    });
    EXPECT_EQ(depth, c.requests == 2) << c.type;

    const auto cell = [&](int row) {
      std::string text;
      table->GetCellTextAt(0, row, text);
      return text;
    };
    const int half = c.rows / 2;
    table->FillQuote(now(3, 1), trade);
    EXPECT_NE(cell(half + 5).find("50.00"), std::string::npos) << "book ratio of 3 to 1: " << cell(half + 5);
    table->FillQuote(now(2, 2), trade);
    EXPECT_EQ(cell(half + 5), charts::table_text::Empty()) << "equal sides";
    if (table->Levels() == 0) continue;

    // A refresh of two instruments, the table's own second: level 2 of each side from its record.
    std::vector<std::byte> refresh(20 + 2 * 88);
    platform::ByteWriter writer(refresh);
    writer.WriteU16LE(0x0A0A);
    writer.Seek(16);
    writer.WriteI32LE(2);
    for (const auto& [code, base] : {std::pair{foundation::StockCode(c.type, "OTHER1"), 9000},
                                     std::pair{futures.Code(), 3000}}) {
      foundation::WriteStockCode(writer, code);
      // The other instrument's volumes lie 500 above the table's own.
      const std::int32_t other = base == 3000 ? 0 : 500;
      for (int level = 1; level <= 5; ++level) writer.WriteI32LE(base - level), writer.WriteI32LE(other + 100 + level);
      for (int level = 1; level <= 5; ++level) writer.WriteI32LE(base + level), writer.WriteI32LE(other + 200 + level);
    }
    const CommEvent event = minuterows::CompleteEvent(refresh);
    table->OnCommData(&event, nullptr);
    const int askTwo = 8 + table->Levels() - 2;
    const int bidTwo = 8 + table->Levels() + 1;
    EXPECT_NE(cell(askTwo), charts::table_text::Empty()) << c.type;
    EXPECT_EQ(cell(half + askTwo), charts::table_text::Signed(202, 0, 1, 0)) << "ask 2 volume of its own record";
    EXPECT_EQ(cell(half + bidTwo), charts::table_text::Signed(102, 0, 1, 0)) << "bid 2 volume of its own record";
    // A three-level book takes levels 2 and 3 only: the volumes of levels 4 and 5 are nowhere.
    for (int level = table->Levels() + 1; level <= 5; ++level) {
      for (int row = 0; row < c.rows; ++row) {
        EXPECT_NE(cell(row), charts::table_text::Signed(100 + level, 0, 1, 0)) << c.type << " bid " << level << " row " << row;
        EXPECT_NE(cell(row), charts::table_text::Signed(200 + level, 0, 1, 0)) << c.type << " ask " << level << " row " << row;
      }
    }
    EXPECT_EQ(table->FilledRows(), c.rows) << c.type;
    Paint(cut, c.type == 0x4400 ? "futures-five-levels.png" : "futures-three-levels.png");
  }
}

// Panel kind 18: the ten-level book over the second detail table; levels 1 to 5 from the quote,
// 6 to 10 from a Level-2 answer's record of its own instrument, in the same hands.
TEST_F(RightPanelCutTest, KindEighteenShowsTheTenLevelBook) {
  const foundation::CStockRecord record = Record(kShare);
  charts::CCutRBottom cut(QRect(), &record, &m_view);
  cut.SetPanelKind(18);
  EXPECT_EQ(cut.Mode(), 40052);
  cut.SetRectInView(QRect(0, 0, 240, 600), &m_view);
  auto* table = dynamic_cast<charts::CDrawRStockBSTen*>(cut.TopPanel());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(cut.DetailTable(), cut.TickDetail(2));
  childframe::RequestList extra;
  cut.BuildModeRequest(3, 40000, &extra);
  std::vector<int> types;
  for (const auto& request : extra) types.push_back(foundation::PacketTypeOf(request));
  EXPECT_EQ(std::count(types.begin(), types.end(), 0x020A), 1);
  EXPECT_GE(std::count(types.begin(), types.end(), 0x0A0B), 1) << "the quote request, as in every quote batch";

  const int unit = marketdata::GetPriceUnitOfCode(&kShare);
  std::vector<std::byte> now(112);
  platform::ByteWriter nowWriter(now);
  nowWriter.Seek(24);
  for (int level = 1; level <= 5; ++level) nowWriter.WriteI32LE(10 * unit - level * 10), nowWriter.WriteI32LE(100 * level);
  for (int level = 1; level <= 5; ++level) nowWriter.WriteI32LE(10 * unit + level * 10), nowWriter.WriteI32LE(200 * level);
  nowWriter.WriteU16LE(100);
  const auto cell = [&](int column, int row) {
    std::string text;
    table->GetCellTextAt(column, row, text);
    return text;
  };
  table->FillLevels(now, 10 * unit);
  const auto blank = [](const std::string& text) { return text.empty() || text == charts::table_text::Empty(); };
  for (int row = 0; row < 20; ++row) {
    const bool deep = row < 5 || row >= 15;
    for (int column = 0; column < 2; ++column) {
      EXPECT_EQ(blank(cell(column, row)), deep) << "no Level-2 answer yet: row " << row << " column " << column;
    }
  }
  EXPECT_EQ(cell(1, 9), charts::table_text::SignedDouble(200, 0, 100, 0)) << "ask 1 volume in hands";
  EXPECT_EQ(cell(1, 10), charts::table_text::SignedDouble(100, 0, 100, 0)) << "bid 1 volume in hands";

  // A Level-2 answer of three instruments, the table's own between two others.
  std::vector<std::byte> level2(20 + 3 * 116);
  platform::ByteWriter writer(level2);
  writer.WriteU16LE(0x020A);
  writer.WriteI8(childframe::AdvanceRequestTag(0));
  writer.Seek(16);
  writer.WriteI32LE(3);
  for (const auto& [code, volume] : {std::pair{foundation::StockCode(0x1101, "600004"), 999}, std::pair{kShare, 600},
                                     std::pair{foundation::StockCode(0x1201, "000001"), 777}}) {
    const std::size_t start = writer.Position();
    foundation::WriteStockCode(writer, code);
    for (int level = 6; level <= 10; ++level) writer.WriteI32LE(10 * unit - level * 10), writer.WriteI32LE(volume);
    for (int level = 6; level <= 10; ++level) writer.WriteI32LE(10 * unit + level * 10), writer.WriteI32LE(volume);
    writer.Seek(start + 116);
  }
  const CommEvent event = minuterows::CompleteEvent(level2);
  table->OnCommData(&event, nullptr);
  EXPECT_EQ(cell(1, 0), charts::table_text::SignedDouble(600, 0, 100, 0)) << "ask 10 of its own record, in hands";
  EXPECT_EQ(cell(1, 19), charts::table_text::SignedDouble(600, 0, 100, 0)) << "bid 10";
  EXPECT_NE(cell(0, 19), charts::table_text::Empty());
  for (int row : {0, 1, 2, 3, 4, 15, 16, 17, 18, 19}) {
    EXPECT_EQ(cell(1, row), charts::table_text::SignedDouble(600, 0, 100, 0)) << "only its own record: row " << row;
  }
  Paint(cut, "stock-kind18.png");
}

// Panel kind 19: the stock information table; the limits rounded to the nearest step, volumes
// in 万 above 10,000 hands, and the Level-2 totals as two bars in proportion.
TEST_F(RightPanelCutTest, KindNineteenShowsTheStockInformationTable) {
  const foundation::CStockRecord record = Record(kShare);
  charts::CCutRBottom cut(QRect(), &record, &m_view);
  cut.SetPanelKind(19);
  EXPECT_EQ(cut.Mode(), 40053);
  cut.SetRectInView(QRect(0, 0, 240, 600), &m_view);
  auto* table = dynamic_cast<charts::CDrawRStockInfo*>(cut.TopPanel());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(charts::CDrawRStockInfo::LimitPrices(1001), (std::pair<std::int32_t, std::int32_t>{1101, 901}));
  // Shown alone (the simple Level-2 bar), the table asks for the Level-2 record of its totals
  // beside its quote row.
  childframe::RequestList extra;
  const childframe::RequestBuffer main = cut.BuildModeRequest(3, 40000, &extra);
  std::vector<int> types{foundation::PacketTypeOf(main)};
  for (const auto& request : extra) types.push_back(foundation::PacketTypeOf(request));
  EXPECT_EQ(std::count(types.begin(), types.end(), 0x020A), 1);
  EXPECT_GE(std::count(types.begin(), types.end(), 0x0201), 1);

  const auto cell = [&](int n) {
    std::string text;
    table->GetCellTextAt(0, n, text);
    return text;
  };
  const int unit = marketdata::GetPriceUnitOfCode(&kShare);
  for (const auto& [total, shown] : {std::pair{10000u * 100, std::string("10000")}, std::pair{10001u * 100, std::string("1.00万")}}) {
    std::vector<std::byte> now(112);
    platform::ByteWriter writer(now);
    writer.WriteI32LE(10 * unit);
    writer.WriteI32LE(11 * unit);
    writer.WriteI32LE(9 * unit);
    writer.WriteI32LE(0);  // no trade yet
    writer.WriteU32LE(total);
    writer.Seek(104);
    writer.WriteU16LE(100);
    table->FillQuote(now, std::vector<std::byte>(24), 10 * unit);
    EXPECT_EQ(cell(1), charts::table_text::Empty()) << "no change before a trade";
    EXPECT_NE(cell(3).find(shown), std::string::npos) << cell(3);
  }
  EXPECT_EQ(cell(6).front(), '+') << "the upper limit above the reference: " << cell(6);
  EXPECT_NE(cell(6).find("11."), std::string::npos) << cell(6);

  std::vector<std::byte> level2(20 + 116);
  platform::ByteWriter writer(level2);
  writer.WriteU16LE(0x020A);
  writer.WriteI8(childframe::AdvanceRequestTag(0));
  writer.Seek(16);
  writer.WriteI32LE(1);
  foundation::WriteStockCode(writer, kShare);
  writer.Seek(20 + 88);
  writer.WriteF32LE(300.0f);
  writer.Seek(20 + 100);
  writer.WriteF32LE(600.0f);
  writer.Seek(20 + 112);
  writer.WriteU32LE(50);
  const CommEvent event = minuterows::CompleteEvent(level2);
  table->OnCommData(&event, nullptr);
  EXPECT_EQ(table->BarShares(), (std::pair<int, int>{50, 100}));
  EXPECT_EQ(cell(7), charts::table_text::SignedDouble(50, 0, 1, 0));
  Paint(cut, "stock-kind19.png");
}

// Both stock tables route the answers alike: a day's trend answer (0x0304) fills them only on a
// history page and only for the day that page shows, with that day's previous close as the
// reference; the live real-time answer is left aside there.
TEST_F(RightPanelCutTest, TrendAnswersReachTheStockTablesOnlyOnAHistoryPageOfTheirDay) {
  const foundation::CStockRecord record = Record(kShare);
  const int unit = marketdata::GetPriceUnitOfCode(&kShare);
  const std::int32_t reference = record.PreviousClose() + unit;
  const std::int32_t last = reference + unit / 2;
  // The now-data of the answers: the last price and one level a side.
  const auto nowData = [&](std::int32_t price) {
    std::string now(112, '\0');
    for (std::size_t at : {0u, 4u, 8u}) PutI32(now, at, reference);
    PutI32(now, 12, price);
    PutI32(now, 16, 100000);
    PutI32(now, 24, price - 1), PutI32(now, 28, 500);
    PutI32(now, 64, price + 1), PutI32(now, 68, 700);
    PutI16(now, 104, 100);
    return now;
  };
  const auto trendAnswer = [&](std::uint32_t key, std::int32_t date) {
    std::string answer = Answer(0x0304, key, kShare, std::string(4, '\0') + nowData(last) + std::string(4, '\0'));
    PutI32(answer, 16, date);
    PutI32(answer, 20, reference);
    PutI32(answer, 136, 95);
    return answer;
  };
  const struct {
    int kind;
    int column;
    int row;  // the last price's cell: 最新 of the information table, 卖一 of the book
    std::int32_t shown;
  } tables[] = {{19, 0, 0, last}, {18, 0, 9, last + 1}};
  for (const auto& t : tables) {
    charts::CCutRBottom cut(QRect(), &record, &m_view);
    cut.SetPanelKind(t.kind);
    cut.SetRectInView(QRect(0, 0, 240, 600), &m_view);
    charts::CDrawRTable* table = cut.TopPanel();
    ASSERT_NE(table, nullptr) << t.kind;
    const auto cell = [&] {
      std::string text;
      table->GetCellTextAt(t.column, t.row, text);
      return text;
    };
    const std::string filled = charts::table_text::Signed(t.shown, reference, unit, 2);
    const auto offer = [&](const std::string& answer) {
      const CommEvent event = Event(answer);
      table->OnCommData(&event, &m_view);
    };
    offer(trendAnswer(table->RequestKey(), 20240104));
    EXPECT_TRUE(cell().empty() || cell() == charts::table_text::Empty()) << t.kind << " a live page: " << cell();

    charts::InstallTableHistoryDay([](const views::CZQView*) { return 20240104; });
    offer(trendAnswer(table->RequestKey(), 20240103));
    EXPECT_TRUE(cell().empty() || cell() == charts::table_text::Empty()) << t.kind << " another day: " << cell();
    offer(trendAnswer(table->RequestKey(), 20240104));
    EXPECT_EQ(cell(), filled) << t.kind << " the day shown, against its previous close";
    EXPECT_EQ(charts::HistoryPreviousClose(&m_view, kShare), reference);
    if (t.kind == 19) {
      std::string change;
      table->GetCellTextAt(0, 1, change);
      EXPECT_EQ(change, charts::table_text::Signed(last - reference, 0, unit, 2)) << "涨跌 against the day's close";
    }
    // A live real-time answer leaves the history page's figures alone.
    std::string live = Answer(0x0201, table->RequestKey(), kShare, CodeBody(kShare) + std::string(24, '\0') + nowData(last + unit));
    PutI16(live, 16, 1);
    offer(live);
    EXPECT_EQ(cell(), filled) << t.kind << " live answer on a history page";
    charts::InstallTableHistoryDay({});
    charts::ForgetHistoryPreviousClose(&m_view);
  }
}

TEST_F(RightPanelCutTest, ManagerShowsTheStockPanelForStocksAndKeepsItsKind) {
  charts::InstallRightPanels();
  const foundation::CStockRecord share = Record(kShare);
  const struct {
    int created;
    int shown;
  } cases[] = {{5, 3}, {17, 3}, {6, 3}, {3, 3}, {4, 4}, {18, 18}, {19, 19}};
  for (const auto& c : cases) {
    charts::CCutRMainManager manager(c.created, &share, &m_view);
    EXPECT_EQ(manager.Kind(), c.shown) << c.created;
    EXPECT_EQ(manager.CurrentPanel(), manager.GetBottomPanel()) << c.created;
  }
  // A stored kind outside the table shows no panel and builds no request.
  charts::CCutRMainManager none(3, &share, &m_view);
  none.SwitchPanel(42);
  EXPECT_EQ(none.CurrentPanel(), nullptr);
  childframe::StockItemList items;
  EXPECT_TRUE(none.BuildRequest(nullptr, 1, 0, items).empty());

  // The kind survives a page save and reload, the loaded manager making its panels again.
  charts::CCutRMainManager saved(4, &share, &m_view);
  platform::Archive out;
  ASSERT_TRUE(saved.Serialize(out));
  platform::Archive in(std::vector<std::byte>(out.Bytes().begin(), out.Bytes().end()));
  charts::CCutRMainManager loaded;
  ASSERT_TRUE(loaded.Serialize(in));
  EXPECT_EQ(loaded.Kind(), 4);
  ASSERT_NE(loaded.GetBottomPanel(), nullptr);
  EXPECT_EQ(loaded.GetBottomPanel()->Mode(), 40003);
}

// A panel shown again (a page turning to another kind of the same instrument) lays itself out
// anew: the tables of an instrument shown before stay hidden instead of painting over the
// quote of the one shown now.
TEST_F(RightPanelCutTest, PanelShownAgainKeepsTheTablesOfAnEarlierInstrumentHidden) {
  charts::InstallRightPanels();
  foundation::CStockRecord futures;
  futures.SetCode(foundation::StockCode(0x4100, "IF2412"));
  futures.SetPreviousClose(3000);
  const foundation::CStockRecord share = Record(kShare);
  charts::CCutRMainManager manager(3, &futures, &m_view);
  manager.SetRectInView(QRect(0, 0, 240, 600), &m_view);
  charts::CCutRBottom* bottom = manager.GetBottomPanel();
  ASSERT_NE(bottom, nullptr);
  ASSERT_NE(dynamic_cast<charts::CDrawRFuturesInfo*>(bottom->TopPanel()), nullptr);
  manager.SetCutStock(&share);
  charts::CZQBase* quote = bottom->TopPanel();
  ASSERT_NE(quote, nullptr);
  ASSERT_EQ(dynamic_cast<charts::CDrawRFuturesInfo*>(quote), nullptr);
  const auto shownFuturesTables = [&] {
    int shown = 0;
    for (charts::CZQDrawObj* object : bottom->Owned()) {
      if (dynamic_cast<charts::CDrawRFuturesInfo*>(object) != nullptr && object->IsVisible()) ++shown;
    }
    return shown;
  };
  EXPECT_EQ(shownFuturesTables(), 0);
  for (int kind : {17, 3}) {
    manager.SwitchPanel(kind);
    ASSERT_EQ(manager.CurrentPanel(), bottom) << kind;
    EXPECT_EQ(shownFuturesTables(), 0) << kind;
    EXPECT_TRUE(quote->IsVisible()) << kind;
  }
}

TEST_F(RightPanelCutTest, APagesPanelModeCommandSelectsTheModeAndOtherCommandsAreLeft) {
  charts::InstallRightPanels();
  const foundation::CStockRecord share = Record(kShare);
  charts::CCutRMainManager manager(3, &share, &m_view);
  ASSERT_NE(manager.GetBottomPanel(), nullptr);
  views::CViewObject& asObject = manager;
  EXPECT_EQ(asObject.OnCutCommand(40002), 1);
  EXPECT_EQ(manager.GetBottomPanel()->Mode(), 40002);
  EXPECT_EQ(asObject.OnCutCommand(40057), 0);
  EXPECT_EQ(asObject.OnCutCommand(39999), 0);
  EXPECT_EQ(manager.GetBottomPanel()->Mode(), 40002);
}

TEST_F(RightPanelCutTest, SameInstrumentChangesNothingAndANewOneReachesTheTables) {
  const foundation::CStockRecord share = Record(kShare);
  charts::CCutRBottom cut(QRect(), &share, &m_view);
  cut.SetPanelKind(3);
  cut.SetRectInView(QRect(0, 0, 240, 600), &m_view);
  charts::CZQBase* quote = cut.TopPanel();
  ASSERT_NE(quote, nullptr);
  cut.ChangeStock(&share);
  EXPECT_EQ(cut.TopPanel(), quote);
  const foundation::CStockRecord index = Record(kIndex);
  cut.ChangeStock(&index);
  ASSERT_NE(cut.TopPanel(), nullptr);
  EXPECT_NE(dynamic_cast<charts::CDrawRIndexInfo*>(cut.TopPanel()), nullptr);
  EXPECT_EQ(cut.TopPanel()->GetStockRecord()->GetCodeText(), index.GetCodeText());
}

}  // namespace
