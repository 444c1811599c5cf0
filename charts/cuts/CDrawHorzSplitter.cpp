#include "charts/cuts/CDrawHorzSplitter.h"

#include "charts/cuts/CDrawVertSplitter.h"

namespace charts {

CDrawHorzSplitter::CDrawHorzSplitter(const QRect& rect, views::CZQView* view, CZQBase* parent)
    : CPaneDivider(false, rect, view, parent) {}

CDrawHorzSplitter::~CDrawHorzSplitter() = default;

bool CDrawHorzSplitter::AddUpperPane(std::uint32_t id) {
  AddFirst(id);
  return true;
}

bool CDrawHorzSplitter::AddLowerPane(std::uint32_t id) {
  AddSecond(id);
  return true;
}

CDrawVertSplitter::CDrawVertSplitter(const QRect& rect, views::CZQView* view, CZQBase* parent)
    : CPaneDivider(true, rect, view, parent) {}

CDrawVertSplitter::~CDrawVertSplitter() = default;

bool CDrawVertSplitter::AddLeftPane(std::uint32_t id) {
  AddFirst(id);
  return true;
}

bool CDrawVertSplitter::AddRightPane(std::uint32_t id) {
  AddSecond(id);
  return true;
}

}  // namespace charts
