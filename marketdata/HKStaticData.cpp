#include "marketdata/HKStaticData.h"

#include "marketdata/DataFolders.h"
#include "platform/ByteReader.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::size_t kHeadBytes = 16;
constexpr std::size_t kIndexEntryBytes = 16;
constexpr std::size_t kTitleAt = 80;
constexpr std::size_t kTitleBytes = 40;
constexpr std::size_t kUnitAt = 124;
constexpr std::size_t kCountsAt = 144;
constexpr std::size_t kRelatedAt = 152;

std::unique_ptr<CHKStaticData>& Holder() {
  static std::unique_ptr<CHKStaticData> data;
  return data;
}

// The trading unit of a record's bytes, 0 when they are too short for it.
int UnitOfRecord(std::span<const std::byte> bytes) {
  platform::ByteReader reader(bytes);
  std::int32_t unit = 0;
  if (!reader.Seek(kUnitAt) || !reader.ReadI32LE(unit)) return 0;
  return unit;
}

}  // namespace

bool ParseHKStaticRecord(std::span<const std::byte> bytes, HKStaticRecord& out) {
  platform::ByteReader reader(bytes);
  HKStaticRecord record;
  std::int16_t counts[3] = {};
  reader.Seek(kTitleAt);
  reader.ReadGbkText(kTitleBytes, record.title);
  reader.Seek(kUnitAt);
  reader.ReadI32LE(record.tradingUnit);
  reader.Seek(kCountsAt);
  for (std::int16_t& count : counts) reader.ReadI16LE(count);
  reader.Seek(kRelatedAt);
  std::vector<StockCode>* lists[3] = {&record.stocks, &record.callWarrants, &record.putWarrants};
  for (int list = 0; list < 3; ++list) {
    if (counts[list] < 0 || std::size_t(counts[list]) * StockCode::kSize > reader.Remaining()) {
      return false;
    }
    for (int i = 0; i < counts[list]; ++i) {
      StockCode code;
      ReadStockCode(reader, code);
      lists[list]->push_back(code);
    }
  }
  if (!reader.Ok()) return false;
  out = std::move(record);
  return true;
}

int CHKStaticData::Load(const std::string& givenPath) {
  if (m_loaded) return static_cast<int>(m_index.size());
  const std::string path = givenPath.empty()
                               ? datafolders::FolderOfKind(datafolders::kSettingFolder) + "hkstatic.dat"
                               : givenPath;
  if (m_file.isOpen()) m_file.close();
  m_file.setFileName(QString::fromStdString(path));
  if (!m_file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray head = m_file.read(kHeadBytes);
  platform::ByteReader headReader(head.constData(), static_cast<std::size_t>(head.size()));
  std::uint32_t tag = 0;
  std::int32_t count = 0;
  headReader.ReadU32LE(tag);
  headReader.Skip(8);
  headReader.ReadI32LE(count);
  const qint64 rest = m_file.size() - static_cast<qint64>(kHeadBytes);
  if (!headReader.Ok() || tag != kTag || count < 0 ||
      static_cast<qint64>(count) * static_cast<qint64>(kIndexEntryBytes) > rest) {
    m_file.close();
    return -1;
  }
  const QByteArray entries = m_file.read(static_cast<qint64>(count) * kIndexEntryBytes);
  if (entries.size() != static_cast<qsizetype>(count) * static_cast<qsizetype>(kIndexEntryBytes)) {
    m_file.close();
    return -1;
  }
  m_index.clear();
  platform::ByteReader reader(entries.constData(), static_cast<std::size_t>(entries.size()));
  for (std::int32_t i = 0; i < count; ++i) {
    StockCode code;
    IndexEntry entry;
    ReadStockCode(reader, code);
    reader.ReadI32LE(entry.offset);
    reader.ReadI32LE(entry.size);
    m_index[code.GetCodeText()] = entry;
  }
  m_loaded = true;
  return 1;
}

bool CHKStaticData::ReadRecord(const StockCode& code, std::vector<std::byte>& out) {
  if (!m_file.isOpen()) return false;
  const auto it = m_index.find(code.GetCodeText());
  if (it == m_index.end()) return false;
  const IndexEntry entry = it->second;
  if (entry.offset < 0 || entry.size < 0 || entry.size > kMaxRecordBytes) return false;
  if (!m_file.seek(entry.offset)) return false;
  out.resize(static_cast<std::size_t>(entry.size));
  const qint64 read = m_file.read(reinterpret_cast<char*>(out.data()), entry.size);
  return read == entry.size;
}

std::span<const std::byte> CHKStaticData::FindRecord(const StockCode* code) {
  if (code == nullptr || !ReadRecord(*code, m_buffer)) return {};
  if (const int unit = UnitOfRecord(m_buffer); unit > 0) m_units[code->GetCodeText()] = unit;
  return m_buffer;
}

void CHKStaticData::UpdateUnit(const StockCode* code, int unit) {
  if (code != nullptr) m_units[code->GetCodeText()] = unit;
}

int CHKStaticData::GetUnit(const StockCode* code) {
  if (code == nullptr) return 1;
  if (const auto it = m_units.find(code->GetCodeText()); it != m_units.end()) return it->second;
  const int unit = UnitOfRecord(FindRecord(code));
  return unit > 0 ? unit : 1;
}

int CHKStaticData::CopyRecord(const StockCode* code, std::vector<std::byte>& out) {
  out.clear();
  if (code == nullptr || !ReadRecord(*code, out)) return 0;
  if (const int unit = UnitOfRecord(out); unit > 0) m_units[code->GetCodeText()] = unit;
  return 1;
}

void CHKStaticData::ReleaseIndex() { m_index.clear(); }

CHKStaticData& GetHKStaticData() {
  auto& holder = Holder();
  if (!holder) {
    holder = std::make_unique<CHKStaticData>();
    holder->Load();
  }
  return *holder;
}

std::span<const std::byte> FindHKStaticRecord(const StockCode* code) {
  return GetHKStaticData().FindRecord(code);
}

void UpdateHKStaticRecord(const StockCode* code, int tradingUnit) {
  GetHKStaticData().UpdateUnit(code, tradingUnit);
}

int GetHKStockUnit(const StockCode* code) {
  if (code == nullptr) return 1;
  return GetHKStaticData().GetUnit(code);
}

int CopyHKStaticRecord(const StockCode* code, std::vector<std::byte>& out) {
  return GetHKStaticData().CopyRecord(code, out);
}

void ReleaseHKStaticData(bool destroy) {
  auto& holder = Holder();
  if (destroy) {
    holder.reset();
  } else if (holder) {
    holder->ReleaseIndex();
  }
}

}  // namespace marketdata
