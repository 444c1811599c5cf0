// The intraday cut's volume-pane button, its cursor mode and cancelling, the line-study commands
// offered to its panes, the names and the instrument under a point, its style copied into a page
// record, and the history-day page.

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/TrendCutMakers.h"
#include "platform/ByteReader.h"
#include "platform/PopupMenu.h"
#include "tests/charts/trend/IntradayCutFixture.h"

namespace {

using charts::CCutStockTrend;

class IntradayCutModesTest : public IntradayCutTest {
 protected:
  void TearDown() override {
    ClearPage();
    IntradayCutTest::TearDown();
  }
  void Fill(CCutStockTrend& cut, int count) {
    FillDay(cut, count, QRect(0, 0, 640, 480));
    view.grab();
  }
};

TEST_F(IntradayCutModesTest, TheVolumePaneButtonChoosesTheLowerPane) {
  // Only the full forms carry the button.
  for (const std::uint32_t style : {charts::kTrendStyleCompact, charts::kTrendStyleHistory}) {
    CCutStockTrend other(QRect(0, 0, 640, 480), &view, &stock, style);
    EXPECT_EQ(other.VolumePane()->GetButtonStrip(), nullptr) << style;
  }
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  Fill(cut, 60);
  charts::CButtonStrip* strip = cut.VolumePane()->GetButtonStrip();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->Buttons().size(), 1u);
  const charts::ChartButton& button = *strip->Buttons().front();
  EXPECT_EQ(button.key, charts::kVolumeButtonKey);
  EXPECT_FALSE(button.normalBitmap.isNull());
  // Drawn at the right end of the volume pane's title line.
  ASSERT_FALSE(button.rect.isEmpty());
  const QRect pane = cut.VolumePane()->GetObjectRect();
  EXPECT_TRUE(pane.contains(button.rect.center()));
  EXPECT_LT(button.rect.top() - pane.top(), 4);
  EXPECT_GT(button.rect.left(), pane.center().x());

  struct Press {
    const char* what;
    std::uint32_t choice;
    int kind;
  };
  const Press presses[] = {{"the volume ratio", charts::kCmdLowerVolumeRatio, charts::kLowerVolumeRatio},
                           {"no choice", 0, charts::kLowerVolume},
                           {"the buy/sell force", charts::kCmdLowerBuySell, charts::kLowerBuySell}};
  for (const Press& p : presses) {
    if (cut.LowerKind() != charts::kLowerVolume) {
      // The button lies on the volume pane: back to it to press the button again.
      cut.SetLowerKind(charts::kLowerVolume, false);
      view.grab();
    }
    std::string items;
    std::string checked;
    platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
      items.clear();
      for (const QAction* action : menu.actions()) {
        items += (items.empty() ? "" : "|") + action->text().toStdString();
        if (action->isChecked()) checked = action->text().toStdString();
      }
      return p.choice;
    });
    const QPoint at = cut.VolumePane()->GetButtonStrip()->Buttons().front()->rect.center();
    EXPECT_EQ(cut.OnLButtonDown(0, at.x(), at.y(), &view), 1) << p.what;
    // A stock has no open interest to choose; the pane shown is checked.
    EXPECT_EQ(items, "分时走势|量比指标|买卖力道|行业新闻") << p.what;
    EXPECT_EQ(checked, "分时走势") << p.what;
    EXPECT_EQ(cut.LowerKind(), p.kind) << p.what;
  }
}

TEST_F(IntradayCutModesTest, TheCursorModeAndEscRemoveTheCursorPointAndTheDataWindow) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  Fill(cut, 60);
  settings::GetSysConfig()->SetFlags(charts::kCrossCursorOn, 0);
  cut.SetCursorPoint(10, -1, &view);
  ASSERT_EQ(cut.CursorBar(), 10);
  // The cursor point's values went to the view's data window.
  ASSERT_NE(view.DataWindow(), nullptr);
  EXPECT_TRUE(view.DataWindow()->IsShown());
  EXPECT_EQ(view.DataWindow()->Kind(), views::kDataWindowStock);
  EXPECT_EQ(view.DataWindow()->Lines()[2].value, "10.00");

  EXPECT_EQ(cut.SetCursorMode(0), 0);
  EXPECT_EQ(cut.CursorBar(), -1);
  EXPECT_EQ(cut.CursorState(), 0);
  EXPECT_FALSE(view.DataWindow()->IsShown());
  // Another mode is kept as mode + 1; without a cursor point the window stays hidden.
  EXPECT_EQ(cut.SetCursorMode(1), 2);
  EXPECT_FALSE(view.DataWindow()->IsShown());

  // Cancelling removes a shown cursor once; then there is nothing to cancel.
  cut.SetCursorMode(0);
  cut.SetCursorPoint(20, -1, &view);
  EXPECT_TRUE(view.DataWindow()->IsShown());
  EXPECT_EQ(cut.CancelCursor(), 1);
  EXPECT_EQ(cut.CursorBar(), -1);
  EXPECT_FALSE(view.DataWindow()->IsShown());
  EXPECT_EQ(cut.CancelCursor(), 0);
}

// The fault: the data window of a stock's cursor stayed over the pages the user went on to. It goes
// with the chart: another instrument on the page or another main chart hides it.
TEST_F(IntradayCutModesTest, TheDataWindowGoesWithAnotherInstrumentOrMainChart) {
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"another instrument", [this] { view.SetStock(&index); }},
      {"another main chart", [this] { view.ResetObjects(0); }},
  };
  for (const auto& [what, move] : moves) {
    CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
    Fill(cut, 60);
    settings::GetSysConfig()->SetFlags(charts::kCrossCursorOn, 0);
    cut.SetCursorPoint(20, -1, &view);
    ASSERT_NE(view.DataWindow(), nullptr) << what;
    ASSERT_TRUE(view.DataWindow()->IsShown()) << what;
    move();
    EXPECT_FALSE(view.DataWindow()->IsShown()) << what;
    ClearPage();
  }
}

TEST_F(IntradayCutModesTest, StudyCommandsGoToTheActivePaneElseToTheFirstVisiblePaneThatTakesThem) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  Fill(cut, 60);
  // Command 5 is taken by any pane asked with the force flag; 6 counts a pane's studies (none).
  struct Case {
    const char* what;
    views::CZQView* on;
    std::uint32_t command;
    int flag;
    int taken;
  };
  const Case cases[] = {{"forced, no active pane", &view, 5, 1, 1},
                        {"not forced, nothing selected", &view, 5, 0, 0},
                        {"no studies to count", &view, 6, 1, 0},
                        {"no view", nullptr, 5, 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(cut.DoStudyCommand(c.on, c.command, c.flag), c.taken) << c.what;
  // With an active pane only that pane is asked, and only while it is visible.
  cut.HitTest(cut.VolumePane()->GetPainterRect().center(), &view, false, 0);
  ASSERT_EQ(cut.ActivePane(), cut.VolumePane());
  EXPECT_EQ(cut.DoStudyCommand(&view, 5, 1), 1);
  cut.VolumePane()->SetVisibleByte(0);
  EXPECT_EQ(cut.DoStudyCommand(&view, 5, 1), 0);
  cut.VolumePane()->SetVisibleByte(1);
}

TEST_F(IntradayCutModesTest, TheNameTheInstrumentAndTheStyleOfTheCut) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  Fill(cut, 60);
  EXPECT_EQ(cut.GetNameAt(QPoint(10, 10)), "[分时走势]");

  const charts::CDrawTechKLine* trend = cut.TrendPane();
  const QPoint inside(static_cast<int>(trend->GetPointX(13)), trend->GetPainterRect().center().y());
  const QPoint beyond(static_cast<int>(trend->GetPointX(200)), trend->GetPainterRect().center().y());
  struct Case {
    const char* what;
    QPoint at;
    double price;
  };
  // Point 13 of the fixture's day is 10.03; point 200 has no trade yet.
  const Case cases[] = {{"a filled point", inside, 10.03}, {"a point beyond the series", beyond, 0.0}};
  for (const Case& c : cases) {
    charts::TrendPointStock out;
    out.price = -1.0;
    EXPECT_EQ(cut.GetPointInfo(0, c.at.x(), c.at.y(), &out), 0) << c.what;
    EXPECT_DOUBLE_EQ(out.price, c.price) << c.what;
    EXPECT_EQ(out.code.code, stock.Code().code) << c.what;
    EXPECT_EQ(out.name, stock.Name()) << c.what;
    EXPECT_EQ(out.previousClose, stock.PreviousClose()) << c.what;
  }

  std::uint32_t style = 0xDEAD;
  cut.CopyStyleTo(&style, 1);
  EXPECT_EQ(style, 0xDEADu);
  cut.StoreSettings(&style, 0);
  EXPECT_EQ(style, cut.GetStyle());
}

TEST_F(IntradayCutModesTest, TheHistoryDayPageShowsOneDayAloneAndGoesBackToToday) {
  charts::InstallTrendCutMakers();
  // Today's page first, the mouse resting on the volume pane's button.
  ASSERT_EQ(view.ShowHistoryDay(&stock, 0), 1);
  auto* cut = dynamic_cast<CCutStockTrend*>(view.GetMainObject());
  ASSERT_NE(cut, nullptr);
  EXPECT_FALSE(cut->HasStyle(charts::kTrendStyleHistory));
  cut->SetRectInView(QRect(0, 0, 640, 480), &view);
  view.grab();
  const QPoint button = cut->VolumePane()->GetButtonStrip()->Buttons().front()->rect.center();
  cut->OnMouseMove(0, button.x(), button.y(), &view);
  EXPECT_FALSE(cut->VolumePane()->GetButtonStrip()->HoverRect().isEmpty());

  ASSERT_EQ(view.ShowHistoryDay(&stock, 20241213), 1);
  ASSERT_EQ(view.GetMainObject(), cut);
  EXPECT_TRUE(cut->HasStyle(charts::kTrendStyleHistory));
  EXPECT_EQ(cut->HistoryDay(), 20241213);
  EXPECT_EQ(cut->HistoryTitle(), "浦发银行 600000  2024/12/13 五  历史分时");
  // Its request is the day's trend with the date.
  childframe::RequestList requests;
  childframe::StockItemList items;
  const childframe::RequestBuffer request = cut->BuildRequests(nullptr, 3, 0, &requests, &items);
  ASSERT_EQ(request.size(), 36u);
  EXPECT_TRUE(foundation::PacketTypeOf(request) == 0x0304 || foundation::PacketTypeOf(request) == 0x0309);
  platform::ByteReader reader(request);
  reader.Seek(28);
  std::int32_t date = 0;
  ASSERT_TRUE(reader.ReadI32LE(date));
  EXPECT_EQ(date, 20241213);
  // No buttons on a past day: the volume pane's is hidden, and so is its hover frame.
  const charts::CButtonStrip* strip = cut->VolumePane()->GetButtonStrip();
  ASSERT_NE(strip, nullptr);
  EXPECT_NE(strip->Buttons().front()->flags & charts::kButtonHidden, 0u);
  view.grab();
  EXPECT_TRUE(strip->HoverRect().isEmpty());

  // Today again: the flag and the buttons come back.
  EXPECT_TRUE(cut->SetCutHistoryDay(0));
  EXPECT_FALSE(cut->HasStyle(charts::kTrendStyleHistory));
  EXPECT_EQ(strip->Buttons().front()->flags & charts::kButtonHidden, 0u);
  EXPECT_TRUE(cut->HistoryTitle().empty());
  // Without an instrument nothing opens.
  EXPECT_EQ(view.ShowHistoryDay(nullptr, 20241213), 0);
  view.SetMainObject(nullptr);
  charts::RemoveTrendCutMakers();
}

}  // namespace
