#include "formula/builtins/BuiltinCall.h"

#include <algorithm>

#include "formula/builtins/DataSourceAccess.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/FormulaArgList.h"

namespace formula {

BuiltinCall::BuiltinCall(CExpression* formula, FormulaArgList* args, SeriesBuffer* target, std::int32_t* status,
                         const CallNeeds& needs)
    : m_formula(formula), m_list(args), m_target(target) {
  m_outcome = Check(needs, status);
}

BuiltinCall::Outcome BuiltinCall::Check(const CallNeeds& needs, std::int32_t* status) {
  if (needs.arguments > 0 && (m_list == nullptr || Given() < needs.arguments)) {
    if (status != nullptr) *status = 0;
    return Outcome::kShortList;
  }
  for (std::int32_t i = 0; i < needs.nodes; ++i) {
    if (Node(i) == nullptr) return Outcome::kMissingNode;
  }
  // Arguments are evaluated through the formula: without it they count as missing.
  if (needs.formula && m_formula == nullptr) return Outcome::kMissingNode;
  if (needs.source) {
    m_source = ResolveDataSource(m_formula, m_list, m_target, status);
    if (m_source == nullptr) return Outcome::kNoSource;
  }
  if (needs.target && m_target == nullptr) return Outcome::kNoSource;
  m_bars = GetSourceBarCount(m_source);
  if (needs.bars && m_bars <= 0) return Outcome::kNoSource;
  Evaluate(needs.evaluate);
  if (needs.barSlots) {
    m_out = Reset(m_bars);
    if (m_out == nullptr && m_bars > 0) return Outcome::kNoSource;
  }
  return Outcome::kReady;
}

std::int32_t BuiltinCall::Given() const { return m_list != nullptr ? m_list->GetCount() : 0; }

ExprNode* BuiltinCall::Node(std::int32_t index) const { return m_list != nullptr ? m_list->GetAt(index) : nullptr; }

void BuiltinCall::Evaluate(std::int32_t count) {
  for (auto a = static_cast<std::int32_t>(m_args.size()); a < count; ++a) {
    m_args.push_back(std::make_unique<EvaluatedArg>(m_formula, Node(a), m_target));
  }
}

std::int64_t BuiltinCall::FirstPresent(std::size_t a) const {
  std::int64_t i = 0;
  while (i < m_bars && !IsPresent(At(a, i))) ++i;
  return i;
}

double BuiltinCall::LineAt(std::size_t a, std::int64_t i) const {
  const EvaluatedArg& arg = *m_args[a];
  if (arg.IsSeries()) return arg.At(i);
  return arg.Scalar() == SeriesResult ? InvalidValue : arg.Scalar();
}

bool BuiltinCall::LinesPresent(std::size_t first, std::size_t last, std::int64_t i) const {
  for (std::size_t a = first; a <= last; ++a) {
    if (!IsPresent(LineAt(a, i))) return false;
  }
  return true;
}

std::vector<double> BuiltinCall::LineCopy(std::size_t a) const {
  const EvaluatedArg& arg = *m_args[a];
  const std::int32_t count = arg.IsSeries() ? arg.Count() : m_bars;
  std::vector<double> copy(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) copy[i] = LineAt(a, i);
  return copy;
}

bool BuiltinCall::AnySeries() const {
  return std::any_of(m_args.begin(), m_args.end(), [](const auto& arg) { return arg->IsSeries(); });
}

std::int32_t BuiltinCall::SeriesLength() const {
  std::int32_t length = 0;
  for (const auto& arg : m_args) length = std::max(length, arg->Count());
  return length;
}

bool CopyLineToTarget(const std::vector<double>& line, SeriesBuffer* target) {
  const auto count = static_cast<std::int32_t>(line.size());
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return count == 0;
  for (std::int32_t i = 0; i < count; ++i) out[i].SetValue(line[i]);
  return true;
}

}  // namespace formula
