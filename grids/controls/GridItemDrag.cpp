#include "grids/controls/GridItemDrag.h"

#include <QtCore/QPointer>

#include "foundation/CStockRecord.h"
#include "grids/controls/CZQGridCtrl.h"
#include "platform/ItemDrag.h"

namespace grids::rowdrag {
namespace {

struct RowDragState {
  QPointer<const CZQGridCtrl> grid;  // the grid pressed; null when nothing is armed
  QPoint press;                      // the global press point
  platform::DraggedItem item;
  bool began = false;  // the item drag runs
};

RowDragState& RowDrag() {
  static RowDragState state;
  return state;
}

bool IsArmedFor(const CZQGridCtrl& grid) { return RowDrag().grid.data() == &grid; }

}  // namespace

void Arm(const CZQGridCtrl& grid, QPoint global, const foundation::CStockRecord* stock) {
  RowDragState& state = RowDrag();
  if (state.began) platform::ItemDrag::Cancel();
  state = RowDragState{};
  if (stock == nullptr) return;
  state.grid = &grid;
  state.press = global;
  state.item.kind = platform::kDraggedInstrument;
  state.item.code = stock->Code().ToBytes();
}

bool Move(const CZQGridCtrl& grid, QPoint global, bool outside) {
  RowDragState& state = RowDrag();
  if (!IsArmedFor(grid)) return false;
  if (!state.began) {
    if (!outside || (global - state.press).manhattanLength() < platform::kItemDragDistance) return false;
    // The grid is no target of its own row: it is the drag's source.
    platform::ItemDrag::Begin(const_cast<CZQGridCtrl*>(&grid), state.item);
    state.began = true;
  }
  if (!platform::ItemDrag::Active()) {
    // Another drag took over (or it was cancelled): the grid's own handling goes on.
    state = RowDragState{};
    return false;
  }
  platform::ItemDrag::Move(global);
  return true;
}

bool Release(const CZQGridCtrl& grid, QPoint global) {
  RowDragState& state = RowDrag();
  if (!IsArmedFor(grid)) return false;
  const bool began = state.began && platform::ItemDrag::Active();
  state = RowDragState{};
  if (!began) return false;
  platform::ItemDrag::Release(global);
  return true;
}

bool Cancel(const CZQGridCtrl& grid) {
  RowDragState& state = RowDrag();
  if (!IsArmedFor(grid)) return false;
  const bool began = state.began;
  state = RowDragState{};
  if (began) platform::ItemDrag::Cancel();
  return began;
}

}  // namespace grids::rowdrag
