// The provider's answers built from the market snapshot stores alone: the index overview,
// real-time rows, rows of selected fields, sorted report pages, intraday trend points (also in
// the day-trend layout), the tick head and trend details.
#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <cstring>
#include <optional>

#include "foundation/CStockRecord.h"
#include "foundation/MarketType.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTableLock.h"
#include "marketdata/MarketTables.h"
#include "marketdata/RankingAnswers.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/SectorFiles.h"
#include "marketdata/SortKeys.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace marketdata::local_answers {
namespace {

using Record = std::array<std::byte, kSnapshotRecordBytes>;

constexpr std::size_t kTypeBlockAnswerBytes = 112;
constexpr std::size_t kPageRowBytes = 296;

// The first bytes of a store record that field rows and sorted pages use: the entry, the common
// block and the first 112 bytes of the type block.
constexpr std::size_t kSelectedRecordBytes = kTypeBlockOffset + kTypeBlockAnswerBytes;

std::span<const std::byte> Common(std::span<const std::byte> record) {
  return record.subspan(kCommonBlockOffset, kCommonBlockBytes);
}
std::span<const std::byte> TypeBlock(std::span<const std::byte> record, std::size_t length = kTypeBlockAnswerBytes) {
  return record.subspan(kTypeBlockOffset, length);
}

bool BodyCode(std::span<const std::byte> packet, foundation::StockCode& code) {
  platform::ByteReader reader(RequestBody(packet));
  return foundation::ReadStockCode(reader, code);
}

std::int32_t WordAt(std::span<const std::byte> bytes, std::size_t offset) {
  platform::ByteReader reader(bytes);
  std::int32_t value = 0;
  reader.Seek(offset);
  reader.ReadI32LE(value);
  return value;
}

// The instrument's data area and record; the number of trend points, or nothing.
std::optional<std::size_t> ReadArea(const foundation::StockCode& code, CByteBlock& area, Record& record) {
  CMarketStore* store = GetMarketStore(code.marketType);
  if (store == nullptr || !store->ReadData(code, area, record)) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(area.Length());
  if (length < kDataAreaHeadBytes) return std::nullopt;
  return (length - kDataAreaHeadBytes) / kStoreTrendPointBytes;
}

std::span<const std::byte> PointAt(const CByteBlock& area, std::size_t i) {
  return area.Bytes().subspan(kDataAreaHeadBytes + i * kStoreTrendPointBytes, kStoreTrendPointBytes);
}

// The instruments a field-row or page request selects, in the selector's order: each one's code,
// its record of the code tables where the selection looked it up (null where it did not), and
// the first kSelectedRecordBytes of its store record.
struct Selection {
  std::vector<foundation::StockCode> codes;
  std::vector<const foundation::CStockRecord*> stocks;
  std::vector<std::byte> records;

  std::size_t Size() const { return codes.size(); }
  std::span<const std::byte> Record(std::size_t i) const {
    return std::span<const std::byte>(records).subspan(i * kSelectedRecordBytes, kSelectedRecordBytes);
  }
  void Add(const foundation::StockCode& code, const foundation::CStockRecord* stock, std::span<const std::byte> record) {
    codes.push_back(code);
    stocks.push_back(stock);
    records.insert(records.end(), record.begin(), record.begin() + kSelectedRecordBytes);
  }
  void Truncate(std::size_t n) {
    if (n >= Size()) return;
    codes.resize(n);
    stocks.resize(n);
    records.resize(n * kSelectedRecordBytes);
  }
};

void AddStoreSlots(foundation::MarketType storeType, const std::function<bool(foundation::MarketType)>& wanted,
                   Selection& out) {
  CMarketStore* store = GetMarketStore(storeType);
  CByteBlock slots;
  int count = 0;
  if (store == nullptr || !store->ReadAll(slots, count)) return;
  out.codes.reserve(out.Size() + static_cast<std::size_t>(count));
  out.stocks.reserve(out.Size() + static_cast<std::size_t>(count));
  out.records.reserve(out.records.size() + static_cast<std::size_t>(count) * kSelectedRecordBytes);
  for (int i = 0; i < count; ++i) {
    const auto slot = slots.Bytes().subspan(static_cast<std::size_t>(i) * kStoreSlotBytes, kStoreSlotBytes);
    platform::ByteReader reader(slot);
    foundation::StockCode code;
    foundation::ReadStockCode(reader, code);
    if (code.IsNull() || !wanted(code.marketType)) continue;
    out.Add(code, nullptr, slot.subspan(foundation::StockCode::kSize));
  }
}

// The listed codes in their order (an instrument twice is there twice) whose store holds their
// record; a code the code tables do not hold is left out, as the store holds no record of it.
void AddListedCodes(const std::vector<foundation::StockCode>& codes, Selection& out) {
  const std::size_t first = out.Size();
  {
    MarketTablesReadLock tables;
    for (const foundation::StockCode& code : codes) {
      const foundation::CStockRecord* stock = code.IsNull() ? nullptr : FindStock(&code, false);
      if (stock == nullptr) continue;
      out.codes.push_back(code);
      out.stocks.push_back(stock);
    }
  }
  const std::size_t n = out.Size() - first;
  out.records.resize(out.Size() * kSelectedRecordBytes);
  std::vector<std::uint8_t> found(n, 0);
  const std::span<const foundation::StockCode> listed = std::span<const foundation::StockCode>(out.codes).subspan(first);
  const std::span<std::byte> records = std::span<std::byte>(out.records).subspan(first * kSelectedRecordBytes);
  // Each run of codes of one market type is read from its store at once.
  for (std::size_t begin = 0; begin < n;) {
    std::size_t end = begin + 1;
    while (end < n && listed[end].marketType == listed[begin].marketType) ++end;
    if (const CMarketStore* store = GetMarketStore(listed[begin].marketType)) {
      store->ReadListedRecords(listed.subspan(begin, end - begin), kSelectedRecordBytes,
                               records.subspan(begin * kSelectedRecordBytes), std::span<std::uint8_t>(found).subspan(begin));
    }
    begin = end;
  }
  // The codes whose store held no record close up.
  std::size_t kept = first;
  for (std::size_t i = 0; i < n; ++i) {
    if (found[i] == 0) continue;
    const std::size_t from = first + i;
    if (kept != from) {
      out.codes[kept] = out.codes[from];
      out.stocks[kept] = out.stocks[from];
      std::memcpy(out.records.data() + kept * kSelectedRecordBytes, out.records.data() + from * kSelectedRecordBytes,
                  kSelectedRecordBytes);
    }
    ++kept;
  }
  out.Truncate(kept);
}

// The instruments a selector names: listed codes (0x0800), a sector's members (0x0400), a market
// type (group below 0x1300), or a sub-type across the exchanges whose bits the selector sets.
Selection Select(std::int16_t selectorWord, std::int16_t codeCount, std::span<const std::byte> list) {
  const auto selector = static_cast<std::uint16_t>(selectorWord);
  Selection out;
  if (selector == 0x0800) {
    if (codeCount < 1) return out;
    platform::ByteReader reader(list);
    std::vector<foundation::StockCode> codes;
    codes.reserve(static_cast<std::size_t>(codeCount));
    for (int i = 0; i < codeCount; ++i) {
      foundation::StockCode code;
      if (!foundation::ReadStockCode(reader, code)) break;
      codes.push_back(code);
    }
    AddListedCodes(codes, out);
  } else if (selector == 0x0400) {
    platform::ByteReader reader(list);
    std::string name;
    if (!reader.Skip(4) || !reader.ReadGbkText(reader.Remaining(), name) || name.empty()) return out;
    std::vector<foundation::StockCode> codes;
    ReadSectorCodes(codes, name);
    AddListedCodes(codes, out);
  } else if (foundation::GetMarketGroup(selector) < 0x1300 ||
             foundation::GetMarketClass(selector) != foundation::kMarketClassStock) {
    // One market; only the stock class combines the markets of its exchanges by sub-type.
    AddStoreSlots(selector, [selector](foundation::MarketType type) { return type == selector; }, out);
  } else {
    const auto sub = foundation::GetMarketSubType(selector);
    auto wanted = [selector, sub](foundation::MarketType type) {
      return foundation::GetMarketSubType(type) == sub && (foundation::GetMarketExchange(type) & selector) != 0;
    };
    if ((selector & 0x0100) != 0) AddStoreSlots(0x1100, wanted, out);
    if ((selector & 0x0200) != 0) AddStoreSlots(0x1200, wanted, out);
  }
  out.Truncate(kMaxSortItems);
  return out;
}

// The reference value of each selected instrument's sort item for a column: the previous close or
// the base volume of its code-table record, the current volume of its common block, else 0.
std::vector<std::int32_t> References(std::uint16_t fieldId, const Selection& selection) {
  std::vector<std::int32_t> references(selection.Size(), 0);
  switch (fieldId) {
    case 10049: case 10050: case 10057: case 10059: case 10070:
    case 10060: case 10123: {
      const bool volume = fieldId == 10060 || fieldId == 10123;
      for (std::size_t i = 0; i < selection.Size(); ++i) {
        const foundation::CStockRecord* stock = selection.stocks[i];
        if (stock == nullptr) stock = FindStock(&selection.codes[i], false);
        if (stock != nullptr) references[i] = volume ? stock->BaseVolume() : stock->PreviousClose();
      }
      break;
    }
    case 10052:
      for (std::size_t i = 0; i < selection.Size(); ++i) references[i] = WordAt(Common(selection.Record(i)), 4);
      break;
    default: break;
  }
  return references;
}

// The 144-byte sort item of an instrument: its code, the reference value and the type block.
void FillSortItem(std::span<std::byte> item, const foundation::StockCode& code, std::int32_t reference,
                  std::span<const std::byte> record) {
  std::fill(item.begin(), item.end(), std::byte{0});
  platform::ByteWriter writer(item);
  writer.Seek(16);
  foundation::WriteStockCode(writer, code);
  writer.WriteI32LE(reference);
  writer.Seek(32);
  writer.WriteBytes(TypeBlock(record));
}

// The words of an item that the masks select, after its StockCode; the bytes written.
std::size_t SelectFields(platform::ByteWriter& writer, std::span<const std::byte> item,
                         std::span<const std::byte> common, std::uint32_t maskA, std::uint32_t maskB) {
  const std::size_t start = writer.Position();
  for (int bit = 0; bit < 32; ++bit) {
    if ((maskA & (1u << bit)) == 0 || bit >= 28) continue;
    std::int32_t value = 0;
    if (bit <= 11) value = WordAt(item, 32 + 4 * static_cast<std::size_t>(bit));
    else if (bit >= 16 && bit <= 21) value = WordAt(item, 96 + 4 * static_cast<std::size_t>(bit - 16));
    else if (bit == 26) value = WordAt(item, 136);
    writer.WriteI32LE(value);
  }
  for (int bit = 0; bit < 6; ++bit) {
    if ((maskB & (1u << bit)) == 0) continue;
    std::int32_t value = 0;
    if (bit <= 3) value = WordAt(common, 4 * static_cast<std::size_t>(bit));
    else if (bit == 5) value = WordAt(common, 20);
    writer.WriteI32LE(value);
  }
  // Bits that carry no value still take their place, at the end.
  const int empty = std::popcount(maskA & 0xF0000000u) + std::popcount(maskB & ~0x3Fu);
  writer.WriteZeros(static_cast<std::size_t>(empty) * 4);
  return writer.Position() - start;
}

}  // namespace

Answer AnswerIndexOverview(std::span<const std::byte> packet) {
  if (!packet.empty() && foundation::PacketTypeOf(packet) != 0x0101) return {};
  if (FindMarketTable(0x1100) == nullptr && FindMarketTable(0x1200) == nullptr) return {};
  Answer answer(84);
  platform::ByteWriter writer(answer);
  writer.WriteU16LE(ToWord(PacketType::IndexOverview));
  writer.Seek(16);
  writer.WriteI32LE(2);
  std::size_t at = 20;
  for (int kind : {18, 27}) {
    const foundation::CStockRecord* stock = GetIndexStock(kind);
    if (stock == nullptr || GetMarketStore(stock->Code().marketType) == nullptr) continue;
    writer.Seek(at);
    at += 32;
    foundation::WriteStockCode(writer, stock->Code());
    Record record{};
    if (!ReadStockSnapshot(stock->Code(), record)) continue;
    const auto t = TypeBlock(record);
    platform::ByteReader reader(t);
    auto word16 = [&](std::size_t offset) {
      std::uint16_t value = 0;
      reader.Seek(offset);
      reader.ReadU16LE(value);
      return value;
    };
    writer.WriteI32LE(WordAt(t, 12));
    writer.WriteI32LE(WordAt(t, 16));
    writer.WriteI32LE(WordAt(t, 20));
    for (std::size_t offset : {24, 26, 42, 44, 46, 58}) writer.WriteU16LE(word16(offset));
  }
  return answer;
}

Answer AnswerRealTime(std::span<const std::byte> packet) {
  platform::ByteReader reader(packet);
  foundation::RequestHeader head;
  if (!head.Read(reader) || head.count <= 0) return {};
  const std::size_t count = static_cast<std::size_t>(head.count);
  if (!ValidateRequest(packet, count * foundation::StockCode::kSize, 0)) return {};
  platform::ByteWriter rows;
  std::int16_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    foundation::StockCode code;
    if (!foundation::ReadStockCode(reader, code)) break;
    const std::size_t typeSize = GetRealTimeTypeSize(code);
    // A code without a store or row shape gets no row and is not counted.
    if (typeSize == 0 || GetMarketStore(code.marketType) == nullptr) continue;
    Record record{};
    const bool read = ReadStockSnapshot(code, record);
    foundation::WriteStockCode(rows, code);
    if (read) {
      rows.WriteBytes(Common(record));
      rows.WriteBytes(TypeBlock(record, typeSize));
    } else {
      rows.WriteZeros(kCommonBlockBytes + typeSize);
    }
    ++kept;
  }
  if (kept == 0) return {};
  Answer answer = EchoedAnswer(packet, 20 + rows.Size());
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteI16LE(kept);
  writer.Seek(20);
  writer.WriteBytes(rows.Bytes());
  return answer;
}

Answer AnswerFieldRows(std::span<const std::byte> packet) {
  if (!ValidateRequest(packet, 20, 0)) return {};
  const std::span<const std::byte> body = RequestBody(packet);
  platform::ByteReader reader(body);
  std::uint32_t maskA = 0;
  std::uint32_t maskB = 0;
  std::int16_t selector = 0;
  std::int16_t codeCount = 0;
  reader.ReadU32LE(maskA);
  reader.ReadU32LE(maskB);
  reader.ReadI16LE(selector);
  reader.ReadI16LE(codeCount);
  if (!reader.Ok()) return {};
  const Selection selected = Select(selector, codeCount, body.subspan(12));
  if (selected.Size() == 0) return {};
  const std::size_t itemSize = 8 + 4 * static_cast<std::size_t>(std::popcount(maskA) + std::popcount(maskB));
  // The answer has room for every slot of the selector's store; the rows left over stay zero.
  std::size_t rows = selected.Size();
  if (const CMarketStore* store = GetMarketStore(static_cast<std::uint16_t>(selector))) {
    rows = std::max(rows, store->EntryCount());
  }
  Answer answer = EchoedAnswer(packet, 28 + rows * itemSize);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteU32LE(maskA);
  writer.WriteU32LE(maskB);
  writer.WriteI32LE(static_cast<std::int32_t>(selected.Size() * itemSize));
  std::array<std::byte, kSortItemBytes> item{};
  for (std::size_t i = 0; i < selected.Size(); ++i) {
    FillSortItem(item, selected.codes[i], 0, selected.Record(i));
    foundation::WriteStockCode(writer, selected.codes[i]);
    SelectFields(writer, item, Common(selected.Record(i)), maskA, maskB);
  }
  return writer.Ok() ? answer : Answer{};
}

Answer AnswerSortedPage(std::span<const std::byte> packet) {
  if (!ValidateRequest(packet, 24, 0)) return {};
  const std::span<const std::byte> body = RequestBody(packet);
  platform::ByteReader reader(body);
  std::int16_t selector = 0, first = 0, rowCount = 0, descending = 0, codeCount = 0;
  std::uint16_t fieldId = 0;
  reader.ReadI16LE(selector);
  reader.ReadI16LE(first);
  reader.ReadI16LE(rowCount);
  reader.ReadI16LE(descending);
  reader.ReadU16LE(fieldId);
  reader.Seek(12);
  reader.ReadI16LE(codeCount);
  if (!reader.Ok() || first < 0 || rowCount < 1) return {};
  const Selection selected = Select(selector, codeCount, body.subspan(16));
  const int m = static_cast<int>(selected.Size());
  const int end = std::min(first + rowCount, m);
  const int rows = end - first;
  if (rows < 1) return {};

  const std::int32_t invalid = descending != 0 ? kInvalidKeyDescending : kInvalidKeyAscending;
  std::vector<std::int32_t> keys(selected.Size());
  {
    // The keys come from the sort items a batch at a time, in a buffer that stays in the cache.
    const std::vector<std::int32_t> references = References(fieldId, selected);
    constexpr std::size_t kBatch = 256;
    std::vector<std::byte> items(std::min(selected.Size(), kBatch) * kSortItemBytes);
    for (std::size_t begin = 0; begin < selected.Size(); begin += kBatch) {
      const std::size_t n = std::min(kBatch, selected.Size() - begin);
      for (std::size_t i = 0; i < n; ++i) {
        FillSortItem(std::span<std::byte>(items).subspan(i * kSortItemBytes, kSortItemBytes), selected.codes[begin + i],
                     references[begin + i], selected.Record(begin + i));
      }
      if (!ComputeSortKeys(fieldId, items, n, std::span<std::int32_t>(keys).subspan(begin, n), invalid)) return {};
    }
  }
  const auto valid = static_cast<int>(std::count_if(keys.begin(), keys.end(), [invalid](std::int32_t k) { return k != invalid; }));
  std::vector<std::int16_t> positions(selected.Size());
  for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<std::int16_t>(i);
  if (descending != 0) SortPositionsDescending(0, m - 1, positions, keys);
  else SortPositionsAscending(0, m - 1, positions, keys);

  Answer answer = EchoedAnswer(packet, 20 + kPageRowBytes * static_cast<std::size_t>(rows + 1));
  platform::ByteWriter writer(answer);
  writer.Seek(8);
  foundation::WriteStockCode(writer, selected.codes.front());
  writer.Seek(16);
  writer.WriteI16LE(static_cast<std::int16_t>(rows));
  // The number of rows of the whole sorted market or list.
  writer.WriteI16LE(static_cast<std::int16_t>(std::min(m, 0x7FFF)));
  writer.Seek(20);
  for (int at = first; at < end; ++at) {
    const auto one = static_cast<std::size_t>(positions[static_cast<std::size_t>(at)]);
    const foundation::StockCode& code = selected.codes[one];
    const std::size_t typeSize = GetRealTimeTypeSize(code);
    foundation::WriteStockCode(writer, code);
    if (at >= valid) {
      writer.WriteZeros(kCommonBlockBytes + typeSize);
      continue;
    }
    writer.WriteBytes(Common(selected.Record(one)));
    writer.WriteBytes(TypeBlock(selected.Record(one), std::min(typeSize, kTypeBlockAnswerBytes)));
  }
  return writer.Ok() ? answer : Answer{};
}

namespace {

// Every instrument of stock class of both exchanges that is no index, with its previous close
// and, where the store holds its row, the day's price, high, low and amount of that row.
std::vector<RankedInstrument> StoreRankedInstruments() {
  std::vector<RankedInstrument> all;
  for (const foundation::MarketType exchange : {0x1100, 0x1200}) {
    for (foundation::MarketType sub = 0; sub < 16; ++sub) {
      const auto type = static_cast<foundation::MarketType>(exchange | sub);
      if (foundation::IsIndexOrOtherStock(type)) continue;
      std::vector<foundation::CStockRecord*> stocks;
      GetStocksOfType(type, stocks);
      for (const foundation::CStockRecord* stock : stocks) {
        if (stock == nullptr) continue;
        RankedInstrument member{stock->Code(), stock->PreviousClose()};
        Record record{};
        if (GetMarketStore(type) != nullptr && ReadStockSnapshot(stock->Code(), record)) {
          // The row's type block: open, high, low, new price, volume, amount.
          const std::span<const std::byte> block = TypeBlock(record, 24);
          platform::ByteReader reader(block);
          std::int32_t open = 0;
          float amount = 0;
          reader.ReadI32LE(open);
          reader.ReadI32LE(member.high);
          reader.ReadI32LE(member.low);
          reader.ReadI32LE(member.price);
          reader.Seek(20);
          reader.ReadF32LE(amount);
          if (!reader.Ok() || member.price <= 0) member.price = member.high = member.low = 0;
          member.amount = reader.Ok() ? amount : 0.0;
        }
        all.push_back(member);
      }
    }
  }
  return all;
}

Answer ToAnswer(const std::string& text) {
  const auto* bytes = reinterpret_cast<const std::byte*>(text.data());
  return Answer(bytes, bytes + text.size());
}

}  // namespace

Answer AnswerBlockRanking(std::span<const std::byte> packet) {
  if (!ValidateRequest(packet, 48, kBlockRankingType)) return {};
  return ToAnswer(marketdata::AnswerBlockRanking(packet, StoreRankedInstruments(), 0));
}

Answer AnswerMinuteRanking(std::span<const std::byte> packet) {
  if (!ValidateRequest(packet, 10, kMinuteRankingType)) return {};
  return ToAnswer(marketdata::AnswerMinuteRanking(packet, StoreRankedInstruments(), 0));
}

Answer AnswerRanking(std::span<const std::byte> packet) {
  if (!ValidateRequest(packet, 8, kRankingType)) return {};
  return ToAnswer(marketdata::AnswerRanking(packet, StoreRankedInstruments(), 0));
}

Answer AnswerTrend(std::span<const std::byte> packet) {
  foundation::StockCode code;
  if (!ValidateRequest(packet, 8, 0) || !BodyCode(packet, code)) return {};
  CByteBlock area;
  Record record{};
  const auto points = ReadArea(code, area, record);
  if (!points) return {};
  const std::size_t n = std::min<std::size_t>(*points, 0x7FFF);
  Answer answer = EchoedAnswer(packet, 156 + n * 8);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteI16LE(static_cast<std::int16_t>(n));
  writer.Seek(20);
  writer.WriteBytes(Common(record));
  writer.WriteBytes(TypeBlock(record));
  for (std::size_t i = 0; i < n; ++i) {
    const auto point = PointAt(area, i);
    writer.WriteI32LE(WordAt(point, 0));
    writer.WriteI32LE(WordAt(point, 4));
  }
  return writer.Ok() ? answer : Answer{};
}

Answer AnswerDayTrendOfStore(std::span<const std::byte> packet) {
  foundation::StockCode code;
  if (!BodyCode(packet, code)) return {};
  CByteBlock area;
  Record record{};
  const auto points = ReadArea(code, area, record);
  if (!points) return {};
  const std::size_t n = std::min<std::size_t>(*points, 0x7FFF);
  const foundation::CStockRecord* stock = FindStock(&code, false);
  const std::int32_t previousClose = stock != nullptr ? stock->PreviousClose() : 0;
  const CMarketTable* table = GetMarketTable(code.marketType);
  Answer answer = EchoedAnswer(packet, kDayTrendPointsAt + n * kDayTrendPointBytes);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteI32LE(table != nullptr ? static_cast<std::int32_t>(table->Head().date) : 0);
  writer.WriteI32LE(previousClose);
  writer.WriteBytes(TypeBlock(record));
  writer.Seek(136);
  writer.WriteI32LE(static_cast<std::int32_t>(n));
  // Each minute: its price, the cumulative volume and the running average's distance from the
  // previous close in ten-thousandths.
  double volume = 0.0;
  double amount = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto point = PointAt(area, i);
    const std::int32_t price = WordAt(point, 0);
    const auto cumulative = static_cast<std::uint32_t>(WordAt(point, 4));
    if (cumulative > volume) {
      amount += static_cast<double>(price) * (cumulative - volume);
      volume = cumulative;
    }
    const double average = volume > 0.0 ? amount / volume : static_cast<double>(price);
    const float ratio = previousClose > 0 ? static_cast<float>((average / previousClose - 1.0) * 10000.0) : 0.0f;
    writer.Seek(kDayTrendPointsAt + i * kDayTrendPointBytes);
    writer.WriteI32LE(price);
    writer.WriteU32LE(cumulative);
    writer.WriteF32LE(ratio);
  }
  return writer.Ok() ? answer : Answer{};
}

Answer AnswerTrendVolumes(std::span<const std::byte> packet) {
  foundation::StockCode code;
  if (!ValidateRequest(packet, 8, 0x0303) || !BodyCode(packet, code)) return {};
  CByteBlock area;
  Record record{};
  const auto points = ReadArea(code, area, record);
  if (!points) return {};
  const std::size_t n = std::min<std::size_t>(*points, 0x7FFF);
  Answer answer = EchoedAnswer(packet, 20 + n * 8);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteI16LE(static_cast<std::int16_t>(n));
  writer.Seek(20);
  for (std::size_t i = 0; i < n; ++i) {
    const auto point = PointAt(area, i);
    writer.WriteI32LE(WordAt(point, 12));
    writer.WriteI32LE(WordAt(point, 16));
  }
  return writer.Ok() ? answer : Answer{};
}

Answer AnswerTrendValues(std::span<const std::byte> packet) {
  foundation::StockCode code;
  if (!ValidateRequest(packet, 8, 0x060B) || !BodyCode(packet, code)) return {};
  CByteBlock area;
  Record record{};
  const auto points = ReadArea(code, area, record);
  if (!points) return {};
  const std::size_t n = std::min<std::size_t>(*points, 0x7FFF);
  Answer answer = EchoedAnswer(packet, 20 + n * 4);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteI16LE(static_cast<std::int16_t>(n));
  writer.Seek(20);
  for (std::size_t i = 0; i < n; ++i) writer.WriteI32LE(WordAt(PointAt(area, i), 20));
  return writer.Ok() ? answer : Answer{};
}

Answer AnswerTickHead(std::span<const std::byte> packet) {
  foundation::StockCode code;
  if (!ValidateRequest(packet, 10, 0) || !BodyCode(packet, code)) return {};
  platform::ByteReader body(RequestBody(packet));
  std::int16_t wanted = 0;
  body.Seek(8);
  if (!body.ReadI16LE(wanted)) return {};
  CByteBlock area;
  Record record{};
  if (!ReadArea(code, area, record)) return {};
  const std::size_t units = static_cast<std::size_t>(area.Length()) / kTickRecordBytes;
  const std::size_t head = std::min(units, kStoreTickCount);
  const std::size_t n = std::min(static_cast<std::size_t>(std::clamp<int>(wanted, 0, 18)), head);
  if (n < 1) return {};
  Answer answer = EchoedAnswer(packet, 20 + n * kTickRecordBytes);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteI32LE(static_cast<std::int32_t>(n));
  // The head holds the newest trades oldest first; fewer asked for are the newest of them, so that
  // a trade list ends at the day's last trade.
  writer.WriteBytes(area.Bytes().subspan((head - n) * kTickRecordBytes, n * kTickRecordBytes));
  return writer.Ok() ? answer : Answer{};
}

Answer AnswerDetailItems(std::span<const std::byte> packet) {
  const std::uint16_t type = foundation::PacketTypeOf(packet);
  if (!foundation::IsDetailItemsType(type)) return {};
  foundation::StockCode code;
  if (!ValidateRequest(packet, 8, 0) || !BodyCode(packet, code)) return {};
  CByteBlock area;
  Record record{};
  const auto points = ReadArea(code, area, record);
  if (!points) return {};
  const std::size_t itemBytes = (type == 0x0703) ? 8 : (type == 0x0704) ? 12 : 16;
  const std::size_t n = std::min<std::size_t>(*points, 0xFFFF);
  Answer answer = EchoedAnswer(packet, 100 + n * itemBytes);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteBytes(TypeBlock(record, 80));
  writer.WriteU16LE(static_cast<std::uint16_t>(n));
  writer.Seek(100);
  for (std::size_t i = 0; i < n; ++i) {
    const auto point = PointAt(area, i);
    writer.WriteI32LE(WordAt(point, 0));
    writer.WriteI32LE(WordAt(point, 4));
    if (type == 0x0702 || type == 0x0705) {
      writer.WriteBytes(point.subspan(24, 6));
      writer.WriteZeros(2);
    } else if (type == 0x0704) {
      writer.WriteI32LE(WordAt(point, 32));
    } else if (type == 0x0706) {
      writer.WriteI32LE(WordAt(point, 12));
      writer.WriteI32LE(WordAt(point, 16));
    }
  }
  return writer.Ok() ? answer : Answer{};
}

}  // namespace marketdata::local_answers
