#include "dialogs/tools/CaptureTracker.h"

#include <QtGui/QPainter>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <array>

namespace dialogs {
namespace {

using controls::CRectTracker;
using controls::TrackerRect;

// The desktop's cursors by their numbers: size north-west/south-east, north-east/south-west,
// west/east, north/south, the hand and the four-way size cursor.
QCursor DesktopCursor(int number) {
  switch (number) {
    case 32642: return QCursor(Qt::SizeFDiagCursor);
    case 32643: return QCursor(Qt::SizeBDiagCursor);
    case 32644: return QCursor(Qt::SizeHorCursor);
    case 32645: return QCursor(Qt::SizeVerCursor);
    case 32649: return QCursor(Qt::PointingHandCursor);
    case 32640: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}

// The cursor of each entry of the tracker table.
constexpr std::array<int, CRectTracker::kCursorCount> kCaptureCursorNumbers{32642, 32643, 32642, 32643, 32645,
                                                                            32644, 32645, 32644, 32649, 32640};

// Inverts the closed outline of (left, top, right, bottom) as four lines drawn edge after edge,
// each ending one pixel short (top left to right, right top to bottom, bottom right to left, left
// bottom to top), so that every pixel of it is inverted once. A dotted line inverts every other
// pixel.
void InvertOutline(QPainter& painter, int left, int top, int right, int bottom, bool dotted) {
  const auto span = [&](int x, int y, int w, int h) {
    if (!dotted) {
      painter.fillRect(QRect(x, y, w, h), Qt::white);
      return;
    }
    for (int i = 0; i < std::max(w, h); i += 2) painter.fillRect(QRect(w > 1 ? x + i : x, h > 1 ? y + i : y, 1, 1), Qt::white);
  };
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  span(left, top, right - left, 1);           // top: x in [left, right)
  span(right, top, 1, bottom - top);          // right: y in [top, bottom)
  span(left + 1, bottom, right - left, 1);    // bottom: x in (left, right]
  span(left, top + 1, 1, bottom - top);       // left: y in (top, bottom]
  painter.restore();
}

}  // namespace

CCaptureTracker::CCaptureTracker() { LoadCaptureCursors(); }

CCaptureTracker::CCaptureTracker(const TrackerRect& rect, std::uint32_t style) : CRectTracker(rect, style) {
  LoadCaptureCursors();
}

void CCaptureTracker::LoadCaptureCursors() {
  auto& table = CursorTable();
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = DesktopCursor(kCaptureCursorNumbers[i]);
}

void CCaptureTracker::Draw(QPainter& painter) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  const TrackerRect rect = m_rect.Normalized();
  const bool solid = (m_nStyle & kSolidLine) != 0;
  const bool dotted = !solid && (m_nStyle & kDottedLine) != 0;
  if (solid || dotted) InvertOutline(painter, rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1, dotted);
  const QBrush hatch(Qt::white, HatchBrush().style());
  if ((m_nStyle & kHatchInside) != 0) {
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(QPoint(rect.left + 1, rect.top + 1), QPoint(rect.right - 1, rect.bottom - 1)), hatch);
    painter.restore();
  }
  if ((m_nStyle & kHatchedBorder) != 0) {
    // The strips between the rectangle with its handles and the rectangle itself.
    const QRect outer = GetTrueRect();
    const QRect inner = rect.ToQRect();
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), inner.top() - outer.top()), hatch);
    painter.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), outer.bottom() - inner.bottom()), hatch);
    painter.fillRect(QRect(outer.left(), inner.top(), inner.left() - outer.left(), inner.height()), hatch);
    painter.fillRect(QRect(inner.right() + 1, inner.top(), outer.right() - inner.right(), inner.height()), hatch);
    painter.restore();
  }
  if ((m_nStyle & (kResizeInside | kResizeOutside)) != 0) {
    const std::uint32_t mask = GetHandleMask();
    for (int handle = 0; handle < 8; ++handle) {
      if ((mask & (1u << handle)) == 0) continue;
      const QRect square = GetHandleRect(handle);
      painter.fillRect(square, Qt::black);
      // The outline in the line's pen: none without a line style.
      if (solid || dotted) {
        InvertOutline(painter, square.left(), square.top(), square.left() + square.width(), square.top() + square.height(), dotted);
      }
    }
  }
  painter.restore();
}

void CCaptureTracker::DrawTrackerRect(const TrackerRect&, QWidget* window) {
  auto* target = dynamic_cast<CCaptureTarget*>(window);
  if (target == nullptr) {
    CRectTracker::DrawTrackerRect(m_rect, window);
    return;
  }
  target->RefreshOutsideTip();
  target->OnTrackerMouseMove(QPoint(0, 0));
}

}  // namespace dialogs
