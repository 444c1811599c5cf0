#include "controls/OrvTabCtrl.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygon>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include "controls/dialogs/DialogTemplate.h"

namespace controls {

const platform::CRuntimeClass COrvTabCtrl::kRuntimeClass =
    platform::MakeRuntimeClass<COrvTabCtrl>("COrvTabCtrl", &platform::CObject::kRuntimeClass);
const platform::CRuntimeClass COrvDrawTabCtrl::kRuntimeClass =
    platform::MakeRuntimeClass<COrvDrawTabCtrl>("COrvDrawTabCtrl", &COrvTabCtrl::kRuntimeClass);
namespace {
[[maybe_unused]] const bool kTabCtrlRegistered = platform::RegisterRuntimeClass(&COrvTabCtrl::kRuntimeClass) &&
                                          platform::RegisterRuntimeClass(&COrvDrawTabCtrl::kRuntimeClass);
}  // namespace

// ---- COrvTabCtrl ----

COrvTabCtrl::COrvTabCtrl(QWidget* parent) : CTabCtrl(parent) {}
COrvTabCtrl::~COrvTabCtrl() = default;

ColorRef COrvTabCtrl::TabBackColour() {
  // One colour for every tab control of the program; nothing changes it.
  return Rgb(0, 0, 0);
}

bool COrvTabCtrl::OnLButtonDown(QPoint, Qt::KeyboardModifiers) { return false; }
bool COrvTabCtrl::OnRButtonUp(QPoint, Qt::KeyboardModifiers) { return false; }
int COrvTabCtrl::OnCreate() { return CTabCtrl::OnCreate(); }
void COrvTabCtrl::OnPaint(QPainter& painter) { PaintDefault(painter); }

bool COrvTabCtrl::OnEraseBkgnd(QPainter& painter) {
  painter.fillRect(rect(), ToQColor(TabBackColour()));
  return true;
}

void COrvTabCtrl::OnSize(int, int) {}
QPoint COrvTabCtrl::GetArrowOffset() const { return {0, 0}; }
bool COrvTabCtrl::GetItemRect(int index, QRect& rect) const { return ItemRect(index, rect); }
int COrvTabCtrl::HitTest(QPoint point) const { return TabAt(point); }
bool COrvTabCtrl::HighlightItem(int index, bool highlight) { return SetHighlight(index, highlight); }

void COrvTabCtrl::HandlePaint(QPainter& painter) {
  OnEraseBkgnd(painter);
  OnPaint(painter);
}

void COrvTabCtrl::HandleSize(int width, int height) { OnSize(width, height); }

bool COrvTabCtrl::HandleStripMouse(QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint point = mouse->position().toPoint() + Strip()->pos();
  if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    return OnLButtonDown(point, mouse->modifiers());
  }
  if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton) {
    return OnRButtonUp(point, mouse->modifiers());
  }
  return false;
}

void COrvTabCtrl::HandleArrowScroll() {
  // The tabs moved: the background around them is painted again with them.
  update();
}

// ---- COrvDrawTabCtrl ----

COrvDrawTabCtrl::COrvDrawTabCtrl(QWidget* parent) : COrvTabCtrl(parent) {
  connect(this, &CTabCtrl::selectionChanged, this, [this] {
    int result = 0;
    OnSelChange(&result);
  });
}

COrvDrawTabCtrl::~COrvDrawTabCtrl() = default;

int COrvDrawTabCtrl::OnCreate() {
  if (COrvTabCtrl::OnCreate() == -1) return -1;
  ModifyStyle(0, item_style::kOwnerDrawFixed);
  return 0;
}

void COrvDrawTabCtrl::OnSelChange(int* result) {
  if (result != nullptr) *result = 0;
}

void COrvDrawTabCtrl::OnSize(int width, int height) {
  COrvTabCtrl::OnSize(width, height);
  PositionArrows();
}

void COrvDrawTabCtrl::HandleArrowsPlaced() { PositionArrows(); }

void COrvDrawTabCtrl::PositionArrows() {
  if (!OwnerDraws() || GetItemCount() == 0) return;
  QToolButton* left = ArrowLeft();
  QToolButton* right = ArrowRight();
  if (left == nullptr || right == nullptr) return;
  const QPoint origin = Strip()->pos();
  const QRect both = left->geometry().united(right->geometry()).translated(origin);
  QRect moved = both.adjusted(8, 2, -8, -2).translated(8 + GetArrowOffset().x(), 0);
  moved.translate(-origin);
  const int half = moved.width() / 2;
  MoveArrows(QRect(moved.left(), moved.top(), half, moved.height()),
             QRect(moved.left() + half, moved.top(), moved.width() - half, moved.height()));
}

const ColorRef* COrvDrawTabCtrl::GetTextColor() const { return nullptr; }
const ColorRef* COrvDrawTabCtrl::GetTabColor() const { return nullptr; }
const ColorRef* COrvDrawTabCtrl::GetBackColor() const { return nullptr; }
const ColorRef* COrvDrawTabCtrl::GetSelTextColor() const { return nullptr; }
const ColorRef* COrvDrawTabCtrl::GetSelTabColor() const { return nullptr; }
const ColorRef* COrvDrawTabCtrl::GetHotTextColor() const { return nullptr; }
void COrvDrawTabCtrl::InitBorderPen(QPen&) const {}
const QFont* COrvDrawTabCtrl::GetTabFont() const { return nullptr; }
const std::vector<QPixmap>* COrvDrawTabCtrl::GetTabImageList() const { return nullptr; }

ColorRef COrvDrawTabCtrl::ColourOr(const ColorRef* colour, SysColor fallback) const {
  return colour != nullptr ? *colour : GetSysColor(fallback);
}

QPen COrvDrawTabCtrl::BorderPen() const {
  // A class that sets no pen gets a one-pixel line in the shadow colour.
  QPen pen(Qt::NoPen);
  InitBorderPen(pen);
  if (pen.style() == Qt::NoPen) pen = QPen(ToQColor(GetSysColor(SysColor::ButtonShadow)), 1);
  return pen;
}

void COrvDrawTabCtrl::OnPaint(QPainter& target) {
  if (!OwnerDraws()) {
    COrvTabCtrl::OnPaint(target);
    return;
  }
  CMemoryPaintDC painter(target, QRect());
  const QRect client = rect();
  painter.setBrush(ToQColor(ColourOr(GetBackColor(), SysColor::ButtonFace)));
  painter.setPen(Qt::black);
  painter.drawRect(client.adjusted(0, 0, -1, -1));
  const QPen border = BorderPen();
  painter.setPen(border);
  painter.drawLine(client.left(), client.top(), client.right(), client.top());
  const QFont* font = GetTabFont();
  painter.setFont(font != nullptr ? *font : this->font());

  const int count = GetItemCount();
  auto leftEdge = [&](const QRect& tab, int extra) {
    painter.setPen(border);
    painter.drawLine(client.left(), client.top(), client.left(), client.top() + tab.height() * 7 / 12 - extra);
  };
  for (int i = 0; i < count; ++i) {
    TabItem item;
    QRect tab;
    if (!GetItem(i, item) || !GetItemRect(i, tab)) continue;
    tab.setTop(client.top());
    if (item.state & tab_state::kButtonPressed) continue;
    DrawTab(painter, item, tab);
    if (i == 0) leftEdge(tab, 1);
  }
  for (int i = 0; i < count; ++i) {
    TabItem item;
    QRect tab;
    if (!GetItem(i, item) || !GetItemRect(i, tab)) continue;
    tab.setTop(client.top());
    if (!(item.state & tab_state::kButtonPressed)) continue;
    DrawTab(painter, item, tab);
    if (i != 0) {
      QRect first;
      if (GetItemRect(0, first)) leftEdge(first, 0);
    }
    break;
  }
}

void COrvDrawTabCtrl::DrawTab(QPainter& painter, const TabItem& item, const QRect& tabRect) {
  const int left = tabRect.left();
  const int top = tabRect.top();
  const int right = tabRect.left() + tabRect.width();
  const int bottom = tabRect.top() + tabRect.height();
  const QPolygon outline({QPoint(left - 7, top + 1), QPoint(left + 5, bottom - 1), QPoint(right - 5, bottom - 1),
                          QPoint(right + 7, top + 1)});
  const QPen border = BorderPen();
  const bool pressed = (item.state & tab_state::kButtonPressed) != 0;
  const ColorRef fill = pressed ? ColourOr(GetSelTabColor(), SysColor::Window)
                                : ColourOr(GetTabColor(), SysColor::ButtonFace);
  QPainterPath region;
  region.addPolygon(outline);
  region.setFillRule(Qt::OddEvenFill);
  painter.fillPath(region, ToQColor(fill));
  painter.setPen(border);
  painter.drawLine(outline[0], outline[1]);
  painter.drawLine(outline[1], outline[2]);
  painter.drawLine(outline[2], outline[3]);
  ColorRef text;
  if (pressed) {
    // The selected tab opens into the line above it.
    QPen open = border;
    open.setColor(ToQColor(fill));
    painter.setPen(open);
    painter.drawLine(outline[0].x(), top, outline[3].x(), top);
    text = ColourOr(GetSelTextColor(), SysColor::ButtonText);
  } else {
    painter.drawLine(outline[3], outline[0]);
    text = ColourOr(GetTextColor(), SysColor::ButtonText);
  }

  QRect inner(left, top, tabRect.width(), tabRect.height());
  const QFontMetrics metrics(painter.font());
  inner.setTop(inner.top() + (inner.height() - metrics.height()) / 2);
  const std::vector<QPixmap>* images = GetTabImageList();
  if (images != nullptr && item.image >= 0 && item.image < static_cast<int>(images->size())) {
    painter.drawPixmap(inner.left() + 6, inner.top(), (*images)[static_cast<std::size_t>(item.image)]);
    inner.setLeft(inner.left() + 16);
  }
  const QString caption = QString::fromStdString(item.text);
  inner.setLeft(inner.left() + (inner.width() - metrics.horizontalAdvance(caption)) / 2 + 2);
  painter.setPen(ToQColor(text));
  painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
}

}  // namespace controls
