// The back test of a trading system: sizing, the walk over opening and closing signals, the
// report rows and statistics, the errors of Run, the registry the K-line page asks, and signal
// lists no walk should trust.

#include <gtest/gtest.h>

#include <random>

#include "dialogs/tools/TradeBackTest.h"
#include "dialogs/tools/TradeCodeInfo.h"
#include "formula/builtins/time/DateTimeText.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace dialogs;

TradePoint Point(std::int32_t position, float price, std::int32_t date = 0) {
  TradePoint point;
  point.position = position;
  point.price = price;
  point.date = date != 0 ? date : 20240100 + position % 28 + 1;
  return point;
}

// A calculation engine's lists, newest first as it hands them.
struct Signals {
  std::map<std::pair<std::uint32_t, int>, TradePointLists> lists;
  void Set(std::uint32_t kind, int side, TradePointList list) { lists[{kind, side}][0] = std::move(list); }
  BackTestSignalSource Source() const {
    return [this](std::uint32_t kind, int side) -> const TradePointLists* {
      const auto found = lists.find({kind, side});
      return found != lists.end() ? &found->second : nullptr;
    };
  }
};

class BackTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetTradeTables();
    foundation::CStockRecord stock;
    stock.SetCode(foundation::StockCode(0x4101, "CU0801"));
    stock.SetName("沪铜");
    chart.instruments = std::vector<foundation::CStockRecord>{stock};
    chart.period = {"日线", 6};
    settings.balance = 10000.0f;
  }
  void TearDown() override { ResetTradeTables(); }
  int Run(CTradeBackTest& test) {
    const BackTestSignalSource source = signals.Source();
    return test.Run(&settings, &stock, &source, &chart, &plan);
  }
  static std::vector<std::string> Column(const CTradeBackTest& test, int column) {
    std::vector<std::string> cells;
    for (const BackTestRow& row : test.Rows()) cells.push_back(row[static_cast<std::size_t>(column)]);
    return cells;
  }

  Signals signals;
  BackTestChartData chart;
  BackTestSettings settings;
  BackTestOrderPlan plan;
  foundation::CStockRecord stock;
};

TEST_F(BackTest, LotsFollowTheModeTheSettingAndTheBalance) {
  TradeCodeInfo futures;
  futures.SetCode("CU0801");
  futures.SetInt(TradeCodeInfo::kMultiplierOffset, 10);
  futures.SetReal(TradeCodeInfo::kBuyMarginOffset, 0.2);
  StoreFeeRecord(futures);
  const struct {
    const char* name;
    std::int32_t mode;
    float lots, fixedCapital, balance;
    std::int32_t feeTable;
    const char* shownLots;
    float fixedAfter;
  } cases[] = {
      {"all funds, no parameters: balance / price", 0, 0, 0, 10000, 0, "200", 0},
      {"all funds with parameters: balance / margin", 0, 0, 0, 10000, 1, "100", 0},
      {"fixed lots", 0, 7, 0, 10000, 0, "7", 0},
      {"mode 2 sets the fixed capital", 2, 3, 0, 10000, 1, "3", 300},
      {"mode 2 keeps a fixed capital", 2, 3, 50, 10000, 1, "3", 50},
  };
  for (const auto& c : cases) {
    settings = BackTestSettings{};
    settings.mode = c.mode;
    settings.lotsPerTrade = c.lots;
    settings.fixedCapital = c.fixedCapital;
    settings.balance = c.balance;
    settings.useFeeTable = c.feeTable;
    signals.Set(kSignalOpen, kSideLong, {Point(1, 50)});
    signals.Set(kSignalClose, kSideLong, {Point(5, 50)});
    CTradeBackTest test;
    ASSERT_EQ(Run(test), kBackTestOk) << c.name;
    ASSERT_GE(test.Rows().size(), 2u) << c.name;
    EXPECT_EQ(test.Rows()[0][3], c.shownLots) << c.name;
    EXPECT_FLOAT_EQ(settings.fixedCapital, c.fixedAfter) << c.name;
    EXPECT_EQ(settings.barsHeld, 4) << c.name;
  }
}

TEST_F(BackTest, ATradeBelowOneLotWritesShortOfFundsAndLeavesTheBalance) {
  settings.balance = 30.0f;
  signals.Set(kSignalOpen, kSideLong, {Point(1, 50)});
  signals.Set(kSignalClose, kSideLong, {Point(5, 80)});
  CTradeBackTest test;
  ASSERT_EQ(Run(test), kBackTestOk);
  ASSERT_EQ(test.Rows().size(), 3u);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(test.Rows()[static_cast<std::size_t>(r)][0], "资金不足");
    for (int c = 3; c < kBackTestColumns; ++c) EXPECT_EQ(test.Rows()[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], "");
  }
  EXPECT_EQ(test.Rows()[1][2], "   平仓");
  EXPECT_FLOAT_EQ(settings.balance, 30.0f);
  EXPECT_FLOAT_EQ(settings.totalFees, 0.0f);
  EXPECT_EQ(test.Statistics().Closes(), 0);
}

TEST_F(BackTest, TheWalkSkipsOpeningsInsideATradeAndClosesTheLastAtTheLatestPrice) {
  settings.lotsPerTrade = 1;
  signals.Set(kSignalOpen, kSideLong, {Point(20, 70), Point(12, 60), Point(5, 55), Point(1, 50)});
  signals.Set(kSignalClose, kSideLong, {Point(15, 65), Point(8, 58)});
  chart.latestPrice = -75.0;  // taken as its absolute value
  CTradeBackTest test;
  ASSERT_EQ(Run(test), kBackTestOk);
  // 1→8, 5 skipped (before the close at 8), 12→15, 20 without close → closed at 75, dated 0.
  EXPECT_EQ(Column(test, 2), (std::vector<std::string>{"买-开仓", "   平仓", "买-开仓", "   平仓", "买-开仓", "   平仓", ""}));
  EXPECT_EQ(Column(test, 4), (std::vector<std::string>{"50.00", "58.00", "60.00", "65.00", "70.00", "75.00", ""}));
  EXPECT_EQ(test.Rows()[5][1], "系统自动");
  const TradePointList* opens = test.WalkedList(kSignalOpen, kSideLong);
  ASSERT_NE(opens, nullptr);
  EXPECT_FLOAT_EQ((*opens)[0].state, 2.0f);  // the opening left without close
  EXPECT_FLOAT_EQ((*opens)[2].state, 0.0f);  // skipped
  const TradePointList* closes = test.WalkedList(kSignalClose, kSideLong);
  EXPECT_FLOAT_EQ((*closes)[1].state, 1.0f);
  EXPECT_FLOAT_EQ((*closes)[1].profit, 8.0f);
  EXPECT_FLOAT_EQ((*closes)[1].balance, 10008.0f);

  // Without a latest price the last opening stays open.
  chart.latestPrice = 0.0;
  settings.balance = 10000.0f;
  CTradeBackTest withoutPrice;
  ASSERT_EQ(Run(withoutPrice), kBackTestOk);
  EXPECT_EQ(withoutPrice.Rows().size(), 5u);
}

TEST_F(BackTest, ReversalTradesTheOtherSideBetweenACloseAndTheNextOpening) {
  settings.lotsPerTrade = 1;
  plan = {0x10, 0x10, true, true};
  signals.Set(kSignalOpen, kSideLong, {Point(10, 60), Point(1, 50)});
  signals.Set(kSignalClose, kSideLong, {Point(12, 66), Point(5, 55)});
  CTradeBackTest test;
  ASSERT_EQ(Run(test), kBackTestOk);
  // long 1→5, then short from the close at 5 to the opening at 10, then long 10→12.
  EXPECT_EQ(Column(test, 2), (std::vector<std::string>{"买-开仓", "   平仓", "卖-开仓", "   平仓", "买-开仓", "   平仓", ""}));
  EXPECT_EQ(test.Rows()[3][6], "-5.00");  // short from 55 to 60
  EXPECT_EQ(test.Statistics().closesShort, 1);
  EXPECT_EQ(test.Statistics().closesLong, 2);
}

TEST_F(BackTest, TheReportOfFourRoundTripsWithItsStatistics) {
  settings.lotsPerTrade = 1;
  signals.Set(kSignalOpen, kSideLong, {Point(13, 50), Point(8, 55), Point(5, 60), Point(1, 50)});
  signals.Set(kSignalClose, kSideLong, {Point(14, 50), Point(12, 45), Point(7, 55), Point(4, 80)});
  CTradeBackTest test;
  ASSERT_EQ(Run(test), kBackTestOk);
  EXPECT_EQ(test.Title(), "代码：CU0801 [沪铜] 周期：日线");
  EXPECT_EQ(test.Statistics().description, "CU0801(沪铜) [日线] 类型 固定手数方式");
  EXPECT_EQ(Column(test, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "统计"}));
  EXPECT_EQ(Column(test, 6), (std::vector<std::string>{"", "30.00", "", "-5.00", "", "-10.00", "", "0.00", "15.00"}));
  EXPECT_EQ(Column(test, 7), (std::vector<std::string>{"10000.00", "10030.00", "10030.00", "10025.00", "10025.00",
                                                        "10015.00", "10015.00", "10015.00", ""}));
  EXPECT_EQ(test.Rows()[8][3], "4");
  EXPECT_EQ(test.Rows()[8][5], "0.00");
  EXPECT_EQ(test.Rows()[0][1], formula::FormatDateTimeValue(20240102, 6, 0));

  const BackTestStatistics& st = test.Statistics();
  EXPECT_DOUBLE_EQ(st.initialBalance, 10000.0);
  EXPECT_DOUBLE_EQ(st.finalBalance, 10015.0);
  EXPECT_DOUBLE_EQ(st.netProfit, 15.0);
  EXPECT_NEAR(st.returnPercent, 0.15, 1e-9);
  EXPECT_DOUBLE_EQ(st.winRate, 25.0);
  EXPECT_DOUBLE_EQ(st.lossRate, 75.0);
  EXPECT_EQ(st.wins, 1);
  EXPECT_EQ(st.losses, 3);  // the trade of zero profit counts as a loss
  EXPECT_EQ(st.longestLossRun, 3);
  EXPECT_EQ(st.longestWinRun, 1);
  EXPECT_DOUBLE_EQ(st.largestLossRunSum, -15.0);
  EXPECT_DOUBLE_EQ(st.largestProfit, 30.0);
  EXPECT_EQ(st.largestProfitBars, 3);
  EXPECT_DOUBLE_EQ(st.largestLoss, -10.0);
  EXPECT_EQ(st.largestLossBars, 4);
  EXPECT_NEAR(st.returnWithoutLargestWin, -0.15, 1e-9);
  EXPECT_NEAR(st.returnWithoutLargestLoss, 0.25, 1e-9);
  EXPECT_DOUBLE_EQ(st.averageWinBars, 3.0);
  EXPECT_NEAR(st.averageLossBars, 7.0 / 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(st.averageNetPerClose, 3.75);
  EXPECT_EQ(st.testDays, 12);
  EXPECT_EQ(st.testPositions, 12);
  EXPECT_EQ(st.reportRows, 8);
  ASSERT_EQ(test.Trades().size(), 4u);
  EXPECT_EQ(test.Trades()[0].description, "时间:" + formula::FormatDateTimeValue(20240105, 6, 0) +
                                              " 手数:1 价位:80.00 手续费:0.00 获利:30.00 余额:10030.00 ");
}

TEST_F(BackTest, FeesComeOffTheBalanceOnBothRows) {
  TradeCodeInfo fees;
  fees.SetCode("cu0801");
  fees.SetInt(TradeCodeInfo::kMultiplierOffset, 10);
  fees.SetReal(TradeCodeInfo::kOpenFixedOffset, 5);
  fees.SetReal(TradeCodeInfo::kCloseRateOffset, 0.001);
  StoreFeeRecord(fees);
  settings.useFeeTable = 1;
  settings.lotsPerTrade = 2;
  signals.Set(kSignalOpen, kSideLong, {Point(1, 50)});
  signals.Set(kSignalClose, kSideLong, {Point(3, 60)});
  CTradeBackTest test;
  ASSERT_EQ(Run(test), kBackTestOk);
  // open fee 10, close fee 2 × 60 × 10 × 0.001 = 1.2, profit 2 × 10 × 10 = 200.
  EXPECT_EQ(test.Rows()[0][5], "10.00");
  EXPECT_EQ(test.Rows()[0][7], "9990.00");
  EXPECT_EQ(test.Rows()[1][5], "1.20");
  EXPECT_EQ(test.Rows()[1][6], "200.00");
  EXPECT_EQ(test.Rows()[1][7], "10188.80");
  EXPECT_EQ(test.Rows()[2][5], "11.20");
  EXPECT_NEAR(test.Statistics().netProfit, 188.8, 1e-3);
}

TEST_F(BackTest, ACodeShorterThanSixCharactersFindsItsParametersAndItsRegistryKey) {
  TradeCodeInfo fees;
  fees.SetCode("a2503");
  fees.SetReal(TradeCodeInfo::kOpenFixedOffset, 3);
  StoreFeeRecord(fees);
  chart.instruments->at(0).SetCode(foundation::StockCode(0x4101, "a2503"));
  settings.useFeeTable = 1;
  settings.lotsPerTrade = 1;
  signals.Set(kSignalOpen, kSideLong, {Point(1, 50)});
  signals.Set(kSignalClose, kSideLong, {Point(3, 60)});
  CTradeBackTest test;
  ASSERT_EQ(Run(test), kBackTestOk);
  EXPECT_EQ(test.Title(), "代码：a2503 [沪铜] 周期：日线");
  EXPECT_EQ(test.Rows()[0][5], "3.00");
  test.SetActive(1);
  EXPECT_NE(FindBackTest(nullptr, "A2503", "日线", kSignalOpen, kSideLong), nullptr);
  EXPECT_TRUE(BackTestMarksOf(foundation::StockCode(0x4101, "a2503"), "日线").has_value());
}

TEST_F(BackTest, RunAnswersItsErrorsInOrder) {
  signals.Set(kSignalOpen, kSideLong, {Point(1, 50)});
  signals.Set(kSignalClose, kSideLong, {Point(3, 60)});
  const BackTestSignalSource source = signals.Source();
  CTradeBackTest test;
  EXPECT_EQ(test.Run(&settings, &stock, &source, nullptr, &plan), kBackTestMissingArgument);
  EXPECT_EQ(test.Run(nullptr, &stock, &source, &chart, &plan), kBackTestMissingArgument);
  BackTestChartData noList;
  EXPECT_EQ(test.Run(&settings, &stock, &source, &noList, &plan), kBackTestNoList);
  BackTestChartData empty;
  empty.instruments.emplace();
  EXPECT_EQ(test.Run(&settings, &stock, &source, &empty, &plan), kBackTestEmptyList);
  settings.stockIndex = 1;
  EXPECT_EQ(test.Run(&settings, &stock, &source, &chart, &plan), kBackTestNoInstrument);
  settings.stockIndex = -1;
  EXPECT_EQ(test.Run(&settings, &stock, &source, &chart, &plan), kBackTestNoInstrument);
  settings.stockIndex = 0;
  chart.fetchPeriodData = [](const foundation::CStockRecord&, const BackTestPeriod&) { return false; };
  EXPECT_EQ(test.Run(&settings, &stock, &source, &chart, &plan), kBackTestNoPeriodData);
  EXPECT_FALSE(HasBackTests());
  chart.fetchPeriodData = nullptr;
  Signals none;
  const BackTestSignalSource noSignals = none.Source();
  EXPECT_EQ(test.Run(&settings, &stock, &noSignals, &chart, &plan), kBackTestNoSignals);
  // Short lists alone run the short pass.
  none.Set(kSignalOpen, kSideShort, {Point(1, 50)});
  none.Set(kSignalClose, kSideShort, {Point(3, 40)});
  settings.lotsPerTrade = 1;
  EXPECT_EQ(test.Run(&settings, &stock, &noSignals, &chart, &plan), kBackTestOk);
  EXPECT_EQ(test.Rows()[0][2], "卖-开仓");
  EXPECT_EQ(test.Rows()[1][6], "10.00");
}

TEST_F(BackTest, TheRegistryHandsOutTheListsOfAnActiveEngineOnly) {
  EXPECT_EQ(FindBackTest(nullptr, "CU0801", "日线", kSignalOpen, kSideLong), nullptr);
  signals.Set(kSignalOpen, kSideLong, {Point(1, 50)});
  signals.Set(kSignalClose, kSideLong, {Point(3, 60)});
  signals.Set(kSignalAdd, kSideShort, {Point(2, 55)});
  signals.lists[{kSignalOpen, kSideLong}][7] = {Point(9, 1)};
  auto first = std::make_unique<CTradeBackTest>();
  ASSERT_EQ(Run(*first), kBackTestOk);
  EXPECT_EQ(BackTestKey("cu0801", "日线"), "CU0801日线");
  EXPECT_EQ(SignalListKey("cu0801", "日线", 0x10000, 32), "CU0801日线,65536,32");
  EXPECT_EQ(SignalListKey("cu0801", "日线", 0, 0), "CU0801日线");
  ASSERT_NE(GetSignalList("CU0801", "日线", kSignalOpen, kSideLong, 7), nullptr);
  EXPECT_EQ(GetSignalList("CU0801", "日线", kSignalAdd, kSideShort, 0)->size(), 1u);
  EXPECT_EQ(GetSignalList("CU0801", "日线", kSignalReduce, kSideShort, 0), nullptr);
  EXPECT_EQ(GetSignalList("CU0801", "周线", kSignalOpen, kSideLong, 0), nullptr);

  CTradeBackTest* found = nullptr;
  EXPECT_EQ(FindBackTest(&found, "cu0801", "日线", kSignalOpen, kSideLong), nullptr);  // not active yet

  // Another engine of another instrument makes every other one active, and the calls end.
  chart.instruments->at(0).SetCode(foundation::StockCode(0x4101, "AL0801"));
  CTradeBackTest second;
  ASSERT_EQ(Run(second), kBackTestOk);
  second.SetOthersActive(0, 0);
  EXPECT_EQ(first->IsActive(), 1);
  EXPECT_EQ(second.IsActive(), 0);
  const TradePointList* list = FindBackTest(&found, "cu0801", "日线", kSignalClose, kSideLong);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(found, first.get());
  EXPECT_FLOAT_EQ(list->at(0).state, 1.0f);
  first->SetOthersActive(0, 1);
  EXPECT_EQ(second.IsActive(), 0);

  first.reset();  // unregisters
  EXPECT_EQ(FindBackTest(nullptr, "CU0801", "日线", kSignalOpen, kSideLong), nullptr);
  EXPECT_EQ(GetSignalList("CU0801", "日线", kSignalOpen, kSideLong, 7), nullptr);
  EXPECT_NE(GetSignalList("AL0801", "日线", kSignalOpen, kSideLong, 0), nullptr);
}

TEST_F(BackTest, TheKLinePageMarksTheTradesOfAnActiveTestOnly) {
  settings.lotsPerTrade = 2;
  signals.Set(kSignalOpen, kSideLong, {Point(1, 50, 20240102)});
  signals.Set(kSignalClose, kSideLong, {Point(3, 60, 20240104)});
  const foundation::StockCode code(0x4101, "CU0801");
  EXPECT_FALSE(BackTestMarksOf(code, "日线").has_value());
  CTradeBackTest test;
  ASSERT_EQ(Run(test), kBackTestOk);
  EXPECT_FALSE(BackTestMarksOf(code, "日线").has_value());  // registered, not active
  test.SetActive(1);
  const std::optional<charts::BackTestMarks> marks = BackTestMarksOf(code, "日线");
  ASSERT_TRUE(marks.has_value());
  ASSERT_EQ(marks->lists[0].size(), 1u);
  EXPECT_EQ(marks->lists[0][0].date, 20240102u);
  EXPECT_EQ(marks->lists[0][0].text, "开仓 价位:50.00");
  EXPECT_TRUE(marks->lists[1].empty());
  ASSERT_EQ(marks->lists[2].size(), 1u);
  EXPECT_EQ(marks->lists[2][0].text, "平仓 价位:60.00");
  ASSERT_EQ(marks->results.size(), 1u);
  EXPECT_EQ(marks->results[0].date, 20240104u);
  EXPECT_FLOAT_EQ(marks->results[0].mode, 1.0f);
  EXPECT_FLOAT_EQ(marks->results[0].profit, 20.0f);
  EXPECT_FLOAT_EQ(marks->results[0].funds, 10020.0f);
  EXPECT_FLOAT_EQ(marks->results[0].lots, 2.0f);
  EXPECT_FALSE(BackTestMarksOf(code, "周线").has_value());
}

TEST_F(BackTest, ListsInAnyOrderWithOddPricesEndAndShowNoNanOrInf) {
  std::mt19937 random(7);
  const float prices[] = {0.0f, -5.0f, 50.0f, 3.0e38f, 1.0e-30f, -3.0e38f};
  const float lotSettings[] = {0.0f, 1.0f, 3.0e38f};
  for (int round = 0; round < 60; ++round) {
    TradePointList opens, closes;
    for (int i = 0; i < 12; ++i) {
      opens.push_back(Point(static_cast<std::int32_t>(random() % 10), prices[random() % 6]));
      closes.push_back(Point(static_cast<std::int32_t>(random() % 10), prices[random() % 6]));
    }
    signals.Set(kSignalOpen, kSideLong, opens);
    signals.Set(kSignalClose, kSideLong, closes);
    settings = BackTestSettings{};
    settings.balance = round % 2 == 0 ? 10000.0f : 3.0e38f;
    settings.lotsPerTrade = lotSettings[round % 3];
    settings.mode = round % 5 == 0 ? 2 : 0;
    plan = {0x10, 0x10, round % 4 == 0, round % 4 == 0};
    chart.latestPrice = round % 3 == 0 ? 3.0e38 : 0.0;
    CTradeBackTest test;
    ASSERT_EQ(Run(test), kBackTestOk);
    for (const BackTestRow& row : test.Rows()) {
      for (const std::string& cell : row) {
        EXPECT_EQ(cell.find("nan"), std::string::npos) << round;
        EXPECT_EQ(cell.find("inf"), std::string::npos) << round;
      }
    }
    for (const auto& [label, value] : test.StatisticsTable()) {
      EXPECT_EQ(value.find("nan"), std::string::npos) << label;
      EXPECT_EQ(value.find("inf"), std::string::npos) << label;
    }
  }
}

}  // namespace
