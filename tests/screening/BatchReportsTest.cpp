// The batch calculations over the store of a sample program folder: sector statistics per sector
// over its members, indicator ranking at the end of a date range, the condition list with its
// share-capital column, intelligent selection with "IntelligentSelect.ini", and that file read
// and rewritten whole whatever it held.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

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
#include "formula/compiler/FormulaText.h"
#include "formula/compiler/NameResolution.h"
#include "foundation/CalcResults.h"
#include "marketdata/CBlockReportEntry.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "platform/Profile.h"
#include "grids/reports/HotSectorEvaluators.h"
#include "screening/BatchReports.h"
#include "screening/CalcEngine.h"
#include "screening/ConditionEval.h"
#include "screening/ConditionSelect.h"
#include "screening/ResultColumns.h"
#include "tests/childframe/StoreFormulaFixture.h"

namespace {

struct BatchOutcome {
  std::vector<screening::BatchResult> results;
  std::vector<screening::ConditionListRow> rows;
  std::vector<foundation::CalcResultHolder> columns;
  int ends = 0;
};

class BatchReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    if (HasFatalFailure()) return;
    formula::SetPublishedMaps({&m_map, nullptr, storeformula::FilledRegistry()});
    std::vector<foundation::CStockRecord*> shares;
    ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 4);
    for (std::size_t i = 0; i < 4; ++i) m_stocks.push_back(*shares[i]);
    AddFormula("CNT", "N:BARSCOUNT(CLOSE);");
    AddFormula("LASTC", "C1:CLOSE;");
    AddFormula("UP", "X:CLOSE>0;");
    AddFormula("NEVER", "X:CLOSE<0;");
    screening::ColumnKeyCounter().store(screening::kFirstColumnKey);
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
  static std::unique_ptr<formula::CFormulaCondition> Condition(const std::string& formula, int op = 0,
                                                             const std::string& value1 = std::string()) {
    auto condition = std::make_unique<formula::CFormulaCondition>();
    condition->SetFormulaName(formula);
    condition->SetKind(1);
    condition->SetPeriod(6, nullptr);
    formula::ConditionComparison comparison;
    comparison.op = op;
    comparison.value1 = value1;
    condition->SetComparison(comparison);
    return condition;
  }
  screening::CalcJob Job(std::shared_ptr<formula::CalcRequest> request) const {
    screening::CalcJob job;
    job.request = std::move(request);
    job.stocks = m_stocks;
    job.formulas = m_formulas;
    return job;
  }
  screening::BatchSink Sink(BatchOutcome& outcome, std::function<bool()> alive = {}) {
    screening::BatchSink sink;
    sink.windowAlive = std::move(alive);
    sink.columnsAdded = [&outcome](const foundation::CalcResultHolder& holder) { outcome.columns.push_back(holder); };
    sink.result = [&outcome](screening::BatchResult result) { outcome.results.push_back(std::move(result)); };
    sink.row = [&outcome](screening::ConditionListRow row) { outcome.rows.push_back(std::move(row)); };
    sink.ended = [&outcome](std::uint16_t) { ++outcome.ends; };
    return sink;
  }
  std::vector<marketdata::DayRecord> Bars(std::size_t stock) const {
    screening::ConditionContext context;
    screening::SetConditionPeriod(&context, 6, nullptr);
    const std::vector<marketdata::DayRecord>* bars = screening::ReadContextBars(context, m_stocks[stock].Code(), 0);
    return bars != nullptr ? *bars : std::vector<marketdata::DayRecord>();
  }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_map;
  std::vector<foundation::CStockRecord> m_stocks;
  std::shared_ptr<screening::RunFormulaSet> m_formulas = std::make_shared<screening::RunFormulaSet>();
  std::atomic<std::int32_t> m_state{screening::kRunRunning};
};

// A column that answers the number of instruments of its list (as a list value).
formula::ColumnEvaluator CountingColumn(std::int32_t key, int* calls) {
  formula::ColumnEvaluator column;
  column.key = key;
  column.name = "成员数";
  column.callback = [calls](formula::CExpressionBase*, const std::vector<double>*, std::int32_t,
                            const std::vector<foundation::CStockRecord>* list, std::int32_t* status) {
    ++*calls;
    *status = screening::kStatusListValue;
    return list != nullptr ? static_cast<double>(list->size()) : -1.0;
  };
  return column;
}

// Fault pinned: the sector's own instrument was looked up with no look-up flag and never found.
TEST_F(BatchReportsTest, SectorStatisticsRowsCarryTheSectorsIndexRecordByItsWholeName) {
  if (marketdata::GetMarketTableMap().Find(0x1400) == nullptr) marketdata::CreateBuiltInTables();
  marketdata::CMarketTable* table = marketdata::GetMarketTableMap().Find(0x1400);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->PrepareStocks(2));
  const char* names[] = {"银行", "银行板块"};
  for (int i = 0; i < 2; ++i) {
    auto* entry = dynamic_cast<marketdata::CBlockReportEntry*>(table->GetStockAt(i));
    ASSERT_NE(entry, nullptr);
    const std::string code = "BK000" + std::to_string(i + 1);
    entry->SetCode(foundation::StockCode(0x1401, code));
    entry->SetLongName(names[i]);
    table->AddToIndexes(code, names[i], "", i);
  }
  int calls = 0;
  auto request = std::make_shared<formula::CalcRequest>();
  request->SetKind(formula::kRequestSectorStatistics);
  request->Columns().push_back(CountingColumn(500, &calls));
  for (const auto& stock : m_stocks) request->CodeMap()[stock.GetCodeText()] = stock;
  request->Sectors() = {{"银行板块", {m_stocks[0].GetCodeText()}},
                        {"银", {m_stocks[1].GetCodeText()}},
                        {"银行", {m_stocks[2].GetCodeText()}}};
  BatchOutcome outcome;
  screening::BlockReport(Job(request), m_state, Sink(outcome));
  ASSERT_EQ(outcome.results.size(), 3U);
  ASSERT_TRUE(outcome.results[0].instrument.has_value());
  EXPECT_EQ(outcome.results[0].instrument->GetCodeText(), "BK0002");
  EXPECT_FALSE(outcome.results[1].instrument.has_value()) << "a name's beginning is no sector";
  ASSERT_TRUE(outcome.results[2].instrument.has_value());
  EXPECT_EQ(outcome.results[2].instrument->GetCodeText(), "BK0001");
  table->ClearStocks();
}

// The hot-sector report's request run by the engine over the sample store: each sector's row
// carries its index record, its statistics over the quoted members and its leaders by name.
TEST_F(BatchReportsTest, HotSectorReportRequestComputesEverySectorsStatistics) {
  if (marketdata::GetMarketTableMap().Find(0x1400) == nullptr) marketdata::CreateBuiltInTables();
  marketdata::CMarketTable* table = marketdata::GetMarketTableMap().Find(0x1400);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->PrepareStocks(2));
  const char* names[] = {"甲板块", "乙板块"};
  for (int i = 0; i < 2; ++i) {
    auto* entry = dynamic_cast<marketdata::CBlockReportEntry*>(table->GetStockAt(i));
    ASSERT_NE(entry, nullptr);
    const std::string code = "BK000" + std::to_string(i + 1);
    entry->SetCode(foundation::StockCode(0x1401, code));
    entry->SetLongName(names[i]);
    table->AddToIndexes(code, names[i], "", i);
  }
  grids::SectorQuoteSet set;
  for (const auto& [name, first] : {std::pair<const char*, std::size_t>{"甲板块", 0}, {"乙板块", 2}}) {
    auto sector = std::make_unique<grids::SectorMembers>();
    sector->name = name;
    sector->members = {m_stocks[first], m_stocks[first + 1]};
    set.Sectors().push_back(std::move(sector));
  }
  // Each member 4 % above its previous close, but the second of each sector 2 % below it.
  for (std::size_t i = 0; i < 4; ++i) {
    grids::QuoteSnapshot quote;
    quote.code = m_stocks[i].Code();
    const std::int32_t close = m_stocks[i].PreviousClose();
    quote.open = close;
    quote.latest = i % 2 == 0 ? close + close / 25 : close - close / 50;
    quote.hands = 10000 * static_cast<std::int32_t>(i + 1);  // shares: 100 hands a step
    quote.amount = 1000.0F * static_cast<float>(i + 1);
    set.Quotes()[m_stocks[i].GetCodeText()] = quote;
  }
  auto request = std::make_shared<formula::CalcRequest>();
  grids::FillSectorStatisticsRequest(*request, set);
  BatchOutcome outcome;
  screening::BlockReport(Job(request), m_state, Sink(outcome));
  ASSERT_EQ(outcome.results.size(), 2U);
  for (std::size_t s = 0; s < 2; ++s) {
    SCOPED_TRACE(names[s]);
    const screening::BatchResult& result = outcome.results[s];
    ASSERT_TRUE(result.instrument.has_value());
    EXPECT_EQ(result.instrument->GetCodeText(), "BK000" + std::to_string(s + 1));
    ASSERT_EQ(result.holders.size(), 1U);
    const foundation::CalcResultHolder& holder = result.holders[0];
    ASSERT_NE(holder.FindValue(11373), nullptr);
    EXPECT_EQ(*holder.FindValue(11373), 2.0);
    ASSERT_NE(holder.FindValue(11366), nullptr);
    EXPECT_EQ(*holder.FindValue(11366), 100.0 * (2 * s + 1) + 100.0 * (2 * s + 2));
    ASSERT_NE(holder.FindValue(11364), nullptr);
    EXPECT_GT(*holder.FindValue(11364), 0.0);
    ASSERT_NE(holder.FindText(11371), nullptr) << "the leading gainer by name";
    EXPECT_EQ(*holder.FindText(11371), m_stocks[2 * s].Name());
    ASSERT_NE(holder.FindText(11372), nullptr);
    EXPECT_EQ(*holder.FindText(11372), m_stocks[2 * s + 1].Name());
  }
  table->ClearStocks();
}

TEST_F(BatchReportsTest, SectorStatisticsSendsEverySectorWithMembersOverItsMembersInTheMap) {
  int calls = 0;
  auto request = std::make_shared<formula::CalcRequest>();
  request->SetKind(formula::kRequestSectorStatistics);
  request->Columns().push_back(CountingColumn(500, &calls));
  for (const auto& stock : m_stocks) request->CodeMap()[stock.GetCodeText()] = stock;
  request->Sectors() = {{"两只", {m_stocks[0].GetCodeText(), "999998", m_stocks[1].GetCodeText()}},
                        {"图外", {"999997", "999996"}},
                        {"空板块", {}},
                        {"三只", {m_stocks[1].GetCodeText(), m_stocks[2].GetCodeText(), m_stocks[3].GetCodeText()}}};
  BatchOutcome outcome;
  screening::BlockReport(Job(request), m_state, Sink(outcome));
  ASSERT_EQ(outcome.results.size(), 3U);
  const std::vector<std::pair<std::int32_t, double>> expected = {{0, 2.0}, {1, 0.0}, {3, 3.0}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const screening::BatchResult& result = outcome.results[i];
    EXPECT_EQ(result.index, expected[i].first);
    ASSERT_EQ(result.holders.size(), 1U);
    ASSERT_NE(result.holders[0].FindValue(500), nullptr);
    EXPECT_EQ(*result.holders[0].FindValue(500), expected[i].second);
    // A sector name that is no instrument gives none.
    EXPECT_FALSE(result.instrument.has_value());
  }
  ASSERT_EQ(outcome.columns.size(), 1U);
  EXPECT_EQ(outcome.columns[0].Columns().front().key, 500);
  EXPECT_EQ(outcome.ends, 1);
  EXPECT_EQ(screening::GetRunningBlockReportSectors(), nullptr);

  // Without the result window nothing is evaluated or sent; the loop runs to its end.
  calls = 0;
  BatchOutcome closed;
  screening::BlockReport(Job(request), m_state, Sink(closed, [] { return false; }));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(closed.results.empty());
  EXPECT_EQ(closed.ends, 0);
}

// A column that keeps the bar and its first argument of every call.
formula::ColumnEvaluator RecordingColumn(std::vector<std::pair<std::int32_t, double>>* calls) {
  formula::ColumnEvaluator column;
  column.name = "区间";
  column.arguments = std::make_unique<std::vector<double>>(std::vector<double>{99.0});
  column.callback = [calls](formula::CExpressionBase*, const std::vector<double>* arguments, std::int32_t bar,
                            const std::vector<foundation::CStockRecord>*, std::int32_t*) {
    calls->emplace_back(bar, arguments != nullptr && !arguments->empty() ? arguments->front() : -1.0);
    return static_cast<double>(bar);
  };
  return column;
}

TEST_F(BatchReportsTest, RankingFindsTheStartAndEndBarsOfTheRange) {
  const std::vector<marketdata::DayRecord> bars = Bars(0);
  ASSERT_GT(bars.size(), 60U);
  const auto last = static_cast<std::int32_t>(bars.size()) - 1;
  struct Case {
    const char* name;
    std::uint16_t extra;
    std::int32_t start;
    std::int32_t end;
    std::int32_t bar;       // -1: no evaluation
    double firstArgument;
  };
  const std::vector<Case> cases = {
      // The second bar counts as bar 0: the range has E + 1 bars.
      {"start on the second bar", 0, static_cast<std::int32_t>(bars[1].date), static_cast<std::int32_t>(bars[50].date), 50, 51.0},
      {"start on bar 10", 0, static_cast<std::int32_t>(bars[10].date), static_cast<std::int32_t>(bars[50].date), 50, 41.0},
      {"no start date keeps the argument", 0, 0, static_cast<std::int32_t>(bars[40].date), 40, 99.0},
      {"end after the last bar", 0, 0, 29991231, -1, 0.0},
      {"end after the last bar, from the end", formula::kRequestRankFromEnd, 0, 29991231, last, 99.0},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::int32_t, double>> calls;
    auto request = std::make_shared<formula::CalcRequest>();
    request->SetKind(static_cast<std::uint16_t>(formula::kRequestRanking | c.extra));
    request->SetStartDate(c.start);
    request->SetEndDate(c.end);
    request->Columns().push_back(RecordingColumn(&calls));
    request->SetRankingSet(std::make_unique<formula::RankingSet>());
    screening::CalcJob job = Job(request);
    job.stocks = {m_stocks[0]};
    BatchOutcome outcome;
    screening::TechSort(job, m_state, Sink(outcome));
    ASSERT_EQ(outcome.results.size(), 1U) << c.name;
    ASSERT_EQ(outcome.ends, 1) << c.name;
    const foundation::CalcResultHolder& holder = outcome.results[0].holders.at(0);
    const std::int32_t key = holder.Columns().at(0).key;
    if (c.bar < 0) {
      EXPECT_TRUE(calls.empty()) << c.name;
      const double* value = holder.FindValue(key);
      EXPECT_TRUE(value == nullptr || *value == foundation::kCalcNoValue) << c.name;
      continue;
    }
    ASSERT_EQ(calls.size(), 1U) << c.name;
    EXPECT_EQ(calls[0].first, c.bar) << c.name;
    EXPECT_EQ(calls[0].second, c.firstArgument) << c.name;
    ASSERT_NE(holder.FindValue(key), nullptr) << c.name;
    EXPECT_EQ(*holder.FindValue(key), c.bar) << c.name;
  }
}

TEST_F(BatchReportsTest, RankingGivesEveryDrawnLineOfItsIndicatorsAColumn) {
  const std::vector<marketdata::DayRecord> bars = Bars(1);
  std::vector<std::pair<std::int32_t, double>> calls;
  auto request = std::make_shared<formula::CalcRequest>();
  request->SetKind(formula::kRequestRanking);
  request->SetEndDate(static_cast<std::int32_t>(bars[80].date));
  request->Columns().push_back(RecordingColumn(&calls));
  auto ranking = std::make_unique<formula::RankingSet>();
  ranking->indicators.push_back(*Condition("CNT"));
  ranking->indicators.push_back(*Condition("LASTC"));
  request->SetRankingSet(std::move(ranking));
  screening::CalcJob job = Job(request);
  job.stocks = {m_stocks[1]};
  BatchOutcome outcome;
  screening::TechSort(job, m_state, Sink(outcome));
  ASSERT_EQ(outcome.columns.size(), 3U);
  EXPECT_EQ(outcome.columns[1].Columns().at(0).title, "CNT.N");
  EXPECT_EQ(outcome.columns[2].Columns().at(0).title, "LASTC.C1");
  ASSERT_EQ(outcome.results.size(), 1U);
  const auto& holders = outcome.results[0].holders;
  ASSERT_EQ(holders.size(), 3U);
  const double* count = holders[1].FindValue(outcome.columns[1].Columns().at(0).key);
  const double* close = holders[2].FindValue(outcome.columns[2].Columns().at(0).key);
  ASSERT_NE(count, nullptr);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(*count, 81.0);
  EXPECT_NEAR(*close, bars[80].close / 1000.0, 0.0051);
}

TEST_F(BatchReportsTest, RankingWithoutARankingSetSendsAnEmptyRowForEveryInstrument) {
  std::vector<std::pair<std::int32_t, double>> calls;
  auto request = std::make_shared<formula::CalcRequest>();
  request->SetKind(formula::kRequestRanking);
  request->SetEndDate(29991231);
  request->Columns().push_back(RecordingColumn(&calls));
  BatchOutcome outcome;
  screening::TechSort(Job(request), m_state, Sink(outcome));
  ASSERT_EQ(outcome.results.size(), m_stocks.size());
  for (std::size_t i = 0; i < m_stocks.size(); ++i) {
    EXPECT_EQ(outcome.results[i].index, static_cast<std::int32_t>(i));
    EXPECT_TRUE(outcome.results[i].holders.empty());
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(outcome.ends, 1);

  // A closed result window ends the run at the next instrument.
  request->SetRankingSet(std::make_unique<formula::RankingSet>());
  BatchOutcome closed;
  screening::TechSort(Job(request), m_state, Sink(closed, [] { return false; }));
  EXPECT_TRUE(closed.results.empty());
}

std::shared_ptr<formula::CalcRequest> ListRequest(const std::vector<std::vector<std::string>>& sets) {
  auto request = std::make_shared<formula::CalcRequest>();
  request->SetKind(formula::kRequestListTask);
  auto list = std::make_unique<formula::ConditionList>();
  for (const auto& names : sets) {
    auto set = std::make_unique<formula::ConditionGroup>();
    for (const std::string& name : names) {
      auto condition = std::make_unique<formula::CFormulaCondition>();
      condition->SetFormulaName(name);
      condition->SetKind(1);
      set->AddCondition(std::move(condition));
    }
    list->AddGroup(std::move(set));
  }
  request->SetList(std::move(list));
  return request;
}

TEST_F(BatchReportsTest, ConditionListRowsHoldOneValuePerConditionAndTheCapital) {
  auto request = ListRequest({{"CNT", "LASTC"}, {"CNT", "缺少的公式", "LASTC"}});
  BatchOutcome outcome;
  screening::ConditionListCalc(Job(request), m_state, Sink(outcome));
  ASSERT_EQ(outcome.rows.size(), m_stocks.size() + 1);
  for (std::size_t i = 0; i < m_stocks.size(); ++i) {
    const screening::ConditionListRow& row = outcome.rows[i];
    EXPECT_EQ(row.index, static_cast<std::int32_t>(i));
    ASSERT_EQ(row.values.size(), 6U);
    const std::vector<marketdata::DayRecord> bars = Bars(i);
    EXPECT_EQ(row.values[0], static_cast<double>(bars.size()));
    EXPECT_NEAR(row.values[1], bars.back().close / 1000.0, 0.0051);
    EXPECT_EQ(row.values[3], 0.0) << "a missing formula gives 0";
    formula::CZQDataSource source;
    source.SetCurrentStock(formula::StockCode{m_stocks[i].Code().marketType, m_stocks[i].GetCodeText()}, {});
    // Without finance data the capital is missing, and sent as 0.
    const double capital = source.GetCapital();
    EXPECT_EQ(row.values[5], capital == formula::LowestValue ? 0.0 : capital);
  }
  EXPECT_EQ(outcome.rows.back().index, static_cast<std::int32_t>(m_stocks.size()) + 2);
  EXPECT_EQ(outcome.ends, 0) << "no code 5";

  // A stop after the second row leaves out the final row.
  BatchOutcome stopped;
  screening::BatchSink sink = Sink(stopped);
  sink.row = [&](screening::ConditionListRow row) {
    stopped.rows.push_back(std::move(row));
    if (stopped.rows.size() == 2) m_state.store(screening::kRunStopping);
  };
  screening::ConditionListCalc(Job(request), m_state, sink);
  ASSERT_EQ(stopped.rows.size(), 2U);
  EXPECT_EQ(stopped.rows.back().index, 1);
}

class IntelligentSelectTest : public BatchReportsTest {
 protected:
  void SetUp() override {
    BatchReportsTest::SetUp();
    m_path = QDir::currentPath().toStdString() + "/IntelligentSelectTest.ini";
    QFile::remove(QString::fromStdString(m_path));
  }
  void TearDown() override {
    QFile::remove(QString::fromStdString(m_path));
    platform::ClearProfileCache();
    BatchReportsTest::TearDown();
  }
  std::string m_path;
};

TEST_F(IntelligentSelectTest, ValueModeUsesTheLastNBarsBeforeTheEndDate) {
  const std::vector<marketdata::DayRecord> bars = Bars(0);
  ASSERT_GT(bars.size(), 101U);
  struct Case {
    const char* formula;
    std::int32_t end;
    std::int32_t limit;
    double expected;
  };
  const std::vector<Case> cases = {
      // Bars 80 to 99: bar 100 is the end date's own and left out.
      {"CNT", static_cast<std::int32_t>(bars[100].date), 20, 20.0},
      {"LASTC", static_cast<std::int32_t>(bars[100].date), 20, bars[99].close / 1000.0},
      {"CNT", static_cast<std::int32_t>(bars[100].date), 0, 100.0},
      {"CNT", static_cast<std::int32_t>(bars[5].date), 20, 5.0},
      // Before the first bar: nothing is evaluated.
      {"CNT", static_cast<std::int32_t>(bars[0].date) - 1, 20, screening::kInvalidValue},
  };
  for (const Case& c : cases) {
    auto request = std::make_shared<formula::CalcRequest>();
    request->SetKind(static_cast<std::uint16_t>(formula::kRequestIntelligent | formula::kRequestRanking));
    request->SetCondition(Condition(c.formula));
    request->SetEndDate(c.end);
    request->SetStartDate(c.limit);
    screening::CalcJob job = Job(request);
    job.stocks = {m_stocks[0]};
    BatchOutcome outcome;
    screening::IntelligentSelectCalc(job, m_state, Sink(outcome), m_path);
    ASSERT_EQ(outcome.results.size(), 1U) << c.formula;
    ASSERT_TRUE(outcome.results[0].value.has_value());
    EXPECT_NEAR(*outcome.results[0].value, c.expected, 0.0051) << c.formula << " " << c.end << " " << c.limit;
    EXPECT_EQ(outcome.ends, 1);
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(m_path))) << "value mode writes nothing";
}

TEST_F(IntelligentSelectTest, HitModeRewritesTheSectionOfEveryCondition) {
  // What an earlier run left: a stale section of each condition and one of another.
  ASSERT_TRUE(platform::WriteProfileString(m_path, "NEVER", "000001", ""));
  ASSERT_TRUE(platform::WriteProfileString(m_path, "UP", "999999", ""));
  ASSERT_TRUE(platform::WriteProfileString(m_path, "别的条件", "600000", ""));
  auto request = std::make_shared<formula::CalcRequest>();
  request->SetKind(formula::kRequestIntelligent);
  auto list = std::make_unique<formula::ConditionList>();
  for (const char* name : {"UP", "NEVER"}) {
    auto set = std::make_unique<formula::ConditionGroup>();
    set->AddCondition(Condition(name, 0, ""));
    list->AddGroup(std::move(set));
  }
  request->SetList(std::move(list));
  request->SetEndDate(29991231);
  BatchOutcome outcome;
  screening::IntelligentSelectCalc(Job(request), m_state, Sink(outcome), m_path);
  ASSERT_EQ(outcome.results.size(), m_stocks.size());
  EXPECT_FALSE(outcome.results[0].value.has_value());
  platform::ClearProfileCache();
  std::vector<std::string> codes;
  for (const auto& stock : m_stocks) codes.push_back(stock.GetCodeText());
  // Every group's conditions are written, not only the last group's.
  EXPECT_EQ(platform::ReadProfileKeyNames(m_path, "UP"), codes);
  EXPECT_TRUE(platform::ReadProfileKeyNames(m_path, "NEVER").empty());
  const std::vector<std::string> sections = platform::ReadProfileSectionNames(m_path);
  EXPECT_EQ(std::count(sections.begin(), sections.end(), "NEVER"), 0);
  EXPECT_EQ(platform::ReadProfileKeyNames(m_path, "别的条件"), std::vector<std::string>{"600000"});
}

TEST_F(IntelligentSelectTest, ResetEntryCreatesTheFileAndEditsSections) {
  EXPECT_EQ(screening::ResetIntelligentSelectEntry(m_path, "A", "000001"), 0);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(m_path)));
  EXPECT_EQ(screening::ResetIntelligentSelectEntry(m_path, "A", "000001"), 1);
  EXPECT_EQ(screening::ResetIntelligentSelectEntry(m_path, "A", "000002"), 1);
  EXPECT_EQ(platform::ReadProfileKeyNames(m_path, "A"), (std::vector<std::string>{"000001", "000002"}));
  EXPECT_EQ(screening::ResetIntelligentSelectEntry(m_path, "A", ""), 1);
  EXPECT_TRUE(platform::ReadProfileSectionNames(m_path).empty());
}

TEST_F(IntelligentSelectTest, DamagedFilesAreReadWithinBoundsAndRewrittenWhole) {
  std::string many = "[UP]\r\n";
  for (int i = 0; i < 10000; ++i) many += std::to_string(100000 + i) + "=\r\n";
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 37) & 0xFF));
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"truncated", "[UP]\r\n000001=\r\n[别"},
      {"binary", binary},
      {"10,000 keys", many},
  };
  for (const auto& [name, bytes] : cases) {
    QFile file(QString::fromStdString(m_path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    platform::ClearProfileCache();
    ASSERT_TRUE(screening::WriteIntelligentSelectSections(m_path, {{"UP", {"000002", "000003"}}})) << name;
    platform::ClearProfileCache();
    EXPECT_EQ(platform::ReadProfileKeyNames(m_path, "UP"), (std::vector<std::string>{"000002", "000003"})) << name;
  }
}

}  // namespace
