// The bar fields of the data source as built-ins: OPEN, HIGH, LOW, CLOSE, VOL, AMOUNT, NETVALUE
// (and the one-letter names, which share their bodies). In series mode the target becomes a view
// of the source's own array: nothing is copied. Also the real-time order-book fields ASKPRICE,
// ASKVOL, BIDPRICE, BIDVOL and BUYVOL, which are scalars of the current quote, and ADVANCE.
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/quotes/QuoteFieldBodies.h"
#include "formula/builtins/RuntimeBodies.h"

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

// The field numbers of the real-time record for level 1 (levels 2 and 3 follow it).
constexpr std::int32_t kBidPrice = 28;
constexpr std::int32_t kBidVolume = 25;
constexpr std::int32_t kAskPrice = 34;
constexpr std::int32_t kAskVolume = 31;

template <std::int32_t kLevel1>
FormulaValue* LevelBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, {.nodes = 1, .target = false, .evaluate = 1});
  if (!call.Ready()) return Yield(result, InvalidValue);
  CZQDataSource* source = call.Source();
  const EvaluatedArg& level = call.Arg(0);
  // A series argument yields SeriesResult, which is no level.
  const std::int32_t n = level.IsSeries() ? 0 : TruncatePeriod(level.Scalar());
  if (n < 1 || n > 3) return Yield(result, InvalidValue);
  return Yield(result, source->GetDynaValue(kLevel1 + n - 1));
}

FormulaValue* BuyVolumeBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t*) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, nullptr);
  return Yield(result, source != nullptr ? source->GetDynaValue(kDynaOuterVolume) : InvalidValue);
}

}  // namespace

FormulaValue* ZeroWithStatusBody(FormulaValue* result, CExpression*, FormulaArgList*, SeriesBuffer*,
                                 std::int32_t* status) {
  if (status != nullptr) *status = -1;
  return Yield(result, 0.0);
}

FormulaValue* ZeroBody(FormulaValue* result, CExpression*, FormulaArgList*, SeriesBuffer*, std::int32_t*) {
  return Yield(result, 0.0);
}

FormulaValue* OneBody(FormulaValue* result, CExpression*, FormulaArgList*, SeriesBuffer*, std::int32_t*) {
  return Yield(result, 1.0);
}

FormulaValue* OneWithStatusBody(FormulaValue* result, CExpression*, FormulaArgList*, SeriesBuffer*,
                                std::int32_t* status) {
  if (status != nullptr) *status = -1;
  return Yield(result, 1.0);
}

std::int32_t IsCloseAtOrAboveOpen(CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                                  std::int32_t* status) {
  FormulaValue close;
  FormulaValue open;
  const double closeValue = FieldBody<kFieldClose>(&close, formula, args, target, status)->GetValue();
  const double openValue = FieldBody<kFieldOpen>(&open, formula, args, target, status)->GetValue();
  return openValue <= closeValue ? 1 : 0;
}

void RegisterQuoteFieldBodies() {
  RegisterBuiltinBody("OPEN", &FieldBody<kFieldOpen>);
  RegisterBuiltinBody("HIGH", &FieldBody<kFieldHigh>);
  RegisterBuiltinBody("LOW", &FieldBody<kFieldLow>);
  RegisterBuiltinBody("CLOSE", &FieldBody<kFieldClose>);
  RegisterBuiltinBody("VOL", &FieldBody<kFieldVolume>);
  RegisterBuiltinBody("AMOUNT", &FieldBody<kFieldAmount>);
  RegisterBuiltinBody("NETVALUE", &FieldBody<kFieldNetValue>);
  RegisterBuiltinBody("BIDPRICE", &LevelBody<kBidPrice>);
  RegisterBuiltinBody("BIDVOL", &LevelBody<kBidVolume>);
  RegisterBuiltinBody("ASKPRICE", &LevelBody<kAskPrice>);
  RegisterBuiltinBody("ASKVOL", &LevelBody<kAskVolume>);
  RegisterBuiltinBody("BUYVOL", &BuyVolumeBody);
  RegisterBuiltinBody("ADVANCE", &ZeroWithStatusBody);
}

}  // namespace formula
