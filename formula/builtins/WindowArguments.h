#pragma once
// The two arguments of a window or reference function, evaluated after the common checks: a data
// source with bars, the calling formula, both nodes and a target. When only one of them is a
// series, that series is the data and the other argument's scalar the parameter.

#include <cstdint>
#include <optional>

#include "formula/builtins/BodySupport.h"

namespace formula {

class WindowArguments {
 public:
  // Evaluates both arguments when the checks pass; a short argument list sets the status to 0.
  WindowArguments(CExpression* formula, FormulaArgList* args, SeriesBuffer* target, std::int32_t* status);
  WindowArguments(const WindowArguments&) = delete;
  WindowArguments& operator=(const WindowArguments&) = delete;

  // Both were evaluated and at least one is a series.
  bool Usable() const { return m_first && m_second && (m_first->IsSeries() || m_second->IsSeries()); }
  bool BothSeries() const { return m_first->IsSeries() && m_second->IsSeries(); }
  // The larger of the two series' lengths.
  std::int32_t Count() const { return m_first->Count() > m_second->Count() ? m_first->Count() : m_second->Count(); }
  const EvaluatedArg& First() const { return *m_first; }
  const EvaluatedArg& Second() const { return *m_second; }
  // With both series, the first argument; otherwise the one series.
  const EvaluatedArg& Data() const { return m_first->IsSeries() ? *m_first : *m_second; }
  // The parameter of bar i: the second series' value, or (one series) the other argument's scalar.
  double Parameter(std::int64_t i) const {
    if (BothSeries()) return m_second->At(i);
    return m_first->IsSeries() ? m_second->Scalar() : m_first->Scalar();
  }

 private:
  std::optional<EvaluatedArg> m_first;
  std::optional<EvaluatedArg> m_second;
};

}  // namespace formula
