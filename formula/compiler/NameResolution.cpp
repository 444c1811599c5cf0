// Resolving names, defining variables and output lines, and the sub-formulas of definitions.
#include "formula/compiler/NameResolution.h"

#include <array>
#include <atomic>
#include <cstdio>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFunExpresion.h"
#include "formula/compiler/CNumericValue.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/DrawingAttributes.h"
#include "formula/compiler/ExprHolders.h"
#include "formula/compiler/FormulaEvaluation.h"
#include "formula/compiler/FullWidth.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/compiler/SmallRecords.h"

namespace formula {
namespace {

std::array<std::atomic<CFormulaNameMap*>, 3> g_published{};

void Report(const SeriesBuffer* series, CompileErrorCode code, std::int32_t start = -1, std::int32_t end = -1,
            const std::string& text = std::string()) {
  if (FormulaEvaluation::Reports(series)) RegisterCompileError(static_cast<std::int32_t>(code), start, end, text);
}

// The value that a name inside its own definition stands for: walking from the value found
// through its latest earlier definitions, the first one whose target is this formula is the
// definition being calculated, and its latest earlier definition is meant.
CValue* EarlierDefinition(CValue* found, const CExpression* formula, bool& self) {
  self = false;
  for (CValue* value = found; value != nullptr; value = value->GetLastChild()) {
    if (value->IsTarget(formula)) {
      self = true;
      return value->GetLastChild();
    }
  }
  return found;
}

}  // namespace

std::int32_t SetPublishedMaps(const std::vector<CFormulaNameMap*>& maps) {
  for (std::size_t i = 0; i < g_published.size(); ++i) {
    g_published[i].store(i < maps.size() ? maps[i] : nullptr);
  }
  return static_cast<std::int32_t>(maps.size());
}

CFormulaNameMap* GetPublishedMap(std::int32_t index) {
  return index >= 0 && index < 3 ? g_published[static_cast<std::size_t>(index)].load() : nullptr;
}

FormulaObject* ResolveFormulaName(const CExpression* formula, const std::string& name, std::int16_t* kind,
                                  std::int32_t kindChar) {
  const std::string upper = NormaliseWord(name);
  std::int16_t ignored = 0;
  if (kind == nullptr) kind = &ignored;
  if (kindChar != -1) {
    FormulaObject* found = LookupFormulaByKind(GetPublishedMap(0), upper, static_cast<std::uint8_t>(kindChar));
    if (found != nullptr) *kind = kNameFormula;
    return found;
  }
  for (const CExpression* current = formula;; current = current->m_parent) {
    if (FormulaObject* found = LookupNamedObject(GetPublishedMap(1), upper)) {
      *kind = kNameSecondMap;
      return found;
    }
    if (FormulaObject* found = LookupNamedObject(GetPublishedMap(2), upper)) {
      *kind = kNameBuiltin;
      return found;
    }
    if (current == nullptr) break;
    if (FormulaObject* found = LookupNamedObject(current->m_variables.get(), upper)) {
      *kind = kNameVariable;
      return found;
    }
    if (FormulaObject* found = LookupNamedObject(current->m_parameters.get(), upper)) {
      *kind = kNameParameter;
      return found;
    }
    if (FormulaObject* found = current->m_collectionMap.Lookup(upper)) {
      *kind = kNameVariable;
      return found;
    }
    if (current->m_parent == nullptr) break;
  }
  *kind = kNameNowhere;
  return nullptr;
}

CFunExpresion* FindPublishedBuiltin(const std::string& name) {
  return dynamic_cast<CFunExpresion*>(LookupNamedObject(GetPublishedMap(2), NormaliseWord(name)));
}

BuiltinBody FindPublishedBody(const std::string& name) {
  CFunExpresion* entry = FindPublishedBuiltin(name);
  return entry != nullptr ? entry->GetBody() : nullptr;
}

double AssignVariableBar(std::uint8_t op, CExpression* formula, const ExprNode* nameNode, std::int32_t bar,
                         double value) {
  if ((op != kOpAssign && op != kOpLine) || formula == nullptr) return InvalidValue;
  double result = InvalidValue;
  return formula->SetVariableAt(&result, nameNode, bar, value);
}

double CExpression::SetVariableAt(double* result, const ExprNode* nameNode, std::int32_t bar, double value) {
  double ignored = InvalidValue;
  if (result == nullptr) result = &ignored;
  *result = InvalidValue;
  if (nameNode == nullptr || nameNode->text.empty()) return *result;
  std::int16_t kind = kNameNowhere;
  CExpValue* variable = AsExpValue(ResolveFormulaName(this, nameNode->text, &kind, -1));
  if (kind != kNameVariable || variable == nullptr || bar < 0 || bar >= variable->GetStoredCount()) return *result;
  variable->EditStoredValues()[bar].SetValue(value);
  *result = value;
  return *result;
}

double FormulaEvaluation::EvaluateName(ExprNode* node, SeriesBuffer* series, CExpression* formula, double*, double*,
                                       SeriesBuffer*, SeriesBuffer*) {
  if ((node->flags & kNodeHasText) == 0 || node->text.empty()) {
    Report(series, CompileErrorCode::kNameUndefined);
    return InvalidValue;
  }
  std::int16_t kind = kNameNowhere;
  FormulaObject* found = ResolveFormulaName(formula, node->text, &kind, -1);
  if (found != nullptr && kind == kNameVariable) {
    auto* value = dynamic_cast<CValue*>(found);
    if (value == nullptr || value->HasStyle(kValueStyleExpression) == 0) return InvalidValue;
    bool self = false;
    CExpValue* definition = AsExpValue(EarlierDefinition(value, formula, self));
    if (definition == nullptr || definition->GetStoredCount() == 0) return InvalidValue;
    if (series == nullptr) return InvalidValue;
    if ((series->flags & SeriesFlagSingleBar) != 0 && series->barIndex >= 0 &&
        series->barIndex < definition->GetStoredCount()) {
      return definition->GetStoredValues()[series->barIndex].GetValue();
    }
    // The record lends the stored values; they stay the definition's, and nobody writes into a lent
    // series.
    series->Release();
    series->values = const_cast<FormulaValue*>(definition->GetStoredValues());
    series->count = definition->GetStoredCount();
    series->flags |= SeriesFlagBorrowed;
    series->stamp = definition->GetStoredStamp();
    return SeriesResult;
  }
  if (found != nullptr) {
    if (auto* value = dynamic_cast<CValue*>(found)) return value->GetValue(series);
    return InvalidValue;
  }
  if (series != nullptr) {
    double number = 0.0;
    std::uint32_t attributeKind = 0;
    if (ParseDrawingAttribute(&number, NormaliseWord(node->text), &attributeKind)) {
      series->barIndex = static_cast<std::int32_t>(attributeKind);
      return number;
    }
  }
  Report(series, CompileErrorCode::kVariableUndefined);
  return InvalidValue;
}

double FormulaEvaluation::Define(ExprNode* node, SeriesBuffer* series, CExpression* formula, bool drawn) {
  if ((node->flags & kNodeDefinitionPass) == 0 || node->left == nullptr) return InvalidValue;
  const std::string& written = node->left->text;
  if (written.empty()) return InvalidValue;
  const std::string name = NormaliseWord(written);
  std::int16_t kind = kNameNowhere;
  if (ResolveFormulaName(formula, name, &kind, -1) != nullptr && kind != kNameNowhere && kind != kNameVariable) {
    Report(series, CompileErrorCode::kNameExists, formula->FindStatementStart(), formula->m_parsePos, name);
    return InvalidValue;
  }
  ExprNode* copy = CopyExprTree(node->right);
  if (copy == nullptr) {
    Report(series, CompileErrorCode::kCopyFailed);
    return InvalidValue;
  }
  auto sub = std::make_unique<CExpression>();
  sub->AttachSubExpression(formula, copy);
  auto* value = new CExpValue;
  if (drawn) value->SetStyle(kValueStyleDrawnLine);
  value->SetTarget(std::move(sub));
  formula->AddVariable(name, value);
  return InvalidValue;
}

double FormulaEvaluation::DefineVariable(ExprNode* node, SeriesBuffer* series, CExpression* formula, double*, double*,
                                         SeriesBuffer*, SeriesBuffer*) {
  return Define(node, series, formula, false);
}

double FormulaEvaluation::DefineLine(ExprNode* node, SeriesBuffer* series, CExpression* formula, double*, double*,
                                     SeriesBuffer*, SeriesBuffer*) {
  return Define(node, series, formula, true);
}

void CExpression::AttachSubExpression(CExpression* parent, ExprNode* tree) {
  ResetCompiled();
  if (m_parameters) m_parameters->DeleteAll();
  m_parameters.reset();
  if (parent != nullptr) {
    m_currentSource = parent->m_currentSource;
    m_kind = parent->m_kind;
    m_inheritedVariables = parent->m_variables.get();
    m_inheritedParameters = parent->GetParameterMap();
  }
  m_parent = parent;
  m_root = tree;
  m_parsePos = -1;
}

void CExpression::AddVariable(const std::string& name, CValue* value) {
  if (value == nullptr) return;
  if (!m_variables) m_variables = std::make_unique<CFormulaNameMap>();
  const std::string key = NormaliseWord(name);
  if (m_collectionMode == 1) {
    if (m_collectionList != nullptr) m_collectionList->push_back(value);
    m_collectionMap.AddDefinition(key, value);
  } else {
    m_variables->AddDefinition(key, value);
  }
}

void CExpression::NameDefaultLine(ExprNode* statement) {
  if (statement == nullptr || TreeContainsOp(statement, DefinitionOperatorCodes())) return;
  ExprNode* copy = CopyExprTree(statement);
  auto sub = std::make_unique<CExpression>();
  sub->AttachSubExpression(this, copy);
  auto* value = new CExpValue;
  value->SetStyle(kValueStyleDrawnLine | kValueStyleUnnamedLine);
  value->SetTarget(std::move(sub));
  std::string name;
  if (m_variables) {
    char text[32];
    std::snprintf(text, sizeof text, "DEFAULTDRAWLINE%d", m_defaultLineCount++);
    name = text;
  } else {
    m_variables = std::make_unique<CFormulaNameMap>();
    m_defaultLineCount = 0;
  }
  if (m_collectionMode == 1) {
    if (m_collectionList != nullptr) m_collectionList->push_back(value);
    m_collectionMap.AddDefinition(name, value);
  } else {
    m_variables->AddDefinition(name, value);
  }
}

std::int32_t CExpression::FindStatementStart() const {
  const std::string& text = m_workText;
  std::size_t pos = std::min(static_cast<std::size_t>(std::max(m_parsePos, 0)), text.size());
  while (pos > 0) {
    const char c = text[pos - 1];
    if (c == ';' || c == ',' || c == '\r' || c == '\n' || c == '/') return static_cast<std::int32_t>(pos);
    // The full-width separators end in these bytes.
    const std::string_view before = std::string_view(text).substr(0, pos);
    if (before.ends_with("；") || before.ends_with("，")) return static_cast<std::int32_t>(pos);
    --pos;
  }
  return 0;
}

void CExpression::InitFromExpression(CExpression* context, FormulaRefHolder* holder) {
  if (context == nullptr || holder == nullptr || holder->GetSource() == nullptr) return;
  const CExpression* source = holder->GetSource();
  m_kind = source->m_kind;
  m_style = source->m_style;
  m_text = source->m_text;
  m_password.clear();
  m_description.clear();
  m_notes.clear();
  m_wizardText.clear();
  m_remarks.clear();
  m_excludedPeriods = 0;
  m_periodWord2 = 0;
  ClearWorkingState();
  const CFormulaNameMap* parameters = source->GetParameterMap();
  if (parameters == nullptr) return;
  FormulaArgList* args = holder->GetArgs();
  std::int32_t index = 0;
  for (const CFormulaNameMap::Entry& entry : parameters->Ordered()) {
    ExprNode* argument = args != nullptr ? args->GetAt(index) : nullptr;
    ++index;
    if (argument != nullptr) {
      if (ExprNode* copy = CopyExprTree(argument)) {
        auto sub = std::make_unique<CExpression>();
        sub->SetStyle(kFormulaStyleSubExpression);
        sub->AttachSubExpression(context, copy);
        auto value = std::make_unique<CExpValue>();
        value->SetStyle(kValueStyleSubExpression);
        value->SetTarget(std::move(sub));
        AddParameter(entry.key, std::move(value));
        continue;
      }
    }
    auto copy = std::make_unique<CNumericValue>();
    copy->CopyNumbers(dynamic_cast<CValue*>(entry.object));
    AddParameter(entry.key, std::move(copy));
  }
}

}  // namespace formula
