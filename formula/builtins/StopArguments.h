#pragma once
// The arguments of the stop-line bodies that take their price series as arguments: every one
// evaluated into its own record, a number spread over every bar (a number that only says "the
// result is a series" counts as missing), a series missing past its end. Lines that the body
// rewrites are taken as working copies, so that a series lent by the data source is never
// written.

#include <cstdint>
#include <memory>
#include <vector>

#include "formula/builtins/BodySupport.h"

namespace formula {

class StopArguments {
 public:
  enum class Outcome {
    kReady,        // every argument evaluated; the source has Bars() > 0 bars
    kShortList,    // fewer arguments than needed: the status is 0
    kMissingNode,  // an argument node, the formula or the target is missing
    kNoSource,     // no data source, or one without bars
  };

  StopArguments(CExpression* formula, FormulaArgList* args, SeriesBuffer* target, std::int32_t* status,
                std::int32_t count);
  StopArguments(const StopArguments&) = delete;
  StopArguments& operator=(const StopArguments&) = delete;

  Outcome GetOutcome() const { return m_outcome; }
  std::int32_t Bars() const { return m_bars; }
  // Argument a at bar i.
  double At(std::size_t a, std::int64_t i) const;
  // Whether arguments first to last all have a value at bar i.
  bool AllPresent(std::size_t first, std::size_t last, std::int64_t i) const;
  // A working copy of argument a: its series' values (as many as it has), or its number over
  // Bars() bars.
  std::vector<double> Copy(std::size_t a) const;

 private:
  Outcome m_outcome = Outcome::kShortList;
  std::int32_t m_bars = 0;
  std::vector<std::unique_ptr<EvaluatedArg>> m_args;
};

// Hands a working line to the target as its series (no commands); false without storage.
bool CopyLineToTarget(const std::vector<double>& line, SeriesBuffer* target);

}  // namespace formula
