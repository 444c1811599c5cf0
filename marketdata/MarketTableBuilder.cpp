#include "marketdata/MarketTableBuilder.h"

#include <algorithm>

#include "foundation/AsciiText.h"
#include "foundation/MarketAccess.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/DataFolders.h"
#include "marketdata/MarketTableLock.h"
#include "marketdata/MarketTables.h"
#include "marketdata/PinyinInitials.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::size_t kTypeNameSlotBytes = 19;  // a slot ends with its zero byte
constexpr std::size_t kTypeNameKeptBytes = 18;

// Trims a type-name slot: blanks at both ends removed, at most 18 bytes kept; an empty result
// leaves the slot as it was.
void TrimTypeName(std::string& slot) {
  std::string gbk = platform::Utf8ToGbk(slot);
  gbk.resize(platform::GbkPrefixLength(gbk, kTypeNameSlotBytes));
  std::string_view trimmed = TrimWhiteSpace(gbk);
  trimmed = trimmed.substr(0, platform::GbkPrefixLength(trimmed, kTypeNameKeptBytes));
  if (trimmed.empty()) return;
  slot = platform::GbkToUtf8(trimmed);
}

bool IsBuildable(const CMarketTable& parsed) {
  const MarketTableHead& head = parsed.Head();
  if (head.date <= 0) return false;
  if (head.entryCount < 1 || head.entryCount > MarketTableHead::kMaxEntries - 1) return false;
  const MarketTypeEntry& last = head.entries[static_cast<std::size_t>(head.entryCount - 1)];
  return last.firstIndex + last.stockCount > 0;
}

}  // namespace

bool ParseMarketRecord(std::span<const std::byte> record, ParsedMarketRecord& out) {
  MarketRecordView view;
  if (!ReadMarketRecordView(record, view)) return false;
  ParsedMarketRecord parsed;
  const auto headBytes = record.first(kMarketRecordHeadBytes +
                                      std::size_t(view.entryCount) * MarketTypeEntry::kSize);
  parsed.head.assign(headBytes.begin(), headBytes.end());
  platform::ByteReader reader(record);
  std::uint16_t type = 0;
  reader.Skip(MarketTableHead::kNameBytes);
  reader.ReadU16LE(type);
  parsed.marketType = type;
  reader.Seek(view.instrumentsOffset);
  parsed.instruments.resize(static_cast<std::size_t>(view.instrumentCount));
  for (ParsedInstrument& instrument : parsed.instruments) {
    std::span<const std::byte> name;
    reader.ReadBytes(CStockRecord::kNameBytes, name);
    ReadStockCode(reader, instrument.code);
    reader.ReadI32LE(instrument.previousClose);
    reader.ReadI32LE(instrument.baseVolume);
    if (!reader.Ok()) return false;
    instrument.name = platform::GbkFieldToUtf8(name);
    const std::string_view gbkName(reinterpret_cast<const char*>(name.data()), name.size());
    instrument.secondName =
        AbbreviationText(BuildPinyinAbbreviationGbk(gbkName, CStockRecord::kNameBytes));
  }
  out = std::move(parsed);
  return true;
}

int ApplyMarketRecord(const ParsedMarketRecord& record, CMarketTable** result) {
  MarketTablesWriteLock lock;
  if (result != nullptr) *result = nullptr;

  CMarketTable* table = FindMarketTable(GetMarketGroup(record.marketType));
  if (table == nullptr) {
    auto created = std::make_unique<CMarketTable>(record.marketType);
    CMarketTable* raw = created.get();
    if (!RegisterMarketTable(created)) return 0;
    table = raw;
  }

  CMarketTable parsed(table->Key());
  if (parsed.ParseHead(record.head) < 0 || !IsBuildable(parsed)) return 0;
  table->ParseHead(record.head);

  MarketTableHead& head = table->Head();
  for (std::string& slot : head.typeNames) TrimTypeName(slot);

  const int entryCount = head.entryCount;
  int count = 0;
  if (entryCount >= 1 && entryCount <= MarketTableHead::kMaxEntries) {
    const MarketTypeEntry& last = head.entries[static_cast<std::size_t>(entryCount - 1)];
    count = last.firstIndex + last.stockCount;
  }
  const int given = static_cast<int>(record.instruments.size());
  if (given != count) count = given;
  if (result != nullptr) *result = table;
  if (count <= 0) return 1;
  if (!table->PrepareStocks(count)) return 0;

  std::vector<StockCode> codes;
  codes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) codes.push_back(record.instruments[static_cast<std::size_t>(i)].code);
  std::vector<std::unique_ptr<CStockRecord>> list = table->TakeStocks(codes);

  for (int i = 0; i < count; ++i) {
    const ParsedInstrument& instrument = record.instruments[static_cast<std::size_t>(i)];
    std::unique_ptr<CStockRecord>& stock = list[static_cast<std::size_t>(i)];
    if (!stock) stock = table->NewRecord();
    stock->SetCode(instrument.code);
    stock->SetName(instrument.name);
    stock->SetPreviousClose(instrument.previousClose);
    stock->SetBaseVolume(instrument.baseVolume);
    stock->SetSecondName(instrument.secondName);
    if (foundation::IsMarketTypeRestricted(stock->Code().marketType)) {
      stock->SetCode(StockCode());
      stock->SetName("");
    }
    table->AddToIndexes(stock->GetCodeText(), stock->GetName(), stock->GetSecondName(), i);
  }
  table->ReplaceStocks(std::move(list));
  return 1;
}

int BuildMarketTables(std::span<const std::byte> record, CMarketTable** table) {
  if (table != nullptr) *table = nullptr;
  ParsedMarketRecord parsed;
  if (!ParseMarketRecord(record, parsed)) return 0;
  return ApplyMarketRecord(parsed, table);
}

}  // namespace marketdata
