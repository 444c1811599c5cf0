#include "foundation/NoteSlotPool.h"

namespace foundation {

NoteSlotPool::~NoteSlotPool() { FreeAll(); }

NoteSlot* NoteSlotPool::AddChain() {
  auto first = std::make_unique<NoteSlot>();
  NoteSlot* last = first.get();
  for (int i = 1; i < kSlotsPerChain; ++i) {
    last->next = std::make_unique<NoteSlot>();
    last = last->next.get();
  }
  m_chains.push_back(std::move(first));
  return m_chains.back().get();
}

NoteSlot* NoteSlotPool::GetSlot(NoteSlot* first, int index) {
  if (index < 0) return nullptr;
  NoteSlot* slot = first;
  for (int i = 0; i < index && slot != nullptr; ++i) slot = slot->next.get();
  return slot;
}

void NoteSlotPool::FreeAll() { m_chains.clear(); }

}  // namespace foundation
