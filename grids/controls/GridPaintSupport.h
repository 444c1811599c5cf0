#pragma once
// Private helpers of the grid's painters: the four line pens, lines drawn as the system's line
// drawing draws them (the end point left out), and the paint of the whole grid.

#include <QtGui/QPen>

class QPainter;

namespace charts {
class CChartDC;
}

namespace grids {

class CZQGridCtrl;

namespace gridpaint {

// The pens of the grid lines: "报表横线" and "报表竖线", each with its own pen style and as dots.
struct LinePens {
  QPen horzSolid;
  QPen horzDot;
  QPen vertSolid;
  QPen vertDot;
};
LinePens MakeLinePens();

// A line from (x1, y1) towards (x2, y2), the end point itself not drawn.
void DrawLine(QPainter& painter, int x1, int y1, int x2, int y2);

// The height that a horizontal scroll bar takes (the painters continue lines under it).
int HorizontalScrollBarHeight(const CZQGridCtrl& grid);

// Fills the background and runs one pass per column group.
void PaintPass(CZQGridCtrl& grid, charts::CChartDC& dc);

}  // namespace gridpaint
}  // namespace grids
