#pragma once
// The arguments of a bar-by-bar function of the library, each read as a series of the bar count:
// a scalar argument is spread over every bar, a series shorter than the bars is missing past its
// end. It runs the common checks of these bodies and tells which of them failed.

#include <cstdint>
#include <memory>
#include <vector>

#include "formula/builtins/BodySupport.h"

namespace formula {

class SpreadArguments {
 public:
  enum class Outcome {
    kReady,        // every argument evaluated, the target holds bar-count slots of InvalidValue
    kShortList,    // fewer arguments than needed: the status is 0
    kMissingNode,  // an argument node (or, where it is needed, the formula) is missing
    kNoSource,     // no data source, no target or no storage for the result
  };

  SpreadArguments(CExpression* formula, FormulaArgList* args, SeriesBuffer* target, std::int32_t* status,
                  std::int32_t count);
  SpreadArguments(const SpreadArguments&) = delete;
  SpreadArguments& operator=(const SpreadArguments&) = delete;

  Outcome GetOutcome() const { return m_outcome; }
  std::int32_t Bars() const { return m_bars; }
  // Argument a at bar i.
  double At(std::size_t a, std::int64_t i) const { return m_args[a]->At(i); }
  // The index of the first bar at which argument a holds a value (Bars() when none does).
  std::int64_t FirstPresent(std::size_t a) const;
  FormulaValue* Out() const { return m_out; }

 private:
  Outcome m_outcome = Outcome::kShortList;
  std::int32_t m_bars = 0;
  std::vector<std::unique_ptr<EvaluatedArg>> m_args;
  FormulaValue* m_out = nullptr;
};

}  // namespace formula
