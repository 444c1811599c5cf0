#include <gtest/gtest.h>

#include <string>

#include "charts/rightpanel/CDrawRStockName.h"
#include "charts/rightpanel/RightPanelRules.h"

namespace {

using namespace charts::rightpanel;

std::string Hex(const childframe::RequestBuffer& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::byte b : bytes) {
    const auto v = static_cast<unsigned>(b);
    out += digits[v >> 4];
    out += digits[v & 15];
  }
  return out;
}

TEST(RightPanelRulesTest, PanelKindChoosesTheFirstMode) {
  const struct {
    int kind;
    int mode;
  } cases[] = {{3, 40001}, {15, 40001}, {4, 40003}, {18, 40052}, {19, 40053}, {17, -1}, {5, -1}, {0, -1}};
  for (const auto& c : cases) EXPECT_EQ(FirstModeOfKind(c.kind), c.mode) << c.kind;
}

TEST(RightPanelRulesTest, ExpandBitsBelongToTheirModesOnly) {
  const struct {
    int mode;
    int bit;
  } cases[] = {{40001, 0}, {40004, 3}, {40030, 4}, {40005, 5}, {40031, 11}, {40034, 10}, {40000, -1}, {40010, -1}};
  for (const auto& c : cases) EXPECT_EQ(ExpandBitOfMode(c.mode), c.bit) << c.mode;
}

TEST(RightPanelRulesTest, MarketTypeChoosesQuotePanelAndDetailTable) {
  const struct {
    foundation::MarketType type;
    QuotePanel quote;
    int detail;
  } cases[] = {
      {0x1101, QuotePanel::kStockQuote1, 1}, {0x1100, QuotePanel::kIndexInfo, 1},
      {0x110E, QuotePanel::kIndexInfo, 1},   {0x1103, QuotePanel::kStockQuote2, 1},
      {0x1104, QuotePanel::kStockQuote3, 1}, {0x1208, QuotePanel::kStockQuote3, 2},
      {0x1200, QuotePanel::kIndexInfo, 2},   {0x1000, QuotePanel::kStockQuote1, 1},  // no exchange: no index
      {0x2101, QuotePanel::kOther, 1},       {0x4401, QuotePanel::kOther, 3},
      {0x5901, QuotePanel::kOther, 3},       {0x8001, QuotePanel::kOther, 4},
      {0x3001, QuotePanel::kNone, 0},
  };
  for (const auto& c : cases) {
    const PanelChoice choice = ChoosePanels(c.type);
    EXPECT_EQ(choice.quote, c.quote) << std::hex << c.type;
    EXPECT_EQ(choice.detail, c.detail) << std::hex << c.type;
  }
}

TEST(RightPanelRulesTest, DetailRowsAreShownRowsPlusTwoOrEighteen) {
  const struct {
    int rows;
    int wanted;
  } cases[] = {{0, 18}, {1, 18}, {2, 4}, {16, 18}, {30, 32}, {40000, 0x7FFF}};
  for (const auto& c : cases) EXPECT_EQ(DetailRowsWanted(c.rows), c.wanted) << c.rows;
}

TEST(RightPanelRulesTest, RequestBytesMatchTheirFixtures) {
  const foundation::StockCode share{0x1101, "600000"};
  const foundation::StockCode hk{0x2101, "00700"};
  // head: word, tag, kind byte, key, code, count, 0; then the body.
  const struct {
    const char* name;
    childframe::RequestBuffer bytes;
    const char* hex;
  } cases[] = {
      {"tick detail", BuildDetailRequest(kTickDetailRequest, share, 5, 0x11223344, 18, 77),
       "0306" "05" "00" "44332211" "0111363030303030" "0200" "0000"
       "0111363030303030" "1200" "0000" "00000000"},
      {"history tick detail", BuildDetailRequest(kHistoryTickDetailRequest, share, 5, 1, 18, 20261215),
       "0406" "05" "00" "01000000" "0111363030303030" "0300" "0000"
       "0111363030303030" "ffff" "0000" "5f293501" "00000000" "00000000"},
      {"big orders", BuildDetailRequest(kBigOrderRequest, share, -1, 2, 4, 0),
       "080b" "ff" "00" "02000000" "0111363030303030" "0200" "0000"
       "0111363030303030" "0400" "0000" "00000000"},
      {"single code", BuildSingleCodeRequest(hk, 7, 3),
       "060a" "07" "00" "03000000" "0121303037303020" "0100" "0000" "0121303037303020"},
      {"movement list", BuildMoveAlertListRequest(0, 9, 0x0000000F),
       "0c0a" "00" "04" "09000000" "0000000000000000" "0200" "0000"
       "00000000" "0f000000" "00000000" "64000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(c.bytes), c.hex) << c.name;
}

TEST(RightPanelRulesTest, LabelPanelAsksOnceAndOnlyInTheMovementMode) {
  childframe::StockItemList items;
  for (int mode : {40036, 40037}) {
    charts::CDrawRStockName label(mode);
    EXPECT_TRUE(label.BuildRequest(nullptr, 1, 0, items).empty()) << mode;
  }
  charts::CDrawRStockName movement(40038);
  const childframe::RequestBuffer first = movement.BuildRequest(nullptr, 1, 0, items);
  ASSERT_EQ(first.size(), 36u);
  EXPECT_EQ(static_cast<unsigned>(first[24]), 0xFFu);  // all kinds at first
  EXPECT_TRUE(movement.BuildRequest(nullptr, 1, 0, items).empty());
  // A new filter after the first request is sent at once rather than kept back; the batches stay
  // without a second list request.
  movement.SetKindMask(0x3);
  EXPECT_EQ(movement.KindMask(), 0x3u);
  EXPECT_FALSE(movement.RequestPending());
  EXPECT_TRUE(movement.BuildRequest(nullptr, 1, 0, items).empty());
}

TEST(RightPanelRulesTest, LabelPanelKeepsItsInstrumentOnANullRecord) {
  charts::CDrawRStockName label(40036);
  foundation::CStockRecord record;
  record.SetCode(foundation::StockCode{0x1101, "600000"});
  record.SetName("浦发银行");
  label.ChangeStock(&record);
  label.ChangeStock(nullptr);
  EXPECT_EQ(label.GetStockRecord()->GetCodeText(), "600000");
  EXPECT_EQ(label.GetStockRecord()->Name(), "浦发银行");
}

}  // namespace
