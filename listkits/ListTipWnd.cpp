#include "listkits/ListTipWnd.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>

namespace listkits {
namespace {

// The widget whose coordinates a list's cells are given in: the viewport of a scrolled list.
QWidget* ListTipCellSurface(QWidget* list) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(list)) return area->viewport();
  return list;
}

}  // namespace

CListTipWnd::CListTipWnd()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setObjectName(QStringLiteral("listTip"));
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
  colours.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
  setPalette(colours);
}

CListTipWnd::~CListTipWnd() = default;

bool CListTipWnd::Create(QWidget* list) {
  parentList = list;
  m_created = list != nullptr;
  hide();
  return m_created;
}

void CListTipWnd::Show(const QRect& cell, const QString& text, int offset) {
  if (!m_created || parentList == nullptr || cell.isEmpty() || text.isEmpty() || isVisible()) return;
  if (QApplication::focusWidget() == nullptr) return;
  titleRect = QRect(-offset - 1, -1, cell.width() + 1, cell.height() + 2);
  QWidget* surface = ListTipCellSurface(parentList);
  const QPoint global = surface->mapToGlobal(cell.topLeft());
  const QFont listFont = parentList->font();
  setFont(listFont);
  const int width = QFontMetrics(listFont).horizontalAdvance(text);
  const int left = global.x() + offset;
  const int right = left + width + 3;
  // Only a text that does not fit in the cell gets a tip.
  if (right <= global.x() + cell.width() - offset) return;
  m_text = text;
  setGeometry(left, global.y(), right - left, cell.height());
  show();
  raise();
  grabMouse();
}

void CListTipWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QRect(1, 0, width() - 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CListTipWnd::Dismiss() {
  releaseMouse();
  hide();
}

QWidget* CListTipWnd::TargetAt(QPoint global) const {
  QWidget* under = QApplication::widgetAt(global);
  if (under == nullptr || under == this) return parentList != nullptr ? ListTipCellSurface(parentList) : nullptr;
  return under;
}

void CListTipWnd::mouseMoveEvent(QMouseEvent* event) {
  if (titleRect.contains(event->position().toPoint())) return;
  const QPointF global = event->globalPosition();
  Dismiss();
  QWidget* target = TargetAt(global.toPoint());
  if (target == nullptr) return;
  QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseMove, target->mapFromGlobal(global), global,
                                                      Qt::NoButton, event->buttons(), event->modifiers()));
}

void CListTipWnd::mousePressEvent(QMouseEvent* event) {
  const QPointF global = event->globalPosition();
  Dismiss();
  QWidget* target = TargetAt(global.toPoint());
  if (target == nullptr) return;
  QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, target->mapFromGlobal(global), global,
                                                      event->button(), event->buttons(), event->modifiers()));
}

void CListTipWnd::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPointF global = event->globalPosition();
  Dismiss();
  if (parentList == nullptr) return;
  QWidget* surface = ListTipCellSurface(parentList);
  QMouseEvent forwarded(QEvent::MouseButtonDblClick, surface->mapFromGlobal(global), global, event->button(),
                        event->buttons(), event->modifiers());
  QCoreApplication::sendEvent(surface, &forwarded);
}

void CListTipWnd::keyPressEvent(QKeyEvent* event) {
  Dismiss();
  if (parentList == nullptr) return;
  QCoreApplication::postEvent(parentList, new QKeyEvent(event->type(), event->key(), event->modifiers(), event->text(),
                                                        event->isAutoRepeat(), static_cast<ushort>(event->count())));
}

bool CListTipWnd::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Show:
    case QEvent::Hide:
      break;
    default:
      // The tip goes with the focus of the program.
      if (isVisible() && QApplication::focusWidget() == nullptr) Dismiss();
      break;
  }
  return QWidget::event(event);
}

}  // namespace listkits
