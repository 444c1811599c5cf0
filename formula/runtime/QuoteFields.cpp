// The bar fields of the data source as built-ins: OPEN, HIGH, LOW, CLOSE, VOL, AMOUNT (and the
// one-letter names, which share their bodies). In series mode the target becomes a view of the
// source's own array: nothing is copied.
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/runtime/BodySupport.h"
#include "formula/runtime/RuntimeBodies.h"

namespace formula {
namespace {

FormulaValue* BarField(std::uint16_t fieldId, FormulaValue* result, CExpression* formula, FormulaArgList* args,
                       SeriesBuffer* target) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, nullptr);
  FormulaValue* values = source != nullptr ? source->GetSeries(fieldId) : nullptr;
  const std::int32_t count = source != nullptr ? source->GetBarCount() : 0;
  if (values == nullptr || count <= 0) return Yield(result, InvalidValue);
  if (IsSingleBar(target)) {
    const std::int32_t bar = target->barIndex;
    return Yield(result, bar >= 0 && bar < count ? values[bar].GetValue() : InvalidValue);
  }
  // A whole series needs a record to lend the array to.
  if (target == nullptr) return Yield(result, InvalidValue);
  target->Release();
  target->flags |= SeriesFlagBorrowed;
  target->values = values;
  target->count = count;
  return Yield(result, SeriesResult);
}

template <std::uint16_t kField>
FormulaValue* FieldBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t*) {
  return BarField(kField, result, formula, args, target);
}

}  // namespace

void RegisterQuoteFieldBodies() {
  RegisterBuiltinBody("OPEN", &FieldBody<kFieldOpen>);
  RegisterBuiltinBody("HIGH", &FieldBody<kFieldHigh>);
  RegisterBuiltinBody("LOW", &FieldBody<kFieldLow>);
  RegisterBuiltinBody("CLOSE", &FieldBody<kFieldClose>);
  RegisterBuiltinBody("VOL", &FieldBody<kFieldVolume>);
  RegisterBuiltinBody("AMOUNT", &FieldBody<kFieldAmount>);
}

}  // namespace formula
