#pragma once
// The instrument of a grid's stock row dragged out of the grid onto another window (a chart page
// takes it as an overlay). A press on a data row arms the drag with the row's instrument; the drag
// begins once the held button has left the grid's client area by the drag distance, and from then
// on every move and the release go to the process's item drag (platform/ItemDrag.h) instead of the
// grid's selection. Only one mouse drags at a time: the state is the process's.

#include <QtCore/QPoint>

namespace foundation {
class CStockRecord;
}

namespace grids {

class CZQGridCtrl;

namespace rowdrag {

// The left button pressed on a data row of `grid` whose instrument is `stock` (null disarms).
void Arm(const CZQGridCtrl& grid, QPoint global, const foundation::CStockRecord* stock);
// A move with the left button held, `outside` when the point lies outside the grid's client
// area: true when the drag out of the grid takes the move.
bool Move(const CZQGridCtrl& grid, QPoint global, bool outside);
// The left button let go: true when it ended a drag out of the grid (the item dropped where it
// was let go); the press is forgotten either way.
bool Release(const CZQGridCtrl& grid, QPoint global);
// Escape: true when it cancelled a drag out of the grid.
bool Cancel(const CZQGridCtrl& grid);

}  // namespace rowdrag
}  // namespace grids
