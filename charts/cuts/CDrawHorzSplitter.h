#pragma once
// The divider between stacked panes: the panes above it are its first side, the panes below its
// second. A drag moves the bottom edge of the panes above and the top edge of the panes below.

#include <cstdint>

#include "charts/cuts/CPaneDivider.h"

namespace charts {

// The ids of the horizontal dividers of a cut: kFirstDividerId + n.
inline constexpr std::uint32_t kFirstDividerId = 0x10000;

class CDrawHorzSplitter : public CPaneDivider {
 public:
  // `parent` is the cut whose children the panes are.
  CDrawHorzSplitter(const QRect& rect, views::CZQView* view, CZQBase* parent);
  ~CDrawHorzSplitter() override;

  // Pane ids (CZQBase::GetId) above and below; true.
  bool AddUpperPane(std::uint32_t id);
  bool AddLowerPane(std::uint32_t id);
};

}  // namespace charts
