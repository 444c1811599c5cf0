// The right-hand index panels and the title strip: panes by kind, the layouts, the double click
// that enlarges the small chart, clicks on the title, changes of instrument and the strip's colour.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "charts/draw/CChartDC.h"
#include "charts/panels/CCutRIndexPanels.h"
#include "charts/panels/CDrawTitle.h"
#include "charts/tables/CDrawRIndexInfo.h"
#include "charts/tables/CDrawRStockTitle.h"
#include "charts/tables/CDrawRTickDetail.h"
#include "charts/trend/CCutStockTrend.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "settings/CSysConfig.h"
#include "tests/controls/Pictures.h"
#include "views/CZQBaseView.h"

namespace {

class IndexPanelsTest : public testing::Test {
 protected:
  IndexPanelsTest() {
    settings::GetSysConfig()->LoadDefaults();
    stock.SetCode(foundation::StockCode(0x1100, "000001"));
    stock.SetName("上证指数");
    stock.SetPreviousClose(3000000);
  }
  views::CZQBaseView view;
  foundation::CStockRecord stock;
};

TEST_F(IndexPanelsTest, KindsMakeTheirPanelsAndNoInstrumentMakesNoPanes) {
  struct Case {
    int kind;
    bool trend;
    bool opensPage;
  };
  const Case cases[] = {{5, true, true}, {6, false, false}, {7, false, true}, {9, false, true}};
  for (const Case& c : cases) {
    std::unique_ptr<charts::CCutBase> panel = charts::MakeIndexPanel(c.kind, &stock, &view);
    ASSERT_NE(panel, nullptr) << c.kind;
    EXPECT_EQ(panel->Name(), "[大盘-右小图基本信息]");
    EXPECT_TRUE(panel->HasState(0x08) && panel->HasState(0x10));
    EXPECT_EQ(dynamic_cast<charts::CCutRIndexTrend*>(panel.get()) != nullptr, c.trend) << c.kind;
    EXPECT_EQ(panel->Panes().size(), 3u) << c.kind;
    panel->SetRectInView(QRect(0, 0, 240, 600), nullptr);
    // A press just left of the title counts as one on it; the first detail form ignores it.
    const QRect title = panel->Panes()[0]->GetObjectRect();
    EXPECT_EQ(panel->OnLButtonDown(0, title.left() - 5, title.center().y(), nullptr), c.opensPage ? 1 : 0) << c.kind;
    EXPECT_EQ(panel->OnLButtonDown(0, title.left() - 15, title.center().y(), nullptr), 0) << c.kind;
    EXPECT_EQ(panel->OnLButtonDown(0, title.center().x(), title.bottom() + 40, nullptr), 0) << c.kind;
    EXPECT_EQ(panel->OnSetCursor(0, QPoint(title.left() - 5, title.center().y())), 1) << c.kind;
  }
  EXPECT_EQ(charts::MakeIndexPanel(8, &stock, &view), nullptr);
  for (int kind : {5, 6}) {
    std::unique_ptr<charts::CCutBase> empty = charts::MakeIndexPanel(kind, nullptr, &view);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Panes().empty());
    EXPECT_EQ(empty->RecalcLayout(QRect(0, 0, 200, 400), nullptr, 0), 0);
    EXPECT_EQ(empty->GetNameAt(QPoint(10, 10)), empty->Name());
    EXPECT_EQ(empty->OnLButtonDblClk(0, 10, 10, nullptr), 0);
  }
}

TEST_F(IndexPanelsTest, TheTrendPanelSplitsItsSpaceAndADoubleClickEnlargesTheChart) {
  charts::CCutRIndexTrend panel(QRect(), &stock, &view);
  panel.SetRectInView(QRect(0, 0, 240, 600), nullptr);
  const int titleHeight = panel.TitleTable()->GetObjectRect().bottom() + 1;
  const int rest = 600 - titleHeight;
  EXPECT_EQ(panel.InfoTable()->GetObjectRect().top(), titleHeight);
  // The information table fits itself to whole rows inside its half.
  EXPECT_LE(panel.InfoTable()->GetObjectRect().height(), rest / 2);
  EXPECT_GT(panel.InfoTable()->GetObjectRect().height(), rest / 2 - 25);
  EXPECT_EQ(panel.TrendChart()->GetObjectRect().top(), titleHeight + rest / 2 + 10);
  EXPECT_EQ(panel.TrendChart()->GetObjectRect().bottom(), 600 - 3 - 1);
  // Kept proportions follow the previous split of the information table and the chart.
  const QRect info = panel.InfoTable()->GetObjectRect();
  const double share = static_cast<double>(info.height()) / info.united(panel.TrendChart()->GetObjectRect()).height();
  panel.RecalcLayout(QRect(0, 0, 240, 1200), nullptr, 1);
  EXPECT_NEAR(panel.TrendChart()->GetObjectRect().top(), titleHeight + (1200 - titleHeight) * share + 10, 2);

  panel.SetRectInView(QRect(0, 0, 240, 600), nullptr);
  panel.OnLButtonDblClk(0, 100, 500, nullptr);
  EXPECT_TRUE(panel.IsEnlarged());
  EXPECT_FALSE(panel.InfoTable()->IsVisible());
  EXPECT_EQ(panel.TrendChart()->GetObjectRect().top(), titleHeight);
  panel.OnLButtonDblClk(0, 100, 500, nullptr);
  EXPECT_FALSE(panel.IsEnlarged());
  EXPECT_TRUE(panel.InfoTable()->IsVisible());
  EXPECT_EQ(panel.TrendChart()->GetObjectRect().top(), titleHeight + rest / 2 + 10);

  // The same instrument again changes nothing; another one reaches the tables and the chart.
  panel.SetCutStock(&stock);
  EXPECT_EQ(panel.StockChanges(), 1);
  foundation::CStockRecord other = stock;
  other.SetCode(foundation::StockCode(0x1100, "000002"));
  panel.SetCutStock(&other);
  EXPECT_EQ(panel.StockChanges(), 2);
  EXPECT_EQ(panel.TitleTable()->GetStockRecord()->Code().GetCodeText(), "000002");
}

// New code tables (the server's day after the store's) reach the index panels' copies of the
// index: the panel's own and each of its tables' take the tables' previous close.
TEST_F(IndexPanelsTest, NewCodeTablesGiveThePanelsTheirPreviousClose) {
  marketdata::CodeTableMarket market;
  market.name = "上海";
  market.marketType = 0x1100;
  market.date = 20250102;
  market.entries = {marketdata::MakeTypeEntry("指数", 0x1100)};
  marketdata::CodeTableInstrument instrument;
  instrument.code = stock.Code();
  instrument.name = "上证指数";
  instrument.previousClose = 3100000;
  market.instruments.push_back(instrument);
  market.FillEntryRanges();
  const std::string table = marketdata::WriteMarketRecord(market);
  ASSERT_EQ(marketdata::BuildMarketTables({reinterpret_cast<const std::byte*>(table.data()), table.size()}, nullptr), 1);
  struct TablesGone {
    ~TablesGone() { marketdata::DestroyAllTables(); }
  } tablesGone;
  charts::CCutRIndexTrend trend(QRect(), &stock, &view);
  charts::CCutRIndexDetail detail(QRect(), &stock, &view);
  ASSERT_EQ(trend.InfoTable()->GetStockRecord()->PreviousClose(), 3000000);
  trend.OnCodeTablesBuilt();
  detail.OnCodeTablesBuilt();
  for (const charts::CZQBase* object : std::initializer_list<const charts::CZQBase*>{
           &trend, trend.TitleTable(), trend.InfoTable(), &detail, detail.InfoTable(), detail.DetailList()}) {
    ASSERT_NE(object->GetStockRecord(), nullptr) << object->Name();
    EXPECT_EQ(object->GetStockRecord()->PreviousClose(), 3100000) << object->Name();
  }
}

// A picture of each panel on the view: the index name over its tables (kept when pictures are
// asked for).
TEST_F(IndexPanelsTest, PanelsDrawOnTheView) {
  view.resize(260, 620);
  view.show();
  for (int kind : {5, 6}) {
    std::unique_ptr<charts::CCutBase> panel = charts::MakeIndexPanel(kind, &stock, &view);
    panel->AttachToView(&view, true);
    view.SetMainObject(panel.get());
    panel->SetRectInView(QRect(0, 0, 240, 600), &view);
    const QImage picture = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    testpictures::Keep(picture, "index-panel-" + std::to_string(kind));
    int lit = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) lit += picture.pixel(x, y) != picture.pixel(0, picture.height() - 1) ? 1 : 0;
    }
    EXPECT_GT(lit, 100) << kind;
    view.SetMainObject(nullptr);
    view.RemoveObject(panel.get());
    for (const auto& pane : panel->Panes()) {
      view.RemoveObject(pane.get());
      if (auto* cut = dynamic_cast<charts::CCutBase*>(pane.get())) {
        for (const auto& inner : cut->Panes()) view.RemoveObject(inner.get());
      }
    }
  }
}

TEST_F(IndexPanelsTest, TheDetailPanelStacksTitleInformationAndMembers) {
  charts::CCutRIndexDetail panel(QRect(), &stock, &view);
  panel.SetRectInView(QRect(0, 0, 240, 600), nullptr);
  EXPECT_GT(panel.TitleHeight(), 2);
  EXPECT_EQ(panel.TitleStrip()->GetObjectRect(), QRect(0, 0, 240, panel.TitleHeight()));
  EXPECT_EQ(panel.InfoTable()->GetObjectRect().top(), panel.TitleHeight());
  EXPECT_EQ(panel.DetailList()->GetObjectRect().top(), panel.InfoTable()->GetObjectRect().bottom() + 1);
  EXPECT_EQ(panel.DetailList()->Name(), "[大盘-右小图明]");
  EXPECT_EQ(panel.GetNameAt(QPoint(10, 590)), "[大盘-右小图明]");
  EXPECT_EQ(panel.TitleStrip()->Text(), "上证指数");
  // A double click changes nothing; the same instrument again resets the tables.
  EXPECT_EQ(panel.OnLButtonDblClk(0, 10, 590, nullptr), 0);
  panel.SetCutStock(&stock);
  EXPECT_EQ(panel.StockChanges(), 2);
  foundation::CStockRecord other = stock;
  other.SetName("深证成指");
  panel.SetCutStock(&other);
  EXPECT_EQ(panel.TitleStrip()->Text(), "深证成指");
}

TEST_F(IndexPanelsTest, TheTitleStripTakesItsColourAtEachPaintAndDrawsNoEmptyText) {
  settings::CSysConfig* config = settings::GetSysConfig();
  auto paint = [](charts::CDrawTitle& strip) {
    QImage image(200, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    charts::CChartDC dc(painter);
    strip.OnDraw(dc, QRect());
    painter.end();
    return image;
  };
  auto count = [](const QImage& image, QRgb colour) {
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) found += image.pixel(x, y) == colour ? 1 : 0;
    }
    return found;
  };
  charts::CDrawTitle strip(QRect(0, 0, 200, 30), "上证指数", 6, charts::kTitleCentred);
  EXPECT_GT(count(paint(strip), qRgb(255, 255, 0)), 10);
  const settings::ColorRef saved = config->Color(6).GetColor();
  config->Color(6).colour = settings::MakeColorRef(0, 255, 0);
  EXPECT_GT(count(paint(strip), qRgb(0, 255, 0)), 10);
  config->Color(6).colour = saved;
  charts::CDrawTitle empty(QRect(0, 0, 200, 30), "", 6, charts::kTitleCentred);
  EXPECT_EQ(count(paint(empty), qRgb(0, 0, 0)), 200 * 30);
  // A strip narrower than its name shows it whole, in a smaller font: the name's ink reaches both
  // ends of the strip and stays within it (nothing of it is cut at either side).
  charts::CDrawTitle narrow(QRect(60, 0, 50, 30), "深证成份指数", 6, charts::kTitleCentred);
  const QImage picture = paint(narrow);
  int left = 200, right = -1;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y) == qRgb(255, 255, 0)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_GE(left, 60);
  EXPECT_LE(right, 110);
  EXPECT_GT(right - left, 35);
}

}  // namespace
