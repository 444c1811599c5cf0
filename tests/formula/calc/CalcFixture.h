#pragma once
// A sample store with published formulas, and a report table stand-in that records what the
// indicator calculator hands it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "formula/calc/CIndicatorCalcObj.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CNumericValue.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/SeriesSupport.h"
#include "marketdata/StockLookup.h"
#include "settings/CSysConfig.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/settings/PublishedFormulas.h"

namespace calctest {

// What the table was told.
struct LinesCall {
  bool null = true;
  std::vector<std::string> drawn;  // the names of the drawn result lines
};
struct ValueCall {
  int index = 0;
  std::string line;   // empty for the start and end notices
  std::string code;   // the row's instrument
  std::string name;   // the row's name
  double last = 0;    // the line's last value
  std::uint32_t flags = 0;
};

// A report table: records the calls; a row may wait at one point for a stop (see StopAtRow).
class FakeTable : public formula::CIndicatorCalcObj {
 public:
  using CIndicatorCalcObj::CIndicatorCalcObj;
  ~FakeTable() override { StopThread(); }

  void OnLinesChanged(const ResultLines* lines) override {
    LinesCall call;
    call.null = lines == nullptr;
    if (lines != nullptr) {
      for (const auto& line : *lines) {
        if (line->TestFlags(formula::kResultLineDrawn) != 0) call.drawn.push_back(line->GetName());
      }
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_lineCalls.push_back(call);
  }
  int OnLineValue(int index, formula::FormulaLine* line, const formula::IndicatorCalcRequest& request,
                  std::map<int, int>& widths, std::uint32_t flags) override {
    ValueCall call;
    call.index = index;
    call.code = request.stock.GetCodeText();
    call.name = request.Name();
    call.flags = flags;
    if (line != nullptr) {
      call.line = line->GetName();
      call.last = line->GetCount() > 0 ? line->GetValues()[line->GetCount() - 1].GetValue() : formula::InvalidValue;
      widths[kFirstLineColumn + index] = std::max(widths[kFirstLineColumn + index], 1);
    }
    int cells = 0;
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_valueCalls.push_back(call);
      if (line != nullptr) cells = ++m_cells;
    }
    // The worker waits inside this cell until a stop was asked for.
    if (line != nullptr && m_stopAtCell > 0 && cells == m_stopAtCell) {
      m_waiting.store(true);
      while (State() != kStateStopRequested) std::this_thread::yield();
    }
    return 1;
  }

  std::vector<LinesCall> LineCalls() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_lineCalls;
  }
  std::vector<ValueCall> ValueCalls() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_valueCalls;
  }
  // The rows that got their first cell.
  std::vector<ValueCall> FirstCells() {
    std::vector<ValueCall> cells;
    for (const ValueCall& call : ValueCalls()) {
      if (!call.line.empty() && call.index == 0) cells.push_back(call);
    }
    return cells;
  }
  void Forget() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_lineCalls.clear();
    m_valueCalls.clear();
    m_cells = 0;
  }
  // The worker waits inside cell n (counted over every cell) until StopThread asks it to stop.
  void StopAtCell(int n) { m_stopAtCell = n; }
  bool IsWaiting() const { return m_waiting.load(); }

 private:
  std::mutex m_mutex;
  std::vector<LinesCall> m_lineCalls;
  std::vector<ValueCall> m_valueCalls;
  int m_cells = 0;
  int m_stopAtCell = 0;
  std::atomic<bool> m_waiting{false};
};

// The sample store, a configuration whose formula map holds the formulas the test publishes.
class CalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    if (HasFatalFailure()) return;
    formula::SetPublishedMaps({&m_names, nullptr, storeformula::FilledRegistry()});
    m_published = std::make_unique<publishedtest::PublishedFormulas>();
    m_config = &m_published->Config();
  }
  void TearDown() override {
    m_published.reset();
    formula::SetPublishedMaps({});
    storeformula::CloseSampleStore();
  }

  // Compiles the text as formula `name` of kind 1 with the parameters and publishes it.
  formula::CExpression* Publish(const std::string& name, const std::string& text,
                                const std::vector<std::pair<std::string, double>>& parameters = {}) {
    auto expression = std::make_unique<formula::CExpression>();
    expression->SetName(name);
    expression->SetKindByte(1);
    for (const auto& [key, value] : parameters) {
      auto parameter = std::make_unique<formula::CNumericValue>();
      parameter->SetValue(value);
      expression->AddParameter(key, std::move(parameter));
    }
    formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&m_compileSource);
    EXPECT_EQ(expression->CompileFormula(text), 0) << text;
    formula::ExchangeDefaultDataSource(previous);
    m_published->Publish("1" + name, expression.get());
    m_formulas.push_back(std::move(expression));
    return m_formulas.back().get();
  }

  // The sample's instruments with day bars, repeated until there are n.
  static std::vector<foundation::StockCode> Instruments(std::size_t n) {
    std::vector<foundation::CStockRecord*> all;
    marketdata::GetStocksOfType(0x1101, all);
    std::vector<foundation::CStockRecord*> more;
    marketdata::GetStocksOfType(0x1201, more);
    all.insert(all.end(), more.begin(), more.end());
    std::vector<foundation::StockCode> codes;
    for (std::size_t i = 0; !all.empty() && codes.size() < n; ++i) codes.push_back(all[i % all.size()]->Code());
    return codes;
  }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_names;
  formula::CZQDataSource m_compileSource;
  std::vector<std::unique_ptr<formula::CExpression>> m_formulas;
  std::unique_ptr<publishedtest::PublishedFormulas> m_published;
  settings::CSysConfig* m_config = nullptr;
};

}  // namespace calctest
