#include "marketdata/CMarketStore.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "foundation/RunLog.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTableLock.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace marketdata {

using namespace foundation;

namespace {

std::array<std::byte, kStoreHeadBytes> HeadBytes(const StoreHead& head) {
  std::array<std::byte, kStoreHeadBytes> bytes{};
  platform::ByteWriter writer{std::span<std::byte>(bytes)};
  writer.WriteU32LE(head.tag);
  writer.WriteU32LE(head.date);
  writer.WriteU32LE(head.magic);
  writer.WriteU32LE(head.count);
  return bytes;
}

StoreHead ParseHead(std::span<const std::byte> bytes) {
  platform::ByteReader reader(bytes);
  StoreHead head;
  reader.ReadU32LE(head.tag);
  reader.ReadU32LE(head.date);
  reader.ReadU32LE(head.magic);
  reader.ReadU32LE(head.count);
  return head;
}

std::array<std::byte, kStoreEntryBytes> EntryBytes(const StoreEntry& entry) {
  std::array<std::byte, kStoreEntryBytes> bytes{};
  platform::ByteWriter writer{std::span<std::byte>(bytes)};
  writer.WriteU32LE(entry.reserved);
  writer.WriteU32LE(entry.recordPosition);
  writer.WriteU32LE(entry.areaPosition);
  writer.WriteU32LE(entry.areaLength);
  return bytes;
}

StoreEntry ParseEntry(std::span<const std::byte> bytes) {
  platform::ByteReader reader(bytes);
  StoreEntry entry;
  reader.ReadU32LE(entry.reserved);
  reader.ReadU32LE(entry.recordPosition);
  reader.ReadU32LE(entry.areaPosition);
  reader.ReadU32LE(entry.areaLength);
  return entry;
}

// The place of the 6 code characters in an index of `mask` + 1 places.
std::size_t HomeOf(const StockCode& code, std::size_t mask) {
  std::uint64_t key = 0;
  for (const char c : code.code) key = (key << 8) | static_cast<std::uint8_t>(c);
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

bool SameCharacters(const StockCode& a, const StockCode& b) { return a.code == b.code; }

}  // namespace

static bool IsListedStock(const StockCode& code);

CMarketStore::CMarketStore(const CMarketTable& table, bool empty) {
  Open(table.GetStoreFileName("fen"), empty);
}

CMarketStore::~CMarketStore() { Close(); }

bool CMarketStore::Open(const std::string& path, bool empty) {
  std::lock_guard lock(m_mutex);
  if (!m_file) m_file = std::make_unique<CMirroredMemFile>();
  return m_file->Open(path, empty);
}

void CMarketStore::Close() {
  std::lock_guard lock(m_mutex);
  if (m_file) m_file->Close();
  m_file.reset();
}

bool CMarketStore::IsOpen() const {
  std::lock_guard lock(m_mutex);
  return m_file && m_file->IsOpen();
}

bool CMarketStore::IsValid() const {
  std::lock_guard lock(m_mutex);
  return !m_slots.empty();
}

std::size_t CMarketStore::EntryCount() const {
  std::lock_guard lock(m_mutex);
  return m_slots.size();
}

std::string CMarketStore::GetFilePath() const {
  std::lock_guard lock(m_mutex);
  return m_file ? m_file->GetFilePath() : std::string();
}

bool CMarketStore::Flush() {
  std::lock_guard lock(m_mutex);
  return m_file && m_file->FlushIfChanged();
}

int CMarketStore::Init(StoreHead head, std::span<const StockCode> stocks, bool rebuild) {
  std::lock_guard lock(m_mutex);
  if (!m_file || !m_file->IsOpen()) return 0;
  std::size_t count = std::min<std::size_t>(stocks.size(), kMaxStoreSlots);
  head.count = static_cast<std::uint32_t>(count);
  const std::size_t layoutBytes = kStoreHeadBytes + kStoreSlotBytes * count;

  bool writeNew = true;
  // A file that is not a store's, or that lost the slots its head names, is damaged: it is laid
  // out anew, and the run log says so. One of another day or list is simply renewed.
  bool damaged = false;
  if (m_file->GetLength() > 0 && !rebuild) {
    std::array<std::byte, kStoreHeadBytes> fileHead{};
    const StoreHead found = m_file->ReadAt(0, fileHead) == kStoreHeadBytes ? ParseHead(fileHead) : StoreHead{0, 0, 0, 0};
    // The file is reused only when it is the layout of this very list and holds all its slots.
    if (found == head && m_file->GetLength() >= layoutBytes) writeNew = false;
    damaged = found.tag != kStoreTag || found.magic != kStoreMagic || found.count > static_cast<std::uint32_t>(kMaxStoreSlots) ||
              (found == head && m_file->GetLength() < layoutBytes);
  }
  int areasDropped = 0;
  if (writeNew) {
    const std::string path = m_file->GetFilePath();
    if (!m_file->Open(path, true)) {
      m_file.reset();
      return 0;
    }
    if (!m_file->Resize(layoutBytes)) return -1;
  }
  m_slots.clear();
  m_slots.reserve(count);
  std::size_t places = 16;
  while (places < 2 * count) places *= 2;
  m_index.assign(places, -1);
  if (writeNew && !m_file->WriteAt(0, HeadBytes(head))) return -1;

  std::array<std::byte, kStoreSlotBytes> slotBytes{};
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t slotPosition = kStoreHeadBytes + i * kStoreSlotBytes;
    const auto recordPosition = static_cast<std::uint32_t>(slotPosition + StockCode::kSize);
    Slot slot;
    if (writeNew) {
      slot.code = stocks[i];
      slot.entry.recordPosition = recordPosition;
      slotBytes.fill(std::byte{0});
      const auto code = slot.code.ToBytes();
      std::copy(code.begin(), code.end(), slotBytes.begin());
      const auto entry = EntryBytes(slot.entry);
      std::copy(entry.begin(), entry.end(), slotBytes.begin() + StockCode::kSize);
      if (!m_file->WriteAt(slotPosition, slotBytes)) return -1;
    } else {
      if (m_file->ReadAt(slotPosition, slotBytes) != kStoreSlotBytes) return -1;
      slot.code = StockCode::FromBytes(std::span<const std::byte, StockCode::kSize>(slotBytes.data(), StockCode::kSize));
      slot.entry = ParseEntry(std::span<const std::byte>(slotBytes).subspan(StockCode::kSize, kStoreEntryBytes));
      // The record lies where its slot is, whatever the file says; an area must lie after the
      // slots and inside the file, or the instrument starts without one.
      slot.entry.recordPosition = recordPosition;
      const std::size_t length = m_file->GetLength();
      if ((slot.entry.areaPosition != 0 || slot.entry.areaLength != 0) &&
          (slot.entry.areaPosition < layoutBytes || slot.entry.areaPosition > length ||
           slot.entry.areaLength > length - slot.entry.areaPosition)) {
        slot.entry.areaPosition = 0;
        slot.entry.areaLength = 0;
        ++areasDropped;
      }
    }
    AddSlotLocked(slot);
  }
  if (damaged) foundation::WriteRunLog("行情快照文件 " + m_file->GetFilePath() + " 已损坏，已重建");
  if (areasDropped > 0) {
    foundation::WriteRunLog("行情快照文件 " + m_file->GetFilePath() + " 中 " + std::to_string(areasDropped) +
                            " 个品种的数据区已损坏，已舍弃");
  }
  return 1;
}

bool CMarketStore::WriteHead(const StoreHead& head) {
  std::lock_guard lock(m_mutex);
  return m_file && m_file->WriteAt(0, HeadBytes(head));
}

bool CMarketStore::ReadHead(StoreHead& head) const {
  std::lock_guard lock(m_mutex);
  std::array<std::byte, kStoreHeadBytes> bytes{};
  if (!m_file || m_file->ReadAt(0, bytes) != kStoreHeadBytes) return false;
  head = ParseHead(bytes);
  return true;
}

// Only an instrument of the code tables has a slot, and only its own. Asked before the store's
// lock is taken, so that the store never waits for the tables while holding it.
static bool IsListedStock(const StockCode& code) {
  if (code.IsNull()) return false;
  MarketTablesReadLock tables;
  return FindStock(&code, false) != nullptr;
}

CMarketStore::Slot* CMarketStore::FindSlotLocked(const StockCode& code) const {
  if (m_index.empty()) return nullptr;
  const std::size_t mask = m_index.size() - 1;
  for (std::size_t at = HomeOf(code, mask);; at = (at + 1) & mask) {
    const std::int32_t place = m_index[at];
    if (place < 0) return nullptr;
    Slot& slot = m_slots[static_cast<std::size_t>(place)];
    if (SameCharacters(slot.code, code)) return slot.code.marketType == code.marketType ? &slot : nullptr;
  }
}

void CMarketStore::AddSlotLocked(const Slot& slot) {
  // Init makes room for every slot of the list, so a free place is always found.
  const std::size_t mask = m_index.size() - 1;
  std::size_t at = HomeOf(slot.code, mask);
  for (; m_index[at] >= 0; at = (at + 1) & mask) {
    if (SameCharacters(m_slots[static_cast<std::size_t>(m_index[at])].code, slot.code)) return;
  }
  m_index[at] = static_cast<std::int32_t>(m_slots.size());
  m_slots.push_back(slot);
}

bool CMarketStore::FindEntry(const StockCode& code, StoreEntry& entry) const {
  if (!IsListedStock(code)) return false;
  std::lock_guard lock(m_mutex);
  const Slot* slot = FindSlotLocked(code);
  if (!slot) return false;
  entry = slot->entry;
  return true;
}

bool CMarketStore::WriteEntryLocked(const Slot& slot) {
  return m_file->WriteAt(slot.entry.recordPosition, EntryBytes(slot.entry));
}

std::size_t CMarketStore::AreaCapacityLocked(Slot& slot) const {
  if (slot.capacity != 0 || slot.entry.areaPosition == 0) return slot.capacity;
  // An area runs up to the next area after it, or to the end of the file.
  std::size_t end = m_file->GetLength();
  for (const Slot& other : m_slots) {
    if (other.entry.areaPosition > slot.entry.areaPosition && other.entry.areaPosition < end) {
      end = other.entry.areaPosition;
    }
  }
  slot.capacity = end > slot.entry.areaPosition ? end - slot.entry.areaPosition : 0;
  return slot.capacity;
}

bool CMarketStore::WriteData(const StockCode& code, std::span<const std::byte> data, std::size_t capacity) {
  if (!IsListedStock(code)) return false;
  std::lock_guard lock(m_mutex);
  if (!m_file || data.empty()) return false;
  Slot* slot = FindSlotLocked(code);
  if (!slot) return false;
  if (slot->entry.areaPosition == 0) {
    if (capacity == 0 || data.size() > capacity) return false;
    std::vector<std::byte> area(capacity, std::byte{0});
    std::copy(data.begin(), data.end(), area.begin());
    std::size_t position = 0;
    if (m_file->GetLength() + capacity > std::numeric_limits<std::uint32_t>::max() ||
        !m_file->Append(area, position)) {
      return false;
    }
    slot->entry.areaPosition = static_cast<std::uint32_t>(position);
    slot->entry.areaLength = static_cast<std::uint32_t>(data.size());
    slot->capacity = capacity;
    return WriteEntryLocked(*slot);
  }
  if (data.size() > AreaCapacityLocked(*slot)) return false;
  if (data.size() > kDataAreaHeadBytes) {
    slot->entry.areaLength = static_cast<std::uint32_t>(data.size());
    if (!m_file->WriteAt(slot->entry.areaPosition + kDataAreaHeadBytes, data.subspan(kDataAreaHeadBytes))) {
      return false;
    }
  } else if (!m_file->WriteAt(slot->entry.areaPosition, data)) {
    return false;
  }
  return WriteEntryLocked(*slot);
}

bool CMarketStore::ReadData(const StockCode& code, CByteBlock& block, std::span<std::byte> recordOut) const {
  if (!IsListedStock(code)) return false;
  std::lock_guard lock(m_mutex);
  if (!m_file) return false;
  const Slot* slot = FindSlotLocked(code);
  if (!slot || slot->entry.areaPosition == 0 || slot->entry.areaLength == 0) return false;
  const std::size_t position = slot->entry.areaPosition;
  const std::size_t length = slot->entry.areaLength;
  if (position > m_file->GetLength() || length > m_file->GetLength() - position) return false;
  if (!block.Allocate(static_cast<std::int64_t>(length)) ||
      m_file->ReadAt(position, block.Bytes()) != length) {
    block.Free();
    return false;
  }
  if (!recordOut.empty()) {
    const std::size_t n = std::min(recordOut.size(), kSnapshotRecordBytes);
    m_file->ReadAt(slot->entry.recordPosition, recordOut.first(n));
  }
  return true;
}

bool CMarketStore::WriteRecordPart(const StockCode& code, std::span<const std::byte> data, std::size_t offset) {
  if (!IsListedStock(code)) return false;
  std::lock_guard lock(m_mutex);
  if (!m_file || data.empty()) return false;
  constexpr std::size_t kPartRoom = kSnapshotRecordBytes - kStoreEntryBytes;
  if (offset > kPartRoom || data.size() > kPartRoom - offset) return false;
  const Slot* slot = FindSlotLocked(code);
  if (!slot) return false;
  return m_file->WriteAt(slot->entry.recordPosition + kStoreEntryBytes + offset, data);
}

bool CMarketStore::ReadRecord(const StockCode& code, std::span<std::byte> out) const {
  if (!IsListedStock(code)) return false;
  std::lock_guard lock(m_mutex);
  if (!m_file || out.empty() || out.size() > kSnapshotRecordBytes) return false;
  const Slot* slot = FindSlotLocked(code);
  if (!slot) return false;
  return m_file->ReadAt(slot->entry.recordPosition, out) == out.size();
}

std::size_t CMarketStore::ReadListedRecords(std::span<const StockCode> codes, std::size_t length,
                                             std::span<std::byte> out, std::span<std::uint8_t> found) const {
  if (length == 0 || length > kSnapshotRecordBytes || found.size() < codes.size() ||
      out.size() / length < codes.size()) {
    return 0;
  }
  std::fill_n(found.begin(), codes.size(), std::uint8_t{0});
  std::lock_guard lock(m_mutex);
  if (!m_file) return 0;
  std::size_t read = 0;
  m_file->ReadInPlace([&](std::span<const std::byte> bytes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const Slot* slot = FindSlotLocked(codes[i]);
      // As ReadRecord: only a record that the file holds whole.
      if (slot == nullptr || slot->entry.recordPosition > bytes.size() ||
          length > bytes.size() - slot->entry.recordPosition) {
        continue;
      }
      std::memcpy(out.data() + i * length, bytes.data() + slot->entry.recordPosition, length);
      found[i] = 1;
      ++read;
    }
  });
  return read;
}

bool CMarketStore::ReadAll(CByteBlock& block, int& count) const {
  std::lock_guard lock(m_mutex);
  count = 0;
  if (!m_file || m_file->GetLength() <= kStoreHeadBytes) return false;
  std::array<std::byte, kStoreHeadBytes> bytes{};
  m_file->ReadAt(0, bytes);
  const StoreHead head = ParseHead(bytes);
  if (head.tag != kStoreTag || head.count > static_cast<std::uint32_t>(kMaxStoreSlots)) return false;
  const std::size_t length = head.count * kStoreSlotBytes;
  if (length == 0 || length > m_file->GetLength() - kStoreHeadBytes) return false;
  if (!block.Allocate(static_cast<std::int64_t>(length)) ||
      m_file->ReadAt(kStoreHeadBytes, block.Bytes()) != length) {
    block.Free();
    return false;
  }
  count = static_cast<int>(head.count);
  return true;
}

}  // namespace marketdata
