// The calculation engine over the store of a sample program folder: the values it computes for an
// instrument, a run reported to the user-interface thread, a stop that ends a long run at once, and
// the page frame's sector statistics driven by it.

#include <gtest/gtest.h>


#include <cmath>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/CalcEngineHooks.h"
#include "childframe/HostCommandState.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaText.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/DayRecord.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "screening/CalcEngine.h"
#include "settings/CSysConfig.h"
#include "frame/RegisteredMessages.h"
#include "tests/childframe/PromptRecorder.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/platform/EventPump.h"

namespace {

using screening::kInvalidValue;

class CalcEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    if (HasFatalFailure()) return;
    formula::SetPublishedMaps({&m_formulas, nullptr, storeformula::FilledRegistry()});
    ASSERT_GT(marketdata::GetStocksOfType(0x1101, m_shares), 2);
  }
  void TearDown() override {
    ASSERT_TRUE(testpump::PumpUntil([] { return !screening::GetCalcEngine().IsRunning(); }));
    formula::SetPublishedMaps({});
    storeformula::CloseSampleStore();
  }
  static std::vector<marketdata::DayRecord> Bars(const foundation::CStockRecord& stock) {
    platform::ByteWriter record;
    record.WriteZeros(20);
    foundation::WriteStockCode(record, stock.Code());
    const std::vector<marketdata::DayRecord>* days = marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
    return days != nullptr ? *days : std::vector<marketdata::DayRecord>();
  }
  static double Change(const std::vector<marketdata::DayRecord>& bars) {
    const double before = bars[bars.size() - 2].close;
    return (bars.back().close - before) * 100.0 / before;
  }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_formulas;
  std::vector<foundation::CStockRecord*> m_shares;
};

TEST_F(CalcEngineTest, ValuesOfAnInstrumentUpToTheEndDate) {
  const foundation::CStockRecord& stock = *m_shares[0];
  const std::vector<marketdata::DayRecord> bars = Bars(stock);
  ASSERT_GT(bars.size(), 10U);
  const std::unique_ptr<screening::CompiledRun> run = screening::CompileRunFormulas(
      {{"CLOSE", "C"}, {"PREV", "REF(C,1)"}, {"MA2", "MA(C,2)"}, {"BAD", "MA(("}, {"EMPTY", ""}});
  const foundation::StockCode code = stock.Code();
  const double unit = marketdata::GetPriceUnitOfCode(&code);
  struct Case {
    const char* name;
    std::int32_t endDate;
    std::size_t last;  // the bar that ends the run
  };
  const Case cases[] = {
      {"every bar", 0, bars.size() - 1},
      {"up to an earlier date", static_cast<std::int32_t>(bars[bars.size() - 4].date), bars.size() - 4},
  };
  for (const Case& c : cases) {
    const std::vector<double> values = screening::ComputeInstrumentValues(*run, stock, c.endDate);
    ASSERT_EQ(values.size(), 6U) << c.name;
    EXPECT_NEAR(values[0], bars[c.last].close / unit, 1e-6) << c.name;
    EXPECT_NEAR(values[1], bars[c.last - 1].close / unit, 1e-6) << c.name;
    EXPECT_NEAR(values[2], (values[0] + values[1]) / 2, 1e-6) << c.name;
    EXPECT_EQ(values[3], kInvalidValue) << c.name;
    EXPECT_EQ(values[4], kInvalidValue) << c.name;
    const std::vector<marketdata::DayRecord> upTo(bars.begin(), bars.begin() + static_cast<std::ptrdiff_t>(c.last) + 1);
    EXPECT_NEAR(values[5], Change(upTo), 1e-9) << c.name;
  }
  // An instrument without bars: every value invalid.
  foundation::CStockRecord none = stock;
  none.SetCode(foundation::StockCode(0x1101, "999997"));
  const std::vector<double> empty = screening::ComputeInstrumentValues(*run, none, 0);
  EXPECT_EQ(empty, std::vector<double>(6, kInvalidValue));
}

TEST_F(CalcEngineTest, RunReportsEveryInstrumentThenItsEnd) {
  screening::CCalcEngine engine;
  std::vector<std::pair<std::int32_t, std::vector<double>>> got;
  int ends = 0;
  bool stoppedEnd = true;
  childframe::CalcRun run;
  for (int i = 0; i < 3; ++i) run.stocks.push_back(*m_shares[static_cast<std::size_t>(i)]);
  run.formulas = {{"CLOSE", "C"}};
  run.onValues = [&](std::int32_t index, std::vector<double> values) { got.emplace_back(index, std::move(values)); };
  run.onEnd = [&](bool stopped) {
    ++ends;
    stoppedEnd = stopped;
  };
  EXPECT_EQ(engine.Dispatch(childframe::CalcRun{}), childframe::kCalcNothingToDo);
  ASSERT_EQ(engine.Dispatch(run), childframe::kCalcStarted);
  ASSERT_TRUE(testpump::PumpUntil([&] { return ends == 1; }));
  EXPECT_FALSE(stoppedEnd);
  ASSERT_EQ(got.size(), 3U);
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got[static_cast<std::size_t>(i)].first, i);
    EXPECT_NEAR(got[static_cast<std::size_t>(i)].second[1], Change(Bars(*m_shares[static_cast<std::size_t>(i)])), 1e-9);
  }
  ASSERT_TRUE(testpump::PumpUntil([&] { return !engine.IsRunning(); }));
  // The engine takes the next run once the last one ended.
  EXPECT_EQ(engine.Dispatch(run), childframe::kCalcStarted);
  ASSERT_TRUE(testpump::PumpUntil([&] { return ends == 2; }));
}

TEST_F(CalcEngineTest, StopEndsALongRunWithinASecond) {
  screening::CCalcEngine engine;
  std::size_t values = 0;
  bool ended = false;
  bool stoppedEnd = false;
  childframe::CalcRun run;
  for (int round = 0; round < 400; ++round) {
    for (const foundation::CStockRecord* stock : m_shares) run.stocks.push_back(*stock);
  }
  run.formulas = {{"MA", "MA(C,20)"}, {"STD", "STD(C,20)"}};
  run.onValues = [&](std::int32_t, std::vector<double>) { ++values; };
  run.onEnd = [&](bool stopped) {
    ended = true;
    stoppedEnd = stopped;
  };
  const std::size_t total = run.stocks.size();
  ASSERT_EQ(engine.Dispatch(run), childframe::kCalcStarted);
  EXPECT_EQ(engine.Dispatch(run), childframe::kCalcBusy);
  ASSERT_TRUE(testpump::PumpUntil([&] { return values > 0; }));
  engine.Stop();
  // The run ends after the instrument in hand, long before it would have gone through them all.
  ASSERT_TRUE(testpump::PumpUntil([&] { return ended; }));
  EXPECT_TRUE(stoppedEnd);
  EXPECT_LT(values, total);
}

// A window of the formula library's sector statistics: keeps what the frame tells it.
class TreeWindow : public platform::Window {
 public:
  std::vector<std::pair<platform::WParam, platform::LParam>> got;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message != frame::CompileDataMessage()) return platform::Window::OnMessage(message, wParam, lParam);
    got.emplace_back(wParam, lParam);
    return 0;
  }
};

TEST_F(CalcEngineTest, SectorStatisticsOfTheFrameOverTheStore) {
  screening::InstallCalcEngineHooks();
  prompttest::PromptRecorder prompts;
  prompts.RouteToSector(true);
  childframe::ResetHostCommandState();
  childframe::CZQChildFrame frame;
  TreeWindow tree;
  frame.OnHostCommand(childframe::host_command::kSectorTreeWindow, tree.Handle());
  childframe::HostCommandState& state = childframe::GetHostCommandState();
  auto group = std::make_unique<childframe::SectorGroup>();
  for (const char* name : {"沪市精选", "深市精选"}) {
    auto item = std::make_unique<childframe::SectorItem>();
    item->name = name;
    group->items.push_back(std::move(item));
  }
  state.sectorTree.push_back(std::move(group));
  EXPECT_EQ(frame.OnHostCommand(childframe::host_command::kSectorStatistics, 0), 0);
  ASSERT_TRUE(testpump::PumpUntil([&] { return !tree.got.empty() && tree.got.back().first == 1; }));
  const childframe::SectorGroup& done = *state.sectorTree[0];
  ASSERT_FALSE(done.stocks.empty());
  ASSERT_EQ(done.scores.size(), done.stocks.size());
  ASSERT_EQ(done.valueRows.size(), done.stocks.size());
  // The last value of a row is the instrument's circulating capital (0 without finance data).
  for (std::size_t i = 0; i < done.stocks.size(); ++i) {
    formula::CZQDataSource source;
    source.SetCurrentStock(formula::StockCode{done.stocks[i].Code().marketType, done.stocks[i].GetCodeText()}, {});
    const double capital = source.GetCapital();
    EXPECT_EQ(done.scores[i], capital == formula::LowestValue ? 0.0 : capital) << done.stocks[i].GetCodeText();
    EXPECT_TRUE(done.valueRows[i].empty());
  }
  EXPECT_EQ(prompts.sector->texts.front(), "准备...");
  EXPECT_EQ(prompts.sector->texts.back(), "单股计算...");
  childframe::InstallCalcEngine({});
  childframe::ResetHostCommandState();
}

}  // namespace
