#include "formula/builtins/statistics/ChainedRecursion.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/ExprHolders.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/FormulaEvaluation.h"
#include "formula/compiler/FullWidth.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/SeriesBuffer.h"

namespace formula {
namespace {

// A formula rarely chains more than a few statements this way; a slot is reused round the ring.
constexpr std::size_t kChainedSlots = 4;

struct ChainedSlots {
  std::array<ChainedSlot, kChainedSlots> slots;
  std::size_t next = 0;
  std::uint64_t taken = 0;

  ChainedSlots() = default;
  ChainedSlots(const ChainedSlots&) = delete;
  ChainedSlots& operator=(const ChainedSlots&) = delete;
  // Values still waiting when the thread ends go back through the pair that made them: the pair
  // installed then may be another, or none.
  ~ChainedSlots() {
    for (ChainedSlot& slot : slots) {
      FormulaValue* values = slot.output.TakeOwnedValues();
      if (values != nullptr && slot.release != nullptr) {
        slot.release(values, static_cast<std::int32_t>(HostBlockType::kValueArray));
      }
    }
  }
};

ChainedSlots& ThreadSlots() {
  thread_local ChainedSlots slots;
  return slots;
}

// A name read as a variable (not a constant, a literal or an operator).
bool IsNameNode(const ExprNode* node) {
  return node != nullptr && (node->flags & kNodeHasText) != 0 && !node->text.empty() && !IsStringLiteral(node) &&
         node->op != kOpConstant && GetOperatorEvaluator(node->op) == nullptr;
}

}  // namespace

bool FindChainedCall(const PairedNode& node, CExpression*& formula, const ExprNode*& call) {
  CExpression* own = node.formula;
  if (own == nullptr || node.node == nullptr || node.node != own->GetRoot()) return false;
  const CExpression* parent = own->GetParent();
  const CFormulaNameMap* variables = parent != nullptr ? parent->GetVariables() : nullptr;
  if (variables == nullptr) return false;
  const std::vector<CFormulaNameMap::Entry>& entries = variables->Ordered();
  std::size_t k = 0;
  for (; k < entries.size(); ++k) {
    const CExpValue* value = AsExpValue(entries[k].object);
    if (value != nullptr && value->GetTarget() == own) break;
  }
  if (k == entries.size()) return false;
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

std::uint64_t NextChainStamp() {
  static std::atomic<std::uint64_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

ChainedSlot& OpenChainedSlot(const FormulaArgList* key, std::int32_t count) {
  ChainedSlots& all = ThreadSlots();
  ChainedSlot* slot = nullptr;
  for (ChainedSlot& candidate : all.slots) {
    if (candidate.key == key) slot = &candidate;
  }
  if (slot == nullptr) {
    slot = &all.slots[all.next];
    all.next = (all.next + 1) % kChainedSlots;
  }
  slot->key = key;
  slot->ready = false;
  slot->stamp = 0;
  // Host storage, never a pool buffer: the slot may hold it until the statement comes.
  slot->output.AllocateForWrite(std::max(count, 0), false);
  slot->release = foundation::SeriesFree();
  return *slot;
}

bool TakeChainedValues(const FormulaArgList* key, const RecursionSettings& settings, std::uint64_t dataStamp,
                       SeriesBuffer* target) {
  ChainedSlots& all = ThreadSlots();
  ChainedSlot* slot = nullptr;
  for (ChainedSlot& candidate : all.slots) {
    if (candidate.key == key && candidate.ready) slot = &candidate;
  }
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
  target->stamp = 0;
  if (!slot->none) target->scalar.SetValue(slot->last);
  ++all.taken;
  return true;
}

std::uint64_t ChainedValuesTaken() { return ThreadSlots().taken; }

}  // namespace formula
