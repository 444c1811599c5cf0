#include "formula/builtins/SpreadArguments.h"

#include "formula/compiler/CExpression.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/DataSourceAccess.h"

namespace formula {

SpreadArguments::SpreadArguments(CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                                 std::int32_t* status, std::int32_t count) {
  if (!CheckArgumentCount(args, count, status)) return;
  m_outcome = Outcome::kMissingNode;
  std::vector<ExprNode*> nodes;
  for (std::int32_t a = 0; a < count; ++a) {
    nodes.push_back(ArgumentNode(args, a));
    if (nodes.back() == nullptr) return;
  }
  // Without the formula nothing can be evaluated: it counts as a missing node.
  if (formula == nullptr) return;
  m_outcome = Outcome::kNoSource;
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  if (source == nullptr || target == nullptr) return;
  m_bars = GetSourceBarCount(source);
  for (ExprNode* node : nodes) m_args.push_back(std::make_unique<EvaluatedArg>(formula, node, target));
  m_out = ResetTarget(target, m_bars);
  if (m_out == nullptr && m_bars > 0) return;
  m_outcome = Outcome::kReady;
}

std::int64_t SpreadArguments::FirstPresent(std::size_t a) const {
  std::int64_t i = 0;
  while (i < m_bars && !IsPresent(At(a, i))) ++i;
  return i;
}

}  // namespace formula
