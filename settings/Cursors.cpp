#include "settings/Cursors.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace settings {
namespace {

constexpr int kSize = 32;

// Draws the picture on a transparent 32 x 32 pixmap, black lines with a white outline.
template <typename Draw>
QCursor DrawnCursor(int hotX, int hotY, Draw draw) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::white, 3));
    draw(painter);
    painter.setPen(QPen(Qt::black, 1));
    draw(painter);
  }
  return QCursor(pixmap, hotX, hotY);
}

void DrawArrow(QPainter& painter) {
  const QPoint arrow[] = {{0, 0}, {0, 14}, {4, 10}, {7, 16}, {9, 15}, {6, 9}, {11, 9}};
  painter.drawPolygon(arrow, 7);
}

void DrawZigZag(QPainter& painter) {
  const QPoint line[] = {{10, 26}, {15, 18}, {20, 23}, {26, 14}};
  painter.drawPolyline(line, 4);
}

void DrawMagnifier(QPainter& painter, bool plus) {
  painter.drawEllipse(2, 2, 14, 14);
  painter.drawLine(14, 14, 22, 22);
  painter.drawLine(6, 9, 12, 9);
  if (plus) painter.drawLine(9, 6, 9, 12);
}

}  // namespace

std::optional<QCursor> MakeSlotCursor(int slot) {
  if (slot == 0) return QCursor(Qt::ArrowCursor);
  if (slot == 4) return QCursor(Qt::PointingHandCursor);
  if (slot == 12 || slot == 13) return QCursor(Qt::OpenHandCursor);
  if (slot == 14) return QCursor(Qt::ForbiddenCursor);
  const bool canDraw = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  switch (slot) {
    case 1:
    case 2:
      if (!canDraw) return QCursor(Qt::CrossCursor);
      return DrawnCursor(9, 9, [slot](QPainter& p) { DrawMagnifier(p, slot == 2); });
    case 7:
    case 8:
    case 9:
      if (!canDraw) return QCursor(Qt::ArrowCursor);
      return DrawnCursor(0, 0, [slot](QPainter& p) {
        DrawArrow(p);
        DrawZigZag(p);
        if (slot == 8) {
          p.drawLine(24, 24, 30, 24);
          p.drawLine(27, 21, 27, 27);
        } else if (slot == 9) {
          p.drawLine(24, 24, 30, 30);
          p.drawLine(24, 30, 30, 24);
          p.drawLine(27, 23, 27, 31);
        }
      });
    case 10:
      if (!canDraw) return QCursor(Qt::ArrowCursor);
      return DrawnCursor(0, 0, [](QPainter& p) {
        DrawArrow(p);
        p.drawRect(14, 18, 10, 10);
        p.drawLine(14, 18, 24, 28);
        p.drawLine(14, 28, 24, 18);
      });
    case 15:
      if (!canDraw) return QCursor(Qt::ArrowCursor);
      return DrawnCursor(0, 0, [](QPainter& p) {
        DrawArrow(p);
        QPen pen = p.pen();
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawRect(12, 16, 12, 10);
        pen.setStyle(Qt::SolidLine);
        p.setPen(pen);
        p.drawLine(25, 27, 31, 27);
        p.drawLine(28, 24, 28, 30);
      });
    default:
      return std::nullopt;
  }
}

}  // namespace settings
