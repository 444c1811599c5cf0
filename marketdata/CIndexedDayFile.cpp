#include "marketdata/CIndexedDayFile.h"

#include <QtCore/QFile>
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "foundation/DirectoryOps.h"
#include "foundation/RecordSort.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketTableLock.h"
#include "marketdata/MarketTables.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"

namespace marketdata {

using namespace foundation;

namespace {

// Bytes moved when a day outgrows its area; a file beyond this is not rearranged.
constexpr qint64 kMaxMoveBytes = qint64{256} << 20;

std::uint32_t ReadU32(std::span<const std::byte> bytes, std::size_t offset) {
  platform::ByteReader reader(bytes);
  std::uint32_t value = 0;
  reader.Seek(offset);
  reader.ReadU32LE(value);
  return value;
}

std::uint16_t ReadU16(std::span<const std::byte> bytes, std::size_t offset) {
  platform::ByteReader reader(bytes);
  std::uint16_t value = 0;
  reader.Seek(offset);
  reader.ReadU16LE(value);
  return value;
}

std::array<std::byte, kDayFileHeadBytes> HeadBytes(const IndexedDayFileHead& head) {
  std::array<std::byte, kDayFileHeadBytes> bytes{};
  platform::ByteWriter writer{std::span<std::byte>(bytes)};
  writer.WriteU32LE(head.tag);
  writer.WriteU32LE(head.created);
  writer.WriteU32LE(head.version);
  writer.WriteU32LE(head.used);
  writer.WriteU16LE(head.itemSize);
  writer.WriteU16LE(head.entrySize);
  writer.WriteU32LE(head.capacity);
  return bytes;
}

}  // namespace

bool CIndexedDayFile::LayoutOfTag(std::uint32_t tag, std::uint16_t& itemSize,
                                  std::uint16_t& entrySize, std::uint32_t& capacity) {
  switch (tag) {
    case kDayFileTagHistoryTrend: itemSize = 96; entrySize = 16; capacity = 250; return true;
    case kDayFileTagDayItems: itemSize = 20; entrySize = 140; capacity = 250; return true;
    case kDayFileTagTicks: itemSize = 24; entrySize = 16; capacity = 250; return true;
    case kDayFileTagRecords16: itemSize = 16; entrySize = 16; capacity = 250; return true;
    case kDayFileTagRecords16Short: itemSize = 16; entrySize = 16; capacity = 12; return true;
    default: return false;
  }
}

CIndexedDayFile::CIndexedDayFile() = default;
CIndexedDayFile::~CIndexedDayFile() { Close(); }

bool CIndexedDayFile::Open(const std::string& path, std::uint32_t tag,
                           std::optional<std::uint32_t> created) {
  Close();
  m_head = IndexedDayFileHead{};
  m_head.tag = tag;
  m_head.created = created ? *created : static_cast<std::uint32_t>(std::time(nullptr));
  LayoutOfTag(tag, m_head.itemSize, m_head.entrySize, m_head.capacity);
  if (path.empty()) return false;
  auto file = std::make_unique<QFile>(QString::fromStdString(path));
  if (!file->open(QIODevice::ReadWrite)) return false;
  m_file = std::move(file);
  return true;
}

void CIndexedDayFile::Close() {
  if (m_file) m_file->close();
  m_file.reset();
  m_index.clear();
  m_loaded = false;
}

std::size_t CIndexedDayFile::IndexBytes() const {
  return static_cast<std::size_t>(m_head.capacity) * m_head.entrySize;
}

CIndexedDayFile::Entry CIndexedDayFile::EntryAt(std::size_t index) const {
  const auto bytes = std::span<const std::byte>(m_index).subspan(index * m_head.entrySize, kDayEntryFixedBytes);
  Entry entry;
  entry.key = ReadU32(bytes, 4);
  entry.position = ReadU32(bytes, 8);
  entry.count = ReadU16(bytes, 12);
  entry.capacity = ReadU16(bytes, 14);
  return entry;
}

void CIndexedDayFile::SetEntryAt(std::size_t index, const Entry& entry) {
  platform::ByteWriter writer{std::span<std::byte>(m_index).subspan(index * m_head.entrySize + 4, 12)};
  writer.WriteU32LE(entry.key);
  writer.WriteU32LE(entry.position);
  writer.WriteU16LE(entry.count);
  writer.WriteU16LE(entry.capacity);
}

bool CIndexedDayFile::InUse(const Entry& entry) const {
  return entry.position > 0 && entry.count > 0 && entry.capacity >= entry.count;
}

bool CIndexedDayFile::Load() {
  m_index.clear();
  m_loaded = false;
  if (!m_file || m_head.capacity == 0) return false;
  if (!m_file->seek(0)) return false;
  const QByteArray head = m_file->read(static_cast<qint64>(kDayFileHeadBytes));
  IndexedDayFileHead fileHead;
  bool matches = false;
  if (head.size() == static_cast<qsizetype>(kDayFileHeadBytes)) {
    platform::ByteReader reader(head.constData(), kDayFileHeadBytes);
    reader.ReadU32LE(fileHead.tag);
    reader.ReadU32LE(fileHead.created);
    reader.ReadU32LE(fileHead.version);
    reader.ReadU32LE(fileHead.used);
    reader.ReadU16LE(fileHead.itemSize);
    reader.ReadU16LE(fileHead.entrySize);
    reader.ReadU32LE(fileHead.capacity);
    matches = fileHead.capacity >= fileHead.used && fileHead.tag == m_head.tag &&
              fileHead.version == m_head.version && fileHead.itemSize == m_head.itemSize &&
              fileHead.entrySize == m_head.entrySize && fileHead.capacity == m_head.capacity;
  }
  if (matches) {
    m_head = fileHead;
  } else {
    m_head.used = 0;
    const auto bytes = HeadBytes(m_head);
    if (!m_file->resize(0) || !m_file->seek(0) ||
        m_file->write(reinterpret_cast<const char*>(bytes.data()), kDayFileHeadBytes) !=
            static_cast<qint64>(kDayFileHeadBytes)) {
      return false;
    }
  }
  m_index.assign(IndexBytes(), std::byte{0});
  if (!m_file->seek(static_cast<qint64>(kDayFileHeadBytes))) return false;
  const qint64 got = m_file->read(reinterpret_cast<char*>(m_index.data()), static_cast<qint64>(m_index.size()));
  if (got < 0) return false;

  // The entries in use come first, sorted by key: a damaged index is put in that order here.
  std::vector<std::vector<std::byte>> used;
  for (std::size_t i = 0; i < m_head.capacity; ++i) {
    if (InUse(EntryAt(i))) {
      const auto begin = m_index.begin() + static_cast<std::ptrdiff_t>(i * m_head.entrySize);
      used.emplace_back(begin, begin + m_head.entrySize);
    }
  }
  std::stable_sort(used.begin(), used.end(), [](const auto& a, const auto& b) {
    return ReadU32(a, 4) < ReadU32(b, 4);
  });
  std::fill(m_index.begin(), m_index.end(), std::byte{0});
  for (std::size_t i = 0; i < used.size(); ++i) {
    std::copy(used[i].begin(), used[i].end(), m_index.begin() + static_cast<std::ptrdiff_t>(i * m_head.entrySize));
  }
  m_head.used = static_cast<std::uint32_t>(used.size());
  m_loaded = true;
  return true;
}

std::vector<std::uint32_t> CIndexedDayFile::StoredKeys() const {
  std::vector<std::uint32_t> keys;
  if (!m_loaded) return keys;
  for (std::size_t i = 0; i < m_head.used; ++i) keys.push_back(EntryAt(i).key);
  return keys;
}

bool CIndexedDayFile::ReadItems(CByteBlock* items, std::vector<std::byte>* entryOut, int key,
                                int skip, int count, std::uint32_t today) const {
  if (!m_loaded || (!items && !entryOut) || m_head.used == 0) return false;
  const std::size_t newest = m_head.used - 1;
  std::size_t index = 0;
  if (key < 0) {
    if (EntryAt(newest).key < today) ++key;
    const std::int64_t at = static_cast<std::int64_t>(newest) + key;
    if (at < 0) return false;
    index = static_cast<std::size_t>(at);
  } else {
    const std::uint32_t wanted = key == 0 ? today : static_cast<std::uint32_t>(key);
    index = m_head.used;
    for (std::size_t i = 0; i < m_head.used; ++i) {
      if (EntryAt(i).key == wanted) {
        index = i;
        break;
      }
    }
    if (index == m_head.used) return false;
  }
  const Entry entry = EntryAt(index);
  if (!InUse(entry)) return false;
  if (skip == -1) {
    skip = 0;
    count = entry.count;
  }
  if (skip < 0 || count < 0) return false;
  count = std::min<int>(count, entry.count);
  int first = entry.count - skip - count;
  if (first < 0) first = 0;
  if (entryOut) {
    const auto begin = m_index.begin() + static_cast<std::ptrdiff_t>(index * m_head.entrySize);
    entryOut->assign(begin, begin + m_head.entrySize);
  }
  if (!items) return true;
  const qint64 bytes = static_cast<qint64>(count) * m_head.itemSize;
  const qint64 from = static_cast<qint64>(entry.position) + static_cast<qint64>(first) * m_head.itemSize;
  if (bytes <= 0 || from + bytes > m_file->size() || !items->Allocate(bytes) || !m_file->seek(from) ||
      m_file->read(reinterpret_cast<char*>(items->Data()), bytes) != bytes) {
    items->Free();
    return false;
  }
  return items->HoldsData();
}

bool CIndexedDayFile::WriteHeadAndIndex() {
  const auto head = HeadBytes(m_head);
  return m_file->seek(0) &&
         m_file->write(reinterpret_cast<const char*>(head.data()), kDayFileHeadBytes) ==
             static_cast<qint64>(kDayFileHeadBytes) &&
         m_file->write(reinterpret_cast<const char*>(m_index.data()), static_cast<qint64>(m_index.size())) ==
             static_cast<qint64>(m_index.size());
}

bool CIndexedDayFile::MoveAreasBack(std::size_t index, const Entry& entry) {
  const qint64 areaBytes = static_cast<qint64>(entry.capacity) * m_head.itemSize;
  const qint64 areaEnd = static_cast<qint64>(entry.position) + areaBytes;
  const qint64 length = m_file->size();
  const qint64 rest = length - areaEnd;
  if (rest > kMaxMoveBytes || !m_file->seek(areaEnd)) return false;
  const QByteArray after = m_file->read(rest);
  if (after.size() != rest || !m_file->seek(entry.position) || m_file->write(after) != rest ||
      !m_file->resize(length - areaBytes)) {
    return false;
  }
  for (std::size_t i = 0; i < m_head.used; ++i) {
    if (i == index) continue;
    Entry other = EntryAt(i);
    if (InUse(other) && other.position >= areaEnd) {
      other.position -= static_cast<std::uint32_t>(areaBytes);
      SetEntryAt(i, other);
    }
  }
  return true;
}

bool CIndexedDayFile::WriteItems(std::span<const std::byte> items, int n, std::span<const std::byte> entryIn,
                                 std::uint32_t key) {
  if (!m_loaded || n <= 0 || n > 0xFFFF) return false;
  const std::size_t itemBytes = static_cast<std::size_t>(n) * m_head.itemSize;
  if (items.size() < itemBytes) return false;
  const std::vector<std::byte> savedIndex = m_index;
  const IndexedDayFileHead savedHead = m_head;
  auto fail = [&] {
    m_index = savedIndex;
    m_head = savedHead;
    return false;
  };

  const qint64 minimumPosition = static_cast<qint64>(kDayFileHeadBytes + IndexBytes());
  std::size_t index = m_head.used;
  for (std::size_t i = 0; i < m_head.used; ++i) {
    if (EntryAt(i).key == key) {
      index = i;
      break;
    }
  }
  Entry entry;
  if (index == m_head.used) {
    if (m_head.used < m_head.capacity) {
      ++m_head.used;
      entry = Entry{};
      entry.position = static_cast<std::uint32_t>(std::max(m_file->size(), minimumPosition));
    } else {
      // The oldest day gives up its entry and its area.
      index = 0;
      entry = EntryAt(0);
      entry.count = 0;
    }
    std::fill_n(m_index.begin() + static_cast<std::ptrdiff_t>(index * m_head.entrySize), m_head.entrySize,
                std::byte{0});
  } else {
    entry = EntryAt(index);
  }
  if (static_cast<qint64>(entry.position) < minimumPosition) {
    entry.position = static_cast<std::uint32_t>(std::max(m_file->size(), minimumPosition));
    entry.capacity = 0;
  }
  const qint64 areaEnd = static_cast<qint64>(entry.position) + static_cast<qint64>(entry.capacity) * m_head.itemSize;
  if (areaEnd > m_file->size() && entry.capacity > 0) {
    // An area the file does not hold: the day starts afresh at the end.
    entry.position = static_cast<std::uint32_t>(std::max(m_file->size(), minimumPosition));
    entry.capacity = 0;
  } else if (entry.capacity < n && entry.capacity > 0 && areaEnd < m_file->size()) {
    if (!MoveAreasBack(index, entry)) return fail();
    entry.position = static_cast<std::uint32_t>(std::max(m_file->size(), minimumPosition));
    entry.capacity = 0;
  }
  if (static_cast<qint64>(entry.position) + static_cast<qint64>(itemBytes) > 0xFFFFFFFFll) return fail();

  if (!entryIn.empty()) {
    const std::size_t n16 = std::min<std::size_t>(entryIn.size(), m_head.entrySize);
    std::copy_n(entryIn.begin(), n16, m_index.begin() + static_cast<std::ptrdiff_t>(index * m_head.entrySize));
  }
  entry.key = key;
  entry.count = static_cast<std::uint16_t>(n);
  entry.capacity = std::max<std::uint16_t>(entry.capacity, static_cast<std::uint16_t>(n));
  SetEntryAt(index, entry);

  if (!m_file->seek(entry.position) ||
      m_file->write(reinterpret_cast<const char*>(items.data()), static_cast<qint64>(itemBytes)) !=
          static_cast<qint64>(itemBytes)) {
    return fail();
  }
  RecordArrayDesc desc;
  desc.base = m_index.data();
  desc.recordSize = static_cast<std::int16_t>(m_head.entrySize);
  desc.keyOffset = 4;
  desc.keyType = kKeyU32;
  desc.first = 0;
  desc.last = static_cast<std::int32_t>(m_head.used) - 1;
  QuickSortRecords(&desc);
  if (!WriteHeadAndIndex()) return fail();
  return true;
}

std::string GetOtherFilePath(std::uint16_t marketType, std::uint16_t kind) {
  std::string folder = GetMarketDataDirectory(marketType);
  while (!folder.empty() && (folder.back() == ' ' || folder.back() == '/' || folder.back() == '\\')) {
    folder.pop_back();
  }
  if (folder.empty()) return {};
  folder += "/OTHER/";
  CreateDirectoryPath(folder);
  if (kind == kKindOtherGen) {
    const auto widened = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(marketType)));
    char name[16];
    std::snprintf(name, sizeof name, "%X.GEN", widened);
    return folder + name;
  }
  if (kind == kKindOtherMss) return folder + "901.MSS";
  return folder;
}

namespace {

bool MarketDate(std::uint16_t marketType, std::uint32_t& date) {
  MarketTablesReadLock tables;
  const CMarketTable* table = GetMarketTable(marketType);
  if (!table) return false;
  date = static_cast<std::uint32_t>(table->Head().date);
  return true;
}

std::int16_t MarketOfRecord(std::span<const std::byte> record) {
  platform::ByteReader reader(record);
  std::int16_t type = 0;
  reader.Seek(4);
  reader.ReadI16LE(type);
  return type;
}

}  // namespace

bool WriteMssRecords(std::span<const std::byte> records, int count) {
  if (count <= 0 || records.size() / kMssRecordBytes < static_cast<std::size_t>(count)) return false;
  std::size_t at = 0;
  const std::size_t total = static_cast<std::size_t>(count);
  while (at < total) {
    const std::int16_t type = MarketOfRecord(records.subspan(at * kMssRecordBytes, kMssRecordBytes));
    std::size_t end = at + 1;
    while (end < total && MarketOfRecord(records.subspan(end * kMssRecordBytes, kMssRecordBytes)) == type) ++end;
    const auto marketType = static_cast<std::uint16_t>(type);
    std::uint32_t date = 0;
    if (!MarketDate(marketType, date)) return false;
    platform::ByteWriter writer;
    writer.WriteU32LE(kMssFileTag);
    writer.WriteU32LE(date);
    writer.WriteU32LE(kDayFileVersion);
    writer.WriteU32LE(0);
    writer.WriteBytes(records.subspan(at * kMssRecordBytes, (end - at) * kMssRecordBytes));
    if (!platform::WriteFileAtomically(GetOtherFilePath(marketType, kKindOtherMss), writer.Bytes())) {
      return false;
    }
    at = end;
  }
  return true;
}

bool ReadMssRecords(CByteBlock& block, std::uint16_t marketType) {
  block.Free();
  std::uint32_t date = 0;
  if (!MarketDate(marketType, date)) return false;
  std::string bytes;
  const std::string path = GetOtherFilePath(marketType, kKindOtherMss);
  if (platform::ReadWholeFile(path, bytes, std::size_t{64} << 20) != platform::FileReadResult::kOk ||
      bytes.size() < kMssHeadBytes) {
    return false;
  }
  platform::ByteReader reader(bytes);
  std::uint32_t tag = 0, fileDate = 0, version = 0;
  reader.ReadU32LE(tag);
  reader.ReadU32LE(fileDate);
  reader.ReadU32LE(version);
  if (tag != kMssFileTag || fileDate != date || version != kDayFileVersion) return false;
  const std::size_t length = bytes.size() - kMssHeadBytes;
  if (length == 0) return false;
  block.Allocate(static_cast<std::int64_t>(length));
  std::copy_n(reinterpret_cast<const std::byte*>(bytes.data()) + kMssHeadBytes, length, block.Data());
  return true;
}

}  // namespace marketdata
