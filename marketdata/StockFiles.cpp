#include "marketdata/StockFiles.h"

#include <QtCore/QDir>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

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

}  // namespace

int LoadStockFile(CMarketTable& table, const std::string& givenPath) {
  const std::string path = givenPath.empty() ? table.GetCodeFileName("int") : givenPath;
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxStockFileBytes) != platform::FileReadResult::kOk) {
    return 0;
  }
  if (bytes.size() < kMinimumFileBytes) return 0;

  platform::ByteReader reader(bytes);
  std::int32_t tag = 0;
  reader.ReadI32LE(tag);
  if (tag != kStockFileTag) {
    std::error_code ec;
    std::filesystem::resize_file(path, 0, ec);
    return 0;
  }
  // The head is read over a zeroed head, so that a short one cannot leave stale fields.
  MarketTableHead head;
  std::int32_t count = 0;
  if (!head.Read(reader) || !reader.ReadI32LE(count)) return 0;
  if (head.entryCount < 0 || head.entryCount > MarketTableHead::kMaxEntries) head.entryCount = 0;
  // A count beyond what a table holds, or beyond the records present, rejects the file whole.
  std::size_t recordBytes = 0;
  if (count < 0 || count > CMarketTable::kMaxStocks ||
      !platform::CheckedRecordBytes(count, table.GetRecordSize(), reader.Remaining(), recordBytes)) {
    return 0;
  }
  std::vector<std::unique_ptr<CStockRecord>> records;
  records.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    auto record = table.NewRecord();
    if (!table.ReadRecord(reader, *record)) return 0;
    records.push_back(std::move(record));
  }

  MarketTablesWriteLock lock;
  table.Head() = std::move(head);
  if (count == 0) return 1;
  if (!table.PrepareStocks(count)) return 0;
  for (std::int32_t i = 0; i < count; ++i) {
    CStockRecord* target = table.GetStockAt(i);
    CMarketTable::CopyRecord(target, records[static_cast<std::size_t>(i)].get());
    table.AddToIndexes(target->GetCodeText(), TrimWhiteSpace(target->Name()),
                       target->GetSecondName(), i);
  }
  return 1;
}

int LoadStockFiles(const std::string& folder, std::vector<std::string>* refused) {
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
    if (LoadStockFile(*table, path) == 0 && refused != nullptr) refused->push_back(path);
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
