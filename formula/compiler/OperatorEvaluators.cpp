// The arithmetic, comparison, logical, absolute-value, power and math-function evaluators. A
// missing operand gives a missing value, in numbers and at each bar of a series alike, so that
// the warm-up bars of an indicator stay blank; division by 0 gives 0.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "formula/compiler/ArithmeticPlan.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaEvaluation.h"
#include "formula/compiler/OperandPairing.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/compiler/ValueBits.h"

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

// Every bar first ... end - 1 of out gets kOp of the operands' values at the bar (left and right
// read a bar), or InvalidValue where an operand is missing.
template <std::uint8_t kOp, class Left, class Right>
void CombineBars(Left left, Right right, FormulaValue* out, std::int32_t first, std::int32_t end) {
  if constexpr (kOp == 43 || kOp == 45 || kOp == 42 || kOp == 47) {
    // One loop of selects, no branches: it runs on several bars at once.
    for (std::int32_t i = first; i < end; ++i) out[i].SetValue(ArithmeticOfBar<kOp>(left(i), right(i)));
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

// A tree of arithmetic nodes evaluated in one pass over its operands: the operands that are not
// arithmetic (the leaves) are evaluated as usual, left to right, the two leaves of one node
// side by side (OperandPairing.h); then every node's values are made block by block
// (ArithmeticPlan), or taken where a loop made them ahead from the same data (AheadValues). Each
// node does the arithmetic of its own loop (CombineSeries), so the values are those of node after
// node.
class ArithmeticTree {
 public:
  ArithmeticTree(CExpression* formula, const ExprNode* root, SeriesBuffer* series)
      : m_formula(formula), m_series(series) {
    Collect(root);
  }

  double Evaluate() {
    EvaluateLeaves(static_cast<std::int32_t>(m_terms.size()) - 1);
    std::int32_t length = 0;
    std::int32_t end = std::numeric_limits<std::int32_t>::max();
    // The plan of the arithmetic over the leaves' values; index: the plan's term of each term.
    ArithmeticPlan plan;
    std::vector<const FormulaValue*> inputs;
    std::vector<std::int32_t> index(m_terms.size(), -1);
    for (std::size_t k = 0; k < m_terms.size(); ++k) {
      const Term& term = m_terms[k];
      if (term.op != 0) {
        index[k] = plan.AddNode(term.op, index[static_cast<std::size_t>(term.left)],
                                index[static_cast<std::size_t>(term.right)]);
      } else if (term.series) {
        length = std::max(length, term.record->count);
        end = std::min(end, term.record->count);
        index[k] = plan.AddSeries(static_cast<std::int32_t>(inputs.size()));
        inputs.push_back(term.record->values);
      } else {
        index[k] = plan.AddNumber(term.scalar);
      }
    }
    if (!plan.RootIsSeries()) return plan.RootNumber();
    const std::int32_t from = std::clamp(SeriesSkipCount(m_series, 0), 0, std::max(end, 0));
    if (TakeMadeAhead(from, length, end)) return SeriesResult;
    m_series->AllocateForWrite(length);
    if (m_series->values == nullptr) return InvalidValue;
    FormulaValue* out = m_series->values;
    FillValues(out, from, InvalidValue);
    FillValues(out + end, length - end, InvalidValue);
    plan.Evaluate(inputs.data(), from, end, out);
    return SeriesResult;
  }

 private:
  static constexpr std::size_t kMaxTerms = 31;

  struct Term {
    const ExprNode* node = nullptr;
    std::uint8_t op = 0;  // 0: a leaf
    std::int32_t left = -1;
    std::int32_t right = -1;
    std::unique_ptr<SeriesBuffer> record;  // a leaf's values
    double scalar = InvalidValue;
    bool series = false;
    std::int32_t depth = 0;  // below the root
  };

  // Takes the tree's values when a loop made them ahead from the very data its leaves read now and
  // with the same numbers, for bars from on (length bars, all of them the leaves'); true when it did.
  bool TakeMadeAhead(std::int32_t from, std::int32_t length, std::int32_t end) {
    AheadValues* ahead = TakeAheadSlot(m_terms.back().node);
    if (ahead == nullptr) return false;
    bool same = ahead->first == from && end == length && ahead->output.values != nullptr &&
                ahead->output.count == length;
    for (const Term& term : m_terms) {
      if (!same) break;
      if (term.op != 0) continue;
      const auto stamp = std::find_if(ahead->series.begin(), ahead->series.end(),
                                      [&](const auto& leaf) { return leaf.first == term.node; });
      const auto number = std::find_if(ahead->numbers.begin(), ahead->numbers.end(),
                                       [&](const auto& leaf) { return leaf.first == term.node; });
      if (stamp != ahead->series.end()) {
        same = term.series && stamp->second != 0 && term.record->stamp == stamp->second;
      } else if (number != ahead->numbers.end()) {
        same = !term.series &&
               std::bit_cast<std::uint64_t>(term.scalar) == std::bit_cast<std::uint64_t>(number->second);
      } else {
        same = false;
      }
    }
    if (!same) {
      ahead->output.Release();
      return false;
    }
    m_series->TakeValuesOf(ahead->output);
    m_series->stamp = 0;
    CountAheadValuesTaken();
    return true;
  }

  // The terms of node's tree after its operands (the tree's root last); beyond kMaxTerms the rest
  // are leaves, which evaluate as trees of their own. depth: the node's depth below the root.
  std::int32_t Collect(const ExprNode* node, std::int32_t depth = 0) {
    Term term;
    term.node = node;
    term.depth = depth;
    ++m_reserved;  // this term
    if (IsPlainArithmetic(node) && m_reserved + 2 <= kMaxTerms) {
      term.op = node->op;
      ++m_reserved;  // the right operand's place, kept while the left one grows
      term.left = Collect(node->left, depth + 1);
      --m_reserved;
      term.right = Collect(node->right, depth + 1);
    }
    m_terms.push_back(std::move(term));
    return static_cast<std::int32_t>(m_terms.size()) - 1;
  }

  // A leaf evaluates at the depth the nested nodes above it would have given it.
  void EvaluateLeaf(Term& term) {
    const EvaluationDepthScope deeper(term.depth - 1);
    term.record = std::make_unique<SeriesBuffer>(m_series);
    // The single-bar mode and its bar travel down with the context, as in CExpression::Calculate.
    term.record->flags = m_series->flags & (SeriesFlagStrict | 0x2 | SeriesFlagSingleBar);
    term.record->barIndex = m_series->barIndex;
    term.scalar = m_formula->Calculate(const_cast<ExprNode*>(term.node), term.record.get());
    term.series = term.record->values != nullptr;
  }

  void EvaluateLeaves(std::int32_t index) {
    Term& term = m_terms[static_cast<std::size_t>(index)];
    if (term.op == 0) {
      EvaluateLeaf(term);
      return;
    }
    Term& a = m_terms[static_cast<std::size_t>(term.left)];
    Term& b = m_terms[static_cast<std::size_t>(term.right)];
    if (a.op != 0 || b.op != 0) {
      EvaluateLeaves(term.left);
      EvaluateLeaves(term.right);
      return;
    }
    // Two leaves of one node: their last loops may run together. The node is no statement's whole
    // definition, so its values stay this tree's to make.
    const EvaluationDepthScope deeper(term.depth);
    a.record = std::make_unique<SeriesBuffer>(m_series);
    b.record = std::make_unique<SeriesBuffer>(m_series);
    OperandPairScope pairing(a.record.get(), b.record.get(), EvaluationDepth(),
                             PairedNode{m_formula, term.node, m_series, nullptr});
    EvaluateInto(a);
    pairing.BeginSecond();
    EvaluateInto(b);
    pairing.Finish();
  }

  // EvaluateLeaf into the record the term already has.
  void EvaluateInto(Term& term) {
    term.record->flags = m_series->flags & (SeriesFlagStrict | 0x2 | SeriesFlagSingleBar);
    term.record->barIndex = m_series->barIndex;
    term.scalar = m_formula->Calculate(const_cast<ExprNode*>(term.node), term.record.get());
    term.series = term.record->values != nullptr;
  }

  CExpression* m_formula;
  SeriesBuffer* m_series;
  std::vector<Term> m_terms;
  std::size_t m_reserved = 0;  // terms collected or promised
};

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
  if (series != nullptr && IsArithmeticTree(node) && (series->flags & SeriesFlagSingleBar) == 0) {
    return ArithmeticTree(formula, node, series).Evaluate();
  }
  double a = InvalidValue;
  double b = InvalidValue;
  bool written = false;
  {
    // The operands do not depend on each other: the last loops of their bodies may run together.
    OperandPairScope pairing(leftSeries, rightSeries, EvaluationDepth(), PairedNode{formula, node, series, &written});
    a = formula->Calculate(node->left, leftSeries);
    pairing.BeginSecond();
    b = formula->Calculate(node->right, rightSeries);
    pairing.Finish();
  }
  *left = a;
  *right = b;
  // The operands' loop made the node's values too.
  if (written) return SeriesResult;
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
