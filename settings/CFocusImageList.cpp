#include "settings/CFocusImageList.h"

#include <QtGui/QPainter>

#include "settings/CSysConfig.h"

namespace settings {

void CFocusImageList::Draw(QPainter& painter, int index, int x, int y, unsigned style, QRect frame) const {
  if ((style & kStyleFocus) != 0) {
    style &= ~kStyleFocus;
    int left = 0, top = 0, right = 0, bottom = 0;
    frame.getCoords(&left, &top, &right, &bottom);
    if (right <= left || bottom <= top) {
      left = x - 1;
      top = y;
      right = x + 10;
      bottom = y + 13;
    }
    const QPen previous = painter.pen();
    QPen dotted(ToQColor(GetSysConfig()->Color(4).colour), 1, Qt::DotLine);
    dotted.setCosmetic(true);
    painter.setPen(dotted);
    const QPoint corners[] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}, {left, top}};
    painter.drawPolyline(corners, 5);
    painter.setPen(previous);
  }
  const QPixmap image = Image(index);
  if (image.isNull()) return;
  // The images carry their mask: transparent drawing and plain drawing show the same pixels.
  painter.drawPixmap(x, y, image);
}

}  // namespace settings
