#include "controls/FlatToolBar.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidgetAction>

namespace controls {
namespace {

constexpr char kEmbeddedProperty[] = "flatEmbedded";

QColor H(SysColor which, int l, int s) { return ToQColor(HLSTransform(GetSysColor(which), l, s)); }

// The icon as a one-colour silhouette of its shape.
QPixmap Silhouette(const QPixmap& icon, const QColor& colour) {
  QPixmap shape(icon.size());
  shape.fill(Qt::transparent);
  QPainter painter(&shape);
  painter.drawPixmap(0, 0, icon);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(shape.rect(), colour);
  return shape;
}

}  // namespace

FlatToolBarStyle::FlatToolBarStyle() : QProxyStyle(nullptr) {}

void FlatToolBarStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
  if (element == PE_PanelToolBar) {
    painter->fillRect(option->rect, H(SysColor::ButtonFace, 20, 0));
    return;
  }
  if (element == PE_IndicatorToolBarSeparator) {
    painter->save();
    painter->setPen(H(SysColor::ButtonFace, -15, 0));
    const QRect r = option->rect;
    if ((option->state & State_Horizontal) != 0) {
      const int x = r.center().x() - 1;
      painter->drawLine(x, r.top() + 2, x, r.bottom() - 2);
    } else {
      const int y = r.bottom() - 4;
      painter->drawLine(r.left() + 2, y, r.right() - 2, y);
    }
    painter->restore();
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FlatToolBarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
  if (element == CE_ToolBar) {
    painter->fillRect(option->rect, H(SysColor::ButtonFace, 20, 0));
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void FlatToolBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                          const QWidget* widget) const {
  const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
  if (control != CC_ToolButton || button == nullptr) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  painter->save();
  const QRect r = button->rect;
  const bool enabled = (button->state & State_Enabled) != 0;
  const bool hot = enabled && (button->state & State_MouseOver) != 0;
  const bool checked = (button->state & State_On) != 0;
  const bool dropDown = (button->features & QStyleOptionToolButton::MenuButtonPopup) != 0;
  const bool down = (button->state & State_Sunken) != 0;
  // A split button counts as pressed only on its main part.
  const bool arrowDown = dropDown && (button->activeSubControls & SC_ToolButtonMenu) != 0 && down;
  const bool pressed = down && !arrowDown;
  painter->fillRect(r, H(SysColor::ButtonFace, 20, 0));
  if (hot || checked) {
    QRect main = r.adjusted(0, 0, -1, -1);
    if (dropDown && pressed) main.setRight(main.right() - kDropDownArrowWidth);
    QColor fill = H(SysColor::Highlight, 80, -66);
    if (pressed || (hot && checked)) {
      fill = H(SysColor::Highlight, 50, -50);
    } else if (hot) {
      fill = H(SysColor::Highlight, 70, -57);
    }
    painter->setPen(ToQColor(GetSysColor(SysColor::Highlight)));
    painter->setBrush(fill);
    painter->drawRect(main);
    if (dropDown) {
      if (pressed) {
        painter->setBrush(H(SysColor::Highlight, 70, -66));
        painter->drawRect(QRect(QPoint(main.right() - 1 + 1, r.top()), QPoint(r.right(), r.bottom() - 1)));
      } else {
        const int x = r.right() + 1 - 14;
        painter->drawLine(x, r.top(), x, r.bottom());
      }
    }
    painter->setBrush(Qt::NoBrush);
  }
  if (dropDown) {
    QColor arrow = enabled ? ToQColor(GetSysColor(SysColor::ButtonText)) : ToQColor(GetSysColor(SysColor::GrayText));
    if (hot) arrow = Qt::black;
    painter->setPen(arrow);
    const int left = r.right() + 1 - 9;
    const int y = r.center().y() - 1;
    painter->drawLine(left, y, left + 4, y);
    painter->drawLine(left + 1, y + 1, left + 3, y + 1);
    painter->drawPoint(left + 2, y + 2);
  }
  if (!button->icon.isNull()) {
    const QPixmap icon = button->icon.pixmap(button->iconSize, QIcon::Normal);
    if (!enabled || (hot && !pressed)) {
      const QColor shadow = hot ? H(SysColor::Highlight, 50, -66) : H(SysColor::ButtonFace, -27, 0);
      const QPoint at = hot ? QPoint(r.left() + 4, r.top() + 4) : QPoint(r.left() + 3, r.top() + 3);
      painter->drawPixmap(at, Silhouette(icon, shadow));
    }
    if (enabled) {
      const QPoint at = hot && !pressed ? QPoint(r.left() + 2, r.top() + 2) : QPoint(r.left() + 3, r.top() + 3);
      painter->drawPixmap(at, icon);
    }
  }
  painter->restore();
}

CFlatToolBar::CFlatToolBar(QWidget* parent) : CFrameToolBar(parent), m_style(new FlatToolBarStyle) {
  m_style->setParent(this);
  setStyle(m_style);
  setContentsMargins(0, 0, 0, 0);
  connect(this, &QToolBar::orientationChanged, this, [this](Qt::Orientation orientation) { ApplyOrientation(orientation); });
}

CFlatToolBar::~CFlatToolBar() = default;

QAction* CFlatToolBar::AddEmbeddedControl(QWidget* control) {
  QAction* action = addWidget(control);
  action->setProperty(kEmbeddedProperty, true);
  control->setStyle(m_style);
  ApplyOrientation(orientation());
  return action;
}

void CFlatToolBar::ApplyOrientation(Qt::Orientation orientation) {
  for (QAction* action : actions()) {
    if (action->property(kEmbeddedProperty).toBool()) action->setVisible(orientation == Qt::Horizontal);
  }
  // The buttons made for actions are children that take the bar's look too.
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->style() != m_style) child->setStyle(m_style);
  }
}

}  // namespace controls
