#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "grids/controls/CColumnPropertyTable.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "pages/CViewRight.h"
#include "pages/CZQDocManager.h"
#include "pages/rightpanels/CTabRight.h"
#include "pages/rightpanels/RightPanels.h"
#include "platform/ByteWriter.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "tests/grids/controls/ColumnTableFixture.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace pages::rightpanels;

// The window a panel stands in: it records the keys and double clicks that reach it.
class RecordingParent : public platform::Window {
 public:
  std::vector<int> keys;
  std::vector<QPoint> doubleClicks;

 protected:
  void OnKeyDown(int key, Qt::KeyboardModifiers, bool) override { keys.push_back(key); }
  void OnMouseDoubleClick(Qt::MouseButton, QPoint point, Qt::KeyboardModifiers) override { doubleClicks.push_back(point); }
};

class RightPanelsTest : public columntest::ColumnTableFixture {
 protected:
  void SetUp() override {
    ColumnTableFixture::SetUp();
    grids::InitColumnPropertyTable();
    settings::SetProfileFilePath(testsupport::ProgramFolder() + "Setting/FennoStar.ini");
    m_parent.resize(300, 600);
    m_stock.SetCode(foundation::StockCode(0x1101, "600000"));
    m_stock.SetPreviousClose(1000);
    m_forex.SetCode(foundation::StockCode(0x8100, "USDJPY"));
  }

  // Offers a key to the panel as its grid does; the panel's answer.
  static platform::LResult OfferKey(CDefRightBase& panel, std::uint32_t key) {
    std::array<std::byte, 28> record{};
    const std::uint32_t message = 0x100;
    std::memcpy(record.data() + 4, &message, 4);
    std::memcpy(record.data() + 8, &key, 4);
    return platform::SendMessage(panel.Handle(), ParentMessage(), panel.Grid()->GetIdentity(),
                                 reinterpret_cast<platform::LParam>(record.data()));
  }
  static platform::LResult AskRequest(CDefRightBase& panel, int wParam, views::PanelPageCommand& record) {
    return platform::SendMessage(panel.Handle(), ParentMessage(), static_cast<platform::WParam>(wParam),
                                 reinterpret_cast<platform::LParam>(&record));
  }

  RecordingParent m_parent;
  foundation::CStockRecord m_stock;
  foundation::CStockRecord m_forex;
};

// A panel has its grid from creation on; only the panel ids 40029-40048 with a stock give it an
// instrument.
TEST_F(RightPanelsTest, PanelsHaveTheirGridAndTakeTheInstrumentOnlyForTheirIds) {
  for (const int id : {kFinancePanel, kBidAskPanel, kPlacingPanel, kBigOrderPanel, kValuePanel}) {
    std::unique_ptr<CDefRightBase> panel(CreateRightPanel(id, &m_parent));
    ASSERT_NE(panel, nullptr) << id;
    ASSERT_NE(panel->Grid(), nullptr) << id;
    EXPECT_EQ(panel->Grid()->parentWidget(), panel.get());
    EXPECT_EQ(panel->PanelId(), id);
    panel->SetStock(nullptr);
    EXPECT_EQ(panel->Stock(), nullptr);
    for (const int other : {40028, 40049}) {
      panel->OnActivatePanel(other, &m_stock);
      EXPECT_EQ(panel->Stock(), nullptr) << other;
    }
    panel->OnActivatePanel(40029, &m_stock);
    EXPECT_EQ(panel->Stock(), &m_stock);
    panel->OnActivatePanel(40048, &m_forex);
    EXPECT_EQ(panel->Stock(), &m_forex);
  }
  EXPECT_EQ(CreateRightPanel(kFinancePanel, nullptr), nullptr);
}

// The keys of a panel's grid: keypad "+" and "-" reach the panel's parent; arrows stay with the
// grid; without an active page frame every other key stays with the grid too; Up and Down typed
// on the panel move the grid's focus.
TEST_F(RightPanelsTest, KeysOfThePanelsGrid) {
  std::unique_ptr<CDefRightBase> panel(CreateRightPanel(kPlacingPanel, &m_parent));
  ASSERT_NE(panel, nullptr);
  QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier);
  QCoreApplication::sendEvent(panel->Grid(), &plus);
  QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier);
  QCoreApplication::sendEvent(panel->Grid(), &minus);
  ASSERT_EQ(m_parent.keys.size(), 2u);
  EXPECT_EQ(m_parent.keys[0], Qt::Key_Plus);
  EXPECT_EQ(m_parent.keys[1], Qt::Key_Minus);
  for (const int arrow : {platform::vk::kLeft, platform::vk::kUp, platform::vk::kRight, platform::vk::kDown}) {
    EXPECT_EQ(OfferKey(*panel, static_cast<std::uint32_t>(arrow)), 0) << arrow;
  }
  EXPECT_EQ(OfferKey(*panel, platform::vk::kF1 + 4), 0) << "F5 stays with the grid without a page frame";
  EXPECT_EQ(OfferKey(*panel, platform::vk::kReturn), 0);

  // Up and Down on the panel itself (shown: a hidden grid leaves them to the parent).
  m_parent.show();
  panel->resize(200, 300);
  panel->RecalcLayout(panel->rect());
  for (int i = 0; i < 20; ++i) panel->Grid()->InsertRow("x");
  panel->OnPanelKeyDown(platform::vk::kDown);
  EXPECT_GE(panel->Grid()->GetFocusCell().row, 0);
  panel->OnPanelKeyDown(platform::vk::kUp);
  EXPECT_GE(panel->Grid()->GetFocusCell().row, 0);
  EXPECT_EQ(m_parent.keys.size(), 2u) << "Up and Down stay with the panel";
}

// A double click in a panel reaches its parent at the same screen point.
TEST_F(RightPanelsTest, DoubleClickReachesTheParentAtTheSameScreenPoint) {
  std::unique_ptr<CDefRightBase> panel(CreateRightPanel(kFinancePanel, &m_parent));
  panel->setGeometry(20, 40, 200, 300);
  panel->OnLButtonDblClk(1, QPoint(5, 7));
  ASSERT_EQ(m_parent.doubleClicks.size(), 1u);
  EXPECT_EQ(m_parent.doubleClicks[0], QPoint(25, 47));
}

// The request form: answered by the bid/ask and value panels only for their own id in both
// places; the bid/ask panel asks once for an instrument whose rows it shows and never for a
// forex instrument; the value panel asks for the limits beside its statistics.
TEST_F(RightPanelsTest, RequestFormOfTheBidAskAndValuePanels) {
  std::unique_ptr<CDefRightBase> bidAsk(CreateRightPanel(kBidAskPanel, &m_parent));
  bidAsk->resize(200, 400);
  bidAsk->OnActivatePanel(kBidAskPanel, &m_stock);
  views::PanelPageCommand other;
  other.code = kValuePanel;
  other.stock = &m_stock;
  EXPECT_EQ(AskRequest(*bidAsk, kBidAskPanel, other), 0) << "another id in the record";
  EXPECT_TRUE(other.request.empty());
  views::PanelPageCommand ask;
  ask.code = kBidAskPanel;
  ask.stock = &m_stock;
  ask.tag = 5;
  ASSERT_EQ(AskRequest(*bidAsk, kBidAskPanel, ask), 1);
  ASSERT_EQ(ask.request.size(), 36u);
  EXPECT_EQ(std::to_integer<int>(ask.request[2]), 5);
  std::uint16_t rows = 0;
  std::memcpy(&rows, ask.request.data() + 30, 2);
  EXPECT_GE(rows, 5);
  // Rows arrive; the same instrument asked again sends nothing.
  auto* grid = dynamic_cast<CGridBuySellOrder*>(bidAsk->Grid());
  ASSERT_NE(grid, nullptr);
  platform::ByteWriter w;
  w.WriteU16LE(0x0602);
  w.WriteZeros(22);
  w.WriteI32LE(2);
  for (int i = 0; i < 2; ++i) {
    w.WriteI16LE(static_cast<std::int16_t>(i));
    w.WriteI16LE(100);
    w.WriteU32LE(1000u * static_cast<std::uint32_t>(i + 1));
    w.WriteI32LE(1000);
    w.WriteZeros(84);
  }
  const std::vector<std::byte> answer = w.TakeBytes();
  grid->OnTicksAnswer(answer);
  EXPECT_EQ(grid->DataRowCount(), 2);
  views::PanelPageCommand again;
  again.code = kBidAskPanel;
  again.stock = &m_stock;
  EXPECT_EQ(AskRequest(*bidAsk, kBidAskPanel, again), 0);
  EXPECT_TRUE(again.request.empty());
  EXPECT_EQ(grid->DataRowCount(), 2);
  views::PanelPageCommand forex;
  forex.code = kBidAskPanel;
  forex.stock = &m_forex;
  EXPECT_EQ(AskRequest(*bidAsk, kBidAskPanel, forex), 0);

  std::unique_ptr<CDefRightBase> value(CreateRightPanel(kValuePanel, &m_parent));
  value->OnActivatePanel(kValuePanel, &m_stock);
  std::vector<childframe::RequestBuffer> more;
  views::PanelPageCommand valueAsk;
  valueAsk.code = kValuePanel;
  valueAsk.requests = &more;
  ASSERT_EQ(AskRequest(*value, kValuePanel, valueAsk), 1);
  ASSERT_EQ(valueAsk.request.size(), 28u);
  EXPECT_EQ(std::to_integer<int>(valueAsk.request[0]), 0x06);
  EXPECT_EQ(std::to_integer<int>(valueAsk.request[1]), 0x06);
  ASSERT_EQ(more.size(), 1u);
  EXPECT_EQ(std::to_integer<int>(more[0][0]), 0x07);
  EXPECT_EQ(std::to_integer<int>(more[0][1]), 0x02);
  std::unique_ptr<CDefRightBase> finance(CreateRightPanel(kFinancePanel, &m_parent));
  views::PanelPageCommand financeAsk;
  financeAsk.code = kFinancePanel;
  EXPECT_EQ(AskRequest(*finance, kFinancePanel, financeAsk), 0) << "the finance panel asks nothing";
}

// A repeated push (same time, price, volume and side) adds no row; another trade does.
TEST_F(RightPanelsTest, BidAskPushesAppendRowsOnce) {
  std::unique_ptr<CDefRightBase> bidAsk(CreateRightPanel(kBidAskPanel, &m_parent));
  bidAsk->OnActivatePanel(kBidAskPanel, &m_stock);
  auto* grid = dynamic_cast<CGridBuySellOrder*>(bidAsk->Grid());
  ASSERT_NE(grid, nullptr);
  const auto push = [this](std::int32_t trade) {
    platform::ByteWriter w;
    w.WriteBytes(m_stock.Code().ToBytes());
    w.WriteU16LE(12);
    w.WriteZeros(2);
    w.WriteI32LE(trade);
    w.WriteZeros(16);
    w.WriteZeros(12);
    w.WriteI32LE(1001);
    w.WriteZeros(96);
    return w.TakeBytes();
  };
  EXPECT_TRUE(grid->OnPushRecord(push(500)));
  EXPECT_FALSE(grid->OnPushRecord(push(500)));
  EXPECT_FALSE(grid->OnPushRecord(push(0))) << "no trade";
  EXPECT_TRUE(grid->OnPushRecord(push(700)));
  EXPECT_EQ(grid->DataRowCount(), 2);
}

// The bid/ask grid paints its data cells itself: each of the four lines of a cell in the colour of
// its marker (the trade at the best bid in the down colour, volumes in the current-volume colour)
// and each row as high as its lines. The grid's own text painter used to draw them, one line a
// cell with the marker shown, and the lines, once drawn here, came out black on black.
TEST_F(RightPanelsTest, BidAskCellsAreDrawnAsColouredLinesInRowsOfTheirHeight) {
  std::unique_ptr<CDefRightBase> bidAsk(CreateRightPanel(kBidAskPanel, &m_parent));
  bidAsk->resize(200, 400);
  bidAsk->OnActivatePanel(kBidAskPanel, &m_stock);
  auto* grid = dynamic_cast<CGridBuySellOrder*>(bidAsk->Grid());
  ASSERT_NE(grid, nullptr);
  grid->resize(200, 400);
  platform::ByteWriter w;
  w.WriteU16LE(0x0602);
  w.WriteZeros(22);
  w.WriteI32LE(1);
  w.WriteI16LE(5);
  w.WriteI16LE(100);
  w.WriteU32LE(50000);
  w.WriteI32LE(990);  // the trade, at the best bid and below the previous close
  w.WriteZeros(4);
  for (int level = 0; level < 5; ++level) {
    w.WriteI32LE(990 - level);
    w.WriteI32LE(10000);
  }
  for (int level = 0; level < 5; ++level) {
    w.WriteI32LE(991 + level);
    w.WriteI32LE(20000);
  }
  grid->OnTicksAnswer(w.TakeBytes());
  ASSERT_EQ(grid->DataRowCount(), 1);
  const int row = grid->GetFixedRowCount();
  ASSERT_NE(grid->GetItemText(row, 0).find("-卖"), std::string::npos) << grid->GetItemText(row, 0);

  grid->RenderToImage();
  const int lineHeight = QFontMetrics(grid->GetCellFont(row, 0)).height();
  EXPECT_EQ(grid->GetRowHeight(row), 4 * lineHeight + 4);
  EXPECT_EQ(grid->GetDefaultRowHeight(), 4 * lineHeight + 4);

  const QImage image = grid->RenderToImage();
  settings::CSysConfig& config = *settings::GetSysConfig();
  const auto shows = [&](int colourItem) {
    const QRgb wanted = config.Color(colourItem).GetQColor().rgb();
    for (int y = 0; y < std::min(image.height(), grid->GetRowHeight(row)); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == wanted) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(shows(10)) << "the down colour (上涨 9, 下跌 10) of the trade at the bid";
  EXPECT_TRUE(shows(13)) << "the current-volume colour of the volumes";
}

// The value panel: limit prices in rows 0-1, the statistics in rows 2-17, an older push ignored.
TEST_F(RightPanelsTest, ValuePanelRows) {
  std::unique_ptr<CDefRightBase> value(CreateRightPanel(kValuePanel, &m_parent));
  value->OnActivatePanel(kValuePanel, &m_stock);
  auto* grid = dynamic_cast<CGridFinance*>(value->Grid());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->objectName(), QStringLiteral("[个股-右小图值]"));
  platform::ByteWriter stats;
  stats.WriteU16LE(0x0606);
  stats.WriteZeros(14);
  stats.WriteI32LE(10);       // minutes
  stats.WriteU32LE(50000);    // volume
  stats.WriteF32LE(500000);   // amount
  stats.WriteI32LE(1000);     // price
  stats.WriteI32LE(0);        // trades
  stats.WriteZeros(32);
  grid->OnValueAnswer(stats.TakeBytes());
  ASSERT_EQ(grid->GetRowCount(), 18);
  EXPECT_EQ(grid->GetItemText(7, 0), "每笔均量");
  EXPECT_EQ(grid->GetItemText(7, 1), "0手");
  EXPECT_EQ(grid->GetItemText(8, 1), "0万");
  for (int row = 11; row <= 17; ++row) EXPECT_EQ(grid->GetItemText(row, 1), "0") << row;
  platform::ByteWriter limits;
  limits.WriteU16LE(0x0207);
  limits.WriteZeros(26);
  limits.WriteI32LE(1100);
  limits.WriteI32LE(900);
  grid->OnValueAnswer(limits.TakeBytes());
  EXPECT_EQ(grid->GetItemText(0, 0), "涨停价");
  EXPECT_EQ(grid->GetItemText(1, 0), "跌停价");
  EXPECT_FALSE(grid->GetItemText(0, 1).empty());
  // Pushes: an older record changes nothing, a newer one counts one trade.
  const auto push = [this](std::uint32_t volume) {
    platform::ByteWriter w;
    w.WriteBytes(m_stock.Code().ToBytes());
    w.WriteZeros(24);
    w.WriteZeros(12);
    w.WriteI32LE(1010);
    w.WriteU32LE(volume);
    w.WriteF32LE(600000);
    w.WriteZeros(88);
    return w.TakeBytes();
  };
  grid->OnValuePush(push(40000));
  EXPECT_EQ(grid->Statistics()->trades, 0);
  EXPECT_EQ(grid->GetItemText(6, 1), "0笔");
  grid->OnValuePush(push(60000));
  EXPECT_EQ(grid->Statistics()->trades, 1);
  EXPECT_EQ(grid->GetItemText(6, 1), "1笔");
  // Answers under a panel of another kind are not taken.
  std::unique_ptr<CDefRightBase> finance(CreateRightPanel(kFinancePanel, &m_parent));
  auto* financeGrid = dynamic_cast<CGridFinance*>(finance->Grid());
  const int before = financeGrid->GetRowCount();
  financeGrid->OnValueAnswer(limits.Bytes());
  EXPECT_EQ(financeGrid->GetRowCount(), before);
}

// The finance panel writes its 37 rows; the rights-issue panel one row per event, surplus rows
// deleted when the next instrument has fewer.
TEST_F(RightPanelsTest, FinanceAndRightsIssueRows) {
  marketdata::FinanceRecord record;
  record.words.fill(0);
  marketdata::SetFinanceRecord(m_stock.Code(), record);
  std::unique_ptr<CDefRightBase> finance(CreateRightPanel(kFinancePanel, &m_parent));
  finance->OnActivatePanel(kFinancePanel, &m_stock);
  EXPECT_EQ(finance->Grid()->GetRowCount(), 37);
  EXPECT_EQ(finance->Grid()->GetItemText(0, 0), "总股本");

  marketdata::LoadExRights("");
  foundation::CStockRecord few;
  few.SetCode(foundation::StockCode(0x1101, "600001"));
  marketdata::ExRightsItems* many = marketdata::FindExRightsRecords(&m_stock.Code());
  ASSERT_NE(many, nullptr);
  many->clear();
  for (int i = 0; i < 5; ++i) {
    many->push_back(std::make_unique<marketdata::ExRightsItem>(
        marketdata::ExRightsItem::Make(20060518 + i, 0.3f, 0, 0, 0.15f)));
  }
  marketdata::ExRightsItems* three = marketdata::FindExRightsRecords(&few.Code());
  ASSERT_NE(three, nullptr);
  three->clear();
  for (int i = 0; i < 3; ++i) {
    three->push_back(std::make_unique<marketdata::ExRightsItem>(marketdata::ExRightsItem::Make(20100101 + i, 0, 0, 0, 0)));
  }
  std::unique_ptr<CDefRightBase> placing(CreateRightPanel(kPlacingPanel, &m_parent));
  placing->OnActivatePanel(kPlacingPanel, &m_stock);
  ASSERT_EQ(placing->Grid()->GetRowCount(), 5);
  EXPECT_EQ(placing->Grid()->GetItemText(0, 0), "06/05/18 10送3 10派1.5元");
  placing->OnActivatePanel(kPlacingPanel, &few);
  ASSERT_EQ(placing->Grid()->GetRowCount(), 3);
  EXPECT_EQ(placing->Grid()->GetItemText(2, 0), "10/01/03");
  placing->OnActivatePanel(kPlacingPanel, &m_forex);
  EXPECT_EQ(placing->Grid()->GetRowCount(), 0) << "another market class has no events";
  marketdata::ReleaseExRights(true);
  marketdata::ReleaseCurrentFinance(true);
}

// The tab strip's sets by market and page style.
TEST_F(RightPanelsTest, TabsByMarketAndStyle) {
  pages::CViewRight host;
  CTabRight strip;
  strip.Create(&host, 0, -1);
  strip.SetHost(&host);
  EXPECT_EQ(strip.BuildTabsForMarket(0, 1, 0x1101), 1);
  EXPECT_EQ(strip.TabIds(), (std::vector<int>{40001, 40002, 40003, 40004, 40032, 40030, 40034, 40008}));
  EXPECT_EQ(strip.BuildTabsForMarket(0, 1, 0x1102), 0) << "the same style and class";
  EXPECT_EQ(strip.TabIds().size(), 8u);
  EXPECT_EQ(strip.BuildTabsForMarket(0, 1, 0x8100), 1);
  EXPECT_EQ(strip.TabIds(), (std::vector<int>{40001, 40003}));
  for (const int style : {3, 6, 7, 15}) {
    strip.BuildTabsForMarket(0, style, 0x8100);
    EXPECT_EQ(strip.TabIds(), (std::vector<int>{40001})) << style;
  }
  strip.BuildTabsForMarket(0, 1, 0x2103);
  EXPECT_EQ(strip.TabIds(), (std::vector<int>{40001, 40002, 40003, 40014, 40015, 40018, 40023}));
  strip.BuildTabsForMarket(0, 2, 0x2101);
  EXPECT_EQ(strip.TabIds().back(), 40020);
  strip.BuildTabsForMarket(0, 3, 0x4101);
  EXPECT_EQ(strip.TabIds(), (std::vector<int>{40025, 40002}));
  strip.BuildTabsForMarket(1, 9, 0x1101);
  EXPECT_TRUE(strip.TabIds().empty());
  strip.BuildTabsForMarket(1, 1, 0x1101);
  EXPECT_EQ(strip.TabIds(), (std::vector<int>{40003}));

  EXPECT_EQ(strip.AddTab("x", 40003, -1), 1);
  EXPECT_EQ(strip.TabIds().size(), 1u) << "no second tab for an id";
  const std::vector<int> list = {40034, 40001};
  strip.RemoveAllTabs();
  strip.BuildTabs(&host, &list);
  EXPECT_EQ(strip.TabIds(), list);
  EXPECT_EQ(host.FindWindow(40034), nullptr) << "a list makes tabs only";

  // The option that shows only the web page.
  platform::WriteProfileString(pages::GetFilterMenuCfgPath(), "选项", "右边小图只显示ie页面", "1");
  strip.BuildTabsForMarket(0, 5, 0x1101);
  EXPECT_EQ(strip.TabIds(), (std::vector<int>{40007}));
  platform::WriteProfileString(pages::GetFilterMenuCfgPath(), "选项", "右边小图只显示ie页面", "0");
}

// The strip's panels belong to the host page; the page makes its window pictures through them.
TEST_F(RightPanelsTest, PanelsAreMadeForTheRightHandPage) {
  pages::CViewRight host;
  host.resize(240, 600);
  CTabRight strip;
  strip.Create(&host, 0, -1);
  CDefRightBase* panel = strip.CreatePanelTab(&host, kValuePanel, -1);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(host.FindWindow(kValuePanel), panel);
  EXPECT_EQ(strip.CreatePanelTab(&host, kValuePanel, -1), nullptr) << "the host keeps its first panel";
  EXPECT_EQ(strip.TabIds(), (std::vector<int>{kValuePanel}));
  EXPECT_EQ(strip.CreatePanelTab(nullptr, kValuePanel, -1), nullptr);
  EXPECT_EQ(strip.CreatePanelTab(&host, 40003, -1), nullptr);
  EXPECT_EQ(strip.RemoveTab(40003), 1);
  EXPECT_EQ(strip.RemoveTab(40003), -1);

  InstallRightPanelWindows();
  EXPECT_TRUE(pages::HasRightPictureWindowMaker(kFinancePanel));
  EXPECT_TRUE(pages::HasRightPictureWindowMaker(kBigOrderPanel));
  EXPECT_FALSE(pages::HasRightPictureWindowMaker(40007));
  pages::CViewRight page;
  page.resize(240, 600);
  page.SelectRightPicture(kFinancePanel);
  auto* finance = dynamic_cast<CDefFinance*>(page.FindWindow(kFinancePanel));
  ASSERT_NE(finance, nullptr) << "the picture's window is the finance panel";
  page.SelectRightPicture(kFinancePanel);
  EXPECT_EQ(page.FindWindow(kFinancePanel), finance) << "made once";
  views::PanelPageCommand show;
  show.rect = QRect(0, 0, 200, 300);
  show.stock = &m_stock;
  EXPECT_EQ(page.DoPageCommand(kFinancePanel, &show), 1);
  EXPECT_EQ(finance->Stock(), &m_stock) << "shown with the page's instrument";
  page.SelectRightPicture(kBidAskPanel);
  views::PanelPageCommand request;
  request.code = kBidAskPanel;
  request.stock = &m_stock;
  request.tag = 2;
  EXPECT_EQ(page.DoPageCommand(kBidAskPanel, &request), 1);
  EXPECT_EQ(request.request.size(), 36u);
  pages::InstallRightPictureWindowMaker({});
  pages::InstallRightPictureActivator({});
}

}  // namespace
