#include "charts/cuts/CDrawHorzSplitter.h"

#include <algorithm>

#include "platform/Window.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// The pointer keeps this far from the far edge of the outermost panes.
constexpr int kDividerPaneReserve = 10;
constexpr std::uint32_t kDividerRelease = 514;

// Right and bottom as exclusive edges.
int DividerBottom(const QRect& r) { return r.y() + r.height(); }

}  // namespace

CDrawHorzSplitter::CDrawHorzSplitter(const QRect& rect, views::CZQView* view, CZQBase* parent) : CZQDrawObj(rect) {
  SetView(view);
  SetParent(parent);
  SetExtent(2, 2);
}

CDrawHorzSplitter::~CDrawHorzSplitter() = default;

bool CDrawHorzSplitter::AddUpperPane(std::uint32_t id) {
  m_upper.push_back(id);
  return true;
}

bool CDrawHorzSplitter::AddLowerPane(std::uint32_t id) {
  m_lower.push_back(id);
  return true;
}

void CDrawHorzSplitter::ResetLinks() {
  m_upper.clear();
  m_lower.clear();
  m_rect = QRect();
}

void CDrawHorzSplitter::FreeStockRecord() {
  m_upper.clear();
  m_lower.clear();
  CZQDrawObj::FreeStockRecord();
}

bool CDrawHorzSplitter::IsLinkedPane(std::uint32_t id, bool upper) const {
  const std::vector<std::uint32_t>& list = upper ? m_upper : m_lower;
  return std::find(list.begin(), list.end(), id) != list.end();
}

std::int64_t CDrawHorzSplitter::GetFirstPane(bool upper) const {
  const std::vector<std::uint32_t>& list = upper ? m_upper : m_lower;
  return list.empty() ? -1 : static_cast<std::int64_t>(list.front());
}

void CDrawHorzSplitter::ApplyLinks(views::CZQView* view) {
  CZQBase* parent = GetParent();
  if (parent == nullptr) return;
  const QRect r = m_rect.normalized();
  for (std::uint32_t id : m_upper) {
    CZQBase* pane = parent->FindChild(id);
    if (pane == nullptr) continue;
    QRect p = pane->GetObjectRect();
    p.setHeight(std::max(0, r.top() - p.top()));
    pane->SetRectInView(p, view);
  }
  for (std::uint32_t id : m_lower) {
    CZQBase* pane = parent->FindChild(id);
    if (pane == nullptr) continue;
    const QRect p = pane->GetObjectRect();
    const int bottom = DividerBottom(p);
    const int top = r.top() + 1;
    pane->SetRectInView(QRect(p.x(), std::min(top, bottom), p.width(), std::max(0, bottom - top)), view);
  }
}

bool CDrawHorzSplitter::GetClipRect(QRect& out, QPoint) const {
  CZQBase* parent = GetParent();
  int top = m_rect.top();
  int bottom = DividerBottom(m_rect);
  if (parent != nullptr) {
    for (std::uint32_t id : m_upper) {
      if (const CZQBase* pane = parent->FindChild(id)) top = std::min(top, pane->GetObjectRect().top() + kDividerPaneReserve);
    }
    for (std::uint32_t id : m_lower) {
      if (const CZQBase* pane = parent->FindChild(id)) {
        bottom = std::max(bottom, DividerBottom(pane->GetObjectRect()) - kDividerPaneReserve);
      }
    }
  }
  if (top >= bottom) return false;
  out = QRect(m_rect.x(), top, m_rect.width(), bottom - top);
  return true;
}

int CDrawHorzSplitter::OnSetCursor(int flag, QPoint) {
  if (!IsVisible() || flag != 0 || !HasPanes()) return 0;
  views::CZQView* view = GetView();
  if (view != nullptr && view->ViewWindow() != nullptr) view->ViewWindow()->setCursor(Qt::SizeVerCursor);
  return 1;
}

int CDrawHorzSplitter::HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t) {
  if (m_dragging) return kWholeHandle;
  if (!IsVisible() || !HasPanes() || !m_rect.contains(point)) return 0;
  QRect limits;
  if (!GetClipRect(limits, point)) return 0;
  if (select) {
    m_dragging = true;
    m_press = point;
    m_pressRect = m_rect;
    m_limits = limits;
    m_offset = 0;
  }
  return kWholeHandle;
}

void CDrawHorzSplitter::MoveHandleTo(int, QPoint point, views::CZQView* view, std::uint32_t message) {
  if (!m_dragging) return;
  const int y = std::clamp(point.y(), m_limits.top(), DividerBottom(m_limits) - 1);
  const int offset = y - m_press.y();
  if (offset != m_offset) MoveBy(offset, view);
  if (message == kDividerRelease) {
    m_dragging = false;
    if (view != nullptr && GetParent() != nullptr) view->InvalidateObject(GetParent());
  }
}

void CDrawHorzSplitter::MoveBy(int offset, views::CZQView* view) {
  m_offset = offset;
  m_rect = m_pressRect.translated(0, offset);
  ApplyLinks(view);
  if (view != nullptr && GetParent() != nullptr) view->InvalidateObject(GetParent());
}

}  // namespace charts
