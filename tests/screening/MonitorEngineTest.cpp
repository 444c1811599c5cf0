// The monitor engines over the store of a sample program folder: the engines asked only when they
// exist and their pass trigger, the result cache, quick alarms switched on and off, the worker on a
// fake clock (time window, keep monitoring, a stop during a pass, no overlapping runs), the signal
// log and the condition files read whole or not at all.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "controls/ListCtrl.h"
#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/ConditionList.h"
#include "formula/bridges/TaskFiles.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/StockLookup.h"
#include "platform/Gbk.h"
#include "screening/ConditionEval.h"
#include "screening/MonitorEngine.h"
#include "screening/ShortIndicateDlg.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/support/TestFolder.h"

namespace {

using screening::CMonitorEngine;
using screening::ConditionHit;
using screening::MonitorEntry;

constexpr std::int32_t kAt0930 = 9 * 3600 + 30 * 60;
constexpr std::int32_t kAt1130 = 11 * 3600 + 30 * 60;

// Waits for a worker's progress without sleeping through a fixed time.
bool WaitFor(const std::function<bool()>& ready) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class MonitorEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    if (HasFatalFailure()) return;
    formula::SetPublishedMaps({&m_map, nullptr, storeformula::FilledRegistry()});
    std::vector<foundation::CStockRecord*> shares;
    ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 4);
    for (std::size_t i = 0; i < 3; ++i) m_stocks.push_back(*shares[i]);
    AddFormula("UP", "X:CLOSE>0;");
    AddFormula("NEVER", "X:CLOSE<0;");
  }
  void TearDown() override {
    formula::SetPublishedMaps({});
    storeformula::CloseSampleStore();
  }
  void AddFormula(const std::string& name, const std::string& text) {
    formula::CExpression published;
    published.SetName(name);
    published.SetKindByte(1);
    ASSERT_EQ(published.CompileText(text), 0) << name;
    auto copy = std::make_unique<formula::CExpression>();
    copy->CopyFrom(&published);
    m_formulas->Add(std::move(copy));
  }
  static std::unique_ptr<formula::CFormulaCondition> Condition(const std::string& formula) {
    auto condition = std::make_unique<formula::CFormulaCondition>();
    condition->SetFormulaName(formula);
    condition->SetKind(1);
    condition->SetPeriod(6, nullptr);
    formula::ConditionComparison comparison;
    comparison.op = 0;
    comparison.value1 = "0";
    condition->SetComparison(comparison);
    return condition;
  }
  // An entry of one condition over the first `stocks` sample instruments.
  std::unique_ptr<MonitorEntry> Entry(const std::string& formula, std::size_t stocks) const {
    auto entry = std::make_unique<MonitorEntry>();
    entry->name = formula;
    entry->options.SetName(formula);
    entry->options.SetFlags(screening::kMonitorSelected);
    entry->request->SetKind(formula::kRequestOneCondition);
    entry->request->SetCondition(Condition(formula));
    entry->request->SetEndDate(29991231);
    for (std::size_t i = 0; i < stocks; ++i) entry->stocks.push_back(m_stocks[i]);
    return entry;
  }
  // An engine of the kind whose files have a suffix no sample file has; fake clock, signals kept.
  std::unique_ptr<CMonitorEngine> Engine(std::int32_t kind, const std::string& suffix = ".MonitorTest") {
    auto engine = std::make_unique<CMonitorEngine>(suffix, kind);
    engine->SetFormulaSet(m_formulas);
    engine->SetFolder(testsupport::ProgramFolder());
    engine->SetClock([this] { return m_now.load(); });
    screening::MonitorReports reports;
    reports.signal = [this](const screening::MonitorSignalReport& signal) {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_signals.push_back(signal.stock.GetCodeText());
    };
    engine->SetReports(std::move(reports));
    return engine;
  }
  // Asks for one more pass and waits until it is done.
  static void Pass(CMonitorEngine& engine) {
    const std::int32_t before = engine.Passes();
    engine.Start(1);
    ASSERT_TRUE(WaitFor([&] { return engine.Passes() > before; }));
  }
  std::size_t SignalCount() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_signals.size();
  }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_map;
  std::vector<foundation::CStockRecord> m_stocks;
  std::shared_ptr<screening::RunFormulaSet> m_formulas = std::make_shared<screening::RunFormulaSet>();
  std::atomic<std::int32_t> m_now{kAt0930};
  std::mutex m_mutex;
  std::vector<std::string> m_signals;
};

std::vector<std::byte> AnswerWithKey(std::int32_t key, std::size_t size = 16) {
  std::vector<std::byte> answer(size);
  for (std::size_t i = 0; i < 4 && 4 + i < size; ++i) {
    answer[4 + i] = static_cast<std::byte>((static_cast<std::uint32_t>(key) >> (8 * i)) & 0xFF);
  }
  return answer;
}

TEST(MonitorEngines, AnEngineAskedOnlyWhenItExistsIsNullBeforeAndItsTriggerIsIgnored) {
  EXPECT_EQ(screening::GetIntelligentMonitor2(true), nullptr);
  EXPECT_EQ(screening::StartMonitorByKind(2, AnswerWithKey(6)), -1) << "no engine yet: nothing triggered";
  EXPECT_EQ(screening::GetIntelligentMonitor2(true), nullptr) << "a trigger creates nothing";
  CMonitorEngine* engine = screening::GetIntelligentMonitor2();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(screening::GetIntelligentMonitor2(true), engine);
  EXPECT_EQ(engine->Kind(), screening::kIntelligentMonitor2Kind);
  EXPECT_EQ(engine->Suffix(), ".Intelligent");
  // A start answer shorter than 8 bytes triggers nothing; keys of no engine neither.
  for (std::size_t size = 0; size < 8; ++size) {
    EXPECT_EQ(screening::StartMonitorByKind(2, AnswerWithKey(6, size)), -1) << size;
  }
  EXPECT_EQ(engine->Trigger(), 0);
  for (const std::int32_t key : {0, 3, 5, 7, -1}) EXPECT_EQ(screening::StartMonitorByKind(2, AnswerWithKey(key)), -1);
  EXPECT_EQ(screening::StartMonitorByKind(2, AnswerWithKey(6)), 1);
  EXPECT_EQ(engine->Trigger(), 1);
  EXPECT_EQ(engine->PassMode(), 2) << "a mode above 1 is kept";
  const std::vector<std::pair<std::int32_t, std::int32_t>> codes = {
      {29903, 1}, {29904, 2}, {27198, 4}, {27199, 6}, {29905, 0}};
  for (const auto& [kind, code] : codes) EXPECT_EQ(screening::MonitorEngineCode(kind), code) << kind;
}

TEST_F(MonitorEngineTest, StoringFewerRecordsZeroesTheRestAndStoppingEmptiesTheCache) {
  auto engine = Engine(screening::kIndicateMonitorKind);
  screening::MonitorOptions options;
  options.SetFlags(screening::kMonitorSelected | 0x20000 | 32);
  screening::SetResultKey(options, 7);
  const formula::PeriodDetail day{1, formula::kPeriodUnitDays};
  std::vector<ConditionHit> five(5);
  for (int i = 0; i < 5; ++i) five[static_cast<std::size_t>(i)].date = 20240101 + i;
  engine->StoreResults(&options, &m_stocks[0], &day, &five);
  EXPECT_TRUE(five.empty()) << "the caller's records are taken";
  std::vector<ConditionHit> three(3);
  for (int i = 0; i < 3; ++i) three[static_cast<std::size_t>(i)].date = 20250101 + i;
  engine->StoreResults(&options, &m_stocks[0], &day, &three);
  const std::vector<ConditionHit> cached = engine->LookupResults(m_stocks[0].Code(), &day, 0x20000, 32, 7);
  ASSERT_EQ(cached.size(), 5u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cached[static_cast<std::size_t>(i)].date, 20250101 + i);
  for (int i = 3; i < 5; ++i) EXPECT_EQ(cached[static_cast<std::size_t>(i)].date, ConditionHit{}.date);
  // Another slot, another period or other words find nothing; an empty array stores nothing.
  EXPECT_TRUE(engine->LookupResults(m_stocks[0].Code(), &day, 0x20000, 32, 8).empty());
  EXPECT_TRUE(engine->LookupResults(m_stocks[0].Code(), nullptr, 0x20000, 32, 7).empty());
  EXPECT_TRUE(engine->LookupResults(m_stocks[0].Code(), &day, 0, 32, 7).empty());
  std::vector<ConditionHit> none;
  engine->StoreResults(&options, &m_stocks[1], &day, &none);
  EXPECT_TRUE(engine->LookupResults(m_stocks[1].Code(), &day, 0x20000, 32, 7).empty());
  engine->ClearResults(&options, &m_stocks[0], &day);
  EXPECT_TRUE(engine->LookupResults(m_stocks[0].Code(), &day, 0x20000, 32, 7).empty());
  std::vector<ConditionHit> again(2);
  engine->StoreResults(&options, &m_stocks[0], &day, &again);
  EXPECT_EQ(engine->CachedKeyCount(), 1u);
  engine->StopWorkers();
  EXPECT_EQ(engine->CachedKeyCount(), 0u);
}

TEST_F(MonitorEngineTest, AQuickAlarmAddedTwiceIsSwitchedOff) {
  formula::CalcRequest stored;
  stored.SetKind(formula::kRequestOneCondition);
  stored.SetName(std::make_unique<std::string>("上涨"));
  stored.SetCondition(Condition("UP"));
  stored.SetList(std::make_unique<formula::ConditionList>());
  formula::TaskHeader header;
  header.SetName("上涨");
  ASSERT_EQ(formula::TransferTaskFile(0, "上涨", &header, &stored, nullptr, ".QuickTest"), 1);
  auto engine = Engine(screening::kIndicateMonitorKind, ".QuickTest");
  screening::MonitorAddRequest request;
  request.name = "上涨";
  request.codes = {m_stocks[0].Code()};
  request.periodType = 6;
  MonitorEntry* created = nullptr;
  request.created = &created;
  EXPECT_EQ(engine->AddCondition(request), 1) << "the new count";
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->stocks.size(), 1u);
  EXPECT_EQ(created->stocks[0].GetName(), m_stocks[0].GetName());
  EXPECT_EQ(engine->FindCondition(request), created);
  request.codes = {m_stocks[1].Code()};
  EXPECT_EQ(engine->AddCondition(request), 2);
  request.periodType = 1;
  EXPECT_EQ(engine->FindCondition(request), nullptr) << "another period is another alarm";
  request.periodType = 6;
  request.codes = {m_stocks[0].Code()};
  EXPECT_EQ(engine->AddCondition(request), 1) << "removed instead";
  ASSERT_EQ(engine->Conditions(0).size(), 1u);
  EXPECT_EQ(engine->Conditions(0)[0]->stocks[0].Code(), m_stocks[1].Code());
  request.name = "没有这个条件";
  EXPECT_EQ(engine->AddCondition(request), 0);
  EXPECT_EQ(engine->Conditions(0).size(), 1u);
  engine->RemoveAllConditions(0);
  EXPECT_TRUE(engine->Conditions(0).empty());
}

TEST_F(MonitorEngineTest, ATimeWindowIncludesBothEndsAndNothingAfter) {
  auto engine = Engine(screening::kIndicateMonitorKind);
  auto entry = Entry("NEVER", 1);
  entry->settings.windowOn = true;
  entry->settings.windowStart = kAt0930;
  entry->settings.windowEnd = kAt1130;
  engine->AddEntry(std::move(entry), 0);
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
      {kAt0930 - 1, 0}, {kAt0930, 1}, {kAt1130, 1}, {kAt1130 + 1, 0}};
  m_now = cases[0].first;
  ASSERT_TRUE(engine->StartWorker());
  ASSERT_TRUE(WaitFor([&] { return engine->Passes() >= 1; }));
  std::int32_t processed = engine->ProcessedCount();
  EXPECT_EQ(processed, 0);
  for (std::size_t i = 1; i < cases.size(); ++i) {
    m_now = cases[i].first;
    Pass(*engine);
    EXPECT_EQ(engine->ProcessedCount() - processed, cases[i].second) << cases[i].first;
    processed = engine->ProcessedCount();
  }
  engine->StopWorkers();
  EXPECT_FALSE(engine->HasWorkers());
}

TEST_F(MonitorEngineTest, KeepMonitoringOffProcessesOncePerRunAndAgainAfterARestart) {
  auto engine = Engine(screening::kIndicateMonitorKind);
  auto once = Entry("UP", 1);
  once->settings.keepMonitoring = 0;
  engine->AddEntry(std::move(once), 0);
  engine->AddEntry(Entry("UP", 1), 0);
  auto unselected = Entry("UP", 1);
  unselected->options.SetFlags(0);
  engine->AddEntry(std::move(unselected), 0);
  engine->AddEntry(Entry("UP", 0), 0);
  ASSERT_TRUE(engine->StartWorker());
  ASSERT_TRUE(WaitFor([&] { return engine->Passes() >= 1; }));
  EXPECT_EQ(engine->ProcessedCount(), 2) << "unselected and stock-less conditions are skipped";
  Pass(*engine);
  Pass(*engine);
  EXPECT_EQ(engine->ProcessedCount(), 4) << "only the kept condition again";
  EXPECT_EQ(SignalCount(), 4u);
  // A restart watches the once-only condition again (its processed mark does not outlive a run).
  ASSERT_TRUE(engine->StartWorker());
  ASSERT_TRUE(WaitFor([&] { return engine->Passes() >= 1; }));
  EXPECT_EQ(engine->ProcessedCount(), 2);
  engine->StopWorkers();
}

TEST_F(MonitorEngineTest, AStopDuringAPassEndsBeforeTheNextInstrument) {
  auto engine = Engine(screening::kIndicateMonitorKind);
  engine->AddEntry(Entry("UP", 3), 0);
  screening::MonitorReports reports;
  CMonitorEngine* raw = engine.get();
  reports.signal = [this, raw](const screening::MonitorSignalReport& signal) {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_signals.push_back(signal.stock.GetCodeText());
    }
    raw->RequestStop();
  };
  engine->SetReports(std::move(reports));
  ASSERT_TRUE(engine->StartWorker());
  // The pass that the stop broke off still ends as a pass.
  ASSERT_TRUE(WaitFor([&] { return engine->Passes() >= 1; }));
  EXPECT_FALSE(engine->Running());
  engine->StopWorkers();
  EXPECT_EQ(SignalCount(), 1u);
  // Starting again stops and waits for the old worker first: one run at a time.
  engine->SetReports({});
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(engine->StartWorker());
  ASSERT_TRUE(WaitFor([&] { return engine->Passes() >= 1; }));
  EXPECT_EQ(engine->ProcessedCount(), 1);
  engine->StopWorkers();
}

TEST_F(MonitorEngineTest, TheLogHasOneLinePerSignallingStockAndPassExceptForTheScreeningMonitor) {
  auto engine = Engine(screening::kIndicateMonitorKind);
  engine->AddEntry(Entry("UP", 2), 0);
  engine->AddEntry(Entry("NEVER", 3), 0);
  ASSERT_TRUE(engine->StartWorker());
  ASSERT_TRUE(WaitFor([&] { return engine->Passes() >= 1; }));
  Pass(*engine);
  engine->StopWorkers();
  EXPECT_EQ(engine->LogPath(), testsupport::ProgramFolder() + "日志.MonitorTest.log");
  const std::string log = platform::GbkToUtf8(testsupport::ReadFile(engine->LogPath()));
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < log.size();) {
    const std::size_t end = log.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
    lines.push_back(log.substr(start, end - start));
    start = end + 2;
  }
  ASSERT_EQ(lines.size(), 4u) << log;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const foundation::CStockRecord& stock = m_stocks[i % 2];
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab = lines[i].find('\t'); tab != std::string::npos; tab = lines[i].find('\t', start)) {
      fields.push_back(lines[i].substr(start, tab - start));
      start = tab + 1;
    }
    fields.push_back(lines[i].substr(start));
    ASSERT_EQ(fields.size(), 6u) << lines[i];
    EXPECT_EQ(fields[0], stock.GetCodeText());
    EXPECT_EQ(fields[1], stock.GetName());
    EXPECT_EQ(fields[2], "UP");
    screening::ConditionContext context;
    screening::SetConditionPeriod(&context, 6, nullptr);
    const std::vector<marketdata::DayRecord>* bars = screening::ReadContextBars(context, stock.Code(), 0);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(fields[3], std::to_string(bars->back().date)) << "the date of the hit's bar";
    EXPECT_NE(fields[4].find('.'), std::string::npos);
    EXPECT_EQ(fields[4].size() - fields[4].find('.'), 4u) << "three decimals";
    ASSERT_EQ(fields[5].size(), 19u) << fields[5];
    EXPECT_EQ(fields[5][4], '/');
    EXPECT_EQ(fields[5][10], '-');
  }
  // The screening monitor reports but writes no log.
  auto screeningMonitor = Engine(screening::kSelectStockMonitorKind, ".MonitorScreen");
  screeningMonitor->AddEntry(Entry("UP", 2), 0);
  ASSERT_TRUE(screeningMonitor->StartWorker());
  ASSERT_TRUE(WaitFor([&] { return screeningMonitor->Passes() >= 1; }));
  screeningMonitor->StopWorkers();
  EXPECT_EQ(SignalCount(), 6u);
  EXPECT_FALSE(testsupport::FileExists(screeningMonitor->LogPath()));
}

TEST_F(MonitorEngineTest, ALogOverTenMebibytesIsEmptiedBeforeTheNextLine) {
  auto engine = Engine(screening::kIndicateMonitorKind);
  screening::MonitorSignalReport signal;
  signal.stock = m_stocks[0];
  signal.conditionName = "UP";
  const std::vector<std::pair<std::size_t, bool>> cases = {{10485760, false}, {10485761, true}};
  for (const auto& [size, emptied] : cases) {
    testsupport::WriteFile("日志.MonitorTest.log", std::string(size, 'x'));
    engine->WriteSignalLog(signal);
    const std::string log = testsupport::ReadFile(engine->LogPath());
    const std::string line = "[" + m_stocks[0].GetName() + "]\tUP\t";
    if (emptied) {
      EXPECT_EQ(platform::GbkToUtf8(log).rfind(line, 0), 0u) << "only the new line is left";
      EXPECT_LT(log.size(), 100u);
    } else {
      EXPECT_EQ(log.size(), size + platform::Utf8ToGbk(line).size() + 21) << "appended";
    }
  }
}

TEST_F(MonitorEngineTest, ConditionFilesCutShortOrGarbledAreLeftOut) {
  formula::CalcRequest stored;
  stored.SetKind(formula::kRequestOneCondition);
  stored.SetName(std::make_unique<std::string>("上涨"));
  stored.SetCondition(Condition("UP"));
  stored.SetList(std::make_unique<formula::ConditionList>());
  stored.GetRange().AddInstrument(&m_stocks[0], nullptr);
  formula::TaskHeader header;
  header.SetName("上涨");
  header.SetFlags(screening::kMonitorSelected);
  ASSERT_EQ(formula::TransferTaskFile(0, "上涨", &header, &stored, nullptr, ".FileTest"), 1);
  const std::string path = formula::TaskFilePath("上涨", ".FileTest");
  const std::string whole = testsupport::ReadFile(path);
  auto engine = Engine(screening::kIndicateMonitorKind, ".FileTest");
  {
    const auto entries = engine->ReadConditionFiles();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->options.GetName(), "上涨");
    ASSERT_EQ(entries[0]->stocks.size(), 1u);
    EXPECT_EQ(entries[0]->stocks[0].Code(), m_stocks[0].Code());
  }
  const auto write = [&path](const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  };
  for (std::size_t length = 0; length < whole.size(); ++length) {
    write(whole.substr(0, length));
    EXPECT_TRUE(engine->ReadConditionFiles().empty()) << length;
  }
  std::mt19937 random(122);
  for (int round = 0; round < 50; ++round) {
    std::string bytes = whole;
    for (std::size_t i = formula::TaskHeader::kSize; i < bytes.size(); ++i) {
      if (random() % 4 == 0) bytes[i] = static_cast<char>(random());
    }
    write(bytes);
    for (const auto& entry : engine->ReadConditionFiles()) EXPECT_LE(entry->stocks.size(), formula::kMaxTaskEntries);
  }
}

class QuickAlarmListTest : public MonitorEngineTest {
 protected:
  // The dialog over the engine, made and initialised without running its loop.
  std::unique_ptr<screening::CShortIndicateDlg> Dialog(CMonitorEngine& engine) {
    auto dialog = std::make_unique<screening::CShortIndicateDlg>(nullptr, &engine);
    EXPECT_TRUE(dialog->Create(screening::kShortIndicateTemplate, nullptr));
    return dialog;
  }
};

TEST_F(QuickAlarmListTest, RowsShowNameTypeStockAndPeriodAndAnEntryWithoutStocksOnlyNameAndType) {
  auto engine = Engine(screening::kIndicateMonitorKind);
  auto daily = Entry("UP", 1);
  engine->AddEntry(std::move(daily), 0);
  auto minutes = Entry("NEVER", 2);
  const formula::PeriodDetail fifteen{15, formula::kPeriodUnitMinutes};
  minutes->request->GetCondition()->SetPeriod(9, &fifteen);
  engine->AddEntry(std::move(minutes), 0);
  auto bare = Entry("UP", 0);
  bare->options.SetName("无股票");
  bare->request->GetCondition()->SetKind(18);
  engine->AddEntry(std::move(bare), 0);
  auto dialog = Dialog(*engine);
  controls::CListCtrl* list = dialog->List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "快速预警列表");
  ASSERT_EQ(list->GetColumnCount(), 4);
  const std::vector<std::vector<std::string>> rows = {
      {"UP", "技术指标", m_stocks[0].GetName(), "日线"},
      {"NEVER", "技术指标", m_stocks[0].GetName(), "15分钟"},
      {"无股票", "当日行情", "", ""}};
  ASSERT_EQ(list->GetItemCount(), 3);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_EQ(list->GetItemText(row, column), rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])
          << row << "," << column;
    }
  }
  const std::vector<std::pair<std::int32_t, std::string>> kinds = {
      {1, "技术指标"}, {2, "条件选股"}, {4, "交易系统"}, {8, "五彩Ｋ线"}, {17, "组合条件"}, {18, "当日行情"}, {3, ""}};
  for (const auto& [kind, text] : kinds) EXPECT_EQ(screening::GetFormulaKindText(kind), text) << kind;
}

TEST_F(QuickAlarmListTest, DeletingKeepsARunningEngineRunningAndAStoppedOneStopped) {
  auto engine = Engine(screening::kIndicateMonitorKind);
  for (int i = 0; i < 3; ++i) engine->AddEntry(Entry("NEVER", 1), 0);
  auto dialog = Dialog(*engine);
  controls::CListCtrl* list = dialog->List();
  ASSERT_NE(list, nullptr);
  list->SetSelectionMark(-1);
  EXPECT_EQ(dialog->OnDelete(), -1) << "nothing selected";
  EXPECT_EQ(engine->Conditions(0).size(), 3u);
  // Stopped: stays stopped.
  list->SetSelectionMark(0);
  const MonitorEntry* second = engine->Conditions(0)[1].get();
  EXPECT_EQ(dialog->OnDelete(), 0);
  EXPECT_FALSE(engine->HasWorkers());
  ASSERT_EQ(engine->Conditions(0).size(), 2u);
  EXPECT_EQ(engine->Conditions(0)[0].get(), second);
  EXPECT_EQ(list->GetItemCount(), 2);
  // Running: runs again afterwards with one condition fewer.
  ASSERT_TRUE(engine->StartWorker());
  list->SetSelectionMark(1);
  EXPECT_EQ(dialog->OnDelete(), 0);
  EXPECT_TRUE(engine->HasWorkers());
  ASSERT_TRUE(WaitFor([&] { return engine->Passes() >= 1; }));
  EXPECT_EQ(engine->ProcessedCount(), 1);
  ASSERT_EQ(engine->Conditions(0).size(), 1u);
  EXPECT_EQ(engine->Conditions(0)[0].get(), second);
  dialog->OnDeleteAll();
  EXPECT_TRUE(engine->HasWorkers());
  EXPECT_TRUE(engine->Conditions(0).empty());
  EXPECT_EQ(list->GetItemCount(), 0);
  engine->StopWorkers();
  dialog->OnDeleteAll();
  EXPECT_FALSE(engine->HasWorkers());
}

}  // namespace
