#include "tests/formula/compiler/CompilerTestSupport.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/LibraryBodies.h"
#include "formula/builtins/RuntimeBodies.h"
#include "foundation/PackedDate.h"
#include "tests/formula/compiler/FormulaTestSupport.h"
#include "tests/support/TestFolder.h"

namespace formulatest {
namespace {

std::unique_ptr<formula::CZQDataSource> MakeFixture(std::uint32_t options) {
  return std::make_unique<FixtureDataSource>(options);
}

std::int32_t NextWeekday(std::int32_t date) {
  int year = date / 10000, month = date / 100 % 100, day = date % 100;
  std::tm tm{};
  do {
    tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day + 1;
    tm.tm_hour = 12;
    std::mktime(&tm);
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
  } while (tm.tm_wday == 0 || tm.tm_wday == 6);
  return year * 10000 + month * 100 + day;
}

// Monday of the week of date, as a day count.
std::int64_t WeekOf(std::int32_t date) {
  const foundation::CalendarTime time = foundation::PackedDateToTime(static_cast<std::uint64_t>(date), 6, -1);
  // Local midnight falls on the day before in UTC east of Greenwich: count from noon. 1970-01-01
  // was a Thursday: shift so that weeks start on Monday.
  return ((time + 43200) / 86400 + 3) / 7;
}

}  // namespace

FixtureDataSource::FixtureDataSource(std::uint32_t options) : CZQDataSource(options) {}

void FixtureDataSource::SetBars(const std::vector<Bar>& bars) {
  m_bars = bars;
  m_series.clear();
  auto fill = [&](std::uint16_t id, double Bar::*field) {
    std::vector<formula::FormulaValue>& values = m_series[id];
    for (const Bar& bar : m_bars) values.emplace_back(bar.*field);
  };
  fill(formula::kFieldOpen, &Bar::open);
  fill(formula::kFieldHigh, &Bar::high);
  fill(formula::kFieldLow, &Bar::low);
  fill(formula::kFieldClose, &Bar::close);
  fill(formula::kFieldVolume, &Bar::volume);
  fill(formula::kFieldAmount, &Bar::amount);
  std::vector<formula::FormulaValue>& dates = m_series[formula::kFieldDate];
  for (const Bar& bar : m_bars) dates.emplace_back(static_cast<double>(bar.date));
}

formula::FormulaValue* FixtureDataSource::GetSeries(std::uint16_t fieldId) {
  auto found = m_series.find(fieldId);
  if (found == m_series.end() || found->second.empty()) return nullptr;
  return found->second.data();
}

std::int32_t FixtureDataSource::LoadBars(const std::string&, std::int32_t mode) {
  ++loads;
  auto* host = dynamic_cast<FixtureDataSource*>(GetHost());
  if (mode != 1 || host == nullptr || host == this) return -1;
  if (GetPeriod() != 7 && GetPeriod() != 8) {
    SetBars(host->GetBars());
    return 0;
  }
  std::vector<Bar> grouped;
  std::int64_t group = -1;
  for (const Bar& bar : host->GetBars()) {
    const std::int64_t key = GetPeriod() == 7 ? WeekOf(bar.date) : bar.date / 100;
    if (grouped.empty() || key != group) {
      grouped.push_back(bar);
      group = key;
      continue;
    }
    Bar& last = grouped.back();
    last.date = bar.date;
    last.high = std::max(last.high, bar.high);
    last.low = std::min(last.low, bar.low);
    last.close = bar.close;
    last.volume += bar.volume;
    last.amount += bar.amount;
  }
  SetBars(grouped);
  return 0;
}

std::vector<Bar> BarsWithCloses(const std::vector<double>& closes) {
  std::vector<Bar> bars;
  std::int32_t date = 20240101;  // a Monday
  for (double close : closes) {
    Bar bar;
    bar.date = date;
    bar.open = bar.high = bar.low = bar.close = close;
    bar.volume = 100.0;
    bar.amount = close * 100.0;
    bars.push_back(bar);
    date = NextWeekday(date);
  }
  return bars;
}

std::vector<Bar> CountingBars(std::int32_t count) {
  std::vector<double> closes;
  for (std::int32_t i = 1; i <= count; ++i) closes.push_back(i);
  return BarsWithCloses(closes);
}

const std::vector<Bar>& SampleBars() {
  static const std::vector<Bar> bars = [] {
    std::vector<Bar> loaded;
    std::ifstream file(testsupport::SourceDir() + "/tests/formula/compiler/data/sample_day_bars.csv");
    std::string line;
    while (std::getline(file, line)) {
      if (line.empty() || line[0] == '#') continue;
      Bar bar;
      if (std::sscanf(line.c_str(), "%d,%lf,%lf,%lf,%lf,%lf,%lf", &bar.date, &bar.open, &bar.high, &bar.low,
                      &bar.close, &bar.volume, &bar.amount) == 7) {
        loaded.push_back(bar);
      }
    }
    return loaded;
  }();
  return bars;
}

formula::CFormulaNameMap& PublishedFormulas() {
  static formula::CFormulaNameMap formulas;
  return formulas;
}

void EnsureCompilerEnvironment() {
  EnsureHostAllocator();
  static std::once_flag once;
  std::call_once(once, [] {
    // The bodies of both registrations are in the table before the registry binds them.
    formula::RegisterRuntimeBodies();
    formula::RegisterLibraryBodies();
    static formula::BuiltinRegistry registry;
    registry.Fill();
    formula::SetPublishedMaps({&PublishedFormulas(), nullptr, &registry});
  });
  formula::InstallDataSourceFactory(&MakeFixture);
}

LineValues CalculateLines(formula::CExpression& formula, formula::CZQDataSource& source) {
  LineValues values;
  if (formula.GetVariables() == nullptr) return values;
  for (const formula::CFormulaNameMap::Entry& entry : formula.GetVariables()->Ordered()) {
    formula::CExpValue* line = formula::AsExpValue(entry.object);
    if (line == nullptr) continue;
    formula::FormulaLine output;
    output.SetDataSource(&source);
    line->CalculateLine(&output, 0, 0, nullptr, nullptr);
    std::vector<double>& numbers = values[entry.key];
    numbers.clear();
    for (std::int32_t i = 0; i < output.GetCount(); ++i) numbers.push_back(output.GetValues()[i].GetValue());
  }
  return values;
}

std::string FirstError() {
  const formula::FormulaError* error = formula::GetCompileError(0);
  if (error == nullptr) return {};
  return std::to_string(error->GetCode()) + " " + std::to_string(error->GetStart()) + " " +
         std::to_string(error->GetEnd()) + " " + error->GetText();
}

std::string AllErrors() {
  std::string all;
  for (std::int32_t i = 0; i < formula::GetCompileErrorCount(); ++i) {
    const formula::FormulaError* error = formula::GetCompileError(i);
    all += std::to_string(error->GetCode()) + " " + std::to_string(error->GetStart()) + " " +
           std::to_string(error->GetEnd()) + " " + error->GetText() + "\n";
  }
  return all;
}

LineValues CompileAndCalculate(const std::string& text, formula::CZQDataSource& source) {
  formula::CExpression formula;
  formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&source);
  const std::int32_t errors = formula.CompileFormula(text);
  formula::ExchangeDefaultDataSource(previous);
  if (errors != 0) return {};
  return CalculateLines(formula, source);
}

}  // namespace formulatest
