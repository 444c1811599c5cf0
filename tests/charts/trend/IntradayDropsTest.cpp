// Items dragged onto the intraday page reach its cut through the page's drag: a formula from the
// formula lists arrives by its name and becomes the indicator of the volume pane, an instrument
// by its record and is laid over the trend. A full-page refresh asks for today's trend once, a cut
// shown again without a point asks for it anew, and the page menu marks the lower pane shown and
// offers 总持指标 only for futures.

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>
#include <memory>
#include <string>

#include "charts/kline/CTechAnalysisObj.h"
#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/CDrawTVolume.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/HostAllocator.h"
#include "platform/ItemDrag.h"
#include "platform/Messages.h"
#include "settings/CurrentStock.h"
#include "tests/charts/trend/IntradayCutFixture.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/settings/PublishedFormulas.h"

namespace {

using charts::CCutStockTrend;

class IntradayDropsTest : public IntradayCutTest {
 protected:
  void SetUp() override {
    IntradayCutTest::SetUp();
    formula::SetPublishedMaps({nullptr, nullptr, storeformula::FilledRegistry()});
    published_ = std::make_unique<publishedtest::PublishedFormulas>();
    expression_ = std::make_unique<formula::CExpression>();
    expression_->SetName("MV");
    expression_->SetKindByte(1);
    formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&source_);
    ASSERT_EQ(expression_->CompileFormula("VV:VOL,COLORFFFF00;"), 0);
    formula::ExchangeDefaultDataSource(previous);
    published_->Publish("1MV", expression_.get());
  }
  void TearDown() override {
    platform::ItemDrag::Cancel();
    ClearPage();
    published_.reset();
    formula::SetPublishedMaps({});
    IntradayCutTest::TearDown();
  }
  // The item let go over the middle of the page, as the formula lists and the quote lists drag.
  void DragOntoPage(platform::DraggedItem item) {
    platform::ItemDrag::Begin(nullptr, std::move(item));
    const QPoint middle = view.mapToGlobal(view.rect().center());
    platform::ItemDrag::Move(middle);
    platform::ItemDrag::Release(middle);
  }

  formula::ScopedHostAllocator allocator_;
  std::unique_ptr<publishedtest::PublishedFormulas> published_;
  formula::CZQDataSource source_;
  std::unique_ptr<formula::CExpression> expression_;
};

TEST_F(IntradayDropsTest, AFormulaAndAnInstrumentDraggedOntoThePageReachTheCut) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  FillDay(cut, 60, QRect(0, 0, 640, 480));
  // The fault: the page's record was read as the cut's own notice, and the name's characters as a formula.
  platform::DraggedItem formula;
  formula.kind = platform::kDraggedFormula;
  formula.name = "MV";
  formula.formulaKind = 1;
  DragOntoPage(formula);
  ASSERT_NE(cut.VolumePane()->MainChart(), nullptr);
  EXPECT_EQ(cut.VolumePane()->MainChart()->GetExpression(), expression_.get());
  EXPECT_EQ(cut.PaneFormulas()[1], "MV");
  // A name the formula lists do not hold changes nothing.
  platform::DraggedItem unknown = formula;
  unknown.name = "NOSUCH";
  DragOntoPage(unknown);
  EXPECT_EQ(cut.VolumePane()->MainChart()->GetExpression(), expression_.get());

  // An instrument of the quote lists, by its code: laid over the trend.
  EXPECT_FALSE(cut.HasOverlays());
  platform::DraggedItem share;
  share.kind = platform::kDraggedInstrument;
  share.code = kIndex.ToBytes();
  DragOntoPage(share);
  ASSERT_TRUE(cut.HasOverlays());
  // The fault: the overlay mapped its points over the pane's whole rectangle, scales included, so
  // its line ran across the price labels. It draws in the trend pane's drawing area.
  const charts::CDrawTOverlayTrend* overlay = cut.Overlays().front();
  ASSERT_NE(cut.TrendPane(), nullptr);
  const QRect area = cut.TrendPane()->GetPainterRect();
  ASSERT_FALSE(area.isEmpty());
  EXPECT_EQ(overlay->GetPainterRect(), area);
  EXPECT_LT(area.width(), cut.TrendPane()->GetObjectRect().width()) << "the pane's scales lie beside its drawing area";
}

// The fault: an indicator's name typed on the intraday page and Enter changed nothing (the K-line
// page took it). The name now goes onto the volume pane; a name of no formula leaves the key to
// the page.
TEST_F(IntradayDropsTest, AnIndicatorNameTypedAndEnterGoesOntoTheVolumePane) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  FillDay(cut, 60, QRect(0, 0, 640, 480));
  constexpr int kEnter = 13;
  settings::CurrentRequest().text = "NOSUCH";
  EXPECT_EQ(cut.OnCursorKey(kEnter, 0, 0, &view), 0);
  settings::CurrentRequest().text = "MV";
  EXPECT_EQ(cut.OnCursorKey(kEnter, 0, 0, &view), 1);
  ASSERT_NE(cut.VolumePane()->MainChart(), nullptr);
  EXPECT_EQ(cut.VolumePane()->MainChart()->GetExpression(), expression_.get());
  EXPECT_EQ(cut.PaneFormulas()[1], "MV");
  EXPECT_TRUE(settings::CurrentRequest().text.empty());
  // Nothing typed: Enter is left to the page.
  EXPECT_EQ(cut.OnCursorKey(kEnter, 0, 0, &view), 0);
  settings::CurrentRequest().text.clear();
}

TEST_F(IntradayDropsTest, AFullPageRefreshAsksForTodaysTrendOnce) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  FillDay(cut, 30, QRect(0, 0, 640, 480));
  roadtest::RecordingAnswerer local;
  childframe::DiscardPendingBatches();
  cut.RequestData();
  childframe::SendPendingBatches();
  int today = 0;
  int requests = 0;
  for (const std::string& packet : local.packets) {
    std::vector<std::span<const std::byte>> parts;
    if (!foundation::SplitCombinedPacket(roadtest::Bytes(packet), parts)) continue;
    for (const auto& part : parts) {
      ++requests;
      today += foundation::PacketTypeOf(part) == 0x0E06 ? 1 : 0;
    }
  }
  EXPECT_GT(requests, 1);
  EXPECT_EQ(today, 1);
}

// The fault: the intraday page left for the K-line page (F5) before its trend came and shown
// again (F5) stayed empty, the cut asking nothing for the instrument it already held. Without a
// point it asks again; with its points it does not.
TEST_F(IntradayDropsTest, ShownAgainWithoutPointsTheCutAsksForTodaysTrend) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  cut.AttachToView(&view, true);
  view.SetMainObject(&cut);
  roadtest::RecordingAnswerer local;
  const auto todayAsked = [&local] {
    childframe::SendPendingBatches();
    int today = 0;
    for (const std::string& packet : local.packets) {
      std::vector<std::span<const std::byte>> parts;
      if (!foundation::SplitCombinedPacket(roadtest::Bytes(packet), parts)) continue;
      for (const auto& part : parts) today += foundation::PacketTypeOf(part) == 0x0E06 ? 1 : 0;
    }
    local.packets.clear();
    return today;
  };
  childframe::DiscardPendingBatches();
  cut.SetCutStock(&stock);
  EXPECT_EQ(todayAsked(), 1);
  FillDay(cut, 30, QRect(0, 0, 640, 480));
  childframe::DiscardPendingBatches();
  local.packets.clear();
  cut.SetCutStock(&stock);
  EXPECT_EQ(todayAsked(), 0);
  EXPECT_EQ(cut.Series().Count(), 30);
  ClearPage();
}

TEST_F(IntradayDropsTest, ThePageMenuMarksTheLowerPaneAndOffersOpenInterestOnlyForFutures) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  FillDay(cut, 30, QRect(0, 0, 640, 480));
  cut.SetLowerKind(charts::kLowerVolumeRatio, false);
  QMenu menu;
  for (std::uint32_t command : {28403u, 28404u, 28405u, 28406u}) {
    platform::SetCommandId(menu.addAction(QString::number(command)), command);
  }
  views::CViewObject& main = cut;
  main.UpdateMenuChecks(&menu);
  EXPECT_EQ(platform::FindCommandAction(menu, 28406), nullptr);
  for (std::uint32_t command : {28403u, 28404u, 28405u}) {
    QAction* action = platform::FindCommandAction(menu, command);
    ASSERT_NE(action, nullptr) << command;
    EXPECT_EQ(action->isChecked(), command == 28404u) << command;
  }
}

}  // namespace
