#pragma once
// Shared set-up of the compiler tests: the built-in registry with the core built-in bodies, the
// published maps, a data source fed from fixture bars, and the calculation of every line of a
// compiled formula.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaValue.h"

namespace formulatest {

struct Bar {
  std::int32_t date = 0;  // yyyymmdd
  double open = 0.0;
  double high = 0.0;
  double low = 0.0;
  double close = 0.0;
  double volume = 0.0;
  double amount = 0.0;
};

// A data source over fixture bars. A source of the weekly or monthly period attached to a
// daily host builds its bars from the host's when it loads them.
class FixtureDataSource : public formula::CZQDataSource {
 public:
  explicit FixtureDataSource(std::uint32_t options = 0);
  void SetBars(const std::vector<Bar>& bars);
  const std::vector<Bar>& GetBars() const { return m_bars; }
  std::int32_t GetBarCount() const override { return static_cast<std::int32_t>(m_bars.size()); }
  formula::FormulaValue* GetSeries(std::uint16_t fieldId) override;
  std::int32_t LoadBars(const std::string& code, std::int32_t mode) override;
  std::int32_t loads = 0;

 private:
  std::vector<Bar> m_bars;
  std::map<std::uint16_t, std::vector<formula::FormulaValue>> m_series;
};

// Bars whose close (and open, high, low) is 1, 2, 3, ... on consecutive weekdays from
// Monday 2024-01-01.
std::vector<Bar> CountingBars(std::int32_t count);
// Bars with the given closes (open, high and low equal to the close) on consecutive weekdays.
std::vector<Bar> BarsWithCloses(const std::vector<double>& closes);
// The 2000 sample bars of data/sample_day_bars.csv.
const std::vector<Bar>& SampleBars();

// Installs the allocator, the core built-in bodies, the registry and the published maps (once), and
// the fixture source factory.
void EnsureCompilerEnvironment();
// The first published map: tests add formulas to it and remove them again.
formula::CFormulaNameMap& PublishedFormulas();

// The values of every line of a compiled formula calculated over source, by line name (lines
// without a written name under their generated names, the first one under "").
using LineValues = std::map<std::string, std::vector<double>>;
LineValues CalculateLines(formula::CExpression& formula, formula::CZQDataSource& source);

// The first error of this thread's list, as "code start end text" (empty without errors).
std::string FirstError();
// Every error of this thread's list, one "code start end text" per line.
std::string AllErrors();

// Compiles text and calculates its lines over source; the errors are in FirstError().
LineValues CompileAndCalculate(const std::string& text, formula::CZQDataSource& source);

// InvalidValue, for tables.
inline constexpr double kNone = formula::InvalidValue;

}  // namespace formulatest
