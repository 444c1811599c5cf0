#include "grids/reports/CBlockReportStore.h"

#include <algorithm>
#include <cstring>

#include "foundation/PackedDate.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/StockLookup.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"

namespace grids {

using hotsector::SectorValueMap;

namespace hotsector {

void SectorValueMap::SetCell(std::int32_t id, const std::string& text, const std::string& unit, std::uint8_t kind) {
  SectorCell& cell = m_cells[id];
  cell.kind = kind;
  cell.text = text;
  cell.unit = unit;
}

const SectorCell* SectorValueMap::Find(std::int32_t id) const {
  const auto found = m_cells.find(id);
  return found == m_cells.end() ? nullptr : &found->second;
}

}  // namespace hotsector

namespace {

// The smallest forms on file: an int-list value, an entry (market type, three empty strings and a
// zero cell count) and a cell (id, kind, two empty strings). A count is believed only as far as
// the bytes left can hold that many of them.
constexpr std::size_t kIntBytes = 4;
constexpr std::size_t kMinEntryBytes = 2 + 1 + 1 + 1 + 4;
constexpr std::size_t kMinCellBytes = 4 + 1 + 1 + 1;
constexpr std::size_t kSecondNameBytes = foundation::CStockRecord::kNameBytes;

// What a load reads before it changes anything.
struct ReadEntry {
  marketdata::CBlockReportEntry record;
  SectorValueMap values;
};

bool CountFits(std::int32_t count, std::size_t remaining, std::size_t unit) {
  return count <= 0 || static_cast<std::uint64_t>(count) <= remaining / unit;
}

bool ReadValueMap(platform::Archive& archive, SectorValueMap& values, std::string* error) {
  values.RemoveAll();
  std::int32_t count = 0;
  if (!archive.ReadLong(count)) return false;
  if (!CountFits(count, archive.Remaining(), kMinCellBytes)) {
    if (error != nullptr) *error = "cell count beyond the file";
    return false;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t id = 0;
    std::uint8_t kind = 0;
    std::string text;
    std::string unit;
    if (!archive.ReadLong(id) || !archive.ReadByte(kind) || !archive.ReadString(text) || !archive.ReadString(unit)) {
      return false;
    }
    values.SetCell(id, text, unit, kind);
  }
  return true;
}

void WriteValueMap(platform::Archive& archive, const SectorValueMap* values) {
  if (values == nullptr) {
    archive.WriteLong(0);
    return;
  }
  archive.WriteLong(static_cast<std::int32_t>(values->Cells().size()));
  for (const auto& [id, cell] : values->Cells()) {
    archive.WriteLong(id);
    archive.WriteByte(cell.kind);
    archive.WriteString(cell.text);
    archive.WriteString(cell.unit);
  }
}

bool ReadEntryFrom(platform::Archive& archive, ReadEntry& entry, std::string* error) {
  std::uint16_t type = 0;
  std::string code;
  std::string name;
  std::string second;
  if (!archive.ReadWord(type) || !archive.ReadString(code) || !archive.ReadString(name) ||
      !archive.ReadString(second)) {
    return false;
  }
  foundation::StockCode stock;
  stock.marketType = type;
  std::memcpy(stock.code.data(), code.data(), std::min(code.size(), foundation::StockCode::kCodeLength));
  entry.record.SetCode(stock);
  entry.record.SetLongName(name);
  // The second name is written padded with zero bytes to its full width.
  std::string_view trimmed(second);
  while (!trimmed.empty() && trimmed.back() == '\0') trimmed.remove_suffix(1);
  entry.record.SetSecondName(trimmed);
  return ReadValueMap(archive, entry.values, error);
}

}  // namespace

void CBlockReportEntry::Reset() {
  record = marketdata::CBlockReportEntry();
  values = nullptr;
}

void CBlockReportEntry::Assign(const marketdata::CBlockReportEntry* source, SectorValueMap* map) {
  if (source == nullptr) {
    record = marketdata::CBlockReportEntry();
  } else {
    record = *source;
  }
  values = map;
}

CBlockReportStore::~CBlockReportStore() {
  Clear();
  m_owner = nullptr;
}

void CBlockReportStore::StampHeader() { SetHeader(foundation::GetTodayNumber(), foundation::GetNowNumber()); }

void CBlockReportStore::SetHeader(std::int32_t date, std::int32_t time) {
  m_header[0] = kBlockReportMagic;
  m_header[1] = date;
  m_header[2] = time;
  m_header[3] = 0;
  m_header[4] = 0;
}

bool CBlockReportStore::HasValidHeader() const { return m_header[0] == kBlockReportMagic && m_header[4] >= 0; }

bool CBlockReportStore::IsExpired(std::int32_t minutes) const {
  return IsExpiredAt(minutes, foundation::GetTodayNumber(), foundation::GetNowNumber());
}

bool CBlockReportStore::IsExpiredAt(std::int32_t minutes, std::int32_t today, std::int32_t now) const {
  if (m_header[1] != today) return true;
  // hhmm arithmetic: the hhmmss difference in hundreds against the limit written as hhmm.
  const std::int64_t difference = (static_cast<std::int64_t>(now) - m_header[2]) / 100;
  const std::int64_t limit = minutes % 60 + static_cast<std::int64_t>(minutes / 60) * 100;
  return difference >= limit;
}

bool CBlockReportStore::IsUsable() const {
  return IsUsableAt(foundation::GetTodayNumber(), foundation::GetNowNumber());
}

bool CBlockReportStore::IsUsableAt(std::int32_t today, std::int32_t now) const {
  return HasValidHeader() && !IsExpiredAt(60, today, now) && !m_entries.empty();
}

CBlockReportEntry* CBlockReportStore::Find(const foundation::CStockRecord& record) {
  const auto found = m_entries.find(record.GetCodeText());
  return found == m_entries.end() ? nullptr : found->second.get();
}

int CBlockReportStore::AddEntry(const marketdata::CBlockReportEntry* record, SectorValueMap* values) {
  if (record == nullptr) return 0;
  if (CBlockReportEntry* known = Find(*record)) {
    known->values = values;
    return 1;
  }
  auto entry = std::make_unique<CBlockReportEntry>();
  entry->Assign(record, values);
  m_entries.emplace(record->GetCodeText(), std::move(entry));
  return 1;
}

void CBlockReportStore::Clear() { m_entries.clear(); }

void CBlockReportStore::WriteEntry(platform::Archive& archive, const CBlockReportEntry& entry) {
  const marketdata::CBlockReportEntry& record = entry.record;
  archive.WriteWord(record.Code().marketType);
  archive.WriteString(record.GetCodeText());
  archive.WriteString(record.GetName());
  // Always the full 16 bytes, trailing zero bytes included.
  std::string second = platform::Utf8ToGbk(record.GetSecondName());
  second.resize(platform::GbkPrefixLength(second, kSecondNameBytes));
  second.resize(kSecondNameBytes, '\0');
  archive.WriteByte(static_cast<std::uint8_t>(kSecondNameBytes));
  archive.WriteBytes(std::as_bytes(std::span(second)));
  SectorValueMap* values = entry.values;
  if (values == nullptr && m_owner != nullptr) values = m_owner->ValueMapFor(record);
  WriteValueMap(archive, values);
}

std::vector<std::byte> CBlockReportStore::SaveBytes() {
  platform::Archive archive;
  for (const std::int32_t word : m_header) archive.WriteLong(word);
  archive.WriteLong(static_cast<std::int32_t>(m_intList.size()));
  for (const std::int32_t value : m_intList) archive.WriteLong(value);
  archive.WriteLong(static_cast<std::int32_t>(m_entries.size()));
  for (const auto& [code, entry] : m_entries) WriteEntry(archive, *entry);
  const std::span<const std::byte> bytes = archive.Bytes();
  return {bytes.begin(), bytes.end()};
}

int CBlockReportStore::Save(const std::string& path) {
  if (path.empty()) return 0;
  const std::vector<std::byte> bytes = SaveBytes();
  return platform::WriteFileAtomically(path, std::span<const std::byte>(bytes)) ? 1 : 0;
}

int CBlockReportStore::Load(const std::string& path) {
  if (path.empty()) return 0;
  platform::Archive file = platform::Archive::LoadFile(path);
  if (!file.Ok()) return 0;
  const std::span<const std::byte> bytes = file.Bytes();
  return LoadBytes({bytes.begin(), bytes.end()});
}

int CBlockReportStore::LoadBytes(const std::vector<std::byte>& bytes, std::string* error) {
  platform::Archive archive(bytes);
  std::int32_t header[5] = {0, 0, 0, 0, 0};
  for (std::int32_t& word : header) archive.ReadLong(word);
  std::int32_t listCount = 0;
  archive.ReadLong(listCount);
  if (!archive.Ok()) return 0;
  if (!CountFits(listCount, archive.Remaining(), kIntBytes)) {
    if (error != nullptr) *error = "int-list count beyond the file";
    return 0;
  }
  std::vector<std::int32_t> list(static_cast<std::size_t>(std::max(listCount, 0)));
  for (std::int32_t& value : list) archive.ReadLong(value);
  std::int32_t entryCount = 0;
  archive.ReadLong(entryCount);
  if (!archive.Ok()) return 0;
  if (!CountFits(entryCount, archive.Remaining(), kMinEntryBytes)) {
    if (error != nullptr) *error = "entry count beyond the file";
    return 0;
  }
  std::vector<ReadEntry> read(static_cast<std::size_t>(std::max(entryCount, 0)));
  for (ReadEntry& entry : read) {
    if (!ReadEntryFrom(archive, entry, error)) return 0;
  }
  if (!archive.Ok()) return 0;

  // The whole file is read: now the store and the owner's rows are replaced.
  Clear();
  if (m_owner != nullptr) m_owner->ClearRowResults();
  std::copy(std::begin(header), std::end(header), std::begin(m_header));
  m_intList = std::move(list);
  for (ReadEntry& entry : read) {
    SectorValueMap* values = nullptr;
    if (m_owner != nullptr) {
      // A sector whose index record is gone gets no row; its entry is kept all the same.
      const auto* index = dynamic_cast<const marketdata::CBlockReportEntry*>(
          marketdata::FindStockInMarket(entry.record.GetName(), marketdata::kFindByName));
      if (index != nullptr) values = m_owner->ValueMapFor(*index);
      if (values != nullptr) *values = entry.values;
    }
    const std::string code = entry.record.GetCodeText();
    auto kept = std::make_unique<CBlockReportEntry>();
    kept->Assign(&entry.record, values);
    m_entries[code] = std::move(kept);
  }
  return 1;
}

std::string GetBlockReportPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + kBlockReportFileName;
}

}  // namespace grids
