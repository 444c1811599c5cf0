#pragma once
// Values a loop made ahead for a later statement wait per thread, in a small ring of slots, until
// the statement comes (ChainedRecursion.h, ArithmeticPlan.h). Their arrays are host storage, never
// a pool buffer, since a slot may hold one for a while; values still waiting when the thread ends
// go back through the allocator pair that made them (the pair installed then may be another, or
// none).

#include <array>
#include <cstddef>
#include <cstdint>

#include "formula/compiler/SeriesBuffer.h"

namespace formula {

// The array of one slot.
struct WaitingArray {
  SeriesBuffer output;
  // The release of the pair that made the output's array.
  void (*release)(void* block, std::int32_t type) = nullptr;

  // Room for count values, written whole by the loop.
  void OpenArray(std::int32_t count);
  // Gives the array back through the pair that made it.
  void GiveBack();
};

// The slots of one thread: Slot is a WaitingArray with a member key (null: a free slot).
template <class Slot, std::size_t kCount>
struct SlotRing {
  std::array<Slot, kCount> slots;
  std::size_t next = 0;
  std::uint64_t taken = 0;  // how many times a statement took values from a slot

  SlotRing() = default;
  SlotRing(const SlotRing&) = delete;
  SlotRing& operator=(const SlotRing&) = delete;
  ~SlotRing() {
    for (Slot& slot : slots) slot.GiveBack();
  }

  // The slot of key, or else the next one round the ring, given key.
  template <class Key>
  Slot& SlotFor(Key key) {
    for (Slot& slot : slots) {
      if (slot.key == key) return slot;
    }
    Slot& slot = slots[next];
    next = (next + 1) % kCount;
    slot.key = key;
    return slot;
  }
  // The slot of key whose values are ready, or null.
  template <class Key>
  Slot* ReadySlot(Key key) {
    for (Slot& slot : slots) {
      if (slot.key == key && slot.ready) return &slot;
    }
    return nullptr;
  }
};

}  // namespace formula
