#include "controls/OrvShadeButton.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include "controls/DataTip.h"
#include "controls/dialogs/DialogTip.h"
#include "controls/skin/DrawGuards.h"
#include "settings/DrawHelpers.h"

namespace controls {
COrvShadeButton::COrvShadeButton(QWidget* parent)
    : QPushButton(parent), m_textColour(GetSysColor(SysColor::ButtonText)) {
  // Moves without a button held ask for the help tip.
  setMouseTracking(true);
}

COrvShadeButton::~COrvShadeButton() = default;

bool COrvShadeButton::DrawBackground(QPainter* painter, const QRect& rect, int state) {
  if (painter == nullptr) return false;
  if (state == kFocused) {
    if (!m_buttonDown) painter->fillRect(rect, ToQColor(GetSysColor(SysColor::InfoBackground)));
  } else if (state == kHovered) {
    painter->fillRect(rect, ToQColor(GetSysColor(SysColor::Window)));
  } else {
    painter->fillRect(rect, ToQColor(GetSysColor(SysColor::ButtonFace)));
  }
  painter->setPen(Qt::black);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(rect.adjusted(0, 0, -1, -1));
  return true;
}

void COrvShadeButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(DefaultGuiFont());
  const QRect item = rect();
  const QString caption = text();
  if (!isEnabled()) {
    DrawBackground(&painter, item, kNormal);
    if (m_border) DrawEdge(painter, item, Edge::Raised);
    DrawCaption(painter, item, caption, kButtonCaptionFormat, GetSysColor(SysColor::ButtonHighlight));
    DrawCaption(painter, item, caption, kButtonCaptionFormat, GetSysColor(SysColor::GrayText));
    return;
  }
  if (isDown()) {
    DrawBackground(&painter, item, kNormal);
    if (m_border) DrawEdge(painter, item, Edge::Sunken);
  } else {
    DrawBackground(&painter, item, m_hover ? kHovered : kNormal);
    if (m_border) {
      if (isDefault()) {
        DrawEdge(painter, item, Edge::Sunken);
        DrawEdge(painter, item.adjusted(1, 1, -1, -1), Edge::Raised);
      } else {
        DrawEdge(painter, item, Edge::Raised);
      }
    }
  }
  // The focused button always shows the info-coloured face.
  if (hasFocus()) DrawBackground(&painter, item, kFocused);
  DrawCaption(painter, item, caption, kButtonCaptionFormat, m_textColour);
}

void COrvShadeButton::mouseMoveEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  ShowDialogTip(global.x(), global.y(), "", m_tipText, tip_flag::kHelpTip, this, nullptr);
  QPushButton::mouseMoveEvent(event);
}

void COrvShadeButton::mousePressEvent(QMouseEvent* event) {
  m_hover = false;
  m_buttonDown = true;
  QPushButton::mousePressEvent(event);
}

void COrvShadeButton::mouseReleaseEvent(QMouseEvent* event) {
  m_buttonDown = false;
  update();
  QPushButton::mouseReleaseEvent(event);
}

void COrvShadeButton::enterEvent(QEnterEvent* event) {
  if (!m_hover) {
    m_hover = true;
    update();
  }
  QPushButton::enterEvent(event);
}

void COrvShadeButton::leaveEvent(QEvent* event) {
  m_hover = false;
  update();
  QPushButton::leaveEvent(event);
}

}  // namespace controls
