#include "formula/compiler/LineAttributes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFunExpresion.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/DrawingAttributes.h"
#include "formula/compiler/ExprHolders.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/FormulaEvaluation.h"
#include "formula/compiler/FormulaText.h"
#include "formula/compiler/FullWidth.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {

ExprNode* FindDefinitionNode(ExprNode* node, const std::string& name) {
  const std::string wanted = ToUpperAscii(name);
  for (; node != nullptr; node = node->left) {
    if ((node->flags & kNodeHasText) != 0 && ToUpperAscii(NormaliseWord(node->text)) == wanted) return node;
  }
  return nullptr;
}

void CollectListItems(ExprNode* node, FormulaArgList& list, bool callWithOne) {
  // The left spine of a "," tree holds the items in reverse; walking it iteratively keeps long
  // argument lists off the stack.
  std::vector<ExprNode*> items;
  ExprNode* current = node;
  while (current != nullptr && current->op == 167) {
    items.push_back(current->right);
    if (current->left == nullptr || current->left->op != 167) {
      items.push_back(current->left);
      break;
    }
    current = current->left;
  }
  for (auto it = items.rbegin(); it != items.rend(); ++it) list.Add(*it);
  if (callWithOne && list.GetCount() == 0 && node != nullptr) list.Add(node);
}

bool CheckArgumentCount(const CFunExpresion* entry, const FormulaArgList* list) {
  if (entry == nullptr || list == nullptr) return false;
  return entry->AcceptsArgumentCount(list->GetCount());
}

bool CheckFormulaArgumentCount(const CExpression* formula, const FormulaArgList* list) {
  if (formula == nullptr || list == nullptr) return false;
  return list->GetCount() == formula->GetParameterCount();
}

CExpValue* FindLineByName(const CExpression* formula, const std::string& name) {
  if (formula == nullptr || formula->GetVariables() == nullptr) return nullptr;
  return AsExpValue(formula->GetVariables()->Lookup(NormaliseWord(name)));
}

CExpValue* GetLineByIndex(const CExpression* formula, std::int32_t index) {
  if (formula == nullptr || formula->GetVariables() == nullptr) return nullptr;
  const auto& ordered = formula->GetVariables()->Ordered();
  if (index == -1) index = static_cast<std::int32_t>(ordered.size()) - 1;
  return AsExpValue(formula->GetVariables()->GetOrderedAt(index));
}

std::string ParameterValuesText(const CExpression* formula) {
  if (formula == nullptr || formula->GetParameterMap() == nullptr) return {};
  std::string text;
  for (const CFormulaNameMap::Entry& entry : formula->GetParameterMap()->Ordered()) {
    auto* value = dynamic_cast<CValue*>(entry.object);
    const double number = value != nullptr ? value->GetValue(nullptr) : 0.0;
    if (!text.empty()) text += ',';
    text += std::to_string(DoubleToInt32(number));
  }
  return text;
}

std::string FirstLineParameterValuesText(const CExpression* formula) {
  if (formula == nullptr || formula->GetVariables() == nullptr) return {};
  bool drawn = false;
  for (const CFormulaNameMap::Entry& entry : formula->GetVariables()->Ordered()) {
    auto* value = dynamic_cast<CValue*>(entry.object);
    if (value != nullptr && value->HasStyle(kValueStyleDrawnLine) != 0) drawn = true;
  }
  if (!drawn) return {};
  auto* first = dynamic_cast<CValue*>(formula->GetVariables()->GetOrderedAt(0));
  CExpression* sub = first != nullptr ? first->GetFormula() : nullptr;
  return sub != nullptr ? ParameterValuesText(sub) : std::string();
}

std::int32_t ListDrawnLines(CExpression* formula, std::string& out, std::vector<LineInfoRecord>& records) {
  out.clear();
  records.clear();
  if (formula == nullptr || formula->GetVariables() == nullptr) return 0;
  const auto& ordered = formula->GetVariables()->Ordered();
  bool first = true;
  for (const CFormulaNameMap::Entry& entry : ordered) {
    CExpValue* line = AsExpValue(entry.object);
    if (line == nullptr) continue;
    if (first) {
      out = ParameterValuesText(line->GetFormula());
      first = false;
    }
    if (line->HasStyle(kValueStyleDrawnLine) == 0) continue;
    LineInfoRecord record;
    record.text = entry.key.substr(0, 256);
    record.words[0] = kValueStyleDrawnLine;
    if (const CFormulaNameMap* attributes = line->GetAttributes()) {
      // Each attribute goes where its kind says, in whatever order the formula wrote them.
      for (const CFormulaNameMap::Entry& item : attributes->Ordered()) {
        auto* attribute = dynamic_cast<CExpValue*>(item.object);
        CExpression* sub = attribute != nullptr ? attribute->GetFormula() : nullptr;
        if (sub == nullptr || sub->GetRoot() == nullptr) continue;
        SeriesBuffer kindRecord(0u);
        const double value = sub->Calculate(sub->GetRoot(), &kindRecord);
        if (value == InvalidValue || value == SeriesResult) continue;
        const auto number = static_cast<std::uint32_t>(DoubleToInt32(value));
        switch (static_cast<std::uint32_t>(kindRecord.barIndex)) {
          case 0: record.words[0] |= number; break;
          case kAttributeColour: record.words[1] = number; break;
          case kAttributeLineStyle: record.words[2] = number; break;
          case kAttributeLineThick: record.words[3] = number; break;
          default: break;
        }
      }
    }
    records.push_back(record);
  }
  bool anyDrawn = !records.empty();
  if (!anyDrawn) out.clear();
  return static_cast<std::int32_t>(records.size());
}

double FormulaEvaluation::EvaluateList(ExprNode* node, SeriesBuffer* series, CExpression* formula, double* left,
                                       double* right, SeriesBuffer* leftSeries, SeriesBuffer* rightSeries) {
  CFormulaNameMap* variables = formula->m_variables.get();
  if (variables != nullptr && !variables->Ordered().empty()) {
    const CFormulaNameMap::Entry& last = variables->Ordered().back();
    CExpValue* line = AsExpValue(last.object);
    if (line == nullptr) return InvalidValue;
    if (line->HasStyle(kValueStyleUnnamedLine) != 0) {
      // The statement itself is the line: its own sub-formula holds the list.
      if (line->GetAttributeCount() == 0 && line->GetFormula() != nullptr) {
        AttachAttributes(formula, line, line->GetFormula()->GetRoot(), series);
      }
    } else if (FindDefinitionNode(node, last.key) != nullptr && line->GetAttributeCount() == 0) {
      AttachAttributes(formula, line, node, series);
    }
    return InvalidValue;
  }
  const double a = formula->Calculate(node->left, leftSeries);
  *left = a;
  const double b = formula->Calculate(node->right, rightSeries);
  *right = b;
  const bool leftIsSeries = leftSeries->values != nullptr;
  const bool rightIsSeries = rightSeries->values != nullptr;
  if ((leftIsSeries || rightIsSeries) && series != nullptr) {
    const std::int32_t n = std::max(leftIsSeries ? leftSeries->count : 0, rightIsSeries ? rightSeries->count : 0);
    series->Allocate(n, InvalidValue);
    SeriesBuffer* from = leftIsSeries ? leftSeries : rightSeries;
    series->flags |= from->flags & SeriesFlagDrawing;
    CopyValues(series->values, from->values, std::min(from->count, series->count));
    return SeriesResult;
  }
  return a != InvalidValue ? a : b;
}

void FormulaEvaluation::AttachAttributes(CExpression* formula, CExpValue* line, ExprNode* list, SeriesBuffer* series) {
  if (line == nullptr || line->GetFormula() == nullptr) return;
  for (ExprNode* node = list; node != nullptr && node->op == 167; node = node->left) {
    ExprNode* copy = CopyExprTree(node->right);
    if (copy == nullptr) {
      if (Reports(series)) RegisterCompileError(static_cast<std::int32_t>(CompileErrorCode::kCopyFailed), -1, -1, "");
      return;
    }
    auto sub = std::make_unique<CExpression>();
    sub->AttachSubExpression(line->GetFormula(), copy);
    auto attribute = std::make_unique<CExpValue>();
    attribute->SetTarget(std::move(sub));
    line->AddAttribute(std::move(attribute));
  }
}

}  // namespace formula
