#include "formula/builtins/StopArguments.h"

#include "formula/compiler/CExpression.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/DataSourceAccess.h"

namespace formula {

StopArguments::StopArguments(CExpression* formula, FormulaArgList* args, SeriesBuffer* target, std::int32_t* status,
                             std::int32_t count) {
  if (!CheckArgumentCount(args, count, status)) return;
  m_outcome = Outcome::kMissingNode;
  std::vector<ExprNode*> nodes;
  for (std::int32_t a = 0; a < count; ++a) {
    nodes.push_back(ArgumentNode(args, a));
    if (nodes.back() == nullptr) return;
  }
  if (formula == nullptr || target == nullptr) return;
  m_outcome = Outcome::kNoSource;
  m_bars = GetSourceBarCount(ResolveDataSource(formula, args, target, status));
  if (m_bars <= 0) return;
  for (ExprNode* node : nodes) m_args.push_back(std::make_unique<EvaluatedArg>(formula, node, target));
  m_outcome = Outcome::kReady;
}

double StopArguments::At(std::size_t a, std::int64_t i) const {
  const EvaluatedArg& arg = *m_args[a];
  if (arg.IsSeries()) return arg.At(i);
  return arg.Scalar() == SeriesResult ? InvalidValue : arg.Scalar();
}

bool StopArguments::AllPresent(std::size_t first, std::size_t last, std::int64_t i) const {
  for (std::size_t a = first; a <= last; ++a) {
    if (!IsPresent(At(a, i))) return false;
  }
  return true;
}

std::vector<double> StopArguments::Copy(std::size_t a) const {
  const EvaluatedArg& arg = *m_args[a];
  const std::int32_t count = arg.IsSeries() ? arg.Count() : m_bars;
  std::vector<double> copy(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) copy[i] = At(a, i);
  return copy;
}

bool CopyLineToTarget(const std::vector<double>& line, SeriesBuffer* target) {
  const auto count = static_cast<std::int32_t>(line.size());
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return count == 0;
  for (std::int32_t i = 0; i < count; ++i) out[i].SetValue(line[i]);
  return true;
}

}  // namespace formula
