#include "marketdata/StockFiles.h"

#include <QtCore/QDir>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "foundation/AsciiText.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/DataFolders.h"
#include "marketdata/MarketTableLock.h"
#include "marketdata/MarketTables.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/CheckedSize.h"
#include "platform/FileBytes.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::size_t kMinimumFileBytes = 9;
// The largest file a table can have: head and 65535 sector records, with room to spare.
constexpr std::size_t kMaxStockFileBytes = std::size_t{8} << 20;

// The decimal number at the start of a file name (0 when there is none).
long LeadingNumber(const std::string& name) { return std::strtol(name.c_str(), nullptr, 10); }

// Whether a record read from a code file can stand in a table: a market type and a code of
// visible ASCII characters (blank padding allowed after them).
bool IsUsableRecord(const CStockRecord& record) {
  if (record.Code().marketType == 0) return false;
  const std::string text = record.GetCodeText();
  const std::string_view code = TrimWhiteSpace(text);
  if (code.empty() || code.size() != text.find_last_not_of(' ') + 1) return false;
  return std::all_of(code.begin(), code.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

int LoadStockFile(CMarketTable& table, const std::string& givenPath, StockFileReport* report) {
  const std::string path = givenPath.empty() ? table.GetCodeFileName("int") : givenPath;
  StockFileReport ignored;
  StockFileReport& out = report != nullptr ? *report : ignored;
  out = StockFileReport{};
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxStockFileBytes) != platform::FileReadResult::kOk) {
    return 0;
  }
  if (bytes.size() < kMinimumFileBytes) {
    // The terminal never writes a code file shorter than its head: this is what is left of one.
    out.damaged = true;
    return 0;
  }

  platform::ByteReader reader(bytes);
  std::int32_t tag = 0;
  reader.ReadI32LE(tag);
  // A damaged tag does not cost the records behind it: the file is read on and kept; the next
  // delivery of the code table writes it anew.
  if (tag != kStockFileTag) out.damaged = true;
  // The head is read over a zeroed head, so that a short one cannot leave stale fields.
  MarketTableHead head;
  std::int32_t count = 0;
  if (!head.Read(reader) || !reader.ReadI32LE(count)) {
    out.damaged = true;
    return 0;
  }
  if (head.entryCount < 0 || head.entryCount > MarketTableHead::kMaxEntries) {
    out.damaged = true;
    head.entryCount = 0;
  }
  // The records the file holds, whatever its count says; a count that names more or fewer is
  // damage, and only whole records present are read.
  const auto recordSize = static_cast<std::size_t>(table.GetRecordSize());
  const std::size_t present = std::min<std::size_t>(reader.Remaining() / recordSize, CMarketTable::kMaxStocks);
  std::size_t toRead = present;
  if (count < 0 || static_cast<std::size_t>(count) > present) {
    out.damaged = true;
  } else {
    toRead = static_cast<std::size_t>(count);
  }
  if (count >= 0 && static_cast<std::size_t>(count) > present) {
    out.skipped = static_cast<int>(std::min<std::int64_t>(std::int64_t{count} - static_cast<std::int64_t>(present),
                                                          CMarketTable::kMaxStocks));
  }
  std::vector<std::unique_ptr<CStockRecord>> records;
  records.reserve(toRead);
  std::set<std::string> codes;
  for (std::size_t i = 0; i < toRead; ++i) {
    auto record = table.NewRecord();
    if (!table.ReadRecord(reader, *record)) return 0;
    const std::string key = std::to_string(record->Code().marketType) + ":" + record->GetCodeText();
    if (!IsUsableRecord(*record) || !codes.insert(key).second) {
      out.damaged = true;
      ++out.skipped;
      continue;
    }
    records.push_back(std::move(record));
  }
  out.read = static_cast<int>(records.size());
  // A damaged file with nothing usable in it changes nothing.
  if (out.damaged && records.empty()) return 0;

  MarketTablesWriteLock lock;
  table.Head() = std::move(head);
  const auto kept = static_cast<std::int32_t>(records.size());
  if (kept == 0) return 1;
  if (!table.PrepareStocks(kept)) return 0;
  for (std::int32_t i = 0; i < kept; ++i) {
    CStockRecord* target = table.GetStockAt(i);
    CMarketTable::CopyRecord(target, records[static_cast<std::size_t>(i)].get());
    table.AddToIndexes(target->GetCodeText(), TrimWhiteSpace(target->Name()),
                       target->GetSecondName(), i);
  }
  return 1;
}

int LoadStockFiles(const std::string& folder, std::vector<StockFileDamage>* damaged) {
  const std::string dir =
      folder.empty() ? datafolders::FolderOfKind(datafolders::kInitDatFolder) : folder;
  QDir qdir(QString::fromStdString(dir));
  const QStringList names =
      qdir.entryList(QStringList() << QStringLiteral("*.int"), QDir::Files, QDir::Name);
  MarketTablesWriteLock lock;
  for (const QString& entry : names) {
    const std::string name = entry.toStdString();
    const long number = LeadingNumber(name);
    if ((number & 0xFFFF) == 0) continue;
    const auto key = static_cast<MarketType>(number & 0xFFFF);
    CMarketTable* table = FindMarketTable(static_cast<MarketType>(key & 0xFFF0));
    if (table == nullptr) {
      auto created = std::make_unique<CMarketTable>(key);
      table = created.get();
      if (!RegisterMarketTable(created)) continue;
    }
    const std::string path = qdir.filePath(entry).toStdString();
    StockFileReport report;
    LoadStockFile(*table, path, &report);
    if (report.damaged && damaged != nullptr) damaged->push_back({path, report});
    AssignMarketMenuIds(key);
  }
  AddAllCategoryEntries(0x1140);
  return 0;
}

std::string SerializeStockFile(const CMarketTable& table, bool* wroteRecords) {
  platform::ByteWriter writer;
  writer.WriteI32LE(kStockFileTag);
  table.Head().Write(writer);
  const bool hasArray = table.HasStockArray();
  writer.WriteI32LE(hasArray ? table.GetArraySize() : 0);
  if (hasArray) {
    for (int i = 0; i < table.GetArraySize(); ++i) table.WriteRecord(writer, *table.GetStockAt(i));
  }
  if (wroteRecords != nullptr) *wroteRecords = hasArray;
  return writer.ToString();
}

int SaveStockFile(const CMarketTable& table) {
  bool wroteRecords = false;
  const std::string bytes = SerializeStockFile(table, &wroteRecords);
  if (!platform::WriteFileAtomically(table.GetCodeFileName("int"), bytes)) return 0;
  return wroteRecords ? 1 : 0;
}

int SaveStockFileOfMarket(MarketType type) {
  const CMarketTable* table = FindMarketTable(static_cast<MarketType>(type & 0xFFF0));
  return table != nullptr ? SaveStockFile(*table) : 0;
}

}  // namespace marketdata
