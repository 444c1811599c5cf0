#include "formula/builtins/statistics/ChainedRecursion.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/ExprHolders.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/FormulaEvaluation.h"
#include "formula/compiler/FullWidth.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/SeriesBuffer.h"

namespace formula {
namespace {

// A formula rarely chains more than a few statements this way; a slot is reused round the ring.
using ChainedSlots = SlotRing<ChainedSlot, 4>;

ChainedSlots& ThreadSlots() {
  thread_local ChainedSlots slots;
  return slots;
}

// A name read as a variable (not a constant, a literal or an operator).
bool IsNameNode(const ExprNode* node) {
  return node != nullptr && (node->flags & kNodeHasText) != 0 && !node->text.empty() && !IsStringLiteral(node) &&
         node->op != kOpConstant && GetOperatorEvaluator(node->op) == nullptr;
}

// The place among entries of the variable whose definition is target; npos when there is none.
std::size_t VariableOf(const std::vector<CFormulaNameMap::Entry>& entries, const CExpression* target) {
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const CExpValue* value = AsExpValue(entries[k].object);
    if (value != nullptr && value->GetTarget() == target) return k;
  }
  return std::string::npos;
}

}  // namespace

bool FindChainedCall(const PairedNode& node, CExpression*& formula, const ExprNode*& call) {
  CExpression* own = node.formula;
  if (own == nullptr || node.node == nullptr || node.node != own->GetRoot()) return false;
  const CExpression* parent = own->GetParent();
  const CFormulaNameMap* variables = parent != nullptr ? parent->GetVariables() : nullptr;
  if (variables == nullptr) return false;
  const std::vector<CFormulaNameMap::Entry>& entries = variables->Ordered();
  const std::size_t k = VariableOf(entries, own);
  if (k == std::string::npos) return false;
  const std::string& name = entries[k].key;
  for (std::size_t j = k + 1; j < entries.size(); ++j) {
    CExpValue* value = AsExpValue(entries[j].object);
    CExpression* later = value != nullptr ? value->GetFormula() : nullptr;
    const ExprNode* root = later != nullptr ? later->GetRoot() : nullptr;
    if (root == nullptr || root->op != 170) continue;
    FunctionCallHolder* holder = GetCallHolder(root);
    const ExprNode* data = holder != nullptr ? holder->GetArgs().GetAt(0) : nullptr;
    if (!IsNameNode(data) || NormaliseWord(data->text) != name) continue;
    formula = later;
    call = root;
    return true;
  }
  return false;
}

bool FixedArgument(CExpression* formula, const ExprNode* node, double& value) {
  if (node == nullptr) return false;
  if (node->op != kOpConstant) {
    if ((node->flags & kNodeHasText) == 0 || GetOperatorEvaluator(node->op) != nullptr) return false;
    std::int16_t kind = kNameNowhere;
    if (ResolveFormulaName(formula, node->text, &kind, -1) == nullptr || kind != kNameParameter) return false;
  }
  SeriesBuffer scratch(0u);
  value = formula->Calculate(const_cast<ExprNode*>(node), &scratch);
  return scratch.values == nullptr;
}

namespace {

// Adds the tree at node to found's plan: its name leaves among names (inputs 0 and 1), its other
// leaves fixed numbers of formula. The plan's index of the term, or -1 when a leaf is neither.
std::int32_t PlanTree(CExpression* formula, const ExprNode* node, const std::string (&names)[2],
                      AheadStatement& found) {
  if (IsPlainArithmetic(node)) {
    const std::int32_t left = PlanTree(formula, node->left, names, found);
    const std::int32_t right = left < 0 ? -1 : PlanTree(formula, node->right, names, found);
    return right < 0 ? -1 : found.plan.AddNode(node->op, left, right);
  }
  if (IsNameNode(node)) {
    const std::string name = NormaliseWord(node->text);
    for (std::int32_t input = 0; input < 2; ++input) {
      if (name != names[input]) continue;
      found.series.emplace_back(node, input);
      return found.plan.AddSeries(input);
    }
  }
  double number = 0.0;
  if (!FixedArgument(formula, node, number)) return -1;
  found.numbers.emplace_back(node, number);
  return found.plan.AddNumber(number);
}

}  // namespace

bool FindAheadStatement(const PairedNode& node, const CExpression* later, AheadStatement& found) {
  const CExpression* parent = node.formula != nullptr ? node.formula->GetParent() : nullptr;
  const CFormulaNameMap* variables = parent != nullptr ? parent->GetVariables() : nullptr;
  if (variables == nullptr || later == nullptr) return false;
  const std::vector<CFormulaNameMap::Entry>& entries = variables->Ordered();
  const std::size_t own = VariableOf(entries, node.formula);
  const std::size_t chained = VariableOf(entries, later);
  if (own == std::string::npos || chained == std::string::npos || chained <= own) return false;
  const std::string names[2] = {entries[own].key, entries[chained].key};
  for (std::size_t j = chained + 1; j < entries.size(); ++j) {
    CExpValue* value = AsExpValue(entries[j].object);
    CExpression* formula = value != nullptr ? value->GetFormula() : nullptr;
    const ExprNode* root = formula != nullptr ? formula->GetRoot() : nullptr;
    if (!IsArithmeticTree(root)) continue;
    AheadStatement candidate;
    candidate.root = root;
    if (PlanTree(formula, root, names, candidate) < 0 || !candidate.plan.RootIsSeries()) continue;
    found = std::move(candidate);
    return true;
  }
  return false;
}

std::uint64_t NextChainStamp() {
  static std::atomic<std::uint64_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

ChainedSlot& OpenChainedSlot(const FormulaArgList* key, std::int32_t count) {
  ChainedSlot& slot = ThreadSlots().SlotFor(key);
  slot.ready = false;
  slot.stamp = 0;
  slot.OpenArray(count);
  return slot;
}

bool TakeChainedValues(const FormulaArgList* key, const RecursionSettings& settings, std::uint64_t dataStamp,
                       SeriesBuffer* target) {
  ChainedSlots& all = ThreadSlots();
  ChainedSlot* slot = all.ReadySlot(key);
  if (slot == nullptr) return false;
  slot->ready = false;
  const bool same = slot->settings == settings && dataStamp != 0 && dataStamp == slot->stamp && target != nullptr &&
                    slot->output.values != nullptr && slot->output.count == settings.count;
  if (!same) {
    slot->output.Release();
    return false;
  }
  // The values made ahead are exactly what this recursion makes over the same data.
  target->TakeValuesOf(slot->output);
  target->stamp = slot->made;
  if (!slot->none) target->scalar.SetValue(slot->last);
  ++all.taken;
  return true;
}

std::uint64_t ChainedValuesTaken() { return ThreadSlots().taken; }

}  // namespace formula
