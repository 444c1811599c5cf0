#include "marketdata/CNameIndexMap.h"

#include <cstring>

#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::size_t kMinimumSlots = 16;

// Slots for a number of texts at most 70% full.
bool TooFull(std::size_t texts, std::size_t slots) { return texts * 10 > slots * 7; }

std::size_t SlotsFor(std::size_t texts) {
  std::size_t slots = kMinimumSlots;
  while (TooFull(texts, slots)) slots *= 2;
  return slots;
}

// A slot keeps the low half of its text's hash; its low bits pick the slot, the rest tell texts
// of one chain apart.
std::uint32_t TagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash); }

}  // namespace

std::uint64_t CNameIndexMap::Hash(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // Mix every bit into the low ones that pick the slot.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

std::size_t CNameIndexMap::HomeOf(const Slot& slot, std::size_t mask) { return slot.tag & mask; }

std::string_view CNameIndexMap::TextOf(const Slot& slot) const {
  if (slot.length <= kInlineBytes) return {slot.inlineText, slot.length};
  std::uint32_t at = 0;
  std::memcpy(&at, slot.inlineText, sizeof at);
  return std::string_view(m_texts).substr(at, slot.length);
}

std::size_t CNameIndexMap::Probe(std::string_view text, std::uint64_t hash) const {
  const std::size_t mask = m_slots.size() - 1;
  std::size_t at = static_cast<std::size_t>(hash) & mask;
  while (m_slots[at].used) {
    const Slot& slot = m_slots[at];
    if (slot.tag == TagOf(hash) && slot.length == text.size() && TextOf(slot) == text) return at;
    at = (at + 1) & mask;
  }
  return at;
}

void CNameIndexMap::Grow() {
  std::vector<Slot> old = std::move(m_slots);
  m_slots.assign(old.size() * 2, Slot());
  const std::size_t mask = m_slots.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.used) continue;
    std::size_t at = HomeOf(slot, mask);
    while (m_slots[at].used) at = (at + 1) & mask;
    m_slots[at] = slot;
  }
}

int CNameIndexMap::Create(int hashSize) {
  m_slots.assign(SlotsFor(hashSize > 0 ? static_cast<std::size_t>(hashSize) : 0), Slot());
  m_texts.clear();
  m_count = 0;
  m_created = true;
  return 1;
}

int CNameIndexMap::Add(std::string_view text, std::int32_t value) {
  if (!m_created || text.size() > kMaxTextBytes) return 0;
  const std::uint64_t hash = Hash(text);
  std::size_t at = Probe(text, hash);
  if (m_slots[at].used) return 0;
  if (TooFull(m_count + 1, m_slots.size())) {
    Grow();
    at = Probe(text, hash);
  }
  Slot& slot = m_slots[at];
  slot.used = true;
  slot.tag = TagOf(hash);
  slot.value = value;
  slot.length = static_cast<std::uint8_t>(text.size());
  if (text.size() <= kInlineBytes) {
    std::memcpy(slot.inlineText, text.data(), text.size());
  } else {
    const auto at = static_cast<std::uint32_t>(m_texts.size());
    std::memcpy(slot.inlineText, &at, sizeof at);
    m_texts.append(text);
  }
  ++m_count;
  return 1;
}

int CNameIndexMap::Add(const CStockRecord* record, std::int32_t value) {
  if (record == nullptr) return 0;
  return Add(record->GetCodeText(), value);
}

int CNameIndexMap::Add(const StockCode* code, std::int32_t value) {
  if (code == nullptr) return 0;
  return Add(code->GetCodeText(), value);
}

int CNameIndexMap::Remove(std::string_view text) {
  if (m_slots.empty()) return 0;
  std::size_t hole = Probe(text, Hash(text));
  if (!m_slots[hole].used) return 0;
  // Backward-shift deletion keeps every probe chain unbroken.
  const std::size_t mask = m_slots.size() - 1;
  std::size_t next = (hole + 1) & mask;
  while (m_slots[next].used) {
    const std::size_t home = HomeOf(m_slots[next], mask);
    const bool movable = ((next - home) & mask) >= ((next - hole) & mask);
    if (movable) {
      m_slots[hole] = m_slots[next];
      hole = next;
    }
    next = (next + 1) & mask;
  }
  m_slots[hole] = Slot();
  --m_count;
  return 1;
}

void CNameIndexMap::Clear() {
  m_slots.clear();
  m_texts.clear();
  m_count = 0;
  m_created = false;
}

const std::int32_t* CNameIndexMap::Find(std::string_view text) const {
  if (m_slots.empty()) return nullptr;
  const Slot& slot = m_slots[Probe(text, Hash(text))];
  return slot.used ? &slot.value : nullptr;
}

const std::int32_t* CNameIndexMap::Find(const StockCode* code) const {
  if (code == nullptr) return nullptr;
  return Find(code->GetCodeText());
}

const std::int32_t* CNameIndexMap::Find(const CStockRecord* record) const {
  if (record == nullptr) return nullptr;
  return Find(record->GetCodeText());
}

}  // namespace marketdata
