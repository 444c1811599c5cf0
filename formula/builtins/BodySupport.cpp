#include "formula/builtins/BodySupport.h"

#include "formula/compiler/CExpression.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/DataSourceAccess.h"

namespace formula {

std::int32_t TruncatePeriod(double value) {
  const std::int64_t whole = DoubleToInt64(value);
  if (whole == INT64_MIN) return 0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole)));
}

std::int32_t CountLeadingInvalid(const FormulaValue* values, std::int32_t count) {
  if (values == nullptr || count <= 0) return 0;
  std::int32_t i = 0;
  while (i < count && values[i].GetValue() == InvalidValue) ++i;
  return i;
}

bool CheckArgumentCount(const FormulaArgList* args, std::int32_t minimum, std::int32_t* status) {
  if (args != nullptr && args->GetCount() >= minimum && args->GetCount() > 0) return true;
  if (status != nullptr) *status = 0;
  return false;
}

ExprNode* ArgumentNode(const FormulaArgList* args, std::int32_t index) {
  return args != nullptr ? args->GetAt(index) : nullptr;
}

CZQDataSource* SourceWithBars(CExpression* formula, const FormulaArgList* args, const SeriesBuffer* target,
                              const std::int32_t* status) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  return GetSourceBarCount(source) > 0 ? source : nullptr;
}

FormulaValue* ResetTarget(SeriesBuffer* target, std::int32_t count) {
  target->Allocate(count, InvalidValue);
  return target->count == count ? target->values : nullptr;
}

EvaluatedArg::EvaluatedArg(CExpression* formula, ExprNode* node, const SeriesBuffer* target) : m_record(target) {
  if (formula != nullptr && node != nullptr) m_scalar = formula->Calculate(node, &m_record);
}

}  // namespace formula
