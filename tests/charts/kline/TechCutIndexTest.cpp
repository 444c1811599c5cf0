// The index form of the K-line page over the sample store: the index in an area of its own.

#include <gtest/gtest.h>

#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "marketdata/StockLookup.h"
#include "tests/childframe/StoreFormulaFixture.h"

namespace charts {
namespace {

// The index form: the given index in an area of its own under the price pane, with its local bars.
// Without a given one the market's built-in index is taken, which the sample code tables list
// under the exchange's code (000001).
TEST(TechCutIndex, TheIndexFormShowsTheIndexInAnAreaOfItsOwn) {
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

  const foundation::CStockRecord* market = CCutTechAnalysis::MarketIndexOf(shares[0]->Code());
  ASSERT_NE(market, nullptr);
  EXPECT_EQ(market->Code(), foundation::StockCode(0x1100, "000001"));
  CCutTechAnalysis plain(QRect(0, 0, 800, 600), nullptr, shares[0], 3, kPeriodDay, nullptr);
  ASSERT_NE(plain.FindPane(kPaneIndex), nullptr);
  EXPECT_EQ(plain.GetSecondPane(), plain.FindPane(kPaneIndex));
  EXPECT_EQ(plain.Series()[1]->Code(), market->Code());
  storeformula::CloseSampleStore();
}

}  // namespace
}  // namespace charts
