#include "platform/ItemDrag.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <utility>

#include "platform/Window.h"

namespace platform {
namespace {

struct DragState {
  bool active = false;
  DraggedItem item;
  QPointer<QWidget> source;
  QPointer<Window> target;
  QPoint point;
};

DragState& State() {
  static DragState state;
  return state;
}

LResult Tell(Window* window, ItemDragPhase phase) {
  if (window == nullptr) return 0;
  return SendMessage(window->Handle(), ItemDragMessage(), static_cast<WParam>(phase),
                     reinterpret_cast<LParam>(&State().item));
}

bool InSource(const QWidget* widget) {
  const QWidget* source = State().source.data();
  for (; widget != nullptr && source != nullptr; widget = widget->parentWidget()) {
    if (widget == source) return true;
  }
  return false;
}

}  // namespace

MessageId ItemDragMessage() {
  static const MessageId message = RegisterMessage("Item Drag Data");
  return message;
}

void ItemDrag::Begin(QWidget* source, DraggedItem item) {
  Cancel();
  DragState& state = State();
  state.active = true;
  state.item = std::move(item);
  state.source = source;
}

bool ItemDrag::Active() { return State().active; }
const DraggedItem& ItemDrag::Item() { return State().item; }
Window* ItemDrag::Target() { return State().target.data(); }
QPoint ItemDrag::Point() { return State().point; }

Window* ItemDrag::FindTarget(QPoint global) {
  QWidget* widget = QApplication::widgetAt(global);
  if (InSource(widget)) return nullptr;
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (auto* window = dynamic_cast<Window*>(widget)) return window;
  }
  return nullptr;
}

bool ItemDrag::Move(QPoint global) {
  DragState& state = State();
  if (!state.active) return false;
  state.point = global;
  Window* under = FindTarget(global);
  if (state.target.data() != under) {
    Tell(state.target.data(), ItemDragPhase::kLeave);
    state.target = under;
  }
  if (under == nullptr) return false;
  if (Tell(under, ItemDragPhase::kOver) != 0) return true;
  state.target = nullptr;
  return false;
}

LResult ItemDrag::Release(QPoint global) {
  if (!State().active) return 0;
  const bool taken = Move(global);
  Window* target = State().target.data();
  LResult answer = 0;
  if (taken && target != nullptr) {
    Tell(target, ItemDragPhase::kLeave);
    answer = Tell(target, ItemDragPhase::kDrop);
  }
  State() = DragState{};
  return answer;
}

void ItemDrag::Cancel() {
  DragState& state = State();
  if (state.active) Tell(state.target.data(), ItemDragPhase::kLeave);
  state = DragState{};
}

}  // namespace platform
