// A cut's answer to the notice that what its panes show changed elsewhere: every pane is told and
// the cut is drawn again whole.

#include "charts/cuts/CCutBase.h"
#include "platform/Messages.h"

namespace charts {

bool CCutBase::IsUpdateNotice(std::int64_t code) {
  static const platform::MessageId kUpdateNotice = platform::RegisterMessage("Compile Update Data");
  return kUpdateNotice != 0 && (code == static_cast<std::int64_t>(kUpdateNotice) ||
                                code == static_cast<std::int64_t>(kUpdateNotice) - 1);
}

int CCutBase::OnRegisteredMessage(views::CZQView* view, std::uint32_t message, std::intptr_t value) {
  if (!IsUpdateNotice(message)) return 0;
  OnFormulaChanged(view, static_cast<int>(message), value);
  return 1;
}

int CCutBase::OnFormulaChanged(views::CZQView* view, int code, std::intptr_t data) {
  if (view == nullptr) view = OwnView();
  // The update notice's value is whatever its sender edited (a record, a list, a count): it is
  // never handed on as a formula.
  auto* changed = IsUpdateNotice(code) ? nullptr : reinterpret_cast<formula::CExpression*>(data);
  for (const auto& pane : m_panes) {
    if (auto* figure = dynamic_cast<CZQMinuteFigure*>(pane.get())) figure->OnFormulaChanged(nullptr, code, changed);
  }
  m_oldRect = m_rect;
  if (view != nullptr) Invalidate(view);
  return 1;
}

}  // namespace charts
