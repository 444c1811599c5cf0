// Mouse editing of the base view and its line-study commands: an event-driven state machine over
// the press, the moves and the release, with the mouse grabbed while a drag runs.

#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtGui/QPen>

#include "platform/MessageBox.h"
#include "views/CViewObject.h"
#include "views/CZQBaseView.h"

namespace views {
namespace {

std::uint32_t MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  std::uint32_t flags = 0;
  if (buttons & Qt::LeftButton) flags |= kMouseLeft;
  if (buttons & Qt::RightButton) flags |= kMouseRight;
  if (modifiers & Qt::ShiftModifier) flags |= kMouseShift;
  if (modifiers & Qt::ControlModifier) flags |= kMouseCtrl;
  return flags;
}

bool IsLineTool(int tool) { return (tool >= 30082 && tool <= 30097) || tool == 30101 || tool == 30102; }

}  // namespace

void CZQBaseView::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button == Qt::LeftButton) OnLButtonDown(MouseFlags(Qt::LeftButton, modifiers), point);
  if (button == Qt::RightButton) OnRButtonDown(MouseFlags(Qt::RightButton, modifiers), point);
}

void CZQBaseView::OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button == Qt::LeftButton) OnLButtonUp(MouseFlags(Qt::NoButton, modifiers), point);
  if (button == Qt::RightButton) OnRButtonUp(MouseFlags(Qt::NoButton, modifiers), point);
}

void CZQBaseView::OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button == Qt::LeftButton) OnLButtonDblClk(MouseFlags(Qt::LeftButton, modifiers), point);
}

void CZQBaseView::OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  OnViewMouseMove(MouseFlags(buttons, modifiers), point);
}

void CZQBaseView::SetCapture(bool capture) {
  if (capture == m_capture) return;
  m_capture = capture;
  if (capture) {
    grabMouse();
  } else {
    releaseMouse();
  }
}

CViewObject* CZQBaseView::HitObject(QPoint logical) const {
  const QRect probe(logical, QSize(1, 1));
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
    if ((*it)->IsVisible() && (*it)->IntersectsRect(probe)) return *it;
  }
  return nullptr;
}

QRect CZQBaseView::RubberBand() const {
  if (!m_rubberBand) return {};
  return QRect(m_pressPoint, m_lastPoint).normalized();
}

void CZQBaseView::UpdateTransientArea(const QRect& device) {
  // Only the window is repainted: the back buffer still holds the picture beneath.
  update(device.normalized().adjusted(-2, -2, 2, 2));
}

void CZQBaseView::SetTransientLines(std::vector<QLineF> lines) {
  auto area = [this](const std::vector<QLineF>& set) {
    QRect bounds;
    for (const QLineF& line : set) {
      QRect part = QRectF(line.p1(), line.p2()).normalized().toAlignedRect();
      LogicalToDeviceRect(part);
      bounds |= part;
    }
    return bounds;
  };
  const QRect before = area(m_transientLines);
  m_transientLines = std::move(lines);
  UpdateTransientArea(before | area(m_transientLines));
}

void CZQBaseView::PaintTransient(QPainter& painter) {
  if (m_rubberBand) {
    painter.save();
    QPen pen(Qt::white, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.drawRect(RubberBand());
    painter.restore();
  }
  if (!m_transientLines.empty()) {
    painter.save();
    PrepareDC(painter);
    painter.setPen(QPen(Qt::white, 0));
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    for (const QLineF& line : m_transientLines) painter.drawLine(line);
    painter.restore();
  }
}

void CZQBaseView::OnLButtonDown(std::uint32_t flags, QPoint point) {
  if (m_active == 0) return;
  m_lastMouseMessage = kMessageLButtonDown;
  if (MainObjectHasStyle(kObjectPanState)) {
    setCursor(Qt::ClosedHandCursor);
  } else {
    SetCapture(true);
  }
  QPoint logical = point;
  DeviceToLogical(logical);
  m_pressFlags = flags;
  m_pressPoint = m_lastPoint = point;
  m_lastLogicalPoint = logical;
  m_dragMode = DragMode::kNone;
  CViewObject* hit = HitObject(logical);
  // A press reaches an object once: a selected object already asked keeps its answer (a second
  // ask would press its buttons twice).
  bool asked = false;
  if (CViewObject* only = OnlySelected(); only != nullptr && only == hit) {
    const int handle = only->HitTest(logical, this, true, flags);
    asked = true;
    if (handle != 0) {
      m_handle = handle;
      m_dragMode = DragMode::kHandle;
    }
    if (handle == kWholeObjectHandle) m_viewFlags ^= kViewFlagWholeHandle;
  }
  if (m_dragMode == DragMode::kNone && hit != nullptr) {
    m_dragMode = DragMode::kMoving;
    if (!IsObjectSelected(hit)) SelectObject(hit, (flags & kMouseShift) != 0);
    m_handle = asked ? 0 : hit->HitTest(logical, this, true, flags);
    if (m_handle != 0) m_dragMode = DragMode::kHandle;
  }
  if (m_dragMode == DragMode::kNone && m_drawTool == 0) {
    if ((flags & kMouseShift) == 0) SelectObject(nullptr, false);
    m_dragMode = DragMode::kRubberBand;
    m_rubberBand = true;
    UpdateTransientArea(RubberBand());
  }
}

void CZQBaseView::MoveSelection(QPoint logical) {
  const QPoint step = logical - m_lastLogicalPoint;
  const std::vector<CViewObject*> selected = m_selection;
  for (CViewObject* object : selected) {
    const std::uint32_t style = object->GetStyle();
    if (m_dragMode == DragMode::kMoving) {
      if ((style & kObjectMovable) == 0) continue;
      InvalidateObject(object);
      object->SetRectInView(object->GetObjectRect().translated(step), this);
      InvalidateObject(object);
    } else if (m_handle != 0 && (style & kObjectResizable) != 0) {
      object->MoveHandleTo(m_handle, logical, this, kMessageMouseMove);
    }
  }
  m_lastLogicalPoint = logical;
}

void CZQBaseView::OnViewMouseMove(std::uint32_t flags, QPoint point) {
  if (point == m_lastMovePoint) return;
  m_lastMovePoint = point;
  m_lastMouseMessage = kMessageMouseMove;
  if (m_active == 0) {
    setCursor(Qt::ArrowCursor);
    return;
  }
  if (!rect().contains(point) && !m_capture) return;
  QPoint logical = point;
  DeviceToLogical(logical);
  CViewObject* only = OnlySelected();
  if (m_selection.empty()) {
    if (CViewObject* hit = HitObject(logical)) {
      SelectObject(hit, (flags & kMouseShift) != 0);
      const int handle = hit->HitTest(logical, this, false, flags);
      if (handle != 0) {
        m_handle = handle;
        m_dragMode = DragMode::kHandle;
      }
    }
  } else if (MainObjectHasStyle(kObjectPanState)) {
    const std::uint32_t buttons = flags & (kMouseLeft | kMouseRight);
    setCursor(buttons == kMouseLeft || buttons == kMouseRight ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    if (only != nullptr && only->HitTest(logical, this, false, flags) != 0) return;
    if (m_handle != 0) {
      for (CViewObject* object : std::vector<CViewObject*>(m_selection)) {
        if (object->GetStyle() & kObjectResizable) object->MoveHandleTo(m_handle, logical, this, kMessageMouseMove);
      }
    }
    return;
  } else {
    if (HasViewFlag(kViewFlagIgnoreMoves)) return;
    if (SetToolCursor()) return;
    const int handle = only != nullptr ? only->HitTest(logical, this, false, flags) : 0;
    if ((m_handle == kWholeObjectHandle || m_drawTool != 0) && !m_capture) {
      if (handle != 0) {
        only->ShowHandleCursor(handle);
      } else {
        m_lastPoint = point;
        if (m_drawTool == 0) setCursor(Qt::ArrowCursor);
      }
      return;
    }
    if (handle != 0) {
      only->ShowHandleCursor(handle);
    } else if ((flags & kMouseLeft) == 0 && m_drawTool == 0) {
      setCursor(Qt::ArrowCursor);
    }
  }
  if (!m_capture) return;
  if (m_dragMode == DragMode::kRubberBand) {
    const QRect before = RubberBand();
    m_lastPoint = point;
    UpdateTransientArea(before | RubberBand());
    return;
  }
  MoveSelection(logical);
  if (m_dragMode == DragMode::kHandle && !m_selection.empty()) {
    m_selection.front()->ShowHandleCursor(m_handle);
  } else if (m_drawTool == 0) {
    setCursor(Qt::ArrowCursor);
  }
}

void CZQBaseView::OnLButtonUp(std::uint32_t flags, QPoint point) {
  m_lastMouseMessage = kMessageLButtonUp;
  if (MainObjectHasStyle(kObjectPanState)) {
    setCursor(Qt::OpenHandCursor);
    return;
  }
  if (m_capture && m_drawTool == 0 && m_dragMode == DragMode::kRubberBand) {
    const QRect band = RubberBand();
    m_rubberBand = false;
    UpdateTransientArea(band);
    SelectObjectsInRect(band, true);
  }
  m_rubberBand = false;
  m_drawTool = 0;
  SetCapture(false);
  m_dragMode = DragMode::kNone;
  if (m_handle == kWholeObjectHandle) {
    QPoint logical = point;
    DeviceToLogical(logical);
    for (CViewObject* object : std::vector<CViewObject*>(m_selection)) {
      if (object->GetStyle() & kObjectResizable) object->MoveHandleTo(m_handle, logical, this, kMessageLButtonUp);
    }
    m_viewFlags &= ~kViewFlagButtonHeld;
    if (!m_selection.empty()) InvalidateObject(m_selection.front());
  }
}

void CZQBaseView::OnLButtonDblClk(std::uint32_t flags, QPoint point) {
  m_lastMovePoint = QPoint(-1, -1);
  if (m_active == 0) return;
  CViewObject* only = OnlySelected();
  if (only == nullptr) return;
  QPoint logical = point;
  DeviceToLogical(logical);
  only->OnHandleDoubleClick(only->HitTest(logical, this, true, flags), this);
}

bool CZQBaseView::SetToolCursor() {
  switch (m_drawTool) {
    case 3:
      m_toolFlag = 0;
      setCursor(Qt::OpenHandCursor);
      return true;
    case 1: case 2: case 4:
      return true;
    case static_cast<int>(kLineStudyTextTool):
      setCursor(Qt::IBeamCursor);
      return true;
    default:
      if (IsLineTool(m_drawTool)) {
        setCursor(Qt::CrossCursor);
        return true;
      }
      return false;
  }
}

bool CZQBaseView::OnLineStudyCommand(std::uint32_t command) {
  if (command < kLineStudyFirst || command > kLineStudyLast) return false;
  auto saveOrLoad = [this](bool save) {
    if (m_mainObject != nullptr) m_mainObject->SaveLoadLineStudies(GetCurrentStock(), save);
  };
  if (command <= 30102) {
    if (MainObjectHasStyle(kObjectPanState)) {
      platform::MessageBox(this, "在平移状态下不能画线!");
      return true;
    }
    // The tool waits for the next mouse press, which the mouse handlers take with it set.
    m_drawTool = static_cast<int>(command);
    SetToolCursor();
    return true;
  }
  switch (command) {
    // The list of drawn lines is a dialog of the settings dialogs, installed once they are there.
    case 30103:
      if (HasStudyListDialog()) {
        OpenStudyListDialog(this);
      } else {
        platform::MessageBox(this, "「画线列表」暂不可用");
      }
      break;
    case 30104: LineStudyAction(3); saveOrLoad(true); break;
    case 30105: LineStudyAction(0); break;
    case 30106: LineStudyAction(1); break;
    case 30107: LineStudyAction(2); saveOrLoad(true); break;
    case 30108: saveOrLoad(true); break;
    case 30109: LineStudyAction(3); saveOrLoad(false); break;
    default: break;
  }
  return true;
}

}  // namespace views
