#include "charts/draw/CZQDrawObj.h"

#include <QtGui/QPainter>
#include <array>

#include "charts/draw/CChartDC.h"
#include "platform/Window.h"
#include "settings/ValueFormat.h"

namespace charts {

const platform::CRuntimeClass CZQDrawObj::kRuntimeClass =
    platform::MakeRuntimeClass<CZQDrawObj>(kDrawObjClassName, &CZQBase::kRuntimeClass);
namespace {
[[maybe_unused]] const bool kDrawObjRegistered = platform::RegisterRuntimeClass(&CZQDrawObj::kRuntimeClass);

// Pixels of a handle's hit square left of and above its point (the square is 6 wide).
constexpr int kDrawObjHitSlack = 3;
}  // namespace

CZQDrawObj::CZQDrawObj() = default;

CZQDrawObj::CZQDrawObj(const QRect& rect) : CZQBase(rect) {}

CZQDrawObj::~CZQDrawObj() = default;

void CZQDrawObj::FreeStockRecord() { m_stockRecord.reset(); }

bool CZQDrawObj::SetRectInView(const QRect& rect, views::CZQView* view) {
  if (view == nullptr) {
    m_rect = rect;
    return true;
  }
  m_oldRect = m_rect;
  view->RedrawRect(m_oldRect);
  m_rect = rect;
  m_oldRect = rect;
  view->RedrawRect(m_oldRect);
  return true;
}

void CZQDrawObj::SetVisible(bool visible, views::CZQView* view, bool recurse) {
  const std::uint8_t value = visible ? 1 : 0;
  if (value == m_visible) return;
  m_visible = value;
  if (recurse) {
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
      if (*it != nullptr) (*it)->CZQBase::SetVisible(visible, nullptr, false);
    }
  }
  if (view == nullptr) view = m_view;
  if (view != nullptr) {
    m_oldRect = m_rect;
    view->RedrawRect(m_oldRect);
  }
}

int CZQDrawObj::UpdateStockRecord(const foundation::CStockRecord* record) {
  if (m_stockRecord == nullptr || record == nullptr ||
      !foundation::IsSameStockCode(&m_stockRecord->Code(), &record->Code())) {
    return 0;
  }
  m_stockRecord->CopyFrom(record);
  return 1;
}

void CZQDrawObj::SetStockRecord(const foundation::CStockRecord* record) {
  if (record == nullptr) return;
  if (m_stockRecord == nullptr) m_stockRecord = std::make_unique<foundation::CStockRecord>();
  m_stockRecord->CopyFrom(record);
}

void CZQDrawObj::Draw(QPainter& painter, const QRect& rect) {
  CChartDC dc(painter);
  OnDraw(dc, rect);
}

void CZQDrawObj::DrawSecondPass(QPainter& painter, const QRect& rect) {
  CChartDC dc(painter);
  DrawExtras(dc, rect);
}

void CZQDrawObj::DrawHandles(QPainter& painter, const QRect& rect) {
  CChartDC dc(painter);
  DrawHandleMarks(dc, 1, rect);
}

int CZQDrawObj::HitTest(QPoint point, views::CZQView* view, bool, std::uint32_t) {
  return HitHandle(point, view);
}

bool CZQDrawObj::ShowHandleCursor(int handle) {
  const Qt::CursorShape shape = GetHandleCursor(handle);
  if (shape == Qt::ArrowCursor) return false;
  views::CZQView* view = GetView();
  if (view != nullptr && view->ViewWindow() != nullptr) view->ViewWindow()->setCursor(shape);
  return true;
}

void CZQDrawObj::MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t) {
  MoveHandle(handle, point, view);
}

QPoint CZQDrawObj::GetHandle(int handle) const {
  const int left = m_rect.left(), top = m_rect.top();
  const int right = m_rect.x() + m_rect.width(), bottom = m_rect.y() + m_rect.height();
  const int centreX = left + m_rect.width() / 2, centreY = top + m_rect.height() / 2;
  switch (handle) {
    case 2: return {centreX, top};
    case 3: return {right, top};
    case 4: return {right, centreY};
    case 5: return {right, bottom};
    case 6: return {centreX, bottom};
    case 7: return {left, bottom};
    case 8: return {left, centreY};
    default: return {left, top};
  }
}

Qt::CursorShape CZQDrawObj::GetHandleCursor(int handle) const {
  switch (handle) {
    case 1: case 5: return Qt::SizeFDiagCursor;
    case 2: case 6: return Qt::SizeVerCursor;
    case 3: case 7: return Qt::SizeBDiagCursor;
    case 4: case 8: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
  }
}

void CZQDrawObj::DrawHandleMarks(CChartDC& dc, int state, const QRect& rect) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr || !Intersects(rect) || !HasStyle(kStyleResizeHandles) || (state != 1 && state != 2)) {
    return;
  }
  painter->save();
  const QTransform toDevice = painter->worldTransform();
  painter->resetTransform();
  painter->setCompositionMode(QPainter::CompositionMode_Difference);
  for (int handle = 1; handle <= GetHandleCount(); ++handle) {
    const QPoint point = GetHandle(handle);
    if (point == QPoint(-1, -1)) continue;
    const QPoint device = toDevice.map(point);
    painter->fillRect(QRect(device - QPoint(2, 2), QSize(5, 5)), Qt::white);
  }
  painter->restore();
}

void CZQDrawObj::ResizeTo(QPoint point, views::CZQView* view) {
  QRect moved = m_rect;
  moved.setBottomRight(point - QPoint(1, 1));
  SetRectInView(moved, view);
}

int CZQDrawObj::HitHandle(QPoint point, views::CZQView* view) const {
  if (view == nullptr) return 0;
  QPoint device = point;
  view->LogicalToDevice(device);
  for (int handle = 1; handle <= GetHandleCount(); ++handle) {
    QPoint centre = GetHandle(handle);
    view->LogicalToDevice(centre);
    const QRect square(centre - QPoint(kDrawObjHitSlack, kDrawObjHitSlack), QSize(6, 6));
    if (square.contains(device)) return handle;
  }
  return 0;
}

bool CZQDrawObj::Intersects(const QRect& rect) const {
  if (HasStyle(kStyleNoIntersect) || !IsVisible()) return false;
  const QRect own = m_rect.normalized();
  return !own.isEmpty() && own.intersects(rect.normalized());
}

int CZQDrawObj::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  // Edges as left, top, right, bottom with right and bottom exclusive, as the handles stand.
  int left = m_rect.left(), top = m_rect.top();
  int right = m_rect.x() + m_rect.width(), bottom = m_rect.y() + m_rect.height();
  switch (handle) {
    case 2: top = point.y(); break;
    case 3: right = point.x(); top = point.y(); break;
    case 4: right = point.x(); break;
    case 5: right = point.x(); bottom = point.y(); break;
    case 6: bottom = point.y(); break;
    case 7: left = point.x(); bottom = point.y(); break;
    case 8: left = point.x(); break;
    default: left = point.x(); top = point.y(); break;
  }
  SetRectInView(QRect(left, top, right - left, bottom - top), view);
  return 1;
}

void CZQDrawObj::RedrawIn(views::CZQView* view, CChartDC* dc) {
  if (dc != nullptr) {
    OnDraw(*dc, m_oldRect);
    return;
  }
  if (view != nullptr) view->InvalidateObject(nullptr);
}

std::string CZQDrawObj::FormatValue(std::int32_t value, std::int32_t unit, std::int16_t decimals,
                                    std::int16_t flags) const {
  std::array<char, settings::kValueTextSize> text{};
  const std::size_t length = settings::FormatSignedValue(value, 0, unit, decimals, text, flags);
  return std::string(text.data(), length);
}

std::string CZQDrawObj::FormatDouble(double value, std::int32_t unit, std::int16_t decimals,
                                     std::int16_t flags) const {
  std::array<char, settings::kValueTextSize> text{};
  const std::size_t length = settings::FormatSignedDouble(value, 0, unit, decimals, text, flags);
  return std::string(text.data(), length);
}

}  // namespace charts
