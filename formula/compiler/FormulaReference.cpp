// The evaluator of a reference to a line of another formula, on the chart's own bars or on the
// bars of another period aligned to them.
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/ExprHolders.h"
#include "formula/compiler/FormulaEvaluation.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/LineAttributes.h"
#include "formula/compiler/PeriodWords.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {

double FormulaEvaluation::EvaluateFormulaReference(ExprNode* node, SeriesBuffer* series, CExpression* formula,
                                                   double*, double*, SeriesBuffer*, SeriesBuffer*) {
  FormulaRefHolder* holder = GetReferenceHolder(node);
  CValue* target = holder != nullptr ? holder->GetTarget() : nullptr;
  CExpression* instance = target != nullptr ? target->GetReadyFormula() : nullptr;
  const CFormulaNameMap* lines = instance != nullptr ? instance->GetVariables() : nullptr;
  bool drawn = false;
  if (lines != nullptr) {
    for (const CFormulaNameMap::Entry& entry : lines->Ordered()) {
      auto* value = dynamic_cast<CValue*>(entry.object);
      if (value != nullptr && value->HasStyle(kValueStyleDrawnLine) != 0) drawn = true;
    }
  }
  if (!drawn || series == nullptr) {
    // Reported only by a checking evaluation, so that calculations never grow the error list.
    if (Reports(series)) RegisterCompileError(static_cast<std::int32_t>(CompileErrorCode::kReferenceFailed), -1, -1, "");
    return InvalidValue;
  }
  CExpValue* wanted =
      holder->GetLineName().empty() ? GetLineByIndex(instance, -1) : FindLineByName(instance, holder->GetLineName());
  CZQDataSource* host = ResolveDataSource(formula, nullptr, series, nullptr);
  CZQDataSource* other = nullptr;
  if (DataSourceHolder* sourceHolder = GetSourceHolder(node->right)) other = sourceHolder->GetSource();
  CZQDataSource* calculateOn = host;
  if (other != nullptr) {
    other->AttachHost(host);
    other->LoadBars(std::string(), 1);
    calculateOn = other;
  }
  // Every line up to the wanted one, in the order of definition, so that the lines it names
  // hold their values.
  for (const CFormulaNameMap::Entry& entry : lines->Ordered()) {
    CExpValue* value = AsExpValue(entry.object);
    if (value == nullptr) continue;
    FormulaLine line;
    line.SetDataSource(calculateOn);
    line.SetRequest(series->request);
    if (value == wanted) {
      value->CalculateLine(&line, 0, 0, series, nullptr);
      break;
    }
    value->CalculateLine(&line, 0, 0, nullptr, nullptr);
  }
  if (other != nullptr && series->values != nullptr) AlignToHostBars(series, other, host);
  return series->values != nullptr ? SeriesResult : 0.0;
}

}  // namespace formula
