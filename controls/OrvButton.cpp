#include "controls/OrvButton.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <algorithm>

#include "controls/Resources.h"
#include "controls/TransparentBitmap.h"
#include "controls/skin/DrawGuards.h"
#include "settings/DrawHelpers.h"

namespace controls {
COrvButton::COrvButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setFocusPolicy(Qt::NoFocus);
}

COrvButton::~COrvButton() = default;

void COrvButton::ResetImages() {
  m_normal = QImage();
  m_hot = QImage();
}

void COrvButton::SetBitmaps(const QImage& normal, const QImage& hot) {
  ResetImages();
  if (normal.isNull()) return;
  m_normal = normal;
  m_hot = hot;
  update();
}

void COrvButton::LoadBitmaps(int normalId, int hotId) {
  ResetImages();
  if (normalId == 0) return;
  const QImage normal = LoadBitmapResource(normalId);
  if (normal.isNull()) {
    hide();
    return;
  }
  SetBitmaps(normal, hotId != 0 ? LoadBitmapResource(hotId) : QImage());
}

void COrvButton::SetTooltipText(const QString& text) { setToolTip(text); }

QSize COrvButton::SizeToContent(bool keepSize) {
  const QFontMetrics metrics(DefaultGuiFont());
  const QString caption = text();
  const int captionWidth = metrics.horizontalAdvance(caption);
  int width = captionWidth + m_normal.width() + 10;
  if (!caption.isEmpty()) width += 10;
  const int height = std::max(m_normal.height(), metrics.height()) + 10;
  if (!keepSize) resize(width, height);
  return {width, height};
}

void COrvButton::DrawFocus(QPainter& painter, const QRect& rect) {
  const QRect focus = rect.adjusted(2, 2, -2, -2);
  QPen pen(ToQColor(GetSysColor(SysColor::ButtonText)), 1, Qt::DotLine);
  const QPen previous = painter.pen();
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(focus.adjusted(0, 0, -1, -1));
  painter.setPen(previous);
}

void COrvButton::DrawContent(QPainter& painter, const QRect& rect, bool disabled) {
  const QString caption = text();
  QRect captionRect = rect;
  QRect imageBox = rect;
  if (!m_normal.isNull() && !caption.isEmpty()) {
    const int imageWidth = m_normal.width();
    if (m_imageRight) {
      captionRect.setRight(rect.right() - imageWidth - 5);
      imageBox = QRect(QPoint(captionRect.right() + 1, rect.top()), QPoint(rect.right() - 5, rect.bottom()));
    } else {
      captionRect.setLeft(rect.left() + imageWidth + 5);
      imageBox = QRect(QPoint(rect.left() + 5, rect.top()), QPoint(captionRect.left() - 1, rect.bottom()));
    }
  }
  painter.setFont(DefaultGuiFont());
  if (disabled) {
    DrawCaption(painter, captionRect.translated(1, 1), caption, kButtonCaptionFormat,
                GetSysColor(SysColor::ButtonHighlight));
  }
  DrawCaption(painter, captionRect, caption, kButtonCaptionFormat, GetSysColor(SysColor::ButtonText));
  if (m_normal.isNull()) return;
  const QImage& shown = m_hover && !m_hot.isNull() ? m_hot : m_normal;
  const int x = imageBox.left() + (imageBox.width() - shown.width()) / 2;
  const int y = imageBox.top() + std::max(0, (imageBox.height() - shown.height()) / 2);
  painter.drawImage(QPoint(x, y), disabled ? Silhouette(shown, GetSysColor(SysColor::GrayText)) : shown);
}

void COrvButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect rect = this->rect();
  painter.fillRect(rect, ToQColor(GetSysColor(SysColor::ButtonFace)));
  if (hasFocus()) DrawFocus(painter, rect);
  const bool pressed = isDown();
  if (pressed) {
    DrawFrame(painter, rect, GetSysColor(SysColor::DarkShadow), GetSysColor(SysColor::ButtonHighlight));
  } else if (m_hover) {
    DrawFrame(painter, rect, GetSysColor(SysColor::ButtonHighlight), GetSysColor(SysColor::DarkShadow));
  }
  rect.adjust(2, 2, -2, -2);
  if (pressed) rect.setTopLeft(rect.topLeft() + m_pressedOffset);
  DrawContent(painter, rect, !isEnabled());
}

void COrvButton::enterEvent(QEnterEvent* event) {
  m_hover = true;
  update();
  QPushButton::enterEvent(event);
}

void COrvButton::leaveEvent(QEvent* event) {
  m_hover = false;
  update();
  QPushButton::leaveEvent(event);
}

}  // namespace controls
