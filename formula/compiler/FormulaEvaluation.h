#pragma once
// The evaluators of the operator table: each computes one node of a parse tree over the whole
// series at once (or one number). An evaluator receives the node, the node's series record (the
// calculation context and the place of a series result), the formula being calculated, two
// places for its operands' scalars and two operand records. Its result is a number, the series
// mark SeriesResult (the values are in the record) or InvalidValue.

#include <cstdint>

namespace formula {

class CExpression;
class CExpValue;
struct ExprNode;
struct SeriesBuffer;

using OperatorEvaluator = double (*)(ExprNode* node, SeriesBuffer* series, CExpression* formula, double* left,
                                     double* right, SeriesBuffer* leftSeries, SeriesBuffer* rightSeries);

// The evaluator of an operator code, or null (the node is then evaluated as a name). The table
// is filled once, on first use, from any thread.
OperatorEvaluator GetOperatorEvaluator(std::uint32_t op);

// The deepest nesting of node evaluations; deeper trees give InvalidValue.
inline constexpr std::int32_t kMaxEvaluationDepth = 1000;

// How many node evaluations are open on this thread (the evaluator of a node runs at the depth
// of its node; the nodes it evaluates run one deeper).
std::int32_t EvaluationDepth();

// While it lives, evaluations on this thread run levels deeper: an evaluator that does the work of
// nested nodes itself evaluates their operands at the depth they would have had.
class EvaluationDepthScope {
 public:
  explicit EvaluationDepthScope(std::int32_t levels);
  ~EvaluationDepthScope();
  EvaluationDepthScope(const EvaluationDepthScope&) = delete;
  EvaluationDepthScope& operator=(const EvaluationDepthScope&) = delete;

 private:
  std::int32_t m_levels;
};

class FormulaEvaluation {
 public:
  // Whether an evaluation with this record reports errors (no record, or the checking flag).
  static bool Reports(const SeriesBuffer* series);

  static double TwoOperands(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*, SeriesBuffer*);
  static double OneOperand(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*, SeriesBuffer*);
  static double Constant(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*, SeriesBuffer*);
  static double Sequence(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*, SeriesBuffer*);
  static double Inert(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*, SeriesBuffer*);
  static double CallFunction(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*, SeriesBuffer*);
  static double CallFunctionOnSource(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*,
                                     SeriesBuffer*);
  static double EvalIndex(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*, SeriesBuffer*);
  static double EvalConditional(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*,
                                SeriesBuffer*);
  // Names, definitions, lists and references.
  static double EvaluateName(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*, SeriesBuffer*);
  static double DefineVariable(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*,
                               SeriesBuffer*);
  static double DefineLine(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*, SeriesBuffer*);
  static double EvaluateList(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*, SeriesBuffer*);
  static double EvaluateFormulaReference(ExprNode*, SeriesBuffer*, CExpression*, double*, double*, SeriesBuffer*,
                                         SeriesBuffer*);
  // Attaches the items of an attribute list to a line value, last item first.
  static void AttachAttributes(CExpression* formula, CExpValue* line, ExprNode* list, SeriesBuffer* series);

 private:
  static double Define(ExprNode* node, SeriesBuffer* series, CExpression* formula, bool drawn);
};

}  // namespace formula
