// The provider's answers read from the store's files: bars, ticks and the other indexed day files,
// the trend file of the day, the OTHER folder's files and finance records.
#include <QtCore/QFile>

#include <algorithm>
#include <array>
#include <utility>
#include <cstring>

#include "foundation/ServerCapabilities.h"
#include "marketdata/CIndexedDayFile.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/DayRecord.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/OrderFlowAnswers.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace marketdata::local_answers {
namespace {

// The largest whole file handed back in one answer.
constexpr std::int64_t kMaxAnswerFileBytes = std::int64_t{64} << 20;
constexpr std::size_t kFinanceFileRecordBytes = 160;

// The StockCode at a body offset; false when the body is too short.
bool BodyCode(std::span<const std::byte> packet, std::size_t offset, foundation::StockCode& code) {
  platform::ByteReader reader(RequestBody(packet));
  return reader.Seek(offset) && foundation::ReadStockCode(reader, code);
}

foundation::StockCode HeadCode(std::span<const std::byte> packet) {
  platform::ByteReader reader(packet);
  foundation::StockCode code;
  reader.Seek(8);
  foundation::ReadStockCode(reader, code);
  return code;
}

// The date of the code table of a market, or 0 without one.
std::uint32_t TableDate(foundation::MarketType type) {
  const CMarketTable* table = GetMarketTable(type);
  return table != nullptr ? static_cast<std::uint32_t>(table->Head().date) : 0;
}

bool TableExists(foundation::MarketType type) { return GetMarketTable(type) != nullptr; }

// A whole file of at most kMaxAnswerFileBytes; false when it cannot be read whole.
bool ReadWholeFile(const std::string& path, std::vector<std::byte>& out) {
  QFile file(QString::fromStdString(path));
  if (path.empty() || !file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  if (size <= 0 || size > kMaxAnswerFileBytes) return false;
  out.resize(static_cast<std::size_t>(size));
  return file.read(reinterpret_cast<char*>(out.data()), size) == size;
}

// The items of one day of an indexed day file; false when the file does not load or holds none.
bool ReadDayItems(const std::string& path, std::uint32_t tag, int key, int skip, int count,
                  std::uint32_t today, CByteBlock& items, std::vector<std::byte>* entry) {
  if (path.empty()) return false;
  CIndexedDayFile file;
  if (!file.Open(path, tag) || !file.Load()) return false;
  return file.ReadItems(&items, entry, key, skip, count, today) && items.HoldsData();
}

}  // namespace

Answer AnswerBars(std::span<const std::byte> packet) {
  if (!ValidateRequest(packet, foundation::BarRequestBody::kSize, 0)) return {};
  platform::ByteReader reader(RequestBody(packet));
  foundation::BarRequestBody body;
  if (!body.Read(reader) || body.wanted == 0) return {};
  if ((foundation::ServerCapabilityWord() & 0x2000) != 0 &&
      !foundation::IsServerPeriod(body.kind, body.units)) {
    return {};
  }
  const std::vector<DayRecord>* bars = CLocalDataProvider::ReadDayData(packet, body, 0, 0);
  if (bars == nullptr) return {};
  constexpr std::size_t kBarBytes = 32;
  Answer answer = EchoedAnswer(packet, 20 + bars->size() * kBarBytes);
  platform::ByteWriter writer(answer);
  writer.WriteU16LE(ToWord(PacketType::Bars));
  writer.Seek(16);
  writer.WriteI32LE(static_cast<std::int32_t>(bars->size()));
  for (const DayRecord& bar : *bars) {
    platform::ByteWriter full;
    bar.Write(full);
    writer.WriteBytes(full.Bytes().first(kBarBytes));
  }
  return writer.Ok() ? answer : Answer{};
}

Answer AnswerOrderFlow(std::span<const std::byte> packet) {
  // At most this many instruments in one list.
  constexpr std::size_t kMaxListed = 1024;
  platform::ByteReader headReader(packet);
  foundation::RequestHeader head;
  if (!head.Read(headReader) || (head.type != kOrderFlowType && head.type != kOrderFlowListType)) return {};
  std::vector<foundation::StockCode> codes;
  if (head.type == kOrderFlowType) {
    if (!ValidateRequest(packet, 0, 0)) return {};
    codes.push_back(HeadCode(packet));
  } else {
    if (!ValidateRequest(packet, 8, 0)) return {};
    platform::ByteReader body(RequestBody(packet));
    const std::size_t stated = static_cast<std::size_t>(std::max<std::int16_t>(head.count, 0));
    for (std::size_t n = 0; n < std::min(stated, kMaxListed); ++n) {
      foundation::StockCode code;
      if (!foundation::ReadStockCode(body, code)) break;
      codes.push_back(code);
    }
  }
  std::vector<std::pair<foundation::StockCode, OrderFlow>> flows;
  for (const foundation::StockCode& code : codes) {
    if (!TableExists(code.marketType) || FindStock(&code, false) == nullptr) continue;
    const std::uint32_t today = TableDate(code.marketType);
    CByteBlock trades;
    OrderFlow flow;
    if (ReadDayItems(GetDataFilePath(&code, kKindTicks), kDayFileTagTicks, static_cast<int>(today), -1, 0, today, trades,
                     nullptr)) {
      flow = OrderFlowOfTrades(trades.Bytes(), code.marketType, GetPriceUnitOfCode(&code));
    }
    flows.emplace_back(code, flow);
  }
  if (flows.empty()) return {};
  const std::size_t recordsAt = head.type == kOrderFlowType ? 20 : 24;
  const std::size_t records = head.type == kOrderFlowType ? 1 : flows.size();
  Answer answer = EchoedAnswer(packet, recordsAt + records * kOrderFlowRecordBytes);
  platform::ByteWriter writer(answer);
  if (head.type == kOrderFlowListType) {
    writer.Seek(20);
    writer.WriteI32LE(static_cast<std::int32_t>(records));
  }
  for (std::size_t n = 0; n < records; ++n) {
    WriteOrderFlowRecord(flows[n].first, flows[n].second,
                         std::span<std::byte>(answer).subspan(recordsAt + n * kOrderFlowRecordBytes).first<kOrderFlowRecordBytes>());
  }
  return answer;
}

Answer AnswerTicks(std::span<const std::byte> packet) {
  platform::ByteReader headReader(packet);
  foundation::RequestHeader head;
  if (!head.Read(headReader)) return {};

  const std::size_t minimum = head.type == 0x0604 ? 16 : 8;
  foundation::StockCode code;
  if (!ValidateRequest(packet, minimum, 0) || !BodyCode(packet, 0, code)) return {};
  if (!TableExists(code.marketType)) return {};
  const std::uint32_t today = TableDate(code.marketType);
  int key = static_cast<int>(today);
  int skip = -1;
  int count = 0;
  if (head.type == 0x0604) {
    platform::ByteReader body(RequestBody(packet));
    std::uint16_t skipField = 0;
    std::uint16_t countField = 0;
    std::int32_t date = 0;
    body.Seek(8);
    body.ReadU16LE(skipField);
    body.ReadU16LE(countField);
    body.ReadI32LE(date);
    if (!body.Ok()) return {};
    if (date > 0) key = date;
    if (countField > 0) {
      skip = skipField;
      count = countField;
    }
  }
  CByteBlock ticks;
  const std::string path = GetDataFilePath(&code, kKindTicks);
  const bool haveTicks = ReadDayItems(path, kDayFileTagTicks, key, skip, count, today, ticks, nullptr);
  const std::size_t n = haveTicks ? static_cast<std::size_t>(ticks.Length()) / kTickRecordBytes : 0;

  if (head.type != 0x0305) {
    if (n == 0) return {};
    Answer answer = EchoedAnswer(packet, 20 + n * kTickRecordBytes);
    platform::ByteWriter writer(answer);
    writer.Seek(16);
    writer.WriteI32LE(static_cast<std::int32_t>(n));
    writer.WriteBytes(ticks.Bytes().first(n * kTickRecordBytes));
    return answer;
  }

  std::array<std::byte, kSnapshotRecordBytes> record{};
  if (!ReadStockSnapshot(code, record)) return {};
  if (n == 0) {
    platform::ByteReader type(std::span<const std::byte>(record).subspan(kTypeBlockOffset));
    std::int32_t price = 0;
    std::uint32_t volume = 0;
    float amount = 0;
    type.Seek(12);
    type.ReadI32LE(price);
    type.ReadU32LE(volume);
    type.ReadF32LE(amount);
    if (amount <= 0.0005f && volume == 0 && price < 1) return {};
  }
  Answer answer = EchoedAnswer(packet, 156 + n * kTickRecordBytes);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteBytes(std::span<const std::byte>(record).subspan(kCommonBlockOffset, kCommonBlockBytes));
  writer.WriteBytes(std::span<const std::byte>(record).subspan(kTypeBlockOffset, 112));
  writer.WriteI32LE(static_cast<std::int32_t>(n));
  if (n > 0) writer.WriteBytes(ticks.Bytes().first(n * kTickRecordBytes));
  return writer.Ok() ? answer : Answer{};
}

namespace {

// A stored book record (the 0x0602 layout, 96 bytes) as a Hong Kong bid/ask record (84 bytes): the
// time, the day's volume and the price, the best bid and ask prices, then five volumes a side.
void WriteHongKongBookRecord(std::span<const std::byte> item, platform::ByteWriter& writer) {
  platform::ByteReader reader(item);
  std::int16_t time = 0;
  std::uint32_t volume = 0;
  std::int32_t price = 0;
  reader.ReadI16LE(time);
  reader.Seek(4);
  reader.ReadU32LE(volume);
  reader.ReadI32LE(price);
  writer.WriteI16LE(time);
  writer.WriteZeros(2);
  writer.WriteU32LE(volume);
  writer.WriteI32LE(price);
  writer.WriteZeros(4);
  std::int32_t value = 0;
  reader.Seek(16);
  reader.ReadI32LE(value);
  writer.WriteI32LE(value);  // best bid
  reader.Seek(56);
  reader.ReadI32LE(value);
  writer.WriteI32LE(value);  // best ask
  for (const std::size_t side : {std::size_t{20}, std::size_t{60}}) {
    for (std::size_t level = 0; level < 5; ++level) {
      reader.Seek(side + 8 * level);
      reader.ReadI32LE(value);
      writer.WriteI32LE(value);
    }
  }
  writer.WriteZeros(20);
}

// A stored book record of a futures or foreign-market instrument (its open interest in bytes
// 12-15) as a futures bid/ask record (58 bytes): the time, the day's volume, the price, the open
// interest, the best bid and ask with their volumes, the open interest of reference (the record
// before's) and four counters the store does not keep.
void WriteFuturesBookRecord(std::span<const std::byte> item, std::int32_t referenceInterest,
                            platform::ByteWriter& writer) {
  platform::ByteReader reader(item);
  std::int16_t time = 0;
  std::uint32_t volume = 0;
  std::int32_t price = 0;
  std::int32_t interest = 0;
  reader.ReadI16LE(time);
  reader.Seek(4);
  reader.ReadU32LE(volume);
  reader.ReadI32LE(price);
  reader.ReadI32LE(interest);
  writer.WriteI16LE(time);
  writer.WriteU32LE(volume);
  writer.WriteI32LE(price);
  writer.WriteZeros(8);
  writer.WriteI32LE(interest);
  for (const std::size_t at : {std::size_t{16}, std::size_t{56}}) {
    std::int32_t levelPrice = 0;
    std::int32_t levelVolume = 0;
    reader.Seek(at);
    reader.ReadI32LE(levelPrice);
    reader.ReadI32LE(levelVolume);
    writer.WriteI32LE(levelPrice);
    writer.WriteI32LE(levelVolume);
  }
  writer.WriteI32LE(referenceInterest);
  writer.WriteZeros(16);
}

std::int32_t StoredOpenInterest(std::span<const std::byte> item) {
  platform::ByteReader reader(item);
  std::int32_t interest = 0;
  reader.Seek(12);
  reader.ReadI32LE(interest);
  return interest;
}

}  // namespace

Answer AnswerHistoryTrend(std::span<const std::byte> packet) {
  foundation::StockCode code;
  const std::uint16_t type = foundation::PacketTypeOf(packet);
  std::size_t recordBytes = 0;
  switch (type) {
    case 0x0602: recordBytes = kBookRecordBytes; break;
    case 0x0607: recordBytes = kHongKongBookRecordBytes; break;
    case 0x0608: recordBytes = kFuturesBookRecordBytes; break;
    default: return {};
  }
  if (!ValidateRequest(packet, 16, type) || !BodyCode(packet, 0, code)) return {};
  if (!TableExists(code.marketType)) return {};
  platform::ByteReader body(RequestBody(packet));
  std::uint16_t skip = 0;
  std::uint16_t count = 0;
  std::int32_t date = 0;
  body.Seek(8);
  body.ReadU16LE(skip);
  body.ReadU16LE(count);
  body.ReadI32LE(date);
  if (!body.Ok()) return {};
  CByteBlock items;
  std::vector<std::byte> entry;
  const int readSkip = count == 0 ? -1 : skip;
  if (!ReadDayItems(GetDataFilePath(&code, kKindHistoryTrend), kDayFileTagHistoryTrend, date,
                    readSkip, count, TableDate(code.marketType), items, &entry)) {
    return {};
  }
  const std::size_t n = static_cast<std::size_t>(items.Length()) / kBookRecordBytes;
  if (n == 0) return {};
  std::uint32_t dayKey = 0;
  platform::ByteReader entryReader(entry);
  entryReader.Seek(4);
  entryReader.ReadU32LE(dayKey);
  Answer answer = EchoedAnswer(packet, 28 + n * recordBytes);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteU16LE(skip);
  writer.WriteU16LE(count);
  writer.WriteU32LE(dayKey);
  writer.WriteI32LE(static_cast<std::int32_t>(n));
  const std::span<const std::byte> stored = items.Bytes().first(n * kBookRecordBytes);
  if (type == 0x0602) {
    writer.WriteBytes(stored);
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      const std::span<const std::byte> item = stored.subspan(i * kBookRecordBytes, kBookRecordBytes);
      if (type == 0x0607) {
        WriteHongKongBookRecord(item, writer);
      } else {
        const std::span<const std::byte> before = i > 0 ? stored.subspan((i - 1) * kBookRecordBytes, kBookRecordBytes) : item;
        WriteFuturesBookRecord(item, StoredOpenInterest(before), writer);
      }
    }
  }
  return writer.Ok() ? answer : Answer{};
}

namespace {

// The date one month (one year) before a YYYYMMDD date, as YYYYMMDD.
std::uint32_t MonthsBefore(std::uint32_t date, int months) {
  int year = static_cast<int>(date / 10000);
  int month = static_cast<int>(date / 100 % 100) - months;
  while (month < 1) {
    month += 12;
    --year;
  }
  return static_cast<std::uint32_t>(std::max(year, 0)) * 10000 + static_cast<std::uint32_t>(month) * 100 + date % 100;
}

// The average close of the newest n bars (of all when fewer), rounded to the price unit.
std::int32_t AverageClose(const std::vector<DayRecord>& bars, std::size_t n) {
  n = std::min(n, bars.size());
  if (n == 0) return 0;
  std::int64_t sum = 0;
  for (std::size_t i = bars.size() - n; i < bars.size(); ++i) sum += bars[i].close;
  return static_cast<std::int32_t>((sum + static_cast<std::int64_t>(n / 2)) / static_cast<std::int64_t>(n));
}

// The highest high and the lowest low of the bars dated after `after`; 0 and 0 without one.
std::pair<std::int32_t, std::int32_t> HighLowAfter(const std::vector<DayRecord>& bars, std::uint32_t after) {
  std::int32_t high = 0;
  std::int32_t low = 0;
  bool any = false;
  for (const DayRecord& bar : bars) {
    if (bar.date <= after || IsMinuteDate(bar.date)) continue;
    high = any ? std::max(high, bar.high) : bar.high;
    low = any ? std::min(low, bar.low) : bar.low;
    any = true;
  }
  return {high, low};
}

}  // namespace

Answer AnswerDayStatistics(std::span<const std::byte> packet) {
  if (!ValidateRequest(packet, 0, 0x0606)) return {};
  // An instrument the store does not hold gets the statistics of no trading: zeros.
  Answer answer = EchoedAnswer(packet, kDayStatisticsAnswerBytes);
  foundation::StockCode code;
  std::array<std::byte, kSnapshotRecordBytes> record{};
  if (!ValidateRequest(packet, 8, 0x0606) || !BodyCode(packet, 0, code) || !TableExists(code.marketType) ||
      !ReadStockSnapshot(code, record)) {
    return answer;
  }
  platform::ByteReader common(std::span<const std::byte>(record).subspan(kCommonBlockOffset));
  std::uint16_t minutes = 0;
  std::int32_t trades = 0;
  common.ReadU16LE(minutes);
  common.Seek(20);
  common.ReadI32LE(trades);
  platform::ByteReader type(std::span<const std::byte>(record).subspan(kTypeBlockOffset));
  std::int32_t price = 0;
  std::uint32_t volume = 0;
  float amount = 0;
  type.Seek(12);
  type.ReadI32LE(price);
  type.ReadU32LE(volume);
  type.ReadF32LE(amount);
  std::vector<DayRecord> bars;
  ReadBarFile(GetDataFilePath(&code, kKindDayBars), bars);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteI32LE(minutes);
  writer.WriteU32LE(volume);
  writer.WriteF32LE(amount);
  writer.WriteI32LE(price);
  writer.WriteI32LE(trades);
  for (const std::size_t days : {std::size_t{10}, std::size_t{20}, std::size_t{50}}) writer.WriteI32LE(AverageClose(bars, days));
  const std::uint32_t newest = bars.empty() ? 0 : bars.back().date;
  for (const int months : {1, 12}) {
    const auto [high, low] = bars.empty() ? std::pair<std::int32_t, std::int32_t>{0, 0} : HighLowAfter(bars, MonthsBefore(newest, months));
    writer.WriteI32LE(high);
    writer.WriteI32LE(low);
  }
  return writer.Ok() ? answer : Answer{};
}

Answer AnswerLimitPrices(std::span<const std::byte> packet) {
  foundation::StockCode code;
  if (!ValidateRequest(packet, 8, 0x0207) || !BodyCode(packet, 0, code)) return {};
  const foundation::CStockRecord* stock = FindStock(&code, false);
  if (stock == nullptr) return {};
  const auto [upper, lower] = LimitPrices(code.marketType, stock->PreviousClose());
  Answer answer = EchoedAnswer(packet, kLimitPriceAnswerBytes);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteI32LE(1);
  foundation::WriteStockCode(writer, code);
  writer.WriteI32LE(upper);
  writer.WriteI32LE(lower);
  return writer.Ok() ? answer : Answer{};
}

Answer AnswerDayRecords16(std::span<const std::byte> packet) {
  foundation::StockCode code;
  if (!ValidateRequest(packet, 8, 0x0605) || !BodyCode(packet, 0, code)) return {};
  if (!TableExists(code.marketType)) return {};
  constexpr std::size_t kItemBytes = 16;
  const std::uint32_t today = TableDate(code.marketType);
  CByteBlock items;
  if (!ReadDayItems(GetDataFilePath(&code, kKindDayRecords16), kDayFileTagRecords16,
                    static_cast<int>(today), -1, 0, today, items, nullptr)) {
    return {};
  }
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(items.Length()) / kItemBytes, 0xFFFF);
  if (n == 0) return {};
  Answer answer = EchoedAnswer(packet, 20 + n * kItemBytes);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteU16LE(static_cast<std::uint16_t>(n));
  writer.Seek(20);
  writer.WriteBytes(items.Bytes().first(n * kItemBytes));
  return writer.Ok() ? answer : Answer{};
}

Answer AnswerGenFile(std::span<const std::byte> packet) {
  if (!ValidateRequest(packet, 8, 0x0205)) return {};
  platform::ByteReader body(RequestBody(packet));
  std::uint16_t marketType = 0;
  std::int16_t first = 0;
  std::int16_t second = 0;
  std::int16_t number = 0;
  body.ReadU16LE(marketType);
  body.ReadI16LE(first);
  body.ReadI16LE(second);
  body.ReadI16LE(number);
  if (!body.Ok() || first < 1 || second == 0) return {};
  const std::string folder = GetOtherFilePath(marketType, kKindOtherGen);
  if (folder.empty()) return {};
  std::vector<std::byte> file;
  if (!ReadWholeFile(folder + std::to_string(number), file)) return {};
  if (file.size() < foundation::kEchoBytes || file.size() % 16 != 8) return {};
  foundation::CopyRequestHead(packet, file);
  return file;
}

Answer AnswerTendFile(std::span<const std::byte> packet) {
  if (!ValidateRequest(packet, 12, 0x0304) && !ValidateRequest(packet, 12, 0x0309)) return {};
  platform::ByteReader body(RequestBody(packet));
  std::int32_t value = 0;
  body.Seek(8);
  if (!body.ReadI32LE(value) || value >= 1) return {};
  const foundation::StockCode code = HeadCode(packet);
  std::vector<std::byte> file;
  // A store that kept no trend of the day has today's minutes in its snapshot.
  if (!ReadWholeFile(GetDataFilePath(&code, kKindTrendOfDay), file)) return value == 0 ? AnswerDayTrendOfStore(packet) : Answer{};
  if (file.size() < foundation::kEchoBytes) return {};
  foundation::CopyRequestHead(packet, file);
  return file;
}

Answer AnswerFinance(std::span<const std::byte> packet) {
  if (!ValidateRequest(packet, 0, 0x0802)) return {};
  const foundation::StockCode code = HeadCode(packet);
  std::vector<std::byte> file;
  if (!ReadWholeFile(GetDataFilePath(&code, kKindFinance), file)) return {};
  const std::size_t n = std::min<std::size_t>(file.size() / kFinanceFileRecordBytes, 0x7FFF);
  if (n < 1) return {};
  Answer answer = EchoedAnswer(packet, 20 + n * kFinanceFileRecordBytes);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteI16LE(static_cast<std::int16_t>(n));
  writer.Seek(20);
  writer.WriteBytes(std::span<const std::byte>(file).first(n * kFinanceFileRecordBytes));
  return writer.Ok() ? answer : Answer{};
}

Answer AnswerMss(std::span<const std::byte> packet) {
  if (!ValidateRequest(packet, 138, 0x0901)) return {};
  const std::span<const std::byte> body = RequestBody(packet);
  platform::ByteReader reader(body);
  std::int32_t markets = 0;
  reader.Seek(132);
  reader.ReadI32LE(markets);
  // The big-order tables ask in their own form: u16 18 first, the levels at 4 and 6, 128 bytes
  // kept from 8, the market count 1 at 136 and its market type at 140.
  std::uint16_t form = 0;
  platform::ByteReader formReader(body);
  formReader.ReadU16LE(form);
  if (markets == 0 && form == 18 && body.size() >= 142) {
    reader.Seek(136);
    reader.ReadI32LE(markets);
  }
  // The market list must lie inside the packet.
  if (!reader.Ok() || markets < 1 || static_cast<std::size_t>(markets) > reader.Remaining() / 2) {
    return {};
  }
  CByteBlock all;
  for (std::int32_t i = 0; i < markets; ++i) {
    std::uint16_t marketType = 0;
    reader.ReadU16LE(marketType);
    CByteBlock records;
    if (ReadMssRecords(records, marketType)) all.Append(records.Bytes());
  }
  const std::size_t n = static_cast<std::size_t>(all.Length()) / kMssRecordBytes;
  if (n == 0) return {};
  Answer answer = EchoedAnswer(packet, 148 + n * kMssRecordBytes);
  platform::ByteWriter writer(answer);
  writer.Seek(16);
  writer.WriteBytes(body.subspan(4, 128));
  writer.WriteI32LE(static_cast<std::int32_t>(n));
  writer.WriteBytes(all.Bytes().first(n * kMssRecordBytes));
  return writer.Ok() ? answer : Answer{};
}

}  // namespace marketdata::local_answers
