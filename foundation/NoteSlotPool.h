#pragma once
// Per-bar note slots: each chain is four linked slots that point at notes attached to one bar of
// day data (slot 1 its ex-rights record, slot 2 its screening hint). The pool owns the chains,
// not the notes.

#include <cstddef>
#include <memory>
#include <vector>

namespace foundation {

struct NoteSlot {
  void* note = nullptr;
  std::unique_ptr<NoteSlot> next;
};

class NoteSlotPool {
 public:
  static constexpr int kSlotsPerChain = 4;

  NoteSlotPool() = default;
  NoteSlotPool(const NoteSlotPool&) = delete;
  NoteSlotPool& operator=(const NoteSlotPool&) = delete;
  ~NoteSlotPool();

  // Appends a chain of four zeroed slots and returns its first slot.
  NoteSlot* AddChain();

  // Slot `index` of the chain that starts at first (slot 0 is first); null beyond the chain.
  static NoteSlot* GetSlot(NoteSlot* first, int index);

  // Deletes every chain; the notes are left alone.
  void FreeAll();

  std::size_t ChainCount() const { return m_chains.size(); }

 private:
  std::vector<std::unique_ptr<NoteSlot>> m_chains;
};

}  // namespace foundation
