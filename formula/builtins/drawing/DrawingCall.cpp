#include "formula/builtins/drawing/DrawingCall.h"

#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {

DrawingCall::DrawingCall(CExpression* formula, FormulaArgList* args, SeriesBuffer* target, std::int32_t* status,
                         std::int32_t minimum, std::int32_t required, std::int32_t evaluate)
    : m_list(args), m_target(target) {
  const BuiltinCall call(formula, args, target, status, {.arguments = minimum, .nodes = required, .target = false});
  m_outcome = call.GetOutcome();
  if (m_outcome == Outcome::kShortList) return;
  m_given = call.Given();
  // A drawing without a target has nowhere to draw: it answers as for a missing node.
  if (target == nullptr) m_outcome = Outcome::kMissingNode;
  if (m_outcome != Outcome::kReady) return;
  m_source = call.Source();
  m_bars = call.Bars();
  for (std::int32_t i = 0; i < evaluate; ++i) {
    m_args.push_back(std::make_unique<ArgumentRecord>(formula, args->GetAt(i), target));
  }
}

bool DrawingCall::HasNode(std::int32_t index) const { return m_list != nullptr && m_list->GetAt(index) != nullptr; }

void DrawingCall::ExpandFirst(std::size_t count) {
  for (std::size_t i = 0; i < count && i < m_args.size(); ++i) m_args[i]->Expand(m_bars);
}

FormulaValue* DrawingCall::PrepareTarget(std::int32_t slots, std::int32_t* start) {
  *start = SeriesSkipCount(m_target, 0);
  m_target->SetFlags(SeriesFlagDrawing);
  if (slots <= 0) {
    m_target->Allocate(0, InvalidValue);
    return nullptr;
  }
  return ResetTarget(m_target, slots);
}

}  // namespace formula
