#include "marketdata/CMarketTable.h"

#include <QtCore/QFile>
#include <cstdio>
#include <deque>
#include <map>

#include "foundation/GbkWidth.h"
#include "marketdata/CBlockReportEntry.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/DataFolders.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::size_t kAbbreviationFormBytes = 4;

bool IsTrailingBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

CMarketTable::CMarketTable(MarketType key) : m_key(key) {}

CMarketTable::~CMarketTable() = default;

bool CMarketTable::IsSectorTable() const { return m_key == kMarketSectorIndex; }

int CMarketTable::ParseHead(std::span<const std::byte> marketRecord) {
  platform::ByteReader reader(marketRecord);
  std::string name;
  std::uint16_t type = 0;
  std::int16_t count = 0;
  std::int32_t date = 0;
  std::int32_t crc = 0;
  reader.ReadGbkText(MarketTableHead::kNameBytes, name);
  reader.ReadU16LE(type);
  reader.ReadI16LE(count);
  reader.ReadI32LE(date);
  reader.ReadI32LE(crc);
  if (!reader.Ok() || count < 0) return -1;
  const std::size_t entryBytes = std::size_t(count) * MarketTypeEntry::kSize;
  if (reader.Remaining() < entryBytes) return -1;

  const int kept = std::min<int>(count, MarketTableHead::kMaxEntries);
  std::array<MarketTypeEntry, MarketTableHead::kMaxEntries> entries = m_head.entries;
  for (int i = 0; i < kept; ++i) entries[i].Read(reader);
  if (!reader.Ok()) return -1;

  m_head.name = std::move(name);
  m_head.marketType = type;
  m_head.crc = crc;
  m_head.date = date;
  m_head.entryCount = static_cast<std::int16_t>(kept);
  m_head.entries = std::move(entries);
  for (int i = 0; i < kept; ++i) m_head.typeNames[i] = m_head.entries[i].name;
  return static_cast<int>(kMarketRecordHeadBytes + entryBytes);
}

std::unique_ptr<CStockRecord> CMarketTable::NewRecord() const {
  if (IsSectorTable()) return std::make_unique<CBlockReportEntry>();
  return std::make_unique<CStockRecord>();
}

bool CMarketTable::PrepareStocks(int n) {
  if (n <= 0 || n > kMaxStocks) return false;
  for (CNameIndexMap* index : {&m_codeIndex, &m_nameIndex, &m_abbreviationIndex}) index->Create(n);
  if (n != m_current || !m_hasArray) {
    m_hasArray = true;
    while (static_cast<int>(m_stocks.size()) < n) m_stocks.push_back(NewRecord());
    m_current = n;
  }
  return true;
}

int CMarketTable::GrowStocks(int n) {
  if (m_current >= n) return 0;
  if (n > kMaxStocks) n = kMaxStocks;
  m_hasArray = true;
  // New records go right after the current ones; left-over records keep their objects.
  std::vector<std::unique_ptr<CStockRecord>> added;
  for (int i = m_current; i < n; ++i) added.push_back(NewRecord());
  const auto at = m_stocks.begin() + std::min<std::ptrdiff_t>(m_current, m_stocks.size());
  m_stocks.insert(at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  m_current = n;
  return n;
}

void CMarketTable::SetStockCount(int n) {
  if (n > m_current) {
    GrowStocks(n);
    return;
  }
  if (n < 0) n = 0;
  if (static_cast<int>(m_stocks.size()) > n) m_stocks.resize(static_cast<std::size_t>(n));
  m_current = n;
}

void CMarketTable::ClearStocks() {
  m_current = 0;
  m_stocks.clear();
  m_hasArray = false;
  ClearIndexes();
}

void CMarketTable::ClearIndexes() {
  m_codeIndex.Clear();
  m_nameIndex.Clear();
  m_abbreviationIndex.Clear();
}

namespace {

// Writes the normalised key of a text into out (room for maxBytes GBK bytes as UTF-8) and gives
// its length.
std::size_t NormaliseInto(std::string_view text, std::size_t maxBytes, char* out) {
  // Codes and abbreviations are ASCII: one byte each in GBK too.
  const std::string_view head = text.substr(0, maxBytes);
  const bool ascii = std::all_of(head.begin(), head.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  text = ascii ? head : text.substr(0, Utf8PrefixForGbkWidth(text, maxBytes));
  while (!text.empty() && IsTrailingBlank(text.back())) text.remove_suffix(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return text.size();
}

}  // namespace

std::string CMarketTable::NormaliseKey(std::string_view text, std::size_t maxBytes) {
  std::string key(std::min(text.size(), maxBytes * 2), '\0');
  key.resize(NormaliseInto(text, maxBytes, key.data()));
  return key;
}

void CMarketTable::AddToIndexes(std::string_view codeText, std::string_view name,
                                std::string_view secondName, int index) {
  if (!m_codeIndex.IsCreated()) {
    for (CNameIndexMap* map : {&m_codeIndex, &m_nameIndex, &m_abbreviationIndex}) map->Create(0);
  }
  if (!m_codeIndex.Add(NormaliseKey(codeText, kCodeKeyBytes), index)) return;
  m_nameIndex.Add(NormaliseKey(name, kNameKeyBytes), index);
  // The abbreviation holds up to four forms of four letters each; every form is a key of its own
  // so that a four-letter look-up finds the instrument by any of its readings.
  for (std::size_t at = 0; at < secondName.size(); at += kAbbreviationFormBytes) {
    std::string_view form = secondName.substr(at, kAbbreviationFormBytes);
    form = form.substr(0, form.find('\0'));
    if (form.empty()) continue;
    m_abbreviationIndex.Add(NormaliseKey(form, kAbbreviationKeyBytes), index);
  }
}

std::unique_ptr<CStockRecord> CMarketTable::TakeStock(const StockCode& code) {
  auto taken = TakeStocks({code});
  return std::move(taken.front());
}

std::vector<std::unique_ptr<CStockRecord>> CMarketTable::TakeStocks(
    const std::vector<StockCode>& codes) {
  // Where each code stands in the array (first first), and the blank records (last first).
  std::map<StockCode, std::deque<std::size_t>> byCode;
  std::vector<std::size_t> blanks;
  for (std::size_t i = 0; i < m_stocks.size(); ++i) {
    const CStockRecord* record = m_stocks[i].get();
    if (record == nullptr) continue;
    byCode[record->Code()].push_back(i);
    if (record->Code().marketType == 0) blanks.push_back(i);
  }
  std::vector<std::unique_ptr<CStockRecord>> taken;
  taken.reserve(codes.size());
  for (const StockCode& code : codes) {
    std::unique_ptr<CStockRecord> record;
    if (auto it = byCode.find(code); it != byCode.end()) {
      while (!it->second.empty() && !record) {
        record = std::move(m_stocks[it->second.front()]);
        it->second.pop_front();
      }
    }
    while (!record && !blanks.empty()) {
      record = std::move(m_stocks[blanks.back()]);
      blanks.pop_back();
    }
    taken.push_back(std::move(record));
  }
  std::erase_if(m_stocks, [](const std::unique_ptr<CStockRecord>& r) { return r == nullptr; });
  return taken;
}

void CMarketTable::ReplaceStocks(std::vector<std::unique_ptr<CStockRecord>> list) {
  const int count = static_cast<int>(list.size());
  for (auto& record : m_stocks) {
    if (record) list.push_back(std::move(record));
  }
  m_stocks = std::move(list);
  m_hasArray = true;
  m_current = count;
}

CStockRecord* CMarketTable::GetStockAt(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= m_stocks.size()) return nullptr;
  return m_stocks[static_cast<std::size_t>(i)].get();
}

int CMarketTable::GetRecordSize() const {
  return IsSectorTable() ? kSectorRecordSize : kStockRecordSize;
}

void CMarketTable::CopyRecord(CStockRecord* destination, const CStockRecord* source) {
  if (destination != nullptr && source != nullptr) destination->CopyFrom(source);
}

int CMarketTable::CollectStocks(std::vector<CStockRecord*>& out) const {
  if (!m_hasArray) return 0;
  for (const auto& record : m_stocks) out.push_back(record.get());
  return static_cast<int>(out.size());
}

const CNameIndexMap& CMarketTable::Index(StockIndexKind kind) const {
  switch (kind) {
    case StockIndexKind::kName: return m_nameIndex;
    case StockIndexKind::kAbbreviation: return m_abbreviationIndex;
    case StockIndexKind::kCode: break;
  }
  return m_codeIndex;
}

int CMarketTable::FindIndex(StockIndexKind kind, std::string_view text) const {
  std::size_t maxBytes = kCodeKeyBytes;
  if (kind == StockIndexKind::kName) maxBytes = kNameKeyBytes;
  if (kind == StockIndexKind::kAbbreviation) maxBytes = kAbbreviationKeyBytes;
  return FindIndex(kind, text, maxBytes);
}

int CMarketTable::FindIndex(StockIndexKind kind, std::string_view text, std::size_t maxBytes) const {
  // Look-up keys are short: normalise on the stack. A GBK byte is at most 1.5 UTF-8 bytes.
  char buffer[128];
  maxBytes = std::min<std::size_t>(maxBytes, sizeof buffer / 2);
  const std::size_t length = NormaliseInto(text.substr(0, std::min(text.size(), sizeof buffer)), maxBytes, buffer);
  const std::int32_t* found = Index(kind).Find(std::string_view(buffer, length));
  return found != nullptr ? *found : -1;
}

int CMarketTable::SetAlias(std::string_view text, const StockAlias& alias) {
  auto [it, inserted] = m_aliases.insert_or_assign(std::string(text), alias);
  return inserted ? 1 : 0;
}

const StockAlias* CMarketTable::GetAlias(std::string_view text) const {
  const auto it = m_aliases.find(std::string(text));
  return it == m_aliases.end() ? nullptr : &it->second;
}

std::string CMarketTable::GetCodeFileName(std::string_view extension) const {
  char number[16];
  std::snprintf(number, sizeof number, "%i", static_cast<int>(static_cast<std::int16_t>(m_key)));
  return datafolders::FolderOfKind(datafolders::kInitDatFolder) + number + "." +
         std::string(extension);
}

std::string CMarketTable::GetStoreFileName(std::string_view extension) const {
  char number[16];
  std::snprintf(number, sizeof number, "%i", static_cast<int>(static_cast<std::int16_t>(m_key)));
  return datafolders::FolderOfKind(datafolders::kFenshiFolder) + number + "." +
         std::string(extension);
}

int CMarketTable::CheckStoreFileDate() const {
  const QString path = QString::fromStdString(GetStoreFileName("fen"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 1;
  std::int32_t date = 0;
  const QByteArray head = file.read(16);
  file.close();
  if (head.size() >= 16) {
    platform::ByteReader reader(head.constData(), static_cast<std::size_t>(head.size()));
    std::uint32_t tag = 0;
    reader.ReadU32LE(tag);
    reader.ReadI32LE(date);
  }
  if (date != m_head.date) QFile::remove(path);
  return 1;
}

bool CMarketTable::ReadRecord(platform::ByteReader& reader, CStockRecord& record) const {
  const std::size_t size = static_cast<std::size_t>(GetRecordSize());
  std::span<const std::byte> bytes;
  if (!reader.ReadBytes(size, bytes)) return false;
  platform::ByteReader field(bytes);
  std::string longName;
  if (!record.ReadRaw(field)) return false;
  if (IsSectorTable()) field.ReadGbkText(CBlockReportEntry::kLongNameBytes, longName);
  if (!field.Ok()) return false;
  if (auto* entry = dynamic_cast<CBlockReportEntry*>(&record)) entry->SetLongName(longName);
  return true;
}

bool CMarketTable::WriteRecord(platform::ByteWriter& writer, const CStockRecord& record) const {
  record.WriteRaw(writer);
  if (IsSectorTable()) {
    const auto* entry = dynamic_cast<const CBlockReportEntry*>(&record);
    writer.WriteGbkText(entry != nullptr ? entry->LongName() : std::string(),
                        CBlockReportEntry::kLongNameBytes);
  }
  return writer.Ok();
}

}  // namespace marketdata
