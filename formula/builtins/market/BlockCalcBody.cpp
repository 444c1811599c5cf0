#include "formula/builtins/market/BlockCalcBody.h"

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/RunRequest.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/drawing/DrawingSupport.h"

namespace formula {
namespace {

std::string ConstantText(const ExprNode* node) { return IsTextConstantNode(node) ? GetNodeText(node) : std::string(); }

// The scalar of an optional number argument, truncated toward zero; 0 when it is absent.
std::int32_t WholeArgument(CExpression* formula, ExprNode* node, const SeriesBuffer* target) {
  if (node == nullptr) return 0;
  return TruncatePeriod(ArgumentRecord(formula, node, target).Scalar());
}

}  // namespace

FormulaValue* BuiltinBLOCKCALC(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, {.nodes = 1});
  if (!call.Ready()) return Yield(result, InvalidValue);
  CZQDataSource* source = call.Source();
  const RunRequest* request = GetRunRequest(target);
  std::string field = ConstantText(call.Node(0));
  std::string sector = ConstantText(call.Node(1));
  if (sector.empty() && request != nullptr) sector = RunSectorName(*request);
  if (sector.empty()) return Yield(result, InvalidValue);
  const std::int32_t from = request != nullptr ? request->startDate : WholeArgument(formula, call.Node(2), target);
  const std::int32_t to = request != nullptr ? request->endDate : WholeArgument(formula, call.Node(3), target);
  const ArgumentRecord dates(formula, call.Node(4), target);
  const std::int32_t yearShift = WholeArgument(formula, call.Node(5), target);
  return Yield(result, source->GetBlockHisFinanceSeries(field, sector, from, to, &dates.Record(), yearShift, target));
}

}  // namespace formula
