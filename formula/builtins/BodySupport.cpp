#include "formula/builtins/BodySupport.h"

#include <algorithm>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesSupport.h"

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

ExprNode* ArgumentNode(const FormulaArgList* args, std::int32_t index) {
  return args != nullptr ? args->GetAt(index) : nullptr;
}

FormulaValue* ResetTarget(SeriesBuffer* target, std::int32_t count) {
  target->Allocate(count, InvalidValue);
  return target->count == count ? target->values : nullptr;
}

FormulaValue* PrepareTarget(SeriesBuffer* target, std::int32_t count, std::int32_t start) {
  target->AllocateForWrite(count);
  if (target->count != count || (count > 0 && target->values == nullptr)) return nullptr;
  FillValues(target->values, std::clamp(start, 0, count), InvalidValue);
  return target->values;
}

EvaluatedArg::EvaluatedArg(CExpression* formula, ExprNode* node, const SeriesBuffer* target) : m_record(target) {
  if (formula != nullptr && node != nullptr) m_scalar = formula->Calculate(node, &m_record);
}

}  // namespace formula
