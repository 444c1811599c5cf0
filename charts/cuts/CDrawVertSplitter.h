#pragma once
// The divider between panes side by side: the panes to its left are its first side, the panes to
// its right its second. A drag moves the right edge of the panes on the left and the left edge of
// the panes on the right.

#include <cstdint>

#include "charts/cuts/CPaneDivider.h"

namespace charts {

// The ids of the vertical dividers of a cut: kFirstVertDividerId + n.
inline constexpr std::uint32_t kFirstVertDividerId = 0x11000;

class CDrawVertSplitter : public CPaneDivider {
 public:
  // `parent` is the cut whose children the panes are.
  CDrawVertSplitter(const QRect& rect, views::CZQView* view, CZQBase* parent);
  ~CDrawVertSplitter() override;

  // Pane ids (CZQBase::GetId) on the left and on the right; true.
  bool AddLeftPane(std::uint32_t id);
  bool AddRightPane(std::uint32_t id);
};

}  // namespace charts
