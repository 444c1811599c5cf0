#pragma once
// CGridDragWnd: the small borderless window that follows the mouse while a column (or a stock row)
// of a grid is dragged. It shows a picture of the dragged cell, painted by the owner grid's cell
// painter, never takes the focus and lets every mouse event through to the grid that tracks the
// drag. The grid creates it when a drag starts and destroys it when the drag ends.

#include <QtCore/QRect>

#include "platform/Window.h"

namespace grids {

class CZQGridCtrl;

class CGridDragWnd : public platform::Window {
 public:
  CGridDragWnd();
  ~CGridDragWnd() override;

  // Places the window at the screen rectangle (hidden until the first move) for the cell of the
  // owner; `clip` is the band (grid client coordinates) that the drag is confined to.
  bool Create(const QRect& screenRect, const QRect& clip, CZQGridCtrl* owner, int row, int col, bool rowDrag);
  // Paints the dragged cell over the whole client area.
  virtual void DrawContents(QPainter& painter);

  int Row() const { return m_row; }
  int Column() const { return m_col; }
  bool IsRowDrag() const { return m_rowDrag; }
  const QRect& ClipBand() const { return m_clip; }

 protected:
  void OnPaint(QPainter& painter, const QRect& dirty) override;

 private:
  CZQGridCtrl* m_owner = nullptr;
  int m_row = -1;
  int m_col = -1;
  bool m_rowDrag = false;
  QRect m_clip;
};

}  // namespace grids

#include <QtCore/QPointer>

#include "grids/controls/CZQGridCtrl.h"

namespace grids {

// The state of a drag in progress: the grid keeps it from the press that started the drag to the
// release (or Escape, or a right click) that ends it.
struct CZQGridCtrl::DragState {
  CGridCellId cell;          // the dragged cell
  bool rowDrag = false;      // a stock row rather than a column
  QPoint start;              // the press point
  bool moved = false;        // the mouse moved since the press
  int dropColumn = -1;       // the column before which a column drag would drop
  QRect mark;                // the drop mark (client coordinates); empty when none
  bool markIsFrame = false;  // a row drag's frame rather than a column drag's line
  const foundation::CStockRecord* stock = nullptr;  // the dragged row's stock
  QRect band;                // what the drag window is kept inside (client coordinates)
  QPointer<CGridDragWnd> window;
};

}  // namespace grids
