#include "formula/compiler/OperandPairing.h"

#include "formula/compiler/FormulaEvaluation.h"

namespace formula {
namespace {

thread_local OperandPairScope* t_pairScope = nullptr;

}  // namespace

OperandPairScope::OperandPairScope(const SeriesBuffer* first, const SeriesBuffer* second, std::int32_t depth,
                                   const PairedNode& node)
    : m_firstRecord(first), m_secondRecord(second), m_depth(depth), m_node(node), m_outer(t_pairScope) {
  t_pairScope = this;
}

OperandPairScope::~OperandPairScope() {
  Finish();
  t_pairScope = m_outer;
}

void OperandPairScope::Finish() {
  if (std::unique_ptr<PairedLoop> kept = std::move(m_kept)) kept->Run();
}

bool OfferPairedLoop(const SeriesBuffer* target, std::unique_ptr<PairedLoop>& loop) {
  OperandPairScope* scope = t_pairScope;
  // A body called for an operand runs in the evaluation of the operand's node, one level below.
  if (scope == nullptr || loop == nullptr || target == nullptr || EvaluationDepth() != scope->m_depth + 1) {
    return false;
  }
  if (!scope->m_second) {
    if (target != scope->m_firstRecord || scope->m_kept != nullptr || !loop->Keep()) return false;
    scope->m_kept = std::move(loop);
    return true;
  }
  if (target != scope->m_secondRecord || scope->m_kept == nullptr) return false;
  const std::unique_ptr<PairedLoop> kept = std::move(scope->m_kept);
  if (!kept->RunWith(*loop, scope->m_node)) {
    // In the order of the operands, as without pairing.
    kept->Run();
    loop->Run();
  }
  loop.reset();
  return true;
}

}  // namespace formula
