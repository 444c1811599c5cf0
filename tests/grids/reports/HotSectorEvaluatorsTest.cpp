// The hot-sector report's statistics as the calculation engine computes them: the request over the
// sector list and the quote map, and each column's evaluator over a sector's members with their
// received quotes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "formula/builtins/DrawingRegistration.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaValue.h"
#include "grids/reports/HotSectorEvaluators.h"

namespace {

class SourceContext : public formula::CExpressionBase {
 public:
  formula::CZQDataSource* GetCurrentSource() const override { return &source; }
  mutable formula::CZQDataSource source;
};

foundation::CStockRecord MemberOf(const std::string& code, std::int32_t previousClose) {
  foundation::CStockRecord record;
  record.SetCode(foundation::StockCode(0x1101, code));
  record.SetPreviousClose(previousClose);
  return record;
}

grids::QuoteSnapshot QuoteOf(const std::string& code, std::int32_t open, std::int32_t latest, std::int32_t hands,
                           float amount) {
  grids::QuoteSnapshot quote;
  quote.code = foundation::StockCode(0x1101, code);
  quote.open = open;
  quote.latest = latest;
  quote.hands = hands;
  quote.amount = amount;
  return quote;
}

class HotSectorEvaluatorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formula::RegisterDrawingBodies();
    auto bank = std::make_unique<grids::SectorMembers>();
    bank->name = "银行";
    bank->members = {MemberOf("600000", 1000), MemberOf("600036", 2000), MemberOf("600016", 500)};
    auto empty = std::make_unique<grids::SectorMembers>();
    empty->name = "空板块";
    m_set.Sectors().push_back(std::move(bank));
    m_set.Sectors().push_back(std::move(empty));
    // 600000 up 10 %, 600036 down 5 % (volumes in shares, as the server's rows of securities);
    // 600016 has no quote.
    m_set.Quotes()["600000"] = QuoteOf("600000", 1010, 1100, 30000, 33000.0F);
    m_set.Quotes()["600036"] = QuoteOf("600036", 1990, 1900, 10000, 19000.0F);
    m_set.Quotes()["601398"] = QuoteOf("601398", 500, 510, 10, 510.0F);
  }

  grids::SectorQuoteSet m_set;
};

TEST_F(HotSectorEvaluatorsTest, RequestCarriesTheSectorsTheQuotedMembersAndTheTenColumns) {
  formula::CalcRequest request;
  grids::FillSectorStatisticsRequest(request, m_set);
  EXPECT_EQ(request.GetKind(), formula::kRequestSectorStatistics);
  ASSERT_EQ(request.Sectors().size(), 2u);
  EXPECT_EQ(request.Sectors()[0].name, "银行");
  EXPECT_EQ(request.Sectors()[0].members, (std::vector<std::string>{"600000", "600036", "600016"}));
  EXPECT_TRUE(request.Sectors()[1].members.empty());
  EXPECT_EQ(request.CodeMap().size(), 2u) << "only members with a quote are handed over";
  EXPECT_TRUE(request.CodeMap().contains("600000"));
  EXPECT_FALSE(request.CodeMap().contains("600016"));
  ASSERT_EQ(request.Columns().size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(request.Columns()[i].key, 11364 + static_cast<int>(i));
    EXPECT_TRUE(static_cast<bool>(request.Columns()[i].callback));
  }

  formula::CalcRequest adjusted;
  adjusted.SetKind(formula::kRequestAdjusted);
  grids::FillSectorStatisticsRequest(adjusted, m_set);
  EXPECT_EQ(adjusted.GetKind(), 0x2020);
}

TEST_F(HotSectorEvaluatorsTest, EachColumnComputesOverTheQuotedMembers) {
  formula::CalcRequest request;
  grids::FillSectorStatisticsRequest(request, m_set);
  // The list the engine hands over: the sector's members that are in the code map, in order.
  std::vector<foundation::CStockRecord> list;
  for (const std::string& code : request.Sectors()[0].members) {
    const auto found = request.CodeMap().find(code);
    if (found != request.CodeMap().end()) list.push_back(found->second);
  }
  ASSERT_EQ(list.size(), 2u);
  SourceContext context;
  struct Case {
    std::int32_t id;
    double value;
    bool listValue;
  };
  const Case cases[] = {
      {11364, (10.0 - 5.0) / 2, true},  // 涨幅(%)
      {11366, 300 + 100, true},         // 成交量 in hands of 100 shares
      {11367, 33000.0 + 19000.0, true}, // 成交金额
      {11371, 0, false},                // 领涨股票: the first member, by its position
      {11372, 1, false},                // 领跌股票
      {11373, 2, true},                 // 股票数
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const formula::ColumnEvaluator& column = request.Columns()[static_cast<std::size_t>(c.id - 11364)];
    std::int32_t status = 0;
    const double value = column.callback(&context, nullptr, -1, &list, &status);
    EXPECT_DOUBLE_EQ(value, c.value);
    EXPECT_EQ(status == -10000 || status == -20000, c.listValue) << status;
  }
  // Only 600000, which rose: it leads the gainers, and no member fell, so the losers' cell stays
  // empty (not a position of -1 shown as a number); only 600036, which fell, the other way round.
  for (const auto& [code, gainer, loser] : {std::tuple{"600000", 0.0, formula::InvalidValue},
                                            std::tuple{"600036", formula::InvalidValue, 0.0}}) {
    SCOPED_TRACE(code);
    const std::vector<foundation::CStockRecord> one = {request.CodeMap().at(code)};
    std::int32_t status = 0;
    EXPECT_EQ(request.Columns()[11371 - 11364].callback(&context, nullptr, -1, &one, &status), gainer);
    EXPECT_EQ(request.Columns()[11372 - 11364].callback(&context, nullptr, -1, &one, &status), loser);
  }
  // Without members there is no value.
  const std::vector<foundation::CStockRecord> none;
  std::int32_t status = 0;
  EXPECT_EQ(request.Columns()[0].callback(&context, nullptr, -1, &none, &status), formula::InvalidValue);
  EXPECT_EQ(request.Columns()[0].callback(&context, nullptr, -1, nullptr, &status), formula::InvalidValue);
}

TEST_F(HotSectorEvaluatorsTest, QuotesAreCopiedIntoTheRequest) {
  formula::CalcRequest request;
  grids::FillSectorStatisticsRequest(request, m_set);
  const std::vector<foundation::CStockRecord> list = {MemberOf("600000", 1000)};
  m_set.Quotes().clear();  // a later answer empties the map while the engine runs
  SourceContext context;
  std::int32_t status = 0;
  EXPECT_DOUBLE_EQ(request.Columns()[0].callback(&context, nullptr, -1, &list, &status), 10.0);
}

}  // namespace
