// The cost-distribution picture beside a K-line page: the page's price figure hands it its window,
// scale and cursor bar under the display options that ask for it, a page of another period makes
// it say that it needs day bars, and once the page is gone the picture shows its own bars again.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <memory>

#include "charts/draw/CChartDC.h"
#include "charts/kline/KLineCostPane.h"
#include "charts/panels/CDrawSmallCost.h"
#include "formula/compiler/SeriesSupport.h"
#include "settings/DisplayFlags.h"
#include "tests/charts/kline/TechPageFixture.h"
#include "views/CViewObject.h"

namespace {

using charts::techpage::RisingBars;

// A right-hand panel that names the picture for the id 40008 only.
class PanelStub : public views::CViewObject {
 public:
  explicit PanelStub(views::CViewObject* picture) : m_picture(picture) {}
  views::CZQView* GetView() const override { return nullptr; }
  views::CViewObject* GetChildObject(int id) const override { return id == charts::kCostPaneObject ? m_picture : nullptr; }

 private:
  views::CViewObject* m_picture;
};

// A page view with that panel beside it.
class PageView : public views::CZQBaseView {
 public:
  views::CViewObject* GetRightPanelManager() const override { return panel; }
  views::CViewObject* panel = nullptr;
};

class CostPaneTest : public charts::techpage::TechPageFixture {
 protected:
  std::unique_ptr<charts::CCutTechAnalysis> MakePage(int period, int count) {
    view_.resize(800, 600);
    QRect area;
    view_.GetDrawRect(area);
    auto cut = std::make_unique<charts::CCutTechAnalysis>(area, &view_, &stock_, 3, period, 0, 0, nullptr);
    cut->SetRectInView(area, nullptr);
    cut->TakeBars(*cut->MainData(), RisingBars(count));
    return cut;
  }
  void SetOptions(std::uint32_t on, std::uint32_t off) {
    config_->SetFlags(on, 0);
    config_->ClearFlags(off, 0);
  }

  charts::CDrawSmallCost pane_;
  PanelStub panel_{&pane_};
  PageView view_;
};

constexpr std::uint32_t kShown = settings::display_flag::kCostDisplay;
constexpr std::uint32_t kInside = settings::display_flag::kCostSwitch;

// Which options and periods feed the picture, and what it then shows at the page's cursor bar.
TEST_F(CostPaneTest, TheDailyPageFeedsThePictureAtItsCursorBarAndScale) {
  const struct {
    const char* name;
    std::uint32_t on;
    std::uint32_t off;
    int period;
    bool panel;
    bool fed;
    bool text;
  } cases[] = {
      {"shown beside the daily page", kShown, kInside, 6, true, true, false},
      {"drawn inside the price figure instead", kShown | kInside, 0, 6, true, false, false},
      {"not shown", 0, kShown | kInside, 6, true, false, false},
      {"no picture beside the page", kShown, kInside, 6, false, false, false},
      {"a weekly page", kShown, kInside, 7, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    charts::CDrawSmallCost pane;
    PanelStub panel(&pane);
    pane.SetRectInView(QRect(0, 0, 200, 400), nullptr);
    view_.panel = c.panel ? &panel : nullptr;
    SetOptions(c.on, c.off);
    auto cut = MakePage(c.period, 300);
    const int bar = cut->GetBarCount() - 20;
    cut->SetCursorBar(bar, -1, &view_);
    EXPECT_EQ(pane.IsFed(), c.fed);
    EXPECT_EQ(pane.ShowsDailyOnlyText(), c.text);
    if (!c.fed || c.text) {
      EXPECT_FALSE(pane.HasDistribution());
      continue;
    }
    ASSERT_TRUE(pane.HasDistribution());
    EXPECT_EQ(pane.FedCursorDate(), cut->MainData()->Bars()[static_cast<std::size_t>(bar)].date);
    const charts::CDrawTechKLine* price = cut->GetMainPane();
    EXPECT_EQ(pane.RangeHigh(), price->RangeMax()) << "the price figure's scale";
    EXPECT_EQ(pane.RangeLow(), price->RangeMin());
    // The cursor moves: the picture follows it.
    cut->SetCursorBar(bar - 10, -1, &view_);
    EXPECT_EQ(pane.FedCursorDate(), cut->MainData()->Bars()[static_cast<std::size_t>(bar - 10)].date);
  }
  view_.panel = nullptr;
}

// The weekly page's picture holds the text only; the daily page's picture is painted in its plot.
TEST_F(CostPaneTest, ThePicturePaintsTheDistributionOrTheDailyOnlyText) {
  EXPECT_STREQ(charts::kCostDailyOnlyText, "移动成本分布\r只能在日线图上显示");
  charts::ApplyPainterColorScheme();
  SetOptions(kShown, kInside);
  view_.panel = &panel_;
  pane_.SetRectInView(QRect(0, 0, 200, 400), nullptr);
  for (const int period : {6, 7}) {
    auto cut = MakePage(period, 300);
    cut->SetCursorBar(cut->GetBarCount() - 1, -1, &view_);
    QImage image(202, 402, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      charts::CChartDC dc(painter);
      pane_.OnDraw(dc, QRect());
    }
    image.save(QString("cost-pane-period-%1.png").arg(period));
    // The distribution fills rows of the plot; the text lies in the middle band only.
    int litTop = 0, litMiddle = 0;
    for (int y = 10; y < 120; ++y) {
      for (int x = 5; x < 195; ++x) litTop += image.pixel(x, y) != QColor(Qt::black).rgb();
    }
    for (int y = 170; y < 230; ++y) {
      for (int x = 5; x < 195; ++x) litMiddle += image.pixel(x, y) != QColor(Qt::black).rgb();
    }
    EXPECT_GT(litMiddle, 0) << period;
    if (period == 7) EXPECT_EQ(litTop, 0) << "nothing but the text";
  }
  view_.panel = nullptr;
}

// Fault pinned: the summary's four lines were given 64 pixels below the plot, fewer than they take:
// the date ran over the lowest price at the plot's corner. Every line stands whole below the plot.
TEST_F(CostPaneTest, TheSummaryLinesStandWholeBelowThePlot) {
  charts::ApplyPainterColorScheme();
  SetOptions(kShown, kInside);
  view_.panel = &panel_;
  const QRect rect(0, 0, 200, 400);
  pane_.SetRectInView(rect, nullptr);
  auto cut = MakePage(6, 300);
  cut->SetCursorBar(cut->GetBarCount() - 1, -1, &view_);
  ASSERT_TRUE(pane_.HasDistribution());
  QImage image(rect.width() + 2, rect.height() + 2, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    charts::CChartDC dc(painter);
    pane_.OnDraw(dc, QRect());
  }
  const QRect plot = pane_.PlotRect();
  const int summary = charts::CostSummaryHeight(&image);
  EXPECT_LE(plot.bottom() + summary, rect.bottom() + 1) << "room for four lines of " << summary / 4 << " pixels";
  // The lines are written there: each band of a line holds text.
  const int line = (summary - 3) / 4;
  for (int n = 0; n < 4; ++n) {
    const int top = rect.bottom() - (4 - n) * line;
    int ink = 0;
    for (int y = top; y < top + line; ++y) {
      for (int x = 2; x < 150; ++x) ink += (image.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    }
    EXPECT_GT(ink, 0) << "line " << n;
    EXPECT_GT(top, plot.bottom()) << "line " << n;
  }
  view_.panel = nullptr;
}

// 成本分布 chosen: the page's command comes before the option that shows the picture is switched
// on, so the page feeds the picture once the command is over; a page deleted by then feeds nothing.
TEST_F(CostPaneTest, ChoosingThePictureFeedsItOnceTheCommandIsOver) {
  view_.panel = &panel_;
  pane_.SetRectInView(QRect(0, 0, 200, 400), nullptr);
  for (const bool pageStays : {true, false}) {
    SetOptions(0, kShown | kInside);
    auto cut = MakePage(6, 300);
    EXPECT_EQ(cut->OnCutCommand(static_cast<std::uint32_t>(charts::kCostPaneObject)), 1);
    SetOptions(kShown, 0);
    if (!pageStays) cut.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(pane_.IsFed(), pageStays);
    if (pageStays) {
      EXPECT_EQ(pane_.FedCursorDate(), cut->MainData()->Bars().back().date) << "the last bar without a cursor";
    }
  }
  view_.panel = nullptr;
}

// The page goes: the picture no longer reads anything of it and shows its own bars again.
TEST_F(CostPaneTest, ThePictureForgetsAPageThatIsGone) {
  SetOptions(kShown, kInside);
  view_.panel = &panel_;
  pane_.SetRectInView(QRect(0, 0, 200, 400), nullptr);
  std::vector<marketdata::DayRecord> own = RisingBars(50);
  pane_.SetBars(own);
  auto cut = MakePage(6, 300);
  cut->SetCursorBar(100, -1, &view_);
  ASSERT_TRUE(pane_.IsFed());
  cut.reset();
  EXPECT_FALSE(pane_.IsFed());
  QImage image(202, 402, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    charts::CChartDC dc(painter);
    pane_.OnDraw(dc, QRect());
  }
  EXPECT_TRUE(pane_.HasDistribution());
  EXPECT_EQ(pane_.RangeHigh(), own.back().high) << "its own bars' range again";
  // Options that no longer ask for the picture end a living page's feed the same way.
  cut = MakePage(6, 300);
  cut->SetCursorBar(100, -1, &view_);
  ASSERT_TRUE(pane_.IsFed());
  SetOptions(kShown | kInside, 0);
  EXPECT_FALSE(pane_.IsFed());
  view_.panel = nullptr;
}

}  // namespace
