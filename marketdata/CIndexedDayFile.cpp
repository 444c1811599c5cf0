#include "marketdata/CIndexedDayFile.h"

#include <QtCore/QFile>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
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

// A write of no more than this at the start of the file lies within one page, which a kill does
// not tear.
constexpr std::size_t kUntornWriteBytes = 4096;

// The journal: u32 "DJNL", u32 version, i64 final length, u32 patch count, per patch i64 offset,
// u32 length and the bytes; then the CRC-32 of everything before it.
constexpr std::uint32_t kJournalMagic = 0x4C4E4A44;
constexpr std::uint32_t kJournalVersion = 1;
constexpr std::size_t kMaxJournalBytes = (std::size_t{256} + 64) << 20;
// Positions in the file are 32-bit.
constexpr std::int64_t kMaxFileLength = 0xFFFFFFFFll;

std::atomic<int> g_stepsLeft{-1};

// Whether the next file operation of a write may run (see SetIndexedDayFileStepLimit).
bool Step() {
  int left = g_stepsLeft.load();
  while (left > 0 && !g_stepsLeft.compare_exchange_weak(left, left - 1)) {
  }
  return left != 0;
}

std::uint32_t Crc(std::span<const std::byte> bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(bytes.size() - at, 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), chunk);
    at += chunk;
  }
  return static_cast<std::uint32_t>(crc);
}

std::vector<std::byte> EncodeJournal(const std::vector<DayFilePatch>& patches, std::int64_t finalLength) {
  platform::ByteWriter writer;
  writer.WriteU32LE(kJournalMagic);
  writer.WriteU32LE(kJournalVersion);
  writer.WriteI64LE(finalLength);
  writer.WriteU32LE(static_cast<std::uint32_t>(patches.size()));
  for (const DayFilePatch& patch : patches) {
    writer.WriteI64LE(patch.offset);
    writer.WriteU32LE(static_cast<std::uint32_t>(patch.bytes.size()));
    writer.WriteBytes(patch.bytes);
  }
  std::vector<std::byte> bytes = writer.TakeBytes();
  platform::ByteWriter crc;
  crc.WriteU32LE(Crc(bytes));
  const std::vector<std::byte> tail = crc.TakeBytes();
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

// A whole, undamaged journal; false for anything else (a kill while it was written).
bool DecodeJournal(std::span<const std::byte> bytes, std::vector<DayFilePatch>& patches, std::int64_t& finalLength) {
  if (bytes.size() < 24) return false;
  const std::span<const std::byte> body = bytes.first(bytes.size() - 4);
  platform::ByteReader crcReader(bytes.subspan(bytes.size() - 4));
  std::uint32_t crc = 0;
  if (!crcReader.ReadU32LE(crc) || crc != Crc(body)) return false;
  platform::ByteReader reader(body);
  std::uint32_t magic = 0, version = 0, count = 0;
  if (!reader.ReadU32LE(magic) || !reader.ReadU32LE(version) || !reader.ReadI64LE(finalLength) ||
      !reader.ReadU32LE(count) || magic != kJournalMagic || version != kJournalVersion || finalLength < 0 ||
      finalLength > kMaxFileLength) {
    return false;
  }
  patches.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    DayFilePatch patch;
    std::uint32_t length = 0;
    std::span<const std::byte> data;
    if (!reader.ReadI64LE(patch.offset) || !reader.ReadU32LE(length) || patch.offset < 0 ||
        patch.offset + static_cast<std::int64_t>(length) > kMaxFileLength || !reader.ReadBytes(length, data)) {
      return false;
    }
    patch.bytes.assign(data.begin(), data.end());
    patches.push_back(std::move(patch));
  }
  return reader.Remaining() == 0;
}

// Writes the patches in order, gives the file its final length and hands everything to the
// system.
bool ApplyPatches(QFile& file, const std::vector<DayFilePatch>& patches, std::int64_t finalLength) {
  for (const DayFilePatch& patch : patches) {
    const auto size = static_cast<qint64>(patch.bytes.size());
    if (!Step() || !file.seek(patch.offset) ||
        file.write(reinterpret_cast<const char*>(patch.bytes.data()), size) != size) {
      return false;
    }
  }
  if (!file.flush()) return false;
  if (file.size() != finalLength && (!Step() || !file.resize(finalLength))) return false;
  return true;
}

std::string JournalPathOf(const std::string& path) { return path + std::string(kDayFileJournalSuffix); }

// Applies the journal at journalPath to the open file and removes it; a damaged journal is only
// removed. true when no journal is left behind.
bool RecoverJournal(QFile& file, const std::string& journalPath) {
  QFile journal(QString::fromStdString(journalPath));
  if (!journal.exists()) return true;
  std::string bytes;
  std::vector<DayFilePatch> patches;
  std::int64_t finalLength = 0;
  if (platform::ReadWholeFile(journalPath, bytes, kMaxJournalBytes) == platform::FileReadResult::kOk &&
      DecodeJournal({reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()}, patches, finalLength)) {
    if (!ApplyPatches(file, patches, finalLength)) return false;
  }
  return Step() && journal.remove();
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
  m_path = path;
  return true;
}

void CIndexedDayFile::Close() {
  if (m_file) m_file->close();
  m_file.reset();
  m_path.clear();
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
  // A write that a kill interrupted is finished (or, when its journal is incomplete, was never
  // begun on the file) before anything is read.
  if (!RecoverJournal(*m_file, JournalPathOf(m_path))) return false;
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
  // A day named twice keeps its first entry, and of two areas that overlap only the one further
  // ahead in the file stays: otherwise a write to one day would change another.
  used.erase(std::unique(used.begin(), used.end(),
                         [](const auto& a, const auto& b) { return ReadU32(a, 4) == ReadU32(b, 4); }),
             used.end());
  std::vector<std::size_t> byPosition(used.size());
  for (std::size_t i = 0; i < used.size(); ++i) byPosition[i] = i;
  std::sort(byPosition.begin(), byPosition.end(),
            [&](std::size_t a, std::size_t b) { return ReadU32(used[a], 8) < ReadU32(used[b], 8); });
  std::vector<bool> overlapping(used.size(), false);
  std::uint64_t reachedEnd = 0;
  for (std::size_t i : byPosition) {
    const std::uint64_t begin = ReadU32(used[i], 8);
    if (begin < reachedEnd) {
      overlapping[i] = true;
      continue;
    }
    reachedEnd = begin + std::uint64_t{ReadU16(used[i], 14)} * m_head.itemSize;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (overlapping[i]) continue;
    if (kept != i) used[kept] = std::move(used[i]);
    ++kept;
  }
  used.resize(kept);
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

std::vector<std::byte> CIndexedDayFile::HeadAndIndexBytes() const {
  const auto head = HeadBytes(m_head);
  std::vector<std::byte> bytes(head.begin(), head.end());
  bytes.insert(bytes.end(), m_index.begin(), m_index.end());
  return bytes;
}

bool CIndexedDayFile::PlanMoveAreasBack(std::size_t index, const Entry& entry, std::vector<DayFilePatch>& patches,
                                        std::int64_t& length) {
  const qint64 areaBytes = static_cast<qint64>(entry.capacity) * m_head.itemSize;
  const qint64 areaEnd = static_cast<qint64>(entry.position) + areaBytes;
  const qint64 rest = length - areaEnd;
  if (rest > kMaxMoveBytes || !m_file->seek(areaEnd)) return false;
  DayFilePatch patch;
  patch.offset = entry.position;
  patch.bytes.resize(static_cast<std::size_t>(rest));
  if (m_file->read(reinterpret_cast<char*>(patch.bytes.data()), rest) != rest) return false;
  patches.push_back(std::move(patch));
  length -= areaBytes;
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

bool CIndexedDayFile::Commit(const std::vector<DayFilePatch>& patches, std::int64_t finalLength) {
  const qint64 length = m_file->size();
  // The last patch is the head and index. Bytes added behind the end change no day that a reader
  // can reach until the index names them, so they need no journal.
  bool appendOnly = finalLength >= length && patches.back().offset == 0 && patches.back().bytes.size() <= kUntornWriteBytes;
  for (std::size_t i = 0; i + 1 < patches.size(); ++i) appendOnly = appendOnly && patches[i].offset >= length;
  if (appendOnly) return ApplyPatches(*m_file, patches, finalLength);

  const std::string journalPath = JournalPathOf(m_path);
  const std::vector<std::byte> journal = EncodeJournal(patches, finalLength);
  {
    QFile file(QString::fromStdString(journalPath));
    const auto size = static_cast<qint64>(journal.size());
    if (!Step() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(journal.data()), size) != size || !file.flush()) {
      // A journal not written whole is never applied; the file is still as it was.
      file.close();
      QFile::remove(QString::fromStdString(journalPath));
      return false;
    }
  }
  if (!ApplyPatches(*m_file, patches, finalLength)) {
    // The journal stays: the next load finishes the write.
    m_loaded = false;
    return false;
  }
  return Step() && QFile::remove(QString::fromStdString(journalPath));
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

  // The change is planned in memory first (the length the file will have once areas moved back),
  // then committed as a whole.
  std::int64_t length = m_file->size();
  std::vector<DayFilePatch> patches;
  const std::int64_t minimumPosition = static_cast<std::int64_t>(kDayFileHeadBytes + IndexBytes());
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
      entry.position = static_cast<std::uint32_t>(std::max(length, minimumPosition));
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
  if (static_cast<std::int64_t>(entry.position) < minimumPosition) {
    entry.position = static_cast<std::uint32_t>(std::max(length, minimumPosition));
    entry.capacity = 0;
  }
  const std::int64_t areaEnd =
      static_cast<std::int64_t>(entry.position) + static_cast<std::int64_t>(entry.capacity) * m_head.itemSize;
  if (areaEnd > length && entry.capacity > 0) {
    // An area the file does not hold: the day starts afresh at the end.
    entry.position = static_cast<std::uint32_t>(std::max(length, minimumPosition));
    entry.capacity = 0;
  } else if (entry.capacity < n && entry.capacity > 0 && areaEnd < length) {
    if (!PlanMoveAreasBack(index, entry, patches, length)) return fail();
    entry.position = static_cast<std::uint32_t>(std::max(length, minimumPosition));
    entry.capacity = 0;
  }
  const std::int64_t itemsEnd = static_cast<std::int64_t>(entry.position) + static_cast<std::int64_t>(itemBytes);
  if (itemsEnd > kMaxFileLength) return fail();

  if (!entryIn.empty()) {
    const std::size_t n16 = std::min<std::size_t>(entryIn.size(), m_head.entrySize);
    std::copy_n(entryIn.begin(), n16, m_index.begin() + static_cast<std::ptrdiff_t>(index * m_head.entrySize));
  }
  entry.key = key;
  entry.count = static_cast<std::uint16_t>(n);
  entry.capacity = std::max<std::uint16_t>(entry.capacity, static_cast<std::uint16_t>(n));
  SetEntryAt(index, entry);

  DayFilePatch itemsPatch;
  itemsPatch.offset = entry.position;
  itemsPatch.bytes.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(itemBytes));
  patches.push_back(std::move(itemsPatch));
  RecordArrayDesc desc;
  desc.base = m_index.data();
  desc.recordSize = static_cast<std::int16_t>(m_head.entrySize);
  desc.keyOffset = 4;
  desc.keyType = kKeyU32;
  desc.first = 0;
  desc.last = static_cast<std::int32_t>(m_head.used) - 1;
  QuickSortRecords(&desc);
  patches.push_back({0, HeadAndIndexBytes()});
  if (!Commit(patches, std::max(length, itemsEnd))) return fail();
  return true;
}

bool RecoverIndexedDayFileJournal(const std::string& journalPath) {
  if (journalPath.size() <= kDayFileJournalSuffix.size() ||
      journalPath.compare(journalPath.size() - kDayFileJournalSuffix.size(), kDayFileJournalSuffix.size(),
                          kDayFileJournalSuffix) != 0) {
    return false;
  }
  const QString journal = QString::fromStdString(journalPath);
  if (!QFile::exists(journal)) return true;
  QFile file(QString::fromStdString(journalPath.substr(0, journalPath.size() - kDayFileJournalSuffix.size())));
  // A journal whose file is gone has nothing left to finish.
  if (!file.exists()) return QFile::remove(journal);
  if (!file.open(QIODevice::ReadWrite)) return false;
  return RecoverJournal(file, journalPath);
}

void SetIndexedDayFileStepLimit(int steps) { g_stepsLeft = steps < 0 ? -1 : steps; }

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
