// Built-ins of the market around the instrument: the bars of its exchange's index aligned to its
// own bars (INDEXO to INDEXA), the real-time inner volume (SELLVOL), the market-breadth and order
// names that yield 0, the circulating capital (CAPITAL), real-time quote fields (DYNAINFO) and
// finance report values (FINANCE, PROFFIN).
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/RunRequest.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/quotes/QuoteFieldBodies.h"

namespace formula {
namespace {

// The index series are copied into the target: the index source is the instrument source's, and
// it is replaced when the instrument's bars change.
template <std::uint16_t kField>
FormulaValue* IndexBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t*) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, nullptr);
  if (source == nullptr) return Yield(result, InvalidValue);
  CZQDataSource* index = source->GetAlignedIndexSource();
  const FormulaValue* values = index != nullptr ? index->GetSeries(kField) : nullptr;
  if (values == nullptr) return Yield(result, InvalidValue);
  const std::int32_t count = index->GetBarCount();
  if (IsSingleBar(target)) {
    const std::int32_t bar = target->barIndex;
    return Yield(result, bar >= 0 && bar < count ? values[bar].GetValue() : InvalidValue);
  }
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);
  for (std::int32_t i = 0; i < count; ++i) out[i].SetValue(values[i].GetValue());
  return Yield(result, SeriesResult);
}

FormulaValue* SellVolumeBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t*) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, nullptr);
  return Yield(result, source != nullptr ? source->GetDynaValue(kDynaInnerVolume) : InvalidValue);
}

FormulaValue* CapitalBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t*) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, nullptr);
  return Yield(result, source != nullptr ? source->GetCapital() : InvalidValue);
}

// The whole number of argument 0 for DYNAINFO and FINANCE; false when the body cannot run (the
// status is then set as the convention says). A series argument gives SeriesResult, no number.
bool FieldNumber(CExpression* formula, FormulaArgList* args, SeriesBuffer* target, std::int32_t* status,
                 CZQDataSource** source, std::int32_t* number) {
  const BuiltinCall call(formula, args, target, status, {.nodes = 1, .target = false, .evaluate = 1});
  if (!call.Ready()) return false;
  *source = call.Source();
  const EvaluatedArg& argument = call.Arg(0);
  *number = argument.IsSeries() ? kSeriesResultInt : TruncatePeriod(argument.Scalar());
  return true;
}

FormulaValue* DynaInfoBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  CZQDataSource* source = nullptr;
  std::int32_t number = 0;
  if (!FieldNumber(formula, args, target, status, &source, &number)) return Yield(result, InvalidValue);
  if (number == kSeriesResultInt) return Yield(result, LowestValue);
  return Yield(result, source->GetDynaValue(number));
}

FormulaValue* FinanceBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  CZQDataSource* source = nullptr;
  std::int32_t number = 0;
  if (!FieldNumber(formula, args, target, status, &source, &number)) return Yield(result, InvalidValue);
  return Yield(result, source->GetFinanceItem(number));
}

FormulaValue* NoFinanceBody(FormulaValue* result, CExpression*, FormulaArgList*, SeriesBuffer*,
                            std::int32_t* status) {
  if (status != nullptr) *status = 0;
  return Yield(result, InvalidValue);
}

// The value of an optional argument node (0 when it is absent), truncated toward zero.
std::int32_t OptionalWhole(CExpression* formula, ExprNode* node, const SeriesBuffer* target) {
  if (node == nullptr) return 0;
  const EvaluatedArg argument(formula, node, target);
  return argument.IsSeries() ? 0 : TruncatePeriod(argument.Scalar());
}

// PROFFINON(field, start, end, dates, year shift, code): a historical finance field of the
// instrument by report date. A run that carries its request record gives the range, the code and,
// for a run over a sector, the sector whose averages are read instead.
FormulaValue* HistoryFinanceBody(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                 SeriesBuffer* target, std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, {.nodes = 1, .target = false});
  if (!call.Ready()) return Yield(result, InvalidValue);
  CZQDataSource* source = call.Source();
  ExprNode* fieldNode = call.Node(0);
  std::string field = IsTextConstantNode(fieldNode) ? GetNodeText(fieldNode) : std::string();
  const RunRequest* request = GetRunRequest(target);
  const std::int32_t from = request != nullptr ? request->startDate : OptionalWhole(formula, call.Node(1), target);
  const std::int32_t to = request != nullptr ? request->endDate : OptionalWhole(formula, call.Node(2), target);
  SeriesBuffer dates(target);
  if (ExprNode* datesNode = call.Node(3)) formula->Calculate(datesNode, &dates);
  const std::int32_t yearShift = OptionalWhole(formula, call.Node(4), target);
  ExprNode* codeNode = call.Node(5);
  std::string code;
  std::string sector;
  if (request != nullptr) {
    code = request->code.code;
    sector = RunSectorName(*request);
  } else if (codeNode != nullptr && IsTextConstantNode(codeNode)) {
    code = GetNodeText(codeNode);
  }
  if (!sector.empty()) {
    return Yield(result, source->GetBlockHisFinanceSeries(field, sector, from, to, &dates, yearShift, target));
  }
  return Yield(result, source->GetHisFinanceSeries(field, from, to, &dates, yearShift, code, target));
}

}  // namespace

void RegisterMarketBodies() {
  RegisterBuiltinBody("INDEXO", &IndexBody<kFieldOpen>);
  RegisterBuiltinBody("INDEXH", &IndexBody<kFieldHigh>);
  RegisterBuiltinBody("INDEXL", &IndexBody<kFieldLow>);
  RegisterBuiltinBody("INDEXC", &IndexBody<kFieldClose>);
  RegisterBuiltinBody("INDEXV", &IndexBody<kFieldVolume>);
  RegisterBuiltinBody("INDEXA", &IndexBody<kFieldAmount>);
  RegisterBuiltinBody("SELLVOL", &SellVolumeBody);
  for (const char* name : {"DECLINE", "INDEXADV", "INDEXDEC", "EXTDATA", "ISBUYORDER"}) {
    RegisterBuiltinBody(name, &ZeroWithStatusBody);
  }
  RegisterBuiltinBody("CAPITAL", &CapitalBody);
  RegisterBuiltinBody("DYNAINFO", &DynaInfoBody);
  RegisterBuiltinBody("FINANCE", &FinanceBody);
  RegisterBuiltinBody("PROFFIN", &NoFinanceBody);
  RegisterBuiltinBody("PROFFINON", &HistoryFinanceBody);
}

}  // namespace formula
