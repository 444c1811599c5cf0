#include "controls/OrvListCtrlBase.h"

#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include "controls/Resources.h"
#include "controls/skin/DrawGuards.h"
#include "platform/Window.h"

namespace controls {
namespace {

constexpr std::uint32_t kMaskWhite = 0xFFFFFF;
constexpr std::uint32_t kMaskTeal = 0x808000;  // RGB(0,128,128)
constexpr int kListImageWidth = 16;

std::function<platform::WindowHandle()>& InstalledFrameLookup() {
  static std::function<platform::WindowHandle()> lookup;
  return lookup;
}

platform::WindowHandle HandleOf(const QWidget* widget) {
  const auto* window = qobject_cast<const platform::Window*>(widget);
  return window != nullptr ? window->Handle() : 0;
}

// Navigation keys: space, page, end, home, arrows, select (codes 32 to 41).
bool IsNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Select:
      return true;
    default:
      return false;
  }
}

QCursor ResourceCursor(int id) {
  const QImage image = LoadBitmapResource(id);
  if (image.isNull()) return QCursor(Qt::ForbiddenCursor);
  return QCursor(QPixmap::fromImage(image), 0, 0);
}

// The text cut to fit `room` pixels: the longest prefix that fits less four characters (one when
// only one to three fit) and "...".
QString FitText(const QString& text, const QFontMetrics& metrics, int room) {
  if (metrics.horizontalAdvance(text) <= room) return text;
  int n = static_cast<int>(text.size());
  while (n > 0 && metrics.horizontalAdvance(text.left(n)) > room) --n;
  if (n == 0) return text;
  return text.left(n >= 4 ? n - 4 : 1) + QStringLiteral("...");
}

}  // namespace

COrvListCtrlBase::COrvListCtrlBase(QWidget* parent) : CListCtrl(parent) {}

COrvListCtrlBase::~COrvListCtrlBase() = default;

void COrvListCtrlBase::InstallActiveFrameLookup(ActiveFrameLookup lookup) {
  InstalledFrameLookup() = std::move(lookup);
}

int COrvListCtrlBase::OnCreate() {
  if (CListCtrl::OnCreate() == -1) return -1;
  SetExtendedStyle(lvs_ex::kHeaderDragDrop);
  return 0;
}

void COrvListCtrlBase::SetListStyle(int style) {
  m_style = style;
  if (parentWidget() == nullptr) return;  // no window yet
  if (style == 18 || style == 19) {
    SetImageList(LoadImageList(kBitmapCheckBoxes, kListImageWidth, kMaskWhite));
    return;
  }
  if (style == 20) {
    SetImageList(LoadImageList(kBitmapSmallIcons, kListImageWidth, kMaskTeal));
    SetExtendedStyle(lvs_ex::kFullRowSelect);
    return;
  }
  const bool custom = (style == 21 || style == 22) && m_customBitmap != 0;
  SetImageList(LoadImageList(custom ? m_customBitmap : kBitmapSmallIcons, kListImageWidth, kMaskTeal));
  SetExtendedStyle(style == 21 || style == 22 ? lvs_ex::kFullRowSelect : lvs_ex::kHeaderDragDrop);
}

platform::WindowHandle COrvListCtrlBase::Ancestor(int levels) const {
  const QWidget* widget = this;
  for (int i = 0; i < levels && widget != nullptr; ++i) widget = widget->parentWidget();
  return widget != nullptr && widget != this ? HandleOf(widget) : 0;
}

platform::LResult COrvListCtrlBase::Notify(int levels, platform::WParam wParam, platform::LParam lParam) const {
  const platform::WindowHandle target = Ancestor(levels);
  if (target == 0) return 0;
  return platform::SendMessage(target, kMsgListNotify, wParam, lParam);
}

void COrvListCtrlBase::ReportRow(platform::WParam wParam, int row) const {
  const std::string text = GetItemText(row, 0);
  Notify(1, wParam, reinterpret_cast<platform::LParam>(&text));
}

int COrvListCtrlBase::GetCheckedItems(std::vector<settings::ObjectPair>& pairs) const {
  for (int row = 0; row < GetItemCount(); ++row) {
    int image = 0;
    if (GetItemImage(row, image) && image == 1) pairs.push_back({GetItemText(row, 0, 255), GetItemData(row)});
  }
  return static_cast<int>(pairs.size());
}

void COrvListCtrlBase::SetCheck(int row, int image) {
  if (!SetItemImage(row, image)) return;
  const platform::WindowHandle parent = Ancestor(1);
  if (parent == 0) return;
  ListRowRecord record{row, image, GetItemData(row)};
  platform::SendMessage(parent, platform::RegisterMessage(kCompileDragDataMessage),
                        static_cast<platform::WParam>(reinterpret_cast<std::uintptr_t>(parentWidget())),
                        reinterpret_cast<platform::LParam>(&record));
}

void COrvListCtrlBase::ToggleCheck(int row) {
  int image = 0;
  if (!GetItemImage(row, image)) return;
  SetCheck(row, image == 0 ? 1 : 0);
}

void COrvListCtrlBase::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::RightButton && m_style == 20) {
    if (m_tracking) EndDrag(false);
    if (const platform::WindowHandle grandparent = Ancestor(2)) platform::SendMessage(grandparent, kMsgRButtonUp, 0, 0);
    return;
  }
  if (event->button() == Qt::RightButton && m_tracking) {
    EndDrag(false);
    return;
  }
  if (event->button() == Qt::LeftButton) {
    Notify(1, kListClicked, 0);
    if (m_style == 18 || m_style == 19) {
      bool onIcon = false;
      const int row = HitTest(point, &onIcon);
      if (row >= 0 && (m_style == 18 || onIcon)) ToggleCheck(row);
    }
    m_dragStart = point;
  }
  CListCtrl::mousePressEvent(event);
}

void COrvListCtrlBase::mouseDoubleClickEvent(QMouseEvent* event) {
  CListCtrl::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) OnLButtonDblClk();
}

void COrvListCtrlBase::OnLButtonDblClk() {
  const int row = GetSelectionMark();
  if (parentWidget() == nullptr || row < 0) return;
  const std::intptr_t data = GetItemData(row);
  switch (m_style) {
    case 1:
    case 8:
      Notify(1, kMsgLButtonDblClk, 10);
      break;
    case 2:
      Notify(1, 2, data);
      break;
    case 17:
      Notify(2, kMsgLButtonDblClk, data);
      break;
    case 4:
    case 16:
      ReportRow(static_cast<platform::WParam>(m_style) | (static_cast<platform::WParam>(data & 0xFFFF) << 16), row);
      break;
    case 18:
    case 19: {
      int image = 0;
      if (!GetItemImage(row, image)) break;
      ListRowRecord record{row, image, data};
      if (const platform::WindowHandle parent = Ancestor(1)) {
        platform::SendMessage(parent, platform::RegisterMessage(kCompileDragDataMessage), kMsgLButtonDblClk,
                              reinterpret_cast<platform::LParam>(&record));
      }
      break;
    }
    case 21:
      Notify(1, kMsgLButtonDblClk, data);
      if (const platform::WindowHandle parent = Ancestor(1)) platform::SendMessage(parent, kMsgLButtonDblClk, 0, 0);
      break;
    case 22:
      Notify(1, 22, data);
      break;
    case 23:
      Notify(1, 23, 0);
      break;
    default:
      break;
  }
}

void COrvListCtrlBase::OnItemStateChanged(int row, std::uint32_t, std::uint32_t newState) {
  if (newState != (lvis::kFocused | lvis::kSelected) || row < 0 || parentWidget() == nullptr) return;
  const std::intptr_t data = GetItemData(row);
  switch (m_style) {
    case 17:
      Notify(2, 17, data);
      break;
    case 21:
      Notify(1, 21, data);
      break;
    case 2:
    case 22:
      break;
    case 4:
    case 8:
      ReportRow(static_cast<platform::WParam>(m_style) | (static_cast<platform::WParam>(data & 0xFFFF) << 16), row);
      break;
    default:
      ReportRow(static_cast<platform::WParam>(m_style), row);
      break;
  }
}

int COrvListCtrlBase::TrackDrag(Qt::KeyboardModifiers, QPoint) {
  m_tracking = true;
  m_moved = false;
  grabMouse();
  setCursor(ResourceCursor(kCursorNoDrop));
  return 0;
}

void COrvListCtrlBase::UpdateDragCursor(QPoint screenPoint) {
  const bool inside = rect().contains(mapFromGlobal(screenPoint));
  setCursor(ResourceCursor(inside ? kCursorNoDrop : kCursorDropCopy));
  if (!inside && m_style == 8) {
    if (const platform::WindowHandle parent = Ancestor(1)) {
      QPoint at = screenPoint;
      platform::SendMessage(parent, platform::RegisterMessage(kCompileDragDataMessage), 0,
                            reinterpret_cast<platform::LParam>(&at));
    }
  }
}

void COrvListCtrlBase::EndDrag(bool drop) {
  m_tracking = false;
  releaseMouse();
  const QPoint screen = QCursor::pos();
  const bool outside = !rect().contains(mapFromGlobal(screen));
  unsetCursor();
  if (drop && outside && m_moved && m_style == 8) {
    if (const platform::WindowHandle parent = Ancestor(1)) {
      QPoint at = screen;
      platform::SendMessage(parent, platform::RegisterMessage(kCompileDragDataMessage), 1,
                            reinterpret_cast<platform::LParam>(&at));
    }
  }
}

void COrvListCtrlBase::mouseMoveEvent(QMouseEvent* event) {
  if (m_tracking) {
    m_moved = m_moved || event->position().toPoint() != m_dragStart;
    UpdateDragCursor(event->globalPosition().toPoint());
    return;
  }
  const bool dragStyle = m_style != 4 && m_style != 16 && m_style != 17 && m_style != 21;
  if (m_dragEnabled && (event->buttons() & Qt::LeftButton) && dragStyle) {
    const int row = GetSelectionMark();
    if (row >= 0 && (GetItemState(row, lvis::kSelected) & lvis::kSelected)) {
      if (TrackDrag(event->modifiers(), event->position().toPoint()) != 0) OnLButtonDblClk();
      return;
    }
  }
  CListCtrl::mouseMoveEvent(event);
  if (isVisible() && m_style == 21) setCursor(Qt::ArrowCursor);
}

void COrvListCtrlBase::mouseReleaseEvent(QMouseEvent* event) {
  if (m_tracking && event->button() == Qt::LeftButton) {
    EndDrag(true);
    return;
  }
  CListCtrl::mouseReleaseEvent(event);
}

void COrvListCtrlBase::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (m_tracking) {
    // Keys are swallowed while rows are dragged; Escape ends the drag.
    if (key == Qt::Key_Escape) EndDrag(false);
    return;
  }
  if (m_style == 20) {
    if (const platform::WindowHandle grandparent = Ancestor(2)) {
      platform::SendMessage(grandparent, kMsgKeyDown, static_cast<platform::WParam>(key), 0);
      if (!event->text().isEmpty()) {
        if (QWidget* main = MainFrameWidget()) {
          platform::SendMessage(HandleOf(main), kMsgChar, static_cast<platform::WParam>(event->text().front().unicode()), 0);
        }
      }
      return;
    }
  }
  if (m_style == 18 || m_style == 19) {
    if (key == Qt::Key_Space) {
      const int row = GetSelectionMark();
      if (row < 0) return;  // dropped without default handling
      ToggleCheck(row);
      return;
    }
    if (key == Qt::Key_A && (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
      const int image = (event->modifiers() & Qt::ControlModifier) ? 1 : 0;
      for (int row = 0; row < GetItemCount(); ++row) SetCheck(row, image);
      return;
    }
  }
  if (m_style == 21) {
    const QWidget* parent = parentWidget();
    if (!IsNavigationKey(key) && parent != nullptr && parent->inherits("views::CZQBaseView")) {
      platform::SendMessage(HandleOf(parent), kMsgKeyDown, static_cast<platform::WParam>(key),
                            static_cast<platform::LParam>(event->isAutoRepeat() ? 1 : 0));
    }
    if (!event->text().isEmpty() && InstalledFrameLookup()) {
      if (const platform::WindowHandle frame = InstalledFrameLookup()()) {
        platform::SendMessage(frame, kMsgChar, static_cast<platform::WParam>(event->text().front().unicode()), 0);
      }
    }
  }
  CListCtrl::keyPressEvent(event);
}

void COrvListCtrlBase::DrawItem(QPainter& painter, int row, const QRect& rect, std::uint32_t state) {
  QRect icon;
  int image = -1;
  GetItemImage(row, image);
  const int iconOffset = ItemRect(row, icon, RowPart::Icon) ? icon.right() + 1 - rect.left() : 0;
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.fillRect(rect, BackColour());
  bool drewImage = false;
  const auto drawImage = [&] {
    if (HasImageList() && image >= 0 && image < static_cast<int>(ImageList().size())) {
      painter.drawPixmap(rect.topLeft(), ImageList()[static_cast<std::size_t>(image)]);
      drewImage = true;
    }
  };
  drawImage();
  const QString first = QString::fromStdString(GetItemText(row, 0));
  const QFontMetrics metrics(font());
  if (state & lvis::kSelected) {
    const int width = std::min(metrics.horizontalAdvance(first) + iconOffset + iconOffset / 2, GetColumnWidth(0));
    const int left = rect.left() + (drewImage ? kListImageWidth : 0);
    painter.setPen(QColor(218, 218, 218));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(left, rect.top(), std::max(0, rect.left() + width - left), rect.height()).adjusted(0, 0, -1, -1));
  }
  drawImage();

  int textStart = rect.left() + iconOffset;
  for (int column = 0; column < GetColumnCount(); ++column) {
    const int margin = column == 0 ? 4 : 6;
    int room = GetColumnWidth(column) - margin;
    if (column == 0) room -= iconOffset;
    // Every column is drawn, an empty one included, so later columns keep their texts.
    const QString text = FitText(QString::fromStdString(GetItemText(row, column)), metrics, room);
    painter.setPen(column == 0 || row != GetHotItem() ? TextColour() : palette().color(QPalette::Text));
    painter.save();
    painter.setClipRect(QRect(textStart, rect.top(), std::max(0, room + margin), rect.height()));
    painter.drawText(QRect(textStart + margin, rect.top() + 2, std::max(0, room), rect.height() - 2),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
    textStart += room + margin;
  }
}

}  // namespace controls
