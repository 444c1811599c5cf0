#pragma once
// What the built-in bodies share: reading their arguments and the record they write into.

#include <cstdint>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {

// An argument evaluated into a fresh record copied from the target: its number, and its values
// when it is a series.
struct Argument {
  explicit Argument(const SeriesBuffer* target) : record(target) {}
  bool IsSeries() const { return record.values != nullptr; }
  std::int32_t Count() const { return IsSeries() ? record.count : 0; }
  // The value at bar i; a series shorter than i is missing there.
  double At(std::int32_t i) const {
    return i >= 0 && i < record.count && record.values != nullptr ? record.values[i].GetValue() : InvalidValue;
  }
  double scalar = InvalidValue;
  SeriesBuffer record;
};

// Evaluates node into argument (nothing for a null node or formula).
inline void Evaluate(CExpression* formula, ExprNode* node, Argument& argument) {
  if (formula != nullptr && node != nullptr) argument.scalar = formula->Calculate(node, &argument.record);
}

// The result of a body.
inline FormulaValue* Yield(FormulaValue* result, double value) {
  result->SetValue(value);
  return result;
}

// Sets the status of a body that lacks its arguments.
inline FormulaValue* NoArguments(FormulaValue* result, std::int32_t* status) {
  if (status != nullptr) *status = kBodyStatusFailed;
  return Yield(result, InvalidValue);
}

inline bool HasArguments(const FormulaArgList* args, std::int32_t wanted = 1) {
  return args != nullptr && args->GetCount() >= wanted;
}

// The number of bars of the data source of the call, 0 without one.
inline std::int32_t BarCountOf(CExpression* formula, const FormulaArgList* args, const SeriesBuffer* target) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, nullptr);
  return source != nullptr ? source->GetBarCount() : 0;
}

inline bool IsSingleBar(const SeriesBuffer* target) {
  return target != nullptr && (target->flags & SeriesFlagSingleBar) != 0;
}

// The number of leading slots that hold InvalidValue (count when all do; 0 without values).
std::int32_t CountLeadingInvalid(const FormulaValue* values, std::int32_t count);

// Registers the bodies of the runtime's built-ins with the registry's body table. Call before
// BuiltinRegistry::Fill.
void RegisterRuntimeBodies();

// The bodies registered by each family.
void RegisterQuoteFieldBodies();
void RegisterMovingAverageBodies();
void RegisterDispersionBodies();
void RegisterReferenceWindowBodies();
void RegisterLogicSelectionBodies();
void RegisterMathLogicBodies();

}  // namespace formula
