#pragma once
// What the calculation bodies share: an argument evaluated into its own context copy of the
// target, whole-number conversion of periods, the first bar that holds a value and the
// reallocation of the target. The checks every body starts with are BuiltinCall's.

#include <cstdint>

#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/SeriesBuffer.h"

namespace formula {

class CExpression;
class FormulaArgList;
struct ExprNode;

// A slot holds a value unless it holds exactly InvalidValue.
inline bool IsPresent(double value) { return value != InvalidValue; }
// A present value that is not 0 (NaN counts as true, as in every comparison with 0).
inline bool IsTrue(double value) { return value != InvalidValue && value != 0.0; }

// A period, offset or count taken from a value: truncated toward zero to 64 bits, then its low
// 32 bits (NaN and out-of-range numbers give 0).
std::int32_t TruncatePeriod(double value);

// The index of the first slot that holds a value, count when none does; 0 without an array.
std::int32_t CountLeadingInvalid(const FormulaValue* values, std::int32_t count);

// The first bar of a window that reaches back `reach` bars from bar i: i - reach truncated toward
// zero when that is above 0, else 0 (also when it is NaN); i + 1 (an empty window) when it lies
// beyond bar i.
inline std::int64_t WindowFirstBar(std::int64_t i, double reach) {
  const double first = static_cast<double>(i) - reach;
  if (!(first > 0.0)) return 0;
  if (first >= static_cast<double>(i) + 1.0) return i + 1;
  return static_cast<std::int64_t>(first);
}

// Argument node index of the list, or null (also for a null list).
ExprNode* ArgumentNode(const FormulaArgList* args, std::int32_t index);

// The body's result: sets the number it yields and hands the storage back.
inline FormulaValue* Yield(FormulaValue* result, double value) {
  result->SetValue(value);
  return result;
}

// The target asks for the value of one bar (barIndex) instead of a series.
inline bool IsSingleBar(const SeriesBuffer* target) {
  return target != nullptr && target->TestFlags(SeriesFlagSingleBar) != 0;
}

// Gives the target count slots of InvalidValue (pool first) and returns them; null when no storage
// could be made, in which case nothing may be written.
FormulaValue* ResetTarget(SeriesBuffer* target, std::int32_t count);
// For a body that writes every slot from start on: the target gets count slots of which only those
// before start are set (to InvalidValue). Null when no storage could be made.
FormulaValue* PrepareTarget(SeriesBuffer* target, std::int32_t count, std::int32_t start);

// An argument node calculated by the calling formula into a fresh record copied from the target
// (same bars, data source and request, no values). The number that the calculation returned is
// the scalar; the argument is a series when the record holds values afterwards. The record and
// whatever it holds are released with the object.
class EvaluatedArg {
 public:
  EvaluatedArg(CExpression* formula, ExprNode* node, const SeriesBuffer* target);
  EvaluatedArg(const EvaluatedArg&) = delete;
  EvaluatedArg& operator=(const EvaluatedArg&) = delete;

  double Scalar() const { return m_scalar; }
  bool IsSeries() const { return m_record.values != nullptr && m_record.count > 0; }
  // The series' length; 0 for a scalar.
  std::int32_t Count() const { return IsSeries() ? m_record.count : 0; }
  const FormulaValue* Values() const { return IsSeries() ? m_record.values : nullptr; }
  // Bar i of the series (missing outside it), or the scalar spread over every bar.
  double At(std::int64_t i) const {
    if (!IsSeries()) return m_scalar;
    return i >= 0 && i < m_record.count ? m_record.values[i].GetValue() : InvalidValue;
  }
  // The stamp of the series' values (SeriesBuffer::stamp).
  std::uint64_t Stamp() const { return m_record.stamp; }
  // Hands the series to keeper, which holds it from now on (a loop that runs after the body).
  void HandSeriesTo(SeriesBuffer& keeper) { keeper.TakeValuesOf(m_record); }

 private:
  SeriesBuffer m_record;
  double m_scalar = InvalidValue;
};

}  // namespace formula
