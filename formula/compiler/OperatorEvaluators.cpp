// The arithmetic, comparison, logical, absolute-value, power and math-function evaluators. A
// missing operand gives a missing value, in numbers and at each bar of a series alike, so that
// the warm-up bars of an indicator stay blank; division by 0 gives 0.
#include <algorithm>
#include <cmath>

#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaEvaluation.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {
namespace {

double Apply(std::uint8_t op, double a, double b) {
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
  const double a = formula->Calculate(node->left, leftSeries);
  *left = a;
  const double b = formula->Calculate(node->right, rightSeries);
  *right = b;
  const bool leftIsSeries = leftSeries->values != nullptr;
  const bool rightIsSeries = rightSeries->values != nullptr;
  if (!leftIsSeries && !rightIsSeries) {
    if (a == InvalidValue || b == InvalidValue) return InvalidValue;
    return Apply(node->op, a, b);
  }
  if (series == nullptr) return InvalidValue;
  const std::int32_t n = std::max(leftIsSeries ? leftSeries->count : 0, rightIsSeries ? rightSeries->count : 0);
  series->Allocate(n, InvalidValue);
  if (series->values == nullptr) return InvalidValue;
  if ((!leftIsSeries && a == InvalidValue) || (!rightIsSeries && b == InvalidValue)) return SeriesResult;
  for (std::int32_t i = SeriesSkipCount(series, 0); i < n; ++i) {
    const double x = leftIsSeries ? (i < leftSeries->count ? leftSeries->values[i].GetValue() : InvalidValue) : a;
    const double y = rightIsSeries ? (i < rightSeries->count ? rightSeries->values[i].GetValue() : InvalidValue) : b;
    if (x == InvalidValue || y == InvalidValue) continue;
    series->values[i].SetValue(Apply(node->op, x, y));
  }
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
