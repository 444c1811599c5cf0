#include "formula/builtins/market/BlockCalcBody.h"

#include <mutex>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/drawing/DrawingSupport.h"

namespace formula {
namespace {

std::mutex g_readerMutex;
BlockFinanceReader& Reader() {
  static auto* reader = new BlockFinanceReader();
  return *reader;
}

std::string ConstantText(const ExprNode* node) { return IsTextConstantNode(node) ? GetNodeText(node) : std::string(); }

// The scalar of an optional number argument, truncated toward zero; 0 when it is absent.
std::int32_t WholeArgument(CExpression* formula, ExprNode* node, const SeriesBuffer* target) {
  if (node == nullptr) return 0;
  return TruncatePeriod(ArgumentRecord(formula, node, target).Scalar());
}

}  // namespace

void InstallBlockFinanceReader(BlockFinanceReader reader) {
  std::lock_guard lock(g_readerMutex);
  Reader() = std::move(reader);
}

FormulaValue* BuiltinBLOCKCALC(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, {.nodes = 1});
  if (!call.Ready()) return Yield(result, InvalidValue);
  CZQDataSource* source = call.Source();
  BlockFinanceRequest request;
  request.field = ConstantText(call.Node(0));
  request.sector = ConstantText(call.Node(1));
  if (request.sector.empty()) return Yield(result, InvalidValue);
  request.from = WholeArgument(formula, call.Node(2), target);
  request.to = WholeArgument(formula, call.Node(3), target);
  const ArgumentRecord dates(formula, call.Node(4), target);
  request.dates = &dates.Record();
  request.yearShift = WholeArgument(formula, call.Node(5), target);
  BlockFinanceReader reader;
  {
    std::lock_guard lock(g_readerMutex);
    reader = Reader();
  }
  if (!reader || !reader(source, request, target)) return Yield(result, InvalidValue);
  return Yield(result, SeriesResult);
}

}  // namespace formula
