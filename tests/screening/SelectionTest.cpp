// Conditional selection over the store of a sample program folder: MACD's DIF crossing above DEA
// on every instrument with pools of 1, 2 and 8 threads, the dispatch of requests by their kind,
// the reports that reach the result window in range order, the stock hit cache as the charts'
// data source finds it, bar files cut short, and the single-instrument line calculation.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "foundation/CalcResults.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/StockLookup.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/HostCommandState.h"
#include "foundation/OutsideRecords.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "screening/BatchReports.h"
#include "screening/CalcEngine.h"
#include "screening/ConditionEval.h"
#include "screening/ConditionSelect.h"
#include "screening/DovExchCalc.h"
#include "frame/RegisteredMessages.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/platform/EventPump.h"

namespace {

constexpr const char* kMacdText =
    "input:SHORT(12,2,200,1),LONG(26,2,200,1),MID(9,2,200,1);\r\n"
    "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:EMA(DIF,MID);\r\nMACD:(DIF-DEA)*2,COLORSTICK;";

// A result window that keeps every "Compile Data" it is sent, with copies of what it points to.
class ResultWindow : public platform::Window {
 public:
  struct Got {
    platform::WParam code = 0;
    std::int32_t index = -1;
    std::string stock;
    std::int32_t hits = 0;
    std::int32_t bars = 0;
    std::int32_t answerState = 0;
    std::size_t matched = 0;
    bool summary = false;
  };
  std::vector<Got> got;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message != frame::CompileDataMessage()) return platform::Window::OnMessage(message, wParam, lParam);
    Got one;
    one.code = wParam;
    if (wParam == foundation::calc_message::kResult || wParam == foundation::calc_message::kNoHit) {
      const auto* event = reinterpret_cast<const foundation::CalcProgressEvent*>(lParam);
      one.index = event->receivedLength;
      one.stock = event->item->instrument->GetCodeText();
      one.hits = event->hitCount;
      one.bars = event->barCount;
      one.answerState = event->answerState;
      one.matched = event->item->matched->size();
      one.summary = event->item->summary != nullptr;
    }
    got.push_back(one);
    return 0;
  }
};

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    if (HasFatalFailure()) return;
    formula::SetPublishedMaps({&m_map, nullptr, storeformula::FilledRegistry()});
    std::vector<foundation::CStockRecord*> shares;
    ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 4);
    for (const foundation::CStockRecord* share : shares) m_stocks.push_back(*share);
    // The run's copy of a published formula: compiled once with its parameters, then copied as
    // the engine copies it before a run.
    formula::CExpression published;
    published.SetName("MACD");
    published.SetKindByte(1);
    ASSERT_EQ(published.CompileText(kMacdText), 0);
    ASSERT_GT(published.GetParameterCount(), 0);
    auto macd = std::make_unique<formula::CExpression>();
    macd->CopyFrom(&published);
    m_formulas->Add(std::move(macd));
  }
  void TearDown() override {
    screening::GetCalcEngine().Finish();
    screening::ClearStockHitCache(true);
    formula::SetPublishedMaps({});
    storeformula::CloseSampleStore();
  }

  // DIF crossing above DEA, every bar counted, the hits kept.
  std::shared_ptr<formula::CalcRequest> MacdRequest(std::uint16_t extra = 0) const {
    auto request = std::make_shared<formula::CalcRequest>();
    request->SetKind(static_cast<std::uint16_t>(formula::kRequestOneCondition | formula::kRequestKeepHits |
                                                formula::kRequestCountEveryBar | extra));
    auto condition = std::make_unique<formula::CFormulaCondition>();
    condition->SetFormulaName("MACD");
    condition->SetKind(1);
    condition->SetLineName("DIF");
    condition->SetPeriod(6, nullptr);
    formula::ConditionComparison comparison;
    comparison.op = 4;
    comparison.value1 = "DEA";
    condition->SetComparison(comparison);
    request->SetCondition(std::move(condition));
    return request;
  }
  screening::CalcJob Job(std::shared_ptr<const formula::CalcRequest> request, std::int32_t threads) const {
    screening::CalcJob job;
    job.request = std::move(request);
    job.stocks = m_stocks;
    job.formulas = m_formulas;
    job.threads = threads;
    return job;
  }
  struct Outcome {
    std::vector<screening::InstrumentReport> reports;
    std::vector<std::vector<screening::ConditionHit>> cached;
    int ends = 0;
  };
  Outcome Select(const screening::CalcJob& job) {
    screening::ClearStockHitCache(false);
    Outcome outcome;
    screening::SelectionSink sink;
    sink.result = [&](screening::InstrumentReport report) { outcome.reports.push_back(std::move(report)); };
    sink.ended = [&](std::uint16_t) { ++outcome.ends; };
    std::atomic<std::int32_t> state{screening::kRunRunning};
    screening::ConditionSelectCalc(job, state, sink);
    for (const foundation::CStockRecord& stock : job.stocks) {
      const foundation::StockCode code = stock.Code();
      const std::vector<screening::ConditionHit>* hits = screening::FindStockHits(&code);
      outcome.cached.push_back(hits != nullptr ? *hits : std::vector<screening::ConditionHit>());
    }
    return outcome;
  }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_map;
  std::shared_ptr<screening::RunFormulaSet> m_formulas = std::make_shared<screening::RunFormulaSet>();
  std::vector<foundation::CStockRecord> m_stocks;
};

TEST_F(SelectionTest, HitsAreTheSameForOneTwoAndEightThreads) {
  const Outcome one = Select(Job(MacdRequest(), 1));
  ASSERT_EQ(one.ends, 1);
  ASSERT_EQ(one.reports.size(), m_stocks.size());
  std::int32_t hitting = 0;
  for (std::size_t i = 0; i < one.reports.size(); ++i) {
    const screening::InstrumentReport& report = one.reports[i];
    EXPECT_EQ(report.index, static_cast<std::int32_t>(i)) << "reports come in range order";
    EXPECT_EQ(report.stock.GetCodeText(), m_stocks[i].GetCodeText());
    EXPECT_GT(report.barCount, 100);
    EXPECT_EQ(static_cast<std::size_t>(report.hitCount), one.cached[i].size());
    if (report.hitCount == 0) continue;
    ++hitting;
    // Newest first; the summary is the bar of the first hit of the group (the oldest).
    const screening::ConditionHit& oldest = one.cached[i].back();
    ASSERT_TRUE(report.summary.has_value());
    EXPECT_EQ(report.summary->date, oldest.date);
    EXPECT_FLOAT_EQ(report.summary->close, oldest.close);
    EXPECT_GT(one.cached[i].front().date, oldest.date - (report.hitCount > 1 ? 0 : 1));
  }
  EXPECT_GT(hitting, 0) << "DIF crosses above DEA somewhere in two years";
  for (std::int32_t threads : {2, 8}) {
    const Outcome many = Select(Job(MacdRequest(), threads));
    ASSERT_EQ(many.reports.size(), one.reports.size()) << threads;
    for (std::size_t i = 0; i < one.reports.size(); ++i) {
      EXPECT_EQ(many.reports[i].index, one.reports[i].index);
      EXPECT_EQ(many.reports[i].hitCount, one.reports[i].hitCount) << threads << " " << i;
      EXPECT_EQ(many.reports[i].barCount, one.reports[i].barCount);
      ASSERT_EQ(many.cached[i].size(), one.cached[i].size());
      for (std::size_t h = 0; h < one.cached[i].size(); ++h) {
        EXPECT_EQ(many.cached[i][h].date, one.cached[i][h].date);
        EXPECT_EQ(many.cached[i][h].bar, one.cached[i][h].bar);
      }
    }
  }
}

// A run started on a thread that may use two cores starts two threads whatever it asks for, and
// finds the hits of a run on one thread.
TEST_F(SelectionTest, ThreadsFollowTheCoresTheProcessMayUse) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &two), ++taken;
  }
  const int cores = CPU_COUNT(&two);
  const Outcome one = Select(Job(MacdRequest(), 1));
  for (std::int32_t asked : {0, 8}) {
    std::int32_t started = 0;
    std::size_t usable = 0;
    Outcome many;
    std::thread run([&] {
      ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
      usable = screening::UsableCoreCount();
      screening::ClearStockHitCache(false);
      screening::SelectionSink sink;
      sink.result = [&](screening::InstrumentReport report) { many.reports.push_back(std::move(report)); };
      sink.started = [&](std::int32_t threads) { started = threads; };
      std::atomic<std::int32_t> state{screening::kRunRunning};
      screening::ConditionSelectCalc(Job(MacdRequest(), asked), state, sink);
    });
    run.join();
    EXPECT_EQ(usable, static_cast<std::size_t>(cores));
    EXPECT_EQ(started, cores) << "asked for " << asked;
    ASSERT_EQ(many.reports.size(), one.reports.size());
    for (std::size_t i = 0; i < one.reports.size(); ++i) EXPECT_EQ(many.reports[i].hitCount, one.reports[i].hitCount);
  }
  EXPECT_EQ(screening::SelectionThreadCount(8, 3), std::min<std::size_t>(3, screening::UsableCoreCount()));
  EXPECT_EQ(screening::SelectionThreadCount(0, 0), 1U);
}

TEST_F(SelectionTest, WithoutAConditionKindOnlyTheEndIsReported) {
  auto request = MacdRequest();
  request->SetKind(formula::kRequestKeepHits);
  const Outcome outcome = Select(Job(request, 2));
  EXPECT_TRUE(outcome.reports.empty());
  EXPECT_EQ(outcome.ends, 1);
}

TEST_F(SelectionTest, DispatchChoosesTheWorkerByTheKindWord) {
  using screening::CalcWorkerKind;
  EXPECT_EQ(screening::ChooseCalcWorker(0x8400), CalcWorkerKind::kIntelligentSelect);
  EXPECT_EQ(screening::ChooseCalcWorker(0x2400), CalcWorkerKind::kSectorStatistics);
  EXPECT_EQ(screening::ChooseCalcWorker(0x4100), CalcWorkerKind::kConditionList);
  EXPECT_EQ(screening::ChooseCalcWorker(0x0400), CalcWorkerKind::kRanking);
  EXPECT_EQ(screening::ChooseCalcWorker(0x0140), CalcWorkerKind::kConditionSelect);
  screening::CCalcEngine engine;
  screening::CalcJob job = Job(MacdRequest(), 1);
  job.request = nullptr;
  EXPECT_EQ(engine.DispatchRequest(job), screening::kDispatchRefused) << "no request";
  job = Job(MacdRequest(), 1);
  job.hasRange = false;
  EXPECT_EQ(engine.DispatchRequest(job), screening::kDispatchRefused) << "no range";
  job = Job(MacdRequest(), 1);
  job.stocks.clear();
  EXPECT_EQ(engine.DispatchRequest(job), screening::kDispatchEmptyRange);
  // A kind whose worker is not installed is not available.
  screening::InstallCalcWorker(CalcWorkerKind::kSectorStatistics, {});
  EXPECT_EQ(engine.DispatchRequest(Job(MacdRequest(0x2000), 1)), screening::kDispatchNotAvailable);
  screening::InstallBatchWorkers();
  EXPECT_FALSE(engine.IsRunning());
  engine.Stop();
  EXPECT_EQ(engine.State().load(), screening::kRunIdle) << "a stop of an idle engine changes nothing";
}

TEST_F(SelectionTest, ReportsReachTheResultWindowInOrderAndTheChartsFindTheHits) {
  screening::InstallCalcEngineHooks();
  ResultWindow window;
  screening::CalcJob job = Job(MacdRequest(), 3);
  job.resultWindow = window.Handle();
  ASSERT_EQ(screening::DispatchCalcRequest(job), screening::kDispatchStarted);
  EXPECT_EQ(screening::DispatchCalcRequest(job), screening::kDispatchRefused) << "busy: stopped, not started";
  ASSERT_TRUE(testpump::PumpUntil([&] { return !window.got.empty() && window.got.back().code == 5; }));
  ASSERT_TRUE(testpump::PumpUntil([] { return !screening::GetCalcEngine().IsRunning(); }));
  // The second dispatch stopped the run: whatever came, came in order and ended with 5.
  for (std::size_t i = 1; i + 1 < window.got.size(); ++i) EXPECT_EQ(window.got[i].index, window.got[i - 1].index + 1);
  window.got.clear();
  ASSERT_EQ(screening::DispatchCalcRequest(job), screening::kDispatchStarted);
  ASSERT_TRUE(testpump::PumpUntil([&] { return !window.got.empty() && window.got.back().code == 5; }));
  ASSERT_EQ(window.got.size(), m_stocks.size() + 1);
  std::int32_t answered = 0;
  std::size_t matched = 0;
  for (std::size_t i = 0; i < m_stocks.size(); ++i) {
    const ResultWindow::Got& got = window.got[i];
    EXPECT_EQ(got.index, static_cast<std::int32_t>(i));
    EXPECT_EQ(got.stock, m_stocks[i].GetCodeText());
    if (got.code == foundation::calc_message::kResult) {
      ++answered;
      EXPECT_GT(got.hits, 0);
      if (got.summary) ++matched;
    } else {
      EXPECT_EQ(got.code, foundation::calc_message::kNoHit);
      EXPECT_GT(got.bars, 0);
    }
    EXPECT_EQ(got.answerState, answered);
    EXPECT_EQ(got.matched, matched);
  }
  EXPECT_GT(answered, 0);
  // A chart's data source of a hit instrument finds its hits.
  for (std::size_t i = 0; i < m_stocks.size(); ++i) {
    if (window.got[i].code != foundation::calc_message::kResult) continue;
    formula::CZQDataSource source;
    formula::PeriodRecord period;
    source.SetCurrentStock(formula::StockCode{m_stocks[i].Code().marketType, m_stocks[i].GetCodeText()}, period);
    const auto* hits = static_cast<const std::vector<screening::ConditionHit>*>(source.ResolveScreeningRecord());
    ASSERT_NE(hits, nullptr);
    EXPECT_EQ(hits->size(), static_cast<std::size_t>(window.got[i].hits));
    break;
  }
  childframe::InstallCalcEngine({});
  formula::InstallScreeningRecordResolver(nullptr);
}

// The formula library's request through the page frame's host commands: the empty range is told
// unless the request asks for silence; a range runs and reports to the library's window.
TEST_F(SelectionTest, TheFrameDispatchesTheLibrarysRequest) {
  screening::InstallCalcEngineHooks();
  childframe::CZQChildFrame frame;
  ResultWindow window;
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  auto request = MacdRequest();
  CalcRequestCommand command;
  command.request = request.get();
  command.window = window.Handle();
  EXPECT_EQ(frame.OnHostCommand(childframe::host_command::kSelectionRequest, reinterpret_cast<std::intptr_t>(&command)),
            screening::kDispatchEmptyRange);
  ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"股票范围里没有股票列表，不能选股！"});
  request->SetTrailingWord(formula::kRequestSilentOnEmptyRange);
  EXPECT_EQ(frame.OnHostCommand(childframe::host_command::kLibraryCalcRequest, reinterpret_cast<std::intptr_t>(&command)),
            screening::kDispatchEmptyRange);
  EXPECT_EQ(boxes.Texts().size(), 1U) << "silent";
  for (std::size_t i = 0; i < 3; ++i) request->GetRange().AddInstrument(&m_stocks[i], nullptr);
  ASSERT_EQ(frame.OnHostCommand(childframe::host_command::kLibraryCalcRequest, reinterpret_cast<std::intptr_t>(&command)),
            screening::kDispatchStarted);
  // The frame's request may go at once: the engine holds its own copy.
  request.reset();
  ASSERT_TRUE(testpump::PumpUntil([&] { return !window.got.empty() && window.got.back().code == 5; }));
  ASSERT_EQ(window.got.size(), 4U);
  EXPECT_EQ(window.got[2].stock, m_stocks[2].GetCodeText());
  EXPECT_EQ(frame.OnHostCommand(childframe::host_command::kLibraryCalcRequest, 0), childframe::kCalcBusy);
  childframe::InstallCalcEngine({});
  formula::InstallScreeningRecordResolver(nullptr);
}

TEST_F(SelectionTest, BarFilesCutShortReportNoBars) {
  const foundation::StockCode code = m_stocks[0].Code();
  const std::string path = marketdata::GetDataFilePath(&code, marketdata::kKindDayBars);
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  const QByteArray whole = file.readAll();
  file.close();
  ASSERT_GT(whole.size(), 400);
  screening::CalcJob job = Job(MacdRequest(), 1);
  job.stocks = {m_stocks[0]};
  // Every prefix of the first ten bars: a whole number of bars is read as such, any other length
  // not at all.
  for (int length = 0; length <= 400; ++length) {
    QFile cut(QString::fromStdString(path));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cut.write(whole.left(length));
    cut.close();
    const Outcome outcome = Select(job);
    ASSERT_EQ(outcome.reports.size(), 1U);
    const std::int32_t expected = length % 40 == 0 ? length / 40 : 0;
    EXPECT_EQ(outcome.reports[0].barCount, expected) << length;
  }
  QFile restore(QString::fromStdString(path));
  ASSERT_TRUE(restore.open(QIODevice::WriteOnly | QIODevice::Truncate));
  restore.write(whole);
}

TEST_F(SelectionTest, LineCalculationOfOneInstrument) {
  const foundation::StockCode code = m_stocks[0].Code();
  std::vector<formula::FormulaValue> main(4000);
  std::vector<formula::FormulaValue> value1(4000);
  std::int32_t mainCount = -1;
  std::int32_t value1Count = -1;
  screening::DovExchReceiver receiver;
  receiver.counts = {&mainCount, &value1Count, nullptr};
  receiver.slots = {main.data(), value1.data(), nullptr};
  receiver.capacities = {4000, 4000, 0};
  screening::DovExchRequest request;
  request.code = &code;
  request.formulaName = "MACD";
  request.formulas = m_formulas.get();
  request.texts = {"DIF", "DEA", "0"};
  request.receiver = &receiver;
  request.period = 0;
  EXPECT_EQ(screening::DovExchCalc(&request), screening::kBadLineRequest) << "period 0, before any bars are read";
  EXPECT_EQ(request.firstBar, nullptr);
  EXPECT_EQ(screening::DovExchCalc(nullptr), screening::kBadLineRequest);
  request.period = 6;
  request.endDate = 29991231;
  request.startDate = 19900101;
  ASSERT_EQ(screening::DovExchCalc(&request), screening::kLinesDelivered);
  const std::vector<marketdata::DayRecord> bars = [&] {
    std::vector<marketdata::DayRecord> all;
    formula::CZQDataSource* source = screening::GetCalcDataSource();
    for (std::int32_t i = 0; i < source->GetBarCount(); ++i) all.push_back(source->GetBars()[i]);
    return all;
  }();
  EXPECT_EQ(mainCount, static_cast<std::int32_t>(bars.size())) << "an end after the last bar keeps every bar";
  EXPECT_EQ(value1Count, mainCount);
  EXPECT_EQ(request.firstBarIndex, 0) << "a start before the first bar starts at bar 0";
  // A start inside the bars hands over from its bar on.
  request.startDate = static_cast<std::int32_t>(bars[10].date);
  ASSERT_EQ(screening::DovExchCalc(&request), screening::kLinesDelivered);
  EXPECT_EQ(request.firstBarIndex, 10);
  EXPECT_EQ(mainCount, static_cast<std::int32_t>(bars.size()) - 10);
  // A receiver without room refuses the line.
  receiver.capacities = {5, 5, 0};
  EXPECT_EQ(screening::DovExchCalc(&request), screening::kLineRefused);
  request.formulaName = "NOSUCH";
  receiver.capacities = {4000, 4000, 0};
  EXPECT_EQ(screening::DovExchCalc(&request), screening::kNoMainLine);
  screening::ReleaseCalcResources();
}

}  // namespace
