// The arithmetic, comparison, logical, absolute-value, power and math-function evaluators. A
// missing operand gives a missing value, in numbers and at each bar of a series alike, so that
// the warm-up bars of an indicator stay blank; division by 0 gives 0.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaEvaluation.h"
#include "formula/compiler/OperandPairing.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {
namespace {

[[gnu::always_inline]] inline double Apply(std::uint8_t op, double a, double b) {
  switch (op) {
    case 43: return a + b;
    case 45: return a - b;
    case 42: return a * b;
    case 47: return b == 0.0 ? 0.0 : a / b;
    case 94: return std::pow(a, b);
    case 60: return a < b ? 1.0 : 0.0;
    case 62: return a > b ? 1.0 : 0.0;
    case 61: return a == b ? 1.0 : 0.0;
    case 161: return a >= b ? 1.0 : 0.0;
    case 162: return a <= b ? 1.0 : 0.0;
    case 163: return a != b ? 1.0 : 0.0;
    case 164: return a != 0.0 || b != 0.0 ? 1.0 : 0.0;
    case 165: return a != 0.0 && b != 0.0 ? 1.0 : 0.0;
    default: return InvalidValue;
  }
}

// Whether a number is exactly InvalidValue, tested on its bits (the same test for this number,
// which is neither 0 nor NaN, and cheaper in a loop).
inline bool IsInvalidBits(double value) {
  return std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(InvalidValue);
}

// The four arithmetic operators without their rule for a 0 divisor.
template <std::uint8_t kOp>
double Arithmetic(double a, double b) {
  if constexpr (kOp == 43) return a + b;
  if constexpr (kOp == 45) return a - b;
  if constexpr (kOp == 42) return a * b;
  return a / b;
}

// Every bar first ... end - 1 of out gets kOp of the operands' values at the bar (left and right
// read a bar), or InvalidValue where an operand is missing.
template <std::uint8_t kOp, class Left, class Right>
void CombineBars(Left left, Right right, FormulaValue* out, std::int32_t first, std::int32_t end) {
  if constexpr (kOp == 43 || kOp == 45 || kOp == 42 || kOp == 47) {
    // The arithmetic of every bar first, a loop without branches that runs on several bars at
    // once; then the bars with a missing operand (or a 0 divisor) get their own values.
    for (std::int32_t i = first; i < end; ++i) out[i].SetValue(Arithmetic<kOp>(left(i), right(i)));
    for (std::int32_t i = first; i < end; ++i) {
      const double y = right(i);
      if (IsInvalidBits(left(i)) || IsInvalidBits(y)) {
        out[i].SetValue(InvalidValue);
      } else if (kOp == 47 && y == 0.0) {
        out[i].SetValue(0.0);
      }
    }
  } else {
    for (std::int32_t i = first; i < end; ++i) {
      const double x = left(i);
      const double y = right(i);
      out[i].SetValue(x != InvalidValue && y != InvalidValue ? Apply(kOp, x, y) : InvalidValue);
    }
  }
}

// kOp over two operands of which at least one is a series, from bar first on, into the n values
// of out; every other bar (before first, past the end of a series operand) is missing.
template <std::uint8_t kOp>
void CombineSeries(const SeriesBuffer& left, double a, const SeriesBuffer& right, double b, FormulaValue* out,
                   std::int32_t first, std::int32_t n) {
  const FormulaValue* x = left.values;
  const FormulaValue* y = right.values;
  auto leftBar = [x](std::int32_t i) { return x[i].GetValue(); };
  auto rightBar = [y](std::int32_t i) { return y[i].GetValue(); };
  std::int32_t end = n;
  if (x != nullptr) end = std::min(end, left.count);
  if (y != nullptr) end = std::min(end, right.count);
  const std::int32_t from = std::clamp(first, 0, std::max(end, 0));
  FillValues(out, from, InvalidValue);
  FillValues(out + end, n - end, InvalidValue);
  if (x != nullptr && y != nullptr) {
    CombineBars<kOp>(leftBar, rightBar, out, from, end);
  } else if (x != nullptr) {
    CombineBars<kOp>(leftBar, [b](std::int32_t) { return b; }, out, from, end);
  } else {
    CombineBars<kOp>([a](std::int32_t) { return a; }, rightBar, out, from, end);
  }
}

// CombineSeries with the operator of the node fixed per loop (an operator without one leaves every
// bar missing).
void CombineSeriesBy(std::uint8_t op, const SeriesBuffer& left, double a, const SeriesBuffer& right, double b,
                     FormulaValue* out, std::int32_t first, std::int32_t n) {
  switch (op) {
    case 43: return CombineSeries<43>(left, a, right, b, out, first, n);
    case 45: return CombineSeries<45>(left, a, right, b, out, first, n);
    case 42: return CombineSeries<42>(left, a, right, b, out, first, n);
    case 47: return CombineSeries<47>(left, a, right, b, out, first, n);
    case 94: return CombineSeries<94>(left, a, right, b, out, first, n);
    case 60: return CombineSeries<60>(left, a, right, b, out, first, n);
    case 62: return CombineSeries<62>(left, a, right, b, out, first, n);
    case 61: return CombineSeries<61>(left, a, right, b, out, first, n);
    case 161: return CombineSeries<161>(left, a, right, b, out, first, n);
    case 162: return CombineSeries<162>(left, a, right, b, out, first, n);
    case 163: return CombineSeries<163>(left, a, right, b, out, first, n);
    case 164: return CombineSeries<164>(left, a, right, b, out, first, n);
    case 165: return CombineSeries<165>(left, a, right, b, out, first, n);
    default: FillValues(out, n, InvalidValue); return;
  }
}

// The function of a one-operand node; domainError is set (and 0 returned) for SQRT of a
// negative and LOGX of a non-positive number.
double ApplyOne(std::uint8_t op, double x, bool& domainError) {
  domainError = false;
  switch (op) {
    case 124: return std::fabs(x);
    case 33: return x == 0.0 ? 1.0 : 0.0;
    case 151: return std::sin(x);
    case 152: return std::cos(x);
    case 153: return std::exp(x);
    case 154:
      if (x < 0.0) {
        domainError = true;
        return 0.0;
      }
      return std::sqrt(x);
    case 155:
      if (x <= 0.0) {
        domainError = true;
        return 0.0;
      }
      return std::log(x);
    case 156: return std::tan(x);
    case 157: return 1.0 / std::tan(x);
    case 158: return std::asin(x);
    case 159: return std::acos(x);
    case 160: return std::atan(x);
    default: return InvalidValue;
  }
}

}  // namespace

double FormulaEvaluation::TwoOperands(ExprNode* node, SeriesBuffer* series, CExpression* formula, double* left,
                                      double* right, SeriesBuffer* leftSeries, SeriesBuffer* rightSeries) {
  double a = InvalidValue;
  double b = InvalidValue;
  {
    // The operands do not depend on each other: the last loops of their bodies may run together.
    OperandPairScope pairing(leftSeries, rightSeries, EvaluationDepth(), PairedNode{formula, node, series});
    a = formula->Calculate(node->left, leftSeries);
    pairing.BeginSecond();
    b = formula->Calculate(node->right, rightSeries);
    pairing.Finish();
  }
  *left = a;
  *right = b;
  const bool leftIsSeries = leftSeries->values != nullptr;
  const bool rightIsSeries = rightSeries->values != nullptr;
  if (!leftIsSeries && !rightIsSeries) {
    if (a == InvalidValue || b == InvalidValue) return InvalidValue;
    return Apply(node->op, a, b);
  }
  if (series == nullptr) return InvalidValue;
  const std::int32_t n = std::max(leftIsSeries ? leftSeries->count : 0, rightIsSeries ? rightSeries->count : 0);
  // A scalar operand that is missing leaves every bar missing.
  if ((!leftIsSeries && a == InvalidValue) || (!rightIsSeries && b == InvalidValue)) {
    series->Allocate(n, InvalidValue);
    return series->values == nullptr ? InvalidValue : SeriesResult;
  }
  // Every value is written below.
  series->AllocateForWrite(n);
  if (series->values == nullptr) return InvalidValue;
  CombineSeriesBy(node->op, *leftSeries, a, *rightSeries, b, series->values, SeriesSkipCount(series, 0), n);
  return SeriesResult;
}

double FormulaEvaluation::OneOperand(ExprNode* node, SeriesBuffer* series, CExpression* formula, double* left,
                                     double*, SeriesBuffer* leftSeries, SeriesBuffer*) {
  ExprNode* operand = node->op == 33 ? node->right : node->left;
  const double x = formula->Calculate(operand, leftSeries);
  *left = x;
  bool domainError = false;
  if (leftSeries->values == nullptr) {
    if (x == InvalidValue) return InvalidValue;
    const double value = ApplyOne(node->op, x, domainError);
    if (domainError && Reports(series)) {
      RegisterCompileError(static_cast<std::int32_t>(CompileErrorCode::kLogArgument), -1, -1, "");
    }
    return value;
  }
  if (series == nullptr) return InvalidValue;
  const std::int32_t n = leftSeries->count;
  series->Allocate(n, InvalidValue);
  if (series->values == nullptr) return InvalidValue;
  for (std::int32_t i = SeriesSkipCount(series, 0); i < n; ++i) {
    const double v = leftSeries->values[i].GetValue();
    if (v == InvalidValue) continue;
    series->values[i].SetValue(ApplyOne(node->op, v, domainError));
  }
  return SeriesResult;
}

double FormulaEvaluation::Constant(ExprNode* node, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*,
                                   SeriesBuffer*) {
  return node->constant;
}

double FormulaEvaluation::Sequence(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*,
                                   SeriesBuffer*) {
  return 0.0;
}

double FormulaEvaluation::Inert(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*,
                                SeriesBuffer*) {
  return InvalidValue;
}

}  // namespace formula
