#pragma once
// The common steps of the drawing built-ins: the argument count, the nodes that must be present,
// the data source, the arguments each evaluated into its own record, and the target made ready
// for the commands (bar slots of InvalidValue, marked as drawing).

#include <cstdint>
#include <memory>
#include <vector>

#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/drawing/DrawingSupport.h"

namespace formula {

class DrawingCall {
 public:
  // The outcome of the checks, as BuiltinCall gives it.
  using Outcome = BuiltinCall::Outcome;

  // Checks the list (at least `minimum` arguments, nodes 0 to required - 1 present, a formula and a
  // data source), then evaluates every node of the list up to `evaluate` (a missing optional node
  // gives a record holding the scalar InvalidValue).
  DrawingCall(CExpression* formula, FormulaArgList* args, SeriesBuffer* target, std::int32_t* status,
              std::int32_t minimum, std::int32_t required, std::int32_t evaluate);
  DrawingCall(const DrawingCall&) = delete;
  DrawingCall& operator=(const DrawingCall&) = delete;

  Outcome GetOutcome() const { return m_outcome; }
  bool Ready() const { return m_outcome == Outcome::kReady; }
  CZQDataSource* Source() const { return m_source; }
  // The data source's bar count.
  std::int32_t Bars() const { return m_bars; }
  ArgumentRecord& Arg(std::size_t index) { return *m_args[index]; }
  std::size_t ArgCount() const { return m_args.size(); }
  // The number of arguments the call was given.
  std::int32_t Given() const { return m_given; }
  bool HasNode(std::int32_t index) const;
  // Spreads the scalar arguments among the first `count` over the bar count.
  void ExpandFirst(std::size_t count);
  // Reallocates the target with `slots` slots of InvalidValue and marks it as drawing; the first
  // bar to visit comes back in *start. Null when there are no slots.
  FormulaValue* PrepareTarget(std::int32_t slots, std::int32_t* start);

 private:
  Outcome m_outcome = Outcome::kShortList;
  FormulaArgList* m_list = nullptr;
  SeriesBuffer* m_target = nullptr;
  CZQDataSource* m_source = nullptr;
  std::int32_t m_bars = 0;
  std::int32_t m_given = 0;
  std::vector<std::unique_ptr<ArgumentRecord>> m_args;
};

}  // namespace formula
