#pragma once
// The one start and the one bar-by-bar loop of the built-in bodies, after the language's rules: a
// list with fewer arguments than the body tests for sets the status to 0; a missing argument node
// or formula, no data source (or one without bars, where the body reads bars) or no target end the
// call before anything is computed; each argument is evaluated into its own context copy of the
// target, a scalar standing for itself on every bar and a series missing past its end; the loop
// starts where the target asks (SeriesSkipCount) and leaves missing every bar whose inputs or
// result are missing. MAX, MIN and MOD test only their series inputs (MissingInputs::kSeriesOnly),
// and the stop lines read a number that only says "the result is a series" as missing (LineAt).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "formula/builtins/BodySupport.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {

// What a body needs before it computes. The checks run in the order of the fields; the first
// that fails gives the call's outcome.
struct CallNeeds {
  // At least this many arguments (0: no test); fewer give kShortList and set the status to 0.
  std::int32_t arguments = 1;
  // Argument nodes 0 .. nodes - 1 present; else kMissingNode.
  std::int32_t nodes = 0;
  // The formula that evaluates the arguments; else kMissingNode.
  bool formula = true;
  // A data source (when asked) and a target to write into (when asked); else kNoSource.
  bool source = true;
  bool target = true;
  // A data source with bars; else kNoSource.
  bool bars = false;
  // Argument nodes 0 .. evaluate - 1 evaluated into their own records (a missing node gives the
  // scalar InvalidValue).
  std::int32_t evaluate = 0;
  // The target made ready with one slot of InvalidValue per bar; no storage gives kNoSource.
  bool barSlots = false;
};

// A body of count arguments, each needed and evaluated, whose result gets one slot per bar.
constexpr CallNeeds EveryArgumentPerBar(std::int32_t count) {
  return {.arguments = count, .nodes = count, .evaluate = count, .barSlots = true};
}
// A body of count arguments, each needed and evaluated, over a data source with bars.
constexpr CallNeeds EveryArgumentWithBars(std::int32_t count) {
  return {.arguments = count, .nodes = count, .bars = true, .evaluate = count};
}

// A window or reference function and the like: the list tested for one argument, nodes 0 and 1
// present, a data source with bars, both evaluated (read with AnySeries, Data and Parameter).
constexpr CallNeeds WindowPair() { return {.nodes = 2, .bars = true, .evaluate = 2}; }

// A body that only tests for count arguments.
constexpr CallNeeds ArgumentsOnly(std::int32_t count = 1) {
  return {.arguments = count, .formula = false, .source = false, .target = false};
}

// Which inputs the loop tests for missing values.
enum class MissingInputs {
  kEvery,       // a bar with any input missing stays missing
  kSeriesOnly,  // only series inputs are tested: a scalar takes part as the number it came as
};

class BuiltinCall {
 public:
  enum class Outcome {
    kReady,
    kShortList,    // fewer arguments than needed: the status is 0
    kMissingNode,  // a needed argument node, or the formula, is missing
    kNoSource,     // no data source (with bars, where needed), no target, or no storage for the result
  };

  BuiltinCall(CExpression* formula, FormulaArgList* args, SeriesBuffer* target, std::int32_t* status,
              const CallNeeds& needs);
  BuiltinCall(const BuiltinCall&) = delete;
  BuiltinCall& operator=(const BuiltinCall&) = delete;

  Outcome GetOutcome() const { return m_outcome; }
  bool Ready() const { return m_outcome == Outcome::kReady; }
  // The list was short or a needed node (or the formula) was missing.
  bool ArgumentsMissing() const { return m_outcome == Outcome::kShortList || m_outcome == Outcome::kMissingNode; }
  CExpression* Formula() const { return m_formula; }
  // The argument list of the call: it stands for this call site.
  const FormulaArgList* Args() const { return m_list; }
  SeriesBuffer* Target() const { return m_target; }
  // The data source of the call (null until the checks reached it) and its bar count.
  CZQDataSource* Source() const { return m_source; }
  std::int32_t Bars() const { return m_bars; }
  // The number of arguments in the list (0 without one).
  std::int32_t Given() const;
  // Argument node index, or null.
  ExprNode* Node(std::int32_t index) const;

  // Evaluates the argument nodes below count that are not evaluated yet.
  void Evaluate(std::int32_t count);
  std::size_t Evaluated() const { return m_args.size(); }
  const EvaluatedArg& Arg(std::size_t a) const { return *m_args[a]; }
  // Argument a's series, handed to keeper (Arg(a) holds no series after).
  void HandSeriesTo(std::size_t a, SeriesBuffer& keeper) { m_args[a]->HandSeriesTo(keeper); }
  // Argument a at bar i: its series' value (missing past its end) or its scalar.
  double At(std::size_t a, std::int64_t i) const { return m_args[a]->At(i); }
  // The index of the first bar at which argument a holds a value (Bars() when none does).
  std::int64_t FirstPresent(std::size_t a) const;

  // Argument a read as a price line: like At, except that a scalar which only says "the result is
  // a series" (a series without values) is missing.
  double LineAt(std::size_t a, std::int64_t i) const;
  // Whether arguments first to last all have a value at bar i, read as lines.
  bool LinesPresent(std::size_t first, std::size_t last, std::int64_t i) const;
  // A working copy of line a: its series' values (as many as it has), or its number over Bars()
  // bars. Bodies that rewrite a line work on the copy, so a series lent by the data source is never
  // written.
  std::vector<double> LineCopy(std::size_t a) const;

  // The pair of a window or reference function (arguments 0 and 1, both evaluated). When only one
  // is a series, that series is the data and the other argument's scalar the parameter.
  bool AnySeries() const;
  bool BothSeries() const { return m_args[0]->IsSeries() && m_args[1]->IsSeries(); }
  // The length of the longest series among the evaluated arguments.
  std::int32_t SeriesLength() const;
  // With both series, argument 0; otherwise the one series.
  const EvaluatedArg& Data() const { return m_args[0]->IsSeries() ? *m_args[0] : *m_args[1]; }
  // The parameter of bar i: argument 1's value with both series, else the other argument's scalar.
  double Parameter(std::int64_t i) const {
    if (BothSeries()) return m_args[1]->At(i);
    return m_args[0]->IsSeries() ? m_args[1]->Scalar() : m_args[0]->Scalar();
  }

  // The slots that CallNeeds::barSlots made (null without bars).
  FormulaValue* Out() const { return m_out; }
  // Gives the target count slots of InvalidValue; null when no storage could be made.
  FormulaValue* Reset(std::int32_t count) const { return ResetTarget(m_target, count); }
  // The first bar to compute when the inputs start at first.
  std::int32_t Start(std::int32_t first = 0) const { return SeriesSkipCount(m_target, first); }

  // The bar-by-bar loop: for every bar from Start() to count - 1, f of arguments A... at the bar
  // goes into out[i]. A bar where an input is missing (as rule says) or where f's result is missing
  // stays missing.
  template <std::size_t... A, class F>
  void ForEachBar(FormulaValue* out, std::int32_t count, F f, MissingInputs rule = MissingInputs::kEvery) const {
    const std::array<bool, sizeof...(A)> tested{(rule == MissingInputs::kEvery || m_args[A]->IsSeries())...};
    for (std::int32_t i = Start(); i < count; ++i) {
      const std::array<double, sizeof...(A)> inputs{At(A, i)...};
      bool present = true;
      for (std::size_t k = 0; k < inputs.size(); ++k) present = present && (!tested[k] || IsPresent(inputs[k]));
      if (!present) continue;
      const double value = std::apply(f, inputs);
      if (IsPresent(value)) out[i].SetValue(value);
    }
  }

  // Arguments A... mapped bar by bar through f into one slot per bar of the data source; the
  // body's result.
  template <std::size_t... A, class F>
  FormulaValue* MapOverBars(FormulaValue* result, F f) const {
    FormulaValue* out = Reset(m_bars);
    if (out == nullptr) return Yield(result, m_bars > 0 ? InvalidValue : SeriesResult);
    ForEachBar<A...>(out, m_bars, f);
    return Yield(result, SeriesResult);
  }

 private:
  Outcome Check(const CallNeeds& needs, std::int32_t* status);

  CExpression* m_formula = nullptr;
  FormulaArgList* m_list = nullptr;
  SeriesBuffer* m_target = nullptr;
  Outcome m_outcome = Outcome::kShortList;
  CZQDataSource* m_source = nullptr;
  std::int32_t m_bars = 0;
  std::vector<std::unique_ptr<EvaluatedArg>> m_args;
  FormulaValue* m_out = nullptr;
};

// Hands a working line to the target as its series (no commands); false without storage.
bool CopyLineToTarget(const std::vector<double>& line, SeriesBuffer* target);

// The body of a function of one argument computed bar by bar: X (a scalar spread over the bars)
// mapped through f into one slot per bar of the data source.
template <class F>
FormulaValue* MapArgumentOverBars(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                  SeriesBuffer* target, std::int32_t* status, F f) {
  const BuiltinCall call(formula, args, target, status, {.nodes = 1, .evaluate = 1});
  if (!call.Ready()) return Yield(result, InvalidValue);
  return call.MapOverBars<0>(result, f);
}

}  // namespace formula
