#pragma once
// Calls of built-in bodies through the calling convention, without a compiler: a formula whose
// argument nodes answer with fixture scalars, series (own copies or lent arrays, as a data source
// lends its fields) or text constants, over a fake data source with a bar count and field arrays.
// Header-only, so that the bridge tests use the same fixture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formula/compiler/BuiltinBody.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/DrawingRegistration.h"

namespace formulatest {

// No value in a fixture series or an expected result.
inline constexpr double kNone = formula::InvalidValue;
// What the result storage holds before a body runs.
inline constexpr double kUnsetResult = -9876.5;

// A data source as the bodies see it: a bar count and value arrays by field id.
struct FakeSource {
  std::int32_t bars = 0;
  std::map<std::int32_t, std::vector<formula::FormulaValue>> fields;

  formula::CZQDataSource* Handle() { return reinterpret_cast<formula::CZQDataSource*>(this); }
  void SetField(std::int32_t id, const std::vector<double>& values) {
    fields[id] = std::vector<formula::FormulaValue>(values.begin(), values.end());
  }
};

inline const formula::DataSourceReaders* FakeReaders() {
  static const formula::DataSourceReaders readers{
      [](const formula::CZQDataSource* source) {
        return reinterpret_cast<const FakeSource*>(source)->bars;
      },
      [](formula::CZQDataSource* source, std::int32_t id) -> formula::FormulaValue* {
        auto* fake = reinterpret_cast<FakeSource*>(source);
        const auto found = fake->fields.find(id);
        return found != fake->fields.end() && !found->second.empty() ? found->second.data() : nullptr;
      }};
  return &readers;
}

// The host allocator and the fake readers, installed once for the whole run (as the application
// installs its own at start-up); the series pool is made with the allocator in place.
inline void InstallBodyTestEnvironment() {
  foundation::InstallHostAllocator(formula::StandardHostAllocator());
  formula::InstallDataSourceReaders(*FakeReaders());
  formula::SeriesBuffer warmUp;
  warmUp.Allocate(1, formula::InvalidValue);
}

// A formula whose argument nodes answer with fixture values, and counts how often it was asked.
class FixtureFormula : public formula::CExpression {
 public:
  formula::ExprNode* Scalar(double value) {
    formula::ExprNode* node = NewNode();
    m_answers[node] = Answer{false, false, value, {}};
    return node;
  }
  // A series argument; lent series are handed out as a data source lends its arrays.
  formula::ExprNode* Series(const std::vector<double>& values, bool lent = false) {
    formula::ExprNode* node = NewNode();
    m_answers[node] = Answer{true, lent, formula::SeriesResult,
                             std::vector<formula::FormulaValue>(values.begin(), values.end())};
    return node;
  }
  formula::ExprNode* Text(const std::string& text) {
    formula::ExprNode* node = NewNode();
    node->op = formula::kOpString;
    node->flags = formula::kNodeHasText | formula::kNodeStringLiteral;
    node->text = text;
    m_answers[node] = Answer{false, false, formula::InvalidValue, {}};
    return node;
  }
  // The values of a series argument as they are now (a lent array may have been written into).
  std::vector<double> SeriesNow(formula::ExprNode* node) const {
    std::vector<double> now;
    for (const formula::FormulaValue& value : m_answers.at(node).values) now.push_back(value.GetValue());
    return now;
  }
  int Evaluations() const { return m_evaluations; }

  double Calculate(formula::ExprNode* node, formula::SeriesBuffer* series) override {
    ++m_evaluations;
    const auto found = m_answers.find(node);
    if (found == m_answers.end() || series == nullptr) return formula::InvalidValue;
    Answer& answer = found->second;
    if (!answer.series) return answer.scalar;
    const auto count = static_cast<std::int32_t>(answer.values.size());
    if (series->TestFlags(formula::SeriesFlagSingleBar)) {
      const std::int32_t bar = series->barIndex;
      return bar >= 0 && bar < count ? answer.values[bar].GetValue() : formula::InvalidValue;
    }
    if (answer.lent) {
      series->Release();
      series->SetFlags(formula::SeriesFlagBorrowed);
      series->values = answer.values.data();
      series->count = count;
    } else {
      series->Allocate(count, formula::InvalidValue);
      for (std::int32_t i = 0; i < series->count; ++i) series->values[i].SetValue(answer.values[i].GetValue());
    }
    return formula::SeriesResult;
  }

 private:
  struct Answer {
    bool series = false;
    bool lent = false;
    double scalar = formula::InvalidValue;
    std::vector<formula::FormulaValue> values;
  };
  formula::ExprNode* NewNode() {
    m_nodes.push_back(std::make_unique<formula::ExprNode>());
    return m_nodes.back().get();
  }
  std::vector<std::unique_ptr<formula::ExprNode>> m_nodes;
  std::map<formula::ExprNode*, Answer> m_answers;
  int m_evaluations = 0;
};

// One call of a body: the formula, the argument list, a target on a fake source of `bars` bars,
// and the status, preset as the caller presets it.
struct BodyCall {
  explicit BodyCall(std::int32_t bars = 0) {
    source.bars = bars;
    target.dataSource = source.Handle();
  }

  BodyCall& Add(formula::ExprNode* node) {
    args.Add(node);
    return *this;
  }
  BodyCall& Scalar(double value) { return Add(formula.Scalar(value)); }
  BodyCall& Series(const std::vector<double>& values, bool lent = false) { return Add(formula.Series(values, lent)); }
  BodyCall& Text(const std::string& text) { return Add(formula.Text(text)); }
  // Computes only the last bars: the range of a partial calculation.
  BodyCall& Range(std::int32_t firstBar, std::int32_t endBar) {
    target.firstBar = firstBar;
    target.endBar = endBar;
    return *this;
  }
  BodyCall& SingleBar(std::int32_t bar) {
    target.SetFlags(formula::SeriesFlagSingleBar);
    target.barIndex = bar;
    return *this;
  }

  // Runs the body and returns the number it yields. The result storage starts with a number no
  // body yields, so a body that sets nothing is caught.
  double Run(formula::BuiltinBody body, bool withArgs = true) {
    formula::FormulaValue storage(kUnsetResult);
    formula::FormulaValue* given = body(&storage, &formula, withArgs ? &args : nullptr, &target, &status);
    return (given != nullptr ? *given : storage).GetValue();
  }
  std::vector<double> Values() const {
    std::vector<double> values;
    for (std::int32_t i = 0; i < target.count; ++i) values.push_back(target.values[i].GetValue());
    return values;
  }

  FakeSource source;
  FixtureFormula formula;
  formula::FormulaArgList args;
  formula::SeriesBuffer target;
  std::int32_t status = formula::kBodyStatusUnset;
};

// Equal within tolerance, NaN equal to NaN, infinities equal to themselves.
inline bool SameNumber(double a, double b, double tolerance) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  if (a == b) return true;
  if (std::isinf(a) || std::isinf(b)) return false;
  return std::fabs(a - b) <= tolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}

inline ::testing::AssertionResult SeriesNear(const std::vector<double>& actual, const std::vector<double>& expected,
                                             double tolerance = 1e-12) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << "length " << actual.size() << ", expected " << expected.size();
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (!SameNumber(actual[i], expected[i], tolerance)) {
      return ::testing::AssertionFailure() << "bar " << i << ": " << actual[i] << ", expected " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// An argument of a table case: a scalar, a series (own copy or lent) or a text constant.
struct Arg {
  enum class Kind { kScalar, kSeries, kLent, kText };
  Kind kind = Kind::kScalar;
  double scalar = 0.0;
  std::vector<double> series;
  std::string text;
};
inline Arg Num(double value) { return Arg{Arg::Kind::kScalar, value, {}, {}}; }
inline Arg Ser(std::vector<double> values) { return Arg{Arg::Kind::kSeries, 0.0, std::move(values), {}}; }
inline Arg Lent(std::vector<double> values) { return Arg{Arg::Kind::kLent, 0.0, std::move(values), {}}; }
inline Arg Txt(std::string text) { return Arg{Arg::Kind::kText, 0.0, {}, std::move(text)}; }

inline void AddArgs(BodyCall& call, const std::vector<Arg>& args) {
  for (const Arg& arg : args) {
    switch (arg.kind) {
      case Arg::Kind::kScalar: call.Scalar(arg.scalar); break;
      case Arg::Kind::kSeries: call.Series(arg.series); break;
      case Arg::Kind::kLent: call.Series(arg.series, true); break;
      case Arg::Kind::kText: call.Text(arg.text); break;
    }
  }
}

// The body of a built-in name once registerGroup has put its group in the registry; a failed
// expectation when the name is still missing.
inline formula::BuiltinBody RegisteredBody(void (*registerGroup)(), const char* name) {
  registerGroup();
  formula::BuiltinBody body = formula::FindBuiltinBody(name);
  EXPECT_NE(body, nullptr) << name;
  return body;
}

// The body of a built-in drawing command or style constant by name.
inline formula::BuiltinBody DrawingBody(const char* name) {
  return RegisteredBody(formula::RegisterDrawingBodies, name);
}

// The bar count of a case: the longest series among its arguments.
inline std::int32_t BarsOf(const std::vector<Arg>& args) {
  std::size_t bars = 0;
  for (const Arg& arg : args) bars = std::max(bars, arg.series.size());
  return static_cast<std::int32_t>(bars);
}

// One row of a table: a body, its arguments and the series it must compute.
struct SeriesCase {
  const char* label;
  formula::BuiltinBody body;
  std::vector<Arg> args;
  std::vector<double> expected;
};

// Runs a row on a source of as many bars as its longest series.
inline ::testing::AssertionResult RunsTo(const SeriesCase& row, double tolerance = 1e-12) {
  BodyCall call(BarsOf(row.args));
  AddArgs(call, row.args);
  const double yielded = call.Run(row.body);
  if (yielded != formula::SeriesResult) return ::testing::AssertionFailure() << "yielded " << yielded;
  return SeriesNear(call.Values(), row.expected, tolerance);
}

// One row of a table of calls that yield a number (a scalar, or InvalidValue when the body cannot
// run) and write no series.
struct ScalarCase {
  const char* label;
  formula::BuiltinBody body;
  std::vector<Arg> args;
  std::int32_t bars;
  double expected;
  std::int32_t expectedStatus = formula::kBodyStatusUnset;
};

// Runs a row on a target that already holds two values; they must stay as they were.
inline ::testing::AssertionResult YieldsScalar(const ScalarCase& row) {
  BodyCall call(row.bars);
  AddArgs(call, row.args);
  call.target.Allocate(2, 0.0);
  call.target.values[0].SetValue(-1.0);
  call.target.values[1].SetValue(-2.0);
  const double yielded = call.Run(row.body);
  if (!SameNumber(yielded, row.expected, 1e-12)) {
    return ::testing::AssertionFailure() << "yielded " << yielded << ", expected " << row.expected;
  }
  if (call.status != row.expectedStatus) return ::testing::AssertionFailure() << "status " << call.status;
  if (call.target.count != 2 || call.target.values[0].GetValue() != -1.0 || call.target.values[1].GetValue() != -2.0) {
    return ::testing::AssertionFailure() << "the target was changed";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace formulatest
