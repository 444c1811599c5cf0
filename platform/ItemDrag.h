#pragma once
// Dragging an item (a formula, an instrument) from one window onto another without a nested
// message loop: the window where the drag began calls Move with every mouse move it receives
// while its button is held (the pressed window keeps the mouse) and Release when the button is
// let go; Esc or a lost mouse ends it with Cancel. The window under the cursor is told of the
// item with the registered message "Item Drag Data" (wParam the phase, lParam the item): it
// answers non-zero while it takes the item, and the drop is delivered to the last window that did.

#include <QtCore/QPoint>
#include <QtCore/QPointer>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Messages.h"

class QWidget;

namespace platform {

class Window;

// What is dragged: a formula by name and kind, or an instrument by its 8-byte code.
inline constexpr std::int32_t kDraggedFormula = 14;
inline constexpr std::int32_t kDraggedInstrument = 13;
struct DraggedItem {
  std::int32_t kind = 0;
  std::string name;
  std::uint8_t formulaKind = 0;
  std::array<std::byte, 8> code{};
};

// wParam of "Item Drag Data": the item is over the window, has left it, or is dropped on it.
enum class ItemDragPhase : WParam { kOver = 0, kLeave = 1, kDrop = 2 };
MessageId ItemDragMessage();

// Mouse travel (pixels) before a press becomes a drag.
inline constexpr int kItemDragDistance = 6;

// The one drag of the process.
class ItemDrag {
 public:
  // Starts a drag from `source` (a window that is not a target of its own item).
  static void Begin(QWidget* source, DraggedItem item);
  static bool Active();
  static const DraggedItem& Item();
  // The global point of the last move.
  static QPoint Point();
  // The item is over the global point: the window there is told, the one before told it left.
  // Whether a window takes the item there.
  static bool Move(QPoint global);
  // Drops the item on the window under the point; its answer, 0 when no window took it.
  static LResult Release(QPoint global);
  static void Cancel();
  // The window that takes the item at the moment, or null.
  static Window* Target();

 private:
  static Window* FindTarget(QPoint global);
};

}  // namespace platform
