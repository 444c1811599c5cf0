#include "charts/cuts/CPaneDivider.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <algorithm>

#include "charts/cuts/CCutBase.h"
#include "controls/Resources.h"
#include "platform/Window.h"
#include "views/CZQBaseView.h"

namespace charts {
namespace {

constexpr std::uint32_t kDividerMove = 512;
constexpr std::uint32_t kDividerRelease = 514;

// Exclusive right and bottom edges.
int EndX(const QRect& r) { return r.x() + r.width(); }
int EndY(const QRect& r) { return r.y() + r.height(); }

// The cursor of a resource with its hot spot, loaded once for the process; the system shape when
// the resource is missing.
QCursor LoadDividerCursor(int resource, QPoint hotSpot, Qt::CursorShape fallback) {
  const QImage image = controls::LoadBitmapResource(resource);
  if (image.isNull()) return QCursor(fallback);
  return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

}  // namespace

// Watches the program's input while a drag runs: Esc and a right press end the drag (keeping the
// last line, like the release), every other key press is swallowed.
class CPaneDivider::KeyWatch : public QObject {
 public:
  explicit KeyWatch(CPaneDivider* divider) : m_divider(divider) {}
  ~KeyWatch() override { Stop(); }
  KeyWatch(const KeyWatch&) = delete;
  KeyWatch& operator=(const KeyWatch&) = delete;

  void Start(views::CZQView* view) {
    m_view = view;
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  }
  void Stop() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress: {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) End();
        return true;
      }
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
        return true;
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
          End();
          return true;
        }
        return false;
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  void End() { m_divider->FinishDrag(m_view); }

  CPaneDivider* m_divider;
  views::CZQView* m_view = nullptr;
};

CPaneDivider::CPaneDivider(bool vertical, const QRect& rect, views::CZQView* view, CZQBase* parent)
    : CZQDrawObj(rect), m_vertical(vertical) {
  SetView(view);
  SetParent(parent);
  SetExtent(2, 2);
  SetDragMode(vertical ? kVertDividerKind : kHorzDividerKind);
}

CPaneDivider::~CPaneDivider() = default;

QCursor CPaneDivider::DividerCursor() const {
  static const QCursor vertical = LoadDividerCursor(kVertDividerCursor, QPoint(16, 16), Qt::SizeHorCursor);
  static const QCursor horizontal = LoadDividerCursor(kHorzDividerCursor, QPoint(15, 16), Qt::SizeVerCursor);
  return m_vertical ? vertical : horizontal;
}

void CPaneDivider::ResetLinks() {
  m_first.clear();
  m_second.clear();
  m_rect = QRect();
}

void CPaneDivider::FreeStockRecord() {
  m_first.clear();
  m_second.clear();
  CZQDrawObj::FreeStockRecord();
}

bool CPaneDivider::IsLinkedPane(std::uint32_t id, bool firstSide) const {
  const std::vector<std::uint32_t>& list = firstSide ? m_first : m_second;
  return std::find(list.begin(), list.end(), id) != list.end();
}

std::int64_t CPaneDivider::GetFirstPane(bool firstSide) const {
  const std::vector<std::uint32_t>& list = firstSide ? m_first : m_second;
  return list.empty() ? -1 : static_cast<std::int64_t>(list.front());
}

void CPaneDivider::ApplyLinks(views::CZQView* view) {
  CZQBase* parent = GetParent();
  if (parent == nullptr) return;
  const QRect r = m_rect.normalized();
  for (std::uint32_t id : m_first) {
    CZQBase* pane = parent->FindChild(id);
    if (pane == nullptr) continue;
    QRect p = pane->GetObjectRect();
    if (m_vertical) {
      p.setWidth(std::max(0, r.left() - 1 - p.left()));
    } else {
      p.setHeight(std::max(0, r.top() - p.top()));
    }
    pane->SetRectInView(p, view);
  }
  for (std::uint32_t id : m_second) {
    CZQBase* pane = parent->FindChild(id);
    if (pane == nullptr) continue;
    const QRect p = pane->GetObjectRect();
    if (m_vertical) {
      const int end = EndX(p);
      const int left = EndX(r);
      pane->SetRectInView(QRect(std::min(left, end), p.y(), std::max(0, end - left), p.height()), view);
    } else {
      const int end = EndY(p);
      const int top = r.top() + 1;
      pane->SetRectInView(QRect(p.x(), std::min(top, end), p.width(), std::max(0, end - top)), view);
    }
  }
}

bool CPaneDivider::GetClipRect(QRect& out, QPoint) const {
  CZQBase* parent = GetParent();
  const QRect r = m_rect.normalized();
  int low = m_vertical ? r.left() : r.top();
  int high = m_vertical ? EndX(r) : EndY(r);
  if (parent != nullptr) {
    for (std::uint32_t id : m_first) {
      if (const CZQBase* pane = parent->FindChild(id)) {
        const QRect p = pane->GetObjectRect();
        low = std::min(low, (m_vertical ? p.left() : p.top()) + kDividerPaneReserve);
      }
    }
    for (std::uint32_t id : m_second) {
      if (const CZQBase* pane = parent->FindChild(id)) {
        const QRect p = pane->GetObjectRect();
        high = std::max(high, (m_vertical ? EndX(p) : EndY(p)) - kDividerPaneReserve);
      }
    }
  }
  if (low >= high) return false;
  out = m_vertical ? QRect(low, r.y(), high - low, r.height()) : QRect(r.x(), low, r.width(), high - low);
  return true;
}

int CPaneDivider::OnSetCursor(int flag, QPoint) {
  if (!IsVisible() || flag != 0 || !HasPanes()) return 0;
  views::CZQView* view = GetView();
  if (view != nullptr && view->ViewWindow() != nullptr) view->ViewWindow()->setCursor(DividerCursor());
  return 1;
}

bool CPaneDivider::ShowHandleCursor(int) { return OnSetCursor(0, QPoint()) != 0; }

int CPaneDivider::HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t) {
  if (m_dragging) return kWholeHandle;
  if (!IsVisible() || !HasPanes() || !m_rect.normalized().contains(point)) return 0;
  QRect limits;
  if (!GetClipRect(limits, point)) return 0;
  if (select) {
    m_dragging = true;
    m_press = point;
    m_pressRect = m_rect.normalized();
    m_limits = limits;
    m_offset = 0;
    m_dragView = view;
    if (m_keyWatch == nullptr) m_keyWatch = std::make_unique<KeyWatch>(this);
    m_keyWatch->Start(view);
  }
  return kWholeHandle;
}

void CPaneDivider::MoveHandleTo(int, QPoint point, views::CZQView* view, std::uint32_t message) {
  if (!m_dragging) return;
  if (message == kDividerMove || message == kDividerRelease) {
    const int along = m_vertical ? std::clamp(point.x(), m_limits.left(), EndX(m_limits) - 1)
                                 : std::clamp(point.y(), m_limits.top(), EndY(m_limits) - 1);
    const int offset = along - (m_vertical ? m_press.x() : m_press.y());
    m_offset = offset;
    ShowDragLine(view, true);
  }
  if (message == kDividerRelease) FinishDrag(view);
}

QLineF CPaneDivider::DragLine(int offset) const {
  const QRect r = m_pressRect;
  if (m_vertical) {
    const qreal x = m_press.x() + offset;
    return QLineF(x, r.top(), x, EndY(r) - 1);
  }
  const qreal y = m_press.y() + offset;
  return QLineF(r.left(), y, EndX(r) - 1, y);
}

void CPaneDivider::ShowDragLine(views::CZQView* view, bool show) {
  auto* base = dynamic_cast<views::CZQBaseView*>(view);
  if (base == nullptr) return;
  if (show) {
    base->SetTransientLines({DragLine(m_offset)});
  } else {
    base->SetTransientLines({});
  }
}

bool CPaneDivider::FinishDrag(views::CZQView* view) {
  if (!m_dragging) return false;
  m_dragging = false;
  ShowDragLine(view != nullptr ? view : m_dragView, false);
  m_dragView = nullptr;
  // The watch may be the caller: it stops watching and stays for the next drag.
  if (m_keyWatch != nullptr) m_keyWatch->Stop();
  if (m_offset == 0) return false;
  m_rect = m_vertical ? m_pressRect.translated(m_offset, 0) : m_pressRect.translated(0, m_offset);
  ApplyLinks(view);
  auto* cut = dynamic_cast<CCutBase*>(GetParent());
  if (!m_vertical && cut != nullptr) cut->UpdatePaneRatios(1);
  if (view != nullptr && GetParent() != nullptr) view->InvalidateObject(GetParent());
  return true;
}

}  // namespace charts
