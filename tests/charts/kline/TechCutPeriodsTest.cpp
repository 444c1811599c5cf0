// The K-line page over the sample store on every period: each period shows the local bars of that
// period (minute periods in buckets of their length, weeks and months as calendar groups), every
// pane is laid out and scaled afresh after the switch, and the title names the bar's time.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineCutMakers.h"
#include "formula/compiler/HostAllocator.h"
#include "marketdata/CBarCompressor.h"
#include "marketdata/StockLookup.h"
#include "settings/CSysConfig.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/controls/Pictures.h"
#include "views/CZQBaseView.h"

namespace charts {
namespace {

using marketdata::DayRecord;

// The most bars one trading day holds on each minute period (09:30-11:30, 13:00-15:00).
int MostBarsPerDay(int period) {
  switch (period) {
    case kPeriod1Min: return 240;
    case kPeriod5Min: return 48;
    case kPeriod15Min: return 16;
    case kPeriod30Min: return 8;
    case kPeriod60Min: return 4;
    default: return 2;  // 180 minutes: the morning and the afternoon
  }
}

TEST(TechCutPeriods, EveryPeriodShowsTheLocalBarsOfThatPeriod) {
  storeformula::OpenSampleStore();
  ASSERT_FALSE(HasFatalFailure());
  formula::ScopedHostAllocator allocator;
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  std::vector<foundation::CStockRecord*> shares;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 0);
  InstallKLineCutMakers();
  views::CZQBaseView view;
  view.resize(900, 600);
  view.show();
  ASSERT_TRUE(view.ShowMainCut(views::MainCut::kKLine, shares[0], 0));
  auto* cut = dynamic_cast<CCutTechAnalysis*>(view.GetMainObject());
  ASSERT_NE(cut, nullptr);
  QRect rect;
  view.GetDrawRect(rect);
  cut->SetRectInView(rect, &view);
  const std::size_t days = cut->MainData()->Bars().size();

  for (int period : {kPeriod1Min, kPeriod5Min, kPeriod15Min, kPeriod30Min, kPeriod60Min, kPeriod180Min, kPeriodWeek,
                     kPeriodMonth, kPeriodDay}) {
    SCOPED_TRACE(period);
    cut->SetPeriod(period, nullptr, &view, true);
    const std::span<const DayRecord> bars = cut->MainData()->Bars();
    ASSERT_GT(bars.size(), 1u);
    const bool minutes = TechPeriod{period}.IsMinuteType();
    std::map<std::uint32_t, int> perDay;
    for (std::size_t i = 0; i < bars.size(); ++i) {
      EXPECT_EQ(marketdata::IsMinuteDate(bars[i].date), minutes) << bars[i].date;
      if (i > 0) EXPECT_LT(bars[i - 1].date, bars[i].date);
      ++perDay[marketdata::DayOfDateKey(bars[i].date)];
      if (i == 0) continue;
      if (period == kPeriodWeek) EXPECT_FALSE(marketdata::CBarCompressor::SameWeek(bars[i - 1].date, bars[i].date));
      if (period == kPeriodMonth) EXPECT_NE(bars[i - 1].date / 100, bars[i].date / 100);
    }
    if (minutes) {
      for (const auto& [day, count] : perDay) EXPECT_LE(count, MostBarsPerDay(period)) << day;
      EXPECT_EQ(perDay.rbegin()->second, MostBarsPerDay(period));
    }
    if (period == kPeriodDay) EXPECT_EQ(bars.size(), days);
    // The panes take the new bars whole, however many there are, and scale to them.
    CDrawTechKLine* main = cut->GetMainPane();
    EXPECT_EQ(main->GetTotalCount(), static_cast<int>(bars.size()));
    EXPECT_LT(main->RangeMin(), main->RangeMax());
    CDrawTechKLine* volume = cut->FindPane(kPaneVolume);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetTotalCount(), static_cast<int>(bars.size()));
  }
  cut->SetPeriod(kPeriod60Min, nullptr, &view, true);
  testpictures::Keep(view.grab().toImage(), "kline-60-minutes");
  view.ReleaseContents();
  RemoveKLineCutMakers();
  storeformula::CloseSampleStore();
}

// The index form: the given index in an area of its own under the price pane, with its local bars
// aligned to the instrument's. Without a given one the market's built-in index is taken, which the
// sample code tables do not hold: no index pane then.
TEST(TechCutPeriods, TheIndexFormShowsTheIndexInAnAreaOfItsOwn) {
  storeformula::OpenSampleStore();
  ASSERT_FALSE(HasFatalFailure());
  std::vector<foundation::CStockRecord*> shares;
  std::vector<foundation::CStockRecord*> indices;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 1);
  ASSERT_GT(marketdata::GetStocksOfType(0x1100, indices), 0);

  CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, shares[0], 3, kPeriodDay, indices[0]);
  CDrawTechKLine* index = cut.FindPane(kPaneIndex);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->Name(), "KLINE");
  EXPECT_EQ(cut.GetSecondPane(), index);
  EXPECT_EQ(cut.PaneAreas().size(), 2u);
  ASSERT_EQ(cut.Series().size(), 2u);
  EXPECT_EQ(index->GetKLineData(), cut.Series()[1].get());
  EXPECT_EQ(cut.Series()[1]->Code(), indices[0]->Code());
  EXPECT_GT(cut.Series()[1]->Count(), 0);
  // Another instrument of a market whose index the code tables lack keeps the index shown.
  cut.ChangeStock(shares[1]);
  EXPECT_EQ(cut.Series()[1]->Code(), indices[0]->Code());

  EXPECT_EQ(CCutTechAnalysis::MarketIndexOf(shares[0]->Code()), nullptr);
  CCutTechAnalysis plain(QRect(0, 0, 800, 600), nullptr, shares[0], 3, kPeriodDay, nullptr);
  EXPECT_EQ(plain.FindPane(kPaneIndex), nullptr);
  EXPECT_EQ(plain.GetSecondPane(), plain.GetMainPane());
  storeformula::CloseSampleStore();
}

}  // namespace
}  // namespace charts
