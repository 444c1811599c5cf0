#include "controls/GradientProgressCtrl.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cstdlib>

namespace controls {

CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent)
    : QProgressBar(parent), m_background(GetSysColor(SysColor::ButtonFace)) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
}

int CGradientProgressCtrl::SetPos(float fraction) {
  const int previous = value();
  m_position = fraction;
  update();
  setValue(std::clamp(static_cast<int>(fraction), minimum(), maximum()));
  return previous;
}

void CGradientProgressCtrl::PaintBar(QPainter& painter, const QSize& client) const {
  const int width = client.width();
  const int height = client.height();
  if (m_position <= 0.0F) {
    painter.fillRect(QRect(0, 0, width, height), ToQColor(GetSysColor(SysColor::ButtonFace)));
    return;
  }
  const int barWidth = static_cast<int>(static_cast<float>(width) * m_position);
  const int dr = RedOf(m_end) - RedOf(m_start);
  const int dg = GreenOf(m_end) - GreenOf(m_start);
  const int db = BlueOf(m_end) - BlueOf(m_start);
  const int steps = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
  if (steps == 0) {
    painter.fillRect(QRect(0, 0, std::min(barWidth, width), height + 1), ToQColor(m_start));
    painter.fillRect(QRect(barWidth, 0, width - barWidth, height), ToQColor(m_background));
  } else {
    const float stepWidth = static_cast<float>(width) / static_cast<float>(steps);
    const float incR = static_cast<float>(dr) / static_cast<float>(steps);
    const float incG = static_cast<float>(dg) / static_cast<float>(steps);
    const float incB = static_cast<float>(db) / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
      const int left = static_cast<int>(static_cast<float>(i) * stepWidth);
      const int right = static_cast<int>(static_cast<float>(i + 1) * stepWidth);
      const ColorRef colour = Rgb(static_cast<int>(RedOf(m_start) + i * incR) & 0xFF,
                                  static_cast<int>(GreenOf(m_start) + i * incG) & 0xFF,
                                  static_cast<int>(BlueOf(m_start) + i * incB) & 0xFF);
      painter.fillRect(QRect(left, 0, right - left, height + 1), ToQColor(colour));
      if (right > barWidth) {
        painter.fillRect(QRect(right, 0, width - right, height), ToQColor(m_background));
        break;
      }
    }
  }
  if (m_showText) {
    painter.setPen(ToQColor(m_text));
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter | Qt::TextSingleLine,
                     QStringLiteral("%1%").arg(static_cast<int>(m_position * 100.0F)));
  }
}

void CGradientProgressCtrl::paintEvent(QPaintEvent*) {
  // Composed off screen and put on the window in one go.
  QPainter painter(this);
  CMemoryPaintDC memory(painter, rect());
  if (memory.isActive()) PaintBar(memory, size());
}

}  // namespace controls
