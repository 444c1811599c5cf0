// The K-line page asks for the instruments its formulas read: one code list of the known ones and
// one reference-data request of every entry, both left out when the formulas read nothing else.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "formula/compiler/CExpression.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"
#include "tests/childframe/StoreFormulaFixture.h"

namespace charts {
namespace {

formula::DataRequest Request(std::int32_t kind, const foundation::StockCode& code, std::uint16_t period) {
  formula::DataRequest request;
  request.kind = kind;
  const auto bytes = code.ToBytes();
  for (std::size_t i = 0; i < request.stockCode.size(); ++i) request.stockCode[i] = static_cast<std::uint8_t>(bytes[i]);
  request.periodCode = period;
  request.periodCount = 1;
  return request;
}

TEST(TechCutReferenced, FormulasThatReadOtherInstrumentsAddTheirRequests) {
  storeformula::OpenSampleStore();
  ASSERT_FALSE(HasFatalFailure());
  std::vector<foundation::CStockRecord*> shares;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 2);
  CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, shares[0], 3, kPeriodDay, 0, 0, nullptr);
  EXPECT_TRUE(cut.BuildReferencedRequests(4).empty());

  formula::CExpression expression;
  expression.SetName("REFS");
  expression.SetKindByte(1);
  const foundation::StockCode unknown(0x1101, "999999");
  expression.GetDataRequests() = {Request(1, shares[1]->Code(), 6), Request(2, {}, 3), Request(1, unknown, 6),
                                  Request(1, shares[1]->Code(), 7)};
  auto kind = std::make_unique<CTechAnalysisObj>();
  ASSERT_TRUE(kind->SetFormulaFromExpression(&expression));
  CDrawTechKLine* pane = cut.FindPane(kPaneVolume);
  ASSERT_NE(pane, nullptr);
  pane->SetMainKind(std::move(kind), nullptr);

  const std::vector<ReferencedEntry> entries = cut.ListReferencedStocks();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].code, shares[1]->Code());
  EXPECT_EQ(entries[1].code, shares[0]->Code());  // another period of the page's own instrument
  EXPECT_TRUE(entries[2].code.IsNull());          // not in the code tables
  EXPECT_EQ(entries[0].parameter, 0x10006u);

  const childframe::RequestList requests = cut.BuildReferencedRequests(4);
  ASSERT_EQ(requests.size(), 2u);
  // The list: the two known instruments once each; the reference data: all four entries.
  const std::vector<foundation::StockCode> listed{shares[1]->Code(), shares[0]->Code()};
  EXPECT_EQ(requests[0], BuildReferencedListRequest(4, listed));
  EXPECT_EQ(requests[1], BuildReferenceDataRequest(4, shares[0]->Code(), entries));
  EXPECT_EQ(requests[1].size(), 36u + 12u * 4u);
  pane->SetMainKind(nullptr, nullptr);
  storeformula::CloseSampleStore();
}

}  // namespace
}  // namespace charts
