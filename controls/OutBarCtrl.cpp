#include "controls/OutBarCtrl.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include "platform/PopupMenu.h"

namespace controls {
namespace {

constexpr int kSmallLabelGap = 4;
constexpr int kLargeLabelGap = 3;
constexpr int kSmallSpacing = 10;
constexpr int kLargeSpacing = 8;
constexpr int kLeftMargin = 5;
constexpr int kTopMargin = 5;
constexpr int kArrowInset = 5;

}  // namespace

CWobCoolOutBarCtrl::CWobCoolOutBarCtrl(QWidget* parent) : platform::Window(parent) { setMouseTracking(true); }

CWobCoolOutBarCtrl::~CWobCoolOutBarCtrl() = default;

bool CWobCoolOutBarCtrl::Create(const QRect& rect, QWidget* parent, int id, std::uint32_t flags) {
  m_dwFlags = flags;
  if (parent != nullptr) setParent(parent);
  setGeometry(rect);
  setProperty("controlId", id);
  show();
  return true;
}

int CWobCoolOutBarCtrl::AddFolder(const std::string& name, std::uint32_t data) {
  auto folder = std::make_unique<OutBarFolder>();
  folder->name = name;
  folder->data = data;
  m_folders.push_back(std::move(folder));
  update();
  return GetFolderCount() - 1;
}

int CWobCoolOutBarCtrl::AddFolderBar(const std::string& name, QWidget* child, std::uint32_t data, QWidget* newParent) {
  const int index = AddFolder(name, data);
  m_folders.back()->child = child;
  if (child != nullptr && newParent != nullptr) child->setParent(newParent);
  if (child != nullptr) child->setVisible(index == m_iSelFolder);
  PlaceChild();
  return index;
}

int CWobCoolOutBarCtrl::AddItem(int folder, const std::string& label, int image) {
  if (folder < 0 || folder >= GetFolderCount()) return -1;
  auto& items = m_folders[static_cast<std::size_t>(folder)]->items;
  items.push_back(std::make_unique<OutBarItem>(OutBarItem{image, label}));
  update();
  return static_cast<int>(items.size()) - 1;
}

std::vector<QPixmap> CWobCoolOutBarCtrl::SetImageList(std::vector<QPixmap> images, int kind) {
  if (kind == 1) return std::exchange(m_smallImages, std::move(images));
  if (kind == 2) return std::exchange(m_largeImages, std::move(images));
  return {};
}

void CWobCoolOutBarCtrl::SetSmallIconView(bool on) {
  const std::uint32_t flags = on ? (m_dwFlags | outbar_flag::kSmallIcons) : (m_dwFlags & ~outbar_flag::kSmallIcons);
  if (flags == m_dwFlags) return;
  m_dwFlags = flags;
  update(InsideRect());
}

QWidget* CWobCoolOutBarCtrl::GetFolderChild(int index) const {
  if (index < 0) index = m_iSelFolder;
  if (index >= GetFolderCount()) return nullptr;
  return m_folders[static_cast<std::size_t>(index)]->child.data();
}

std::uint32_t CWobCoolOutBarCtrl::GetFolderData(int index) const {
  if (index < 0) index = m_iSelFolder;
  if (index >= GetFolderCount()) return 0;
  return m_folders[static_cast<std::size_t>(index)]->data;
}

int CWobCoolOutBarCtrl::GetItemCount(int folder) const {
  if (folder < 0 || folder >= GetFolderCount()) return 0;
  return static_cast<int>(m_folders[static_cast<std::size_t>(folder)]->items.size());
}

std::string CWobCoolOutBarCtrl::FolderName(int index) const {
  if (index < 0 || index >= GetFolderCount()) return {};
  return m_folders[static_cast<std::size_t>(index)]->name;
}

QRect CWobCoolOutBarCtrl::InsideRect() const {
  QRect r = rect();
  const int count = GetFolderCount();
  if (m_bAllHeaders) {
    r.setTop(r.top() + (m_iSelFolder + 1) * kHeaderHeight - 1);
    r.setBottom(r.bottom() - (count - m_iSelFolder - 1) * kHeaderHeight);
  } else {
    r.setTop(r.top() + kHeaderHeight);
  }
  return r;
}

QRect CWobCoolOutBarCtrl::HeaderRect(int index) const {
  const QRect client = rect();
  const int count = GetFolderCount();
  if (!m_bAllHeaders || index <= m_iSelFolder) {
    const int i = m_bAllHeaders ? index : 0;
    return QRect(QPoint(client.left(), client.top() + i * kHeaderHeight - 1),
                 QPoint(client.right(), client.top() + (i + 1) * kHeaderHeight - 2));
  }
  const int bottom = client.bottom() + 1;
  return QRect(QPoint(client.left(), bottom - (count - index) * kHeaderHeight),
               QPoint(client.right(), bottom - (count - index - 1) * kHeaderHeight - 1));
}

const std::vector<QPixmap>& CWobCoolOutBarCtrl::Images() const { return IsSmallIconView() ? m_smallImages : m_largeImages; }

QSize CWobCoolOutBarCtrl::IconSize() const {
  const std::vector<QPixmap>& images = Images();
  if (!images.empty()) return images.front().size();
  return IsSmallIconView() ? QSize(16, 16) : QSize(32, 32);
}

QRect CWobCoolOutBarCtrl::ItemRect(int item) const {
  if (m_iSelFolder >= GetFolderCount()) return {};
  const auto& items = m_folders[static_cast<std::size_t>(m_iSelFolder)]->items;
  const QRect inside = InsideRect();
  const QFontMetrics metrics(font());
  const QSize icon = IconSize();
  int y = inside.top() + kTopMargin;
  for (int i = m_iFirstItem; i < static_cast<int>(items.size()); ++i) {
    const QString label = QString::fromStdString(items[static_cast<std::size_t>(i)]->label);
    QRect r;
    if (IsSmallIconView()) {
      const int width = icon.width() + kSmallLabelGap + metrics.horizontalAdvance(label);
      const int height = std::max(icon.height(), metrics.height());
      r = QRect(inside.left() + kLeftMargin, y, width, height);
      y += height + kSmallSpacing;
    } else {
      const QRect text = metrics.boundingRect(QRect(0, 0, inside.width(), 1000), Qt::TextWordWrap | Qt::AlignHCenter, label);
      const int width = std::max(icon.width(), text.width());
      const int height = icon.height() + kLargeLabelGap + text.height() + kLargeSpacing;
      r = QRect(inside.left() + (inside.width() - width) / 2, y, width, height);
      y += height;
    }
    if (i == item) return r;
  }
  return {};
}

int CWobCoolOutBarCtrl::LastVisibleItem() const {
  const int count = GetItemCount(m_iSelFolder);
  const QRect inside = InsideRect();
  int last = m_iFirstItem - 1;
  for (int i = m_iFirstItem; i < count; ++i) {
    if (ItemRect(i).bottom() > inside.bottom()) break;
    last = i;
  }
  return last;
}

OutBarHit CWobCoolOutBarCtrl::HitTest(QPoint point, int* index) const {
  const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QRect inside = InsideRect();
  const QRect up(inside.right() - kArrowInset - arrow + 1, inside.top() + kArrowInset, arrow, arrow);
  const QRect down(inside.right() - kArrowInset - arrow + 1, inside.bottom() - kArrowInset - arrow + 1, arrow, arrow);
  if (m_bUpArrow && up.contains(point)) return OutBarHit::UpArrow;
  if (m_bDownArrow && down.contains(point)) return OutBarHit::DownArrow;
  for (int i = 0; i < GetFolderCount(); ++i) {
    if (!m_bAllHeaders && i != m_iSelFolder) continue;
    const QRect header = HeaderRect(i);
    const QRect glyph(QPoint(header.right() - 21, header.top() + 5), QPoint(header.right() - 7, header.top() + 19));
    if (index != nullptr) *index = i;
    if (glyph.contains(point)) return OutBarHit::Glyph;
    if (header.contains(point)) return OutBarHit::Header;
  }
  for (int i = m_iFirstItem; i < GetItemCount(m_iSelFolder); ++i) {
    const QRect item = ItemRect(i);
    if (item.top() > inside.bottom()) break;
    if (item.contains(point)) {
      if (index != nullptr) *index = i;
      return OutBarHit::Item;
    }
  }
  if (index != nullptr) *index = -1;
  return OutBarHit::None;
}

platform::LResult CWobCoolOutBarCtrl::NotifyOwner(int code, platform::LParam lParam) {
  auto* owner = qobject_cast<platform::Window*>(parentWidget());
  if (owner == nullptr) return 0;
  return platform::SendMessage(owner->Handle(), kOutBarNotify, static_cast<platform::WParam>(code), lParam);
}

void CWobCoolOutBarCtrl::PlaceChild() {
  QWidget* child = GetFolderChild(-1);
  if (child == nullptr) return;
  child->setGeometry(InsideRect());
  child->show();
}

void CWobCoolOutBarCtrl::SetSelFolder(int index) {
  if (index < 0 || index >= GetFolderCount()) return;
  if (QWidget* old = GetFolderChild(-1)) old->hide();
  m_iSelFolder = index;
  m_iFirstItem = 0;
  m_iSelItem = -1;
  PlaceChild();
  NotifyOwner(outbar_notify::kFolderChanged, index);
  update();
}

void CWobCoolOutBarCtrl::ToggleMaximize(int index) {
  if (m_bAllHeaders && index != m_iSelFolder) SetSelFolder(index);
  m_bAllHeaders = !m_bAllHeaders;
  PlaceChild();
  update();
}

void CWobCoolOutBarCtrl::DrawFolder(QPainter& painter, int index, QRect rect, bool pressed) {
  const QPalette& palette = this->palette();
  rect.setBottom(rect.bottom() - 1);
  painter.fillRect(rect, palette.color(QPalette::Button));
  painter.setPen(m_crHeaderLine);
  painter.drawLine(rect.left() + (pressed ? 1 : 0), rect.top(), rect.right(), rect.top());
  const QRect frame = rect.adjusted(0, 1, 0, 0);
  painter.setPen(pressed ? palette.color(QPalette::Dark) : palette.color(QPalette::Light));
  painter.drawLine(frame.topLeft(), frame.topRight());
  painter.drawLine(frame.topLeft(), frame.bottomLeft());
  painter.setPen(pressed ? palette.color(QPalette::Light) : palette.color(QPalette::Dark));
  painter.drawLine(frame.bottomLeft(), frame.bottomRight());
  painter.drawLine(frame.topRight(), frame.bottomRight());
  painter.setPen(palette.color(QPalette::ButtonText));
  painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(FolderName(index)));
  // The glyph: a plus box while every header shows, a minus box when maximised.
  const QRect glyph(QPoint(rect.right() - 21, rect.top() + 5), QSize(11, 11));
  painter.setPen(palette.color(QPalette::Dark));
  painter.setBrush(Qt::white);
  painter.drawRect(glyph);
  painter.setPen(Qt::black);
  painter.drawLine(glyph.left() + 3, glyph.center().y(), glyph.right() - 3, glyph.center().y());
  if (m_bAllHeaders) painter.drawLine(glyph.center().x(), glyph.top() + 3, glyph.center().x(), glyph.bottom() - 3);
  painter.setBrush(Qt::NoBrush);
}

void CWobCoolOutBarCtrl::DrawItemIcon(QPainter& painter, int dx, int dy, int item) {
  if (item < m_iFirstItem || item > LastVisibleItem() || m_iSelFolder >= GetFolderCount()) return;
  const OutBarItem& record = *m_folders[static_cast<std::size_t>(m_iSelFolder)]->items[static_cast<std::size_t>(item)];
  const QRect r = ItemRect(item);
  const QSize icon = IconSize();
  const QPoint at = IsSmallIconView() ? QPoint(r.left() + 2, r.top() + (r.height() - icon.height()) / 2)
                                      : QPoint(r.left() + (r.width() - icon.width()) / 2, r.top());
  painter.fillRect(QRect(at + QPoint(dx, dy), icon + QSize(1, 1)), m_crBackGroundColor);
  const std::vector<QPixmap>& images = Images();
  if (record.image >= 0 && record.image < static_cast<int>(images.size())) {
    painter.drawPixmap(at + QPoint(dx, dy), images[static_cast<std::size_t>(record.image)]);
  }
}

void CWobCoolOutBarCtrl::OnPaint(QPainter& painter, const QRect& dirty) {
  const bool hostsChild = GetFolderChild(-1) != nullptr;
  const QRect inside = InsideRect();
  if (!hostsChild) painter.fillRect(inside, m_crBackGroundColor);
  for (int i = 0; i < GetFolderCount(); ++i) {
    if (!m_bAllHeaders && i != m_iSelFolder) continue;
    DrawFolder(painter, i, HeaderRect(i), m_pressed == OutBarHit::Header && m_pressedIndex == i && m_pressedInside);
  }
  m_bUpArrow = false;
  m_bDownArrow = false;
  if (hostsChild) return;
  const int count = GetItemCount(m_iSelFolder);
  m_bUpArrow = m_iFirstItem >= 1;
  m_bDownArrow = LastVisibleItem() < count - 1;
  painter.save();
  painter.setClipRect(inside);
  for (int i = m_iFirstItem; i <= LastVisibleItem() + 1 && i < count; ++i) {
    DrawItemIcon(painter, 0, 0, i);
    const QRect r = ItemRect(i);
    const QSize icon = IconSize();
    painter.setPen(palette().color(QPalette::Window));
    const QString label = QString::fromStdString(m_folders[static_cast<std::size_t>(m_iSelFolder)]->items[static_cast<std::size_t>(i)]->label);
    if (IsSmallIconView()) {
      painter.drawText(QRect(r.left() + 2 + icon.width() + kSmallLabelGap, r.top(), r.width(), r.height()),
                       Qt::AlignVCenter | Qt::TextSingleLine, label);
    } else {
      painter.drawText(QRect(inside.left(), r.top() + icon.height() + kLargeLabelGap, inside.width(), r.height()),
                       Qt::AlignHCenter | Qt::TextWordWrap, label);
    }
    if ((m_dwFlags & outbar_flag::kFrameSelected) != 0 && i == m_iSelItem) {
      painter.setPen(palette().color(QPalette::Light));
      painter.drawRect(QRect(r.topLeft() - QPoint(1, 1), icon + QSize(1, 1)));
    }
  }
  painter.restore();
  const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  auto drawArrow = [&](QRect r, bool up, bool pushed) {
    QStyleOption option;
    option.initFrom(this);
    option.rect = r;
    option.state |= pushed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    style()->drawPrimitive(up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &option, &painter, this);
  };
  if (m_bUpArrow) {
    drawArrow(QRect(inside.right() - kArrowInset - arrow + 1, inside.top() + kArrowInset, arrow, arrow), true,
              m_pressed == OutBarHit::UpArrow && m_pressedInside);
  }
  if (m_bDownArrow) {
    drawArrow(QRect(inside.right() - kArrowInset - arrow + 1, inside.bottom() - kArrowInset - arrow + 1, arrow, arrow),
              false, m_pressed == OutBarHit::DownArrow && m_pressedInside);
  }
}

void CWobCoolOutBarCtrl::ScrollStep(bool down) {
  const int count = GetItemCount(m_iSelFolder);
  if (down) {
    if (count > 0 && ItemRect(count - 1).bottom() > InsideRect().bottom()) ++m_iFirstItem;
  } else if (m_iFirstItem >= 1) {
    --m_iFirstItem;
  }
  update(InsideRect());
}

void CWobCoolOutBarCtrl::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
  setFocus();
  if (button == Qt::RightButton) {
    ShowContextMenu(point);
    return;
  }
  if (button != Qt::LeftButton) return;
  // Make sure the arrow flags follow the current layout before hit-testing.
  if (GetFolderChild(-1) == nullptr) {
    m_bUpArrow = m_iFirstItem >= 1;
    m_bDownArrow = LastVisibleItem() < GetItemCount(m_iSelFolder) - 1;
  }
  int index = -1;
  const OutBarHit hit = HitTest(point, &index);
  if (hit == OutBarHit::Glyph) {
    ToggleMaximize(index);
    return;
  }
  if (hit == OutBarHit::None) return;
  m_pressed = hit;
  m_pressedIndex = index;
  m_pressedInside = true;
  grabMouse();
  if (hit == OutBarHit::UpArrow || hit == OutBarHit::DownArrow) SetTimer(kArrowTimer, 300);
  update();
}

void CWobCoolOutBarCtrl::OnMouseMove(QPoint point, Qt::MouseButtons, Qt::KeyboardModifiers) {
  int index = -1;
  const OutBarHit hit = HitTest(point, &index);
  if (m_pressed != OutBarHit::None) {
    const bool inside = hit == m_pressed && (m_pressed == OutBarHit::UpArrow || m_pressed == OutBarHit::DownArrow ||
                                             index == m_pressedIndex);
    if (inside != m_pressedInside) {
      m_pressedInside = inside;
      update();
    }
    return;
  }
  const int hotFolder = hit == OutBarHit::Header ? index : -1;
  const int hotItem = hit == OutBarHit::Item ? index : -1;
  if (hotFolder != m_iHotFolder || hotItem != m_iHotItem) {
    m_iHotFolder = hotFolder;
    m_iHotItem = hotItem;
    if (hotFolder >= 0 || hotItem >= 0) SetTimer(kHoverTimer, 100);
    update();
  }
}

void CWobCoolOutBarCtrl::OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
  if (button != Qt::LeftButton || m_pressed == OutBarHit::None) return;
  releaseMouse();
  const OutBarHit pressed = m_pressed;
  const int pressedIndex = m_pressedIndex;
  m_pressed = OutBarHit::None;
  int index = -1;
  const OutBarHit hit = HitTest(point, &index);
  switch (pressed) {
    case OutBarHit::Header:
      if (hit == OutBarHit::Header && index == pressedIndex && index != m_iSelFolder) SetSelFolder(index);
      break;
    case OutBarHit::Item:
      if (hit == OutBarHit::Item && index == pressedIndex) {
        m_iSelItem = index;
        NotifyOwner(outbar_notify::kItemClicked, index);
      }
      break;
    case OutBarHit::UpArrow:
    case OutBarHit::DownArrow:
      KillTimer(kArrowTimer);
      if (hit == pressed) ScrollStep(pressed == OutBarHit::DownArrow);
      break;
    default:
      break;
  }
  update();
}

void CWobCoolOutBarCtrl::OnTimer(platform::TimerId id) {
  if (id == kArrowTimer) {
    if ((m_pressed == OutBarHit::UpArrow || m_pressed == OutBarHit::DownArrow) && m_pressedInside) {
      ScrollStep(m_pressed == OutBarHit::DownArrow);
    }
    return;
  }
  if (id == kHoverTimer && !rect().contains(mapFromGlobal(QCursor::pos()))) {
    KillTimer(kHoverTimer);
    m_iHotFolder = -1;
    m_iHotItem = -1;
    update();
  }
}

void CWobCoolOutBarCtrl::OnSize(int, int) {
  m_bUpArrow = false;
  m_bDownArrow = false;
  PlaceChild();
}

void CWobCoolOutBarCtrl::ShowContextMenu(QPoint point) {
  int index = -1;
  const OutBarHit hit = HitTest(point, &index);
  if ((hit == OutBarHit::Header || hit == OutBarHit::Glyph) && index >= 0) m_iMenuFolder = index;
  QMenu menu;
  QAction* open = menu.addAction(QStringLiteral("打开"));
  platform::SetCommandId(open, kOutBarOpen);
  open->setEnabled(m_iMenuFolder != m_iSelFolder && m_bAllHeaders);
  QAction* maximize = menu.addAction(m_bAllHeaders ? QStringLiteral("最大化") : QStringLiteral("还原"));
  platform::SetCommandId(maximize, kOutBarMaximize);
  const std::uint32_t command = platform::RunPopupMenu(menu, mapToGlobal(point));
  if (command != 0) OnCommand(command);
}

bool CWobCoolOutBarCtrl::OnCommand(std::uint32_t id) {
  if (id == kOutBarOpen) {
    SetSelFolder(m_iMenuFolder);
    return true;
  }
  if (id == kOutBarMaximize) {
    ToggleMaximize(m_iMenuFolder);
    return true;
  }
  if (id >= 65298 && id <= 65306) {
    if (auto* owner = qobject_cast<platform::Window*>(parentWidget())) {
      return platform::SendMessage(owner->Handle(), platform::kMsgCommand, id, 0) != 0;
    }
    return false;
  }
  return platform::Window::OnCommand(id);
}

platform::LResult CWobCoolOutBarCtrl::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                platform::LParam lParam) {
  if (message == kOutBarNotify && (wParam == outbar_notify::kItemLabelEdited || wParam == outbar_notify::kFolderNameEdited) &&
      lParam != 0) {
    const auto* record = reinterpret_cast<const OutBarEditRecord*>(lParam);
    if (NotifyOwner(static_cast<int>(wParam), lParam) == 0 || record->text == nullptr) return 0;
    if (wParam == outbar_notify::kFolderNameEdited && record->index >= 0 && record->index < GetFolderCount()) {
      m_folders[static_cast<std::size_t>(record->index)]->name = record->text;
    } else if (wParam == outbar_notify::kItemLabelEdited && record->index >= 0 && record->index < GetItemCount(m_iSelFolder)) {
      m_folders[static_cast<std::size_t>(m_iSelFolder)]->items[static_cast<std::size_t>(record->index)]->label = record->text;
    }
    update();
    return 1;
  }
  return platform::Window::OnMessage(message, wParam, lParam);
}

}  // namespace controls
