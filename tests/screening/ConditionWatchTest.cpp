// The condition watch on a fake clock: the pace after each instrument, the rest of the pass
// interval, a second start while it runs, a stop during a pass, hits told to the window and an
// entry switched off by a window answering 0, over the store of a sample program folder.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/ConditionList.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "marketdata/StockLookup.h"
#include "screening/CalcEngine.h"
#include "screening/ConditionEval.h"
#include "screening/ConditionWatch.h"
#include "tests/childframe/StoreFormulaFixture.h"

namespace {

class ConditionWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    if (HasFatalFailure()) return;
    formula::SetPublishedMaps({&m_map, nullptr, storeformula::FilledRegistry()});
    std::vector<foundation::CStockRecord*> shares;
    ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 4);
    for (std::size_t i = 0; i < 3; ++i) m_stocks.push_back(*shares[i]);
    formula::CExpression published;
    published.SetName("UP");
    published.SetKindByte(1);
    ASSERT_EQ(published.CompileText("X:CLOSE;"), 0);
    auto copy = std::make_unique<formula::CExpression>();
    copy->CopyFrom(&published);
    m_formulas->Add(std::move(copy));
    m_request.SetKind(formula::kRequestOneCondition);
    auto condition = std::make_unique<formula::CFormulaCondition>();
    condition->SetFormulaName("UP");
    condition->SetKind(1);
    condition->SetPeriod(6, nullptr);
    formula::ConditionComparison above;
    above.op = 0;
    above.value1 = "0";
    condition->SetComparison(above);
    m_request.SetCondition(std::move(condition));
    m_request.SetEndDate(29991231);
  }
  void TearDown() override {
    formula::SetPublishedMaps({});
    storeformula::CloseSampleStore();
  }

  // Services on a fake clock: every sleep is recorded and moves the clock; hook runs after it.
  screening::WatchServices Fake() {
    screening::WatchServices services;
    services.nowSeconds = [this] { return m_nowMs / 1000; };
    services.sleep = [this](std::int64_t ms) {
      m_sleeps.push_back(ms);
      m_nowMs += ms;
      if (m_afterSleep) m_afterSleep();
    };
    services.tell = [this](screening::WatchHitRecord* hit) -> platform::LResult {
      if (hit == nullptr) {
        ++m_ends;
        return 0;
      }
      m_hits.push_back(hit->code.GetCodeText());
      EXPECT_NE(hit->entry, nullptr);
      return m_answer;
    };
    return services;
  }
  // Runs the watch on this thread until the hook stops it.
  void RunWatch(screening::ConditionWatch& watch, const screening::WatchEntries& entries) {
    m_entries = entries;
    watch.RunHere(&m_entries, m_formulas, Fake());
  }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_map;
  std::vector<foundation::CStockRecord> m_stocks;
  std::shared_ptr<screening::RunFormulaSet> m_formulas = std::make_shared<screening::RunFormulaSet>();
  formula::CalcRequest m_request;
  std::int64_t m_nowMs = 0;
  std::vector<std::int64_t> m_sleeps;
  std::function<void()> m_afterSleep;
  std::vector<std::string> m_hits;
  int m_ends = 0;
  platform::LResult m_answer = 8;
  screening::WatchEntries m_entries;
};

TEST(ConditionWatchPace, SleepsBetweenFiftyAndFiveHundredMilliseconds) {
  const std::vector<std::pair<std::size_t, std::int64_t>> cases = {{0, 50}, {10, 50}, {50, 50}, {51, 51},
                                                                    {499, 499}, {500, 500}, {800, 500}};
  for (const auto& [instruments, ms] : cases) EXPECT_EQ(screening::WatchPaceMs(instruments), ms) << instruments;
}

TEST_F(ConditionWatchTest, TenInstrumentsSleepFiftyMillisecondsEachThenTheRestOfTheInterval) {
  // Instruments without records: nothing to test, only the pace.
  std::vector<const foundation::CStockRecord*> ten(10, nullptr);
  WatchEntry entry;
  entry.request = &m_request;
  entry.stocks = &ten;
  entry.interval = 60;
  screening::ConditionWatch watch;
  std::int32_t sleeps = 0;
  m_afterSleep = [&] {
    if (++sleeps == 11) watch.Stop();
  };
  RunWatch(watch, {&entry});
  ASSERT_EQ(m_sleeps.size(), 11U);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(m_sleeps[i], 50);
  // The pass took half a second, under a whole one: the full 60 s follow.
  EXPECT_EQ(m_sleeps.back(), 60000);
  EXPECT_EQ(entry.passCounter, 1);
  EXPECT_EQ(m_ends, 1);
  EXPECT_EQ(watch.State().load(), screening::kRunIdle);
}

TEST_F(ConditionWatchTest, EightHundredInstrumentsSleepHalfASecondEachAndALongPassGoesOnAtOnce) {
  std::vector<const foundation::CStockRecord*> many(800, nullptr);
  WatchEntry entry;
  entry.request = &m_request;
  entry.stocks = &many;
  entry.interval = 60;
  screening::ConditionWatch watch;
  std::int32_t sleeps = 0;
  // Two passes of 400 s each: longer than the interval, so no sleep between them.
  m_afterSleep = [&] {
    if (++sleeps == 1600) watch.Stop();
  };
  RunWatch(watch, {&entry});
  ASSERT_EQ(m_sleeps.size(), 1600U);
  for (std::int64_t ms : m_sleeps) ASSERT_EQ(ms, 500);
  EXPECT_EQ(entry.passCounter, 1);
  EXPECT_EQ(m_ends, 1);
}

TEST_F(ConditionWatchTest, AnIntervalLongerThanThePassSleepsTheRest) {
  std::vector<const foundation::CStockRecord*> forty(40, nullptr);
  for (auto& slot : forty) slot = nullptr;
  WatchEntry entry;
  entry.request = &m_request;
  entry.stocks = &forty;
  entry.interval = 60;
  screening::ConditionWatch watch;
  // The pass of 40 instruments at 50 ms is 2 s; made 20 s by a clock that jumps.
  std::int32_t sleeps = 0;
  m_afterSleep = [&] {
    ++sleeps;
    if (sleeps == 40) m_nowMs += 18000;
    if (sleeps == 41) watch.Stop();
  };
  RunWatch(watch, {&entry});
  ASSERT_EQ(m_sleeps.size(), 41U);
  EXPECT_EQ(m_sleeps.back(), 40000);
}

TEST_F(ConditionWatchTest, HitsReachTheWindowAndAnAnswerOfZeroSwitchesTheEntryOff) {
  std::vector<const foundation::CStockRecord*> stocks;
  for (const auto& stock : m_stocks) stocks.push_back(&stock);
  WatchEntry entry;
  entry.request = &m_request;
  entry.stocks = &stocks;
  screening::ConditionWatch watch;
  std::int32_t sleeps = 0;
  m_afterSleep = [&] {
    if (++sleeps == 3) watch.Stop();
  };
  RunWatch(watch, {&entry});
  ASSERT_EQ(m_hits.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(m_hits[i], m_stocks[i].GetCodeText());
  EXPECT_EQ(entry.active, 1);

  // The window refuses the first hit: the entry is off for the rest of the run.
  m_hits.clear();
  m_sleeps.clear();
  m_answer = 0;
  sleeps = 0;
  screening::ConditionWatch again;
  m_afterSleep = [&] {
    if (++sleeps == 2) again.Stop();
  };
  RunWatch(again, {&entry});
  EXPECT_EQ(m_hits.size(), 1U);
  EXPECT_EQ(entry.active, 0);
  // With no entry left on the watch ends by itself.
  EXPECT_EQ(m_ends, 2);
}

TEST_F(ConditionWatchTest, AStopDuringAPassEndsWithinOneInstrumentAndSendsTheEndOnce) {
  std::vector<const foundation::CStockRecord*> stocks;
  for (int round = 0; round < 10; ++round) {
    for (const auto& stock : m_stocks) stocks.push_back(&stock);
  }
  WatchEntry entry;
  entry.request = &m_request;
  entry.stocks = &stocks;
  screening::ConditionWatch watch;
  std::int32_t sleeps = 0;
  m_afterSleep = [&] {
    if (++sleeps == 4) watch.Stop();
  };
  RunWatch(watch, {&entry});
  EXPECT_EQ(m_hits.size(), 4U);
  EXPECT_EQ(m_sleeps.size(), 4U);
  EXPECT_EQ(m_ends, 1);
}

TEST_F(ConditionWatchTest, EntriesWithoutConditionsEndTheWatchAtOnce) {
  formula::CalcRequest empty;
  std::vector<const foundation::CStockRecord*> stocks = {&m_stocks[0]};
  WatchEntry entry;
  entry.request = &empty;
  entry.stocks = &stocks;
  screening::ConditionWatch watch;
  RunWatch(watch, {&entry});
  EXPECT_TRUE(m_sleeps.empty());
  EXPECT_EQ(m_ends, 1);
}

TEST_F(ConditionWatchTest, ASecondStartWhileRunningStartsNothing) {
  std::vector<const foundation::CStockRecord*> stocks = {nullptr};
  WatchEntry entry;
  entry.request = &m_request;
  entry.stocks = &stocks;
  entry.interval = 3600;
  screening::WatchEntries entries = {&entry};
  screening::ConditionWatch watch;
  std::atomic<int> ends{0};
  screening::WatchServices services;
  services.tell = [&ends](screening::WatchHitRecord* hit) -> platform::LResult {
    if (hit == nullptr) ++ends;
    return 8;
  };
  ASSERT_EQ(watch.Start(&entries, m_formulas, services), 0);
  EXPECT_EQ(watch.Start(&entries, m_formulas, services), 1);
  // The real sleeps wake at once on the stop, which waits for the thread.
  watch.StopAndWait();
  EXPECT_EQ(watch.State().load(), screening::kRunIdle);
  EXPECT_EQ(ends.load(), 1);
  ASSERT_EQ(watch.Start(&entries, m_formulas, services), 0);
  watch.StopAndWait();
  EXPECT_EQ(ends.load(), 2);
}

}  // namespace
