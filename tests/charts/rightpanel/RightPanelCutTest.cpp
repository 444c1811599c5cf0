#include <gtest/gtest.h>

#include "charts/panels/CDrawOrderFlow.h"
#include "charts/rightpanel/CCutRBottom.h"
#include "charts/rightpanel/CCutRMainManager.h"
#include "charts/rightpanel/RightPanelClasses.h"
#include "charts/rightpanel/RightPanelRules.h"
#include "charts/tables/CDrawRIndexInfo.h"
#include "charts/tables/CDrawRStockQuote.h"
#include "charts/tables/CDrawRStockTitle.h"
#include "charts/tables/CDrawRTickDetail.h"
#include "platform/Archive.h"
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
