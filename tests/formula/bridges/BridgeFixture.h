#pragma once
// Calls of the bridge bodies (DLLINPUT, SCRIPT) over a data source with real bars, an instrument
// and a period, which the fake source of the body fixture does not have.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "formula/compiler/CZQDataSource.h"
#include "formula/builtins/RuntimeBodies.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {

class BarSource : public formula::CZQDataSource {
 public:
  // Day bars from 2024-01-02 whose closes are given (open, high, low equal to the close).
  explicit BarSource(const std::vector<double>& closes) {
    for (std::size_t i = 0; i < closes.size(); ++i) {
      const double close = closes[i];
      m_fields[formula::kFieldDate].emplace_back(20240102.0 + static_cast<double>(i));
      for (std::uint16_t id : {formula::kFieldOpen, formula::kFieldHigh, formula::kFieldLow, formula::kFieldClose}) {
        m_fields[id].emplace_back(close);
      }
      m_fields[formula::kFieldVolume].emplace_back(100.0);
      m_fields[formula::kFieldAmount].emplace_back(close * 100.0);
    }
    m_bars = static_cast<std::int32_t>(closes.size());
    formula::PeriodRecord period;
    period.periodCode = 6;
    SetCurrentStock(formula::StockCode{1, "600000"}, period);
  }
  std::int32_t GetBarCount() const override { return m_bars; }
  formula::FormulaValue* GetSeries(std::uint16_t fieldId) override {
    const auto found = m_fields.find(fieldId);
    return found != m_fields.end() && !found->second.empty() ? found->second.data() : nullptr;
  }
  void DropField(std::uint16_t fieldId) { m_fields.erase(fieldId); }

 private:
  std::int32_t m_bars = 0;
  std::map<std::uint16_t, std::vector<formula::FormulaValue>> m_fields;
};

// Bodies read this suite's sources through the sources' own operations; the other suites of the
// executable get the fake readers back.
class BridgeTest : public testing::Test {
 protected:
  void SetUp() override { formula::InstallSourceReaders(); }
  void TearDown() override { formula::InstallDataSourceReaders(*FakeReaders()); }

  // A call of a body over source.
  static void UseSource(BodyCall& call, BarSource& source) { call.target.dataSource = &source; }
};

inline std::vector<double> Ramp(std::int32_t count) {
  std::vector<double> values;
  for (std::int32_t i = 1; i <= count; ++i) values.push_back(i);
  return values;
}

}  // namespace formulatest
