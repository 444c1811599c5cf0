// Saving server answers into the local store, so that the provider can answer the same requests
// later from disk: real-time rows into the snapshot stores, trend and tick data into the data
// areas and the indexed day files, the trend file of the day, finance records and the OTHER
// folder's files; whole bar series into the bar files.
//
// Answers are untrusted: a count that its bytes do not hold stores nothing, and every file is
// written whole, so that a failed write leaves the old file as it was.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <mutex>

#include "foundation/CStockRecord.h"
#include "foundation/RunLog.h"
#include "foundation/ServerCapabilities.h"
#include "marketdata/AnswerHooks.h"
#include "marketdata/CIndexedDayFile.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/StockLookup.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace marketdata {
namespace {

using Bytes = std::span<const std::byte>;

constexpr std::size_t kTrendPointLimit = 1441;
constexpr std::size_t kTrendWorkBytes = kDataAreaHeadBytes + kStoreTrendPointBytes * kTrendPointLimit;  // 52308

struct HookState {
  std::mutex mutex;
  AnswerHook receivedFile;
  AnswerHook commentary;
  AnswerHook barCache;
  MonitorStartHook monitor;
};

HookState& Hooks() {
  static HookState state;
  return state;
}

template <class Hook>
Hook HookCopy(Hook HookState::*member) {
  std::lock_guard lock(Hooks().mutex);
  return Hooks().*member;
}

std::int32_t I32At(Bytes bytes, std::size_t offset) {
  platform::ByteReader reader(bytes);
  std::int32_t value = 0;
  reader.Seek(offset);
  reader.ReadI32LE(value);
  return value;
}

std::int16_t I16At(Bytes bytes, std::size_t offset) {
  platform::ByteReader reader(bytes);
  std::int16_t value = 0;
  reader.Seek(offset);
  reader.ReadI16LE(value);
  return value;
}

// `count` records of `size` bytes from `offset`, or nothing when the answer does not hold them.
bool RecordsAt(Bytes answer, std::size_t offset, std::int64_t count, std::size_t size, Bytes& out) {
  if (count <= 0 || offset > answer.size()) return false;
  const std::size_t available = (answer.size() - offset) / size;
  if (static_cast<std::uint64_t>(count) > available) return false;
  out = answer.subspan(offset, static_cast<std::size_t>(count) * size);
  return true;
}

// The instrument of an answer's StockCode (byte 8) in the code tables, or null.
const foundation::CStockRecord* LookupAnswerStock(Bytes answer) {
  if (answer.empty()) {
    foundation::WriteRunLog("实时数据保存:数据头错误");
    return nullptr;
  }
  platform::ByteReader reader(answer);
  foundation::StockCode code;
  if (!reader.Seek(8) || !foundation::ReadStockCode(reader, code) || code.marketType == 0) return nullptr;
  return FindStock(&code, false);
}

bool WriteSnapshotPart(const foundation::StockCode& code, Bytes data, std::size_t offset) {
  CMarketStore* store = GetMarketStore(code.marketType);
  if (store == nullptr || data.empty()) return false;
  return store->WriteRecordPart(code, data, offset);
}

// The points of a day of the code's market type, and the capacity of its data area.
std::size_t TrendPointsOfDay(foundation::MarketType type) {
  const MarketTypeEntry* entry = GetMarketTypeEntry(type);
  const int minutes = entry != nullptr ? entry->tradingMinutes : 0;
  if (minutes > 241) return static_cast<std::size_t>(std::min(minutes, 1440)) + 1;
  return 241;
}

// Writes the snapshot blocks (when given) and the tick head or the trend points of an instrument.
bool WriteTrendBlock(const foundation::StockCode& code, Bytes typeBlock, Bytes commonBlock, Bytes heads,
                     std::size_t headCount, Bytes points, std::size_t pointCount) {
  CMarketStore* store = GetMarketStore(code.marketType);
  if (store == nullptr) return false;
  if (!typeBlock.empty()) {
    WriteSnapshotPart(code, typeBlock.first(std::min(typeBlock.size(), GetRealTimeTypeSize(code))), 24);
    if (!commonBlock.empty()) WriteSnapshotPart(code, commonBlock.first(kCommonBlockBytes), 0);
  }
  const std::size_t perDay = TrendPointsOfDay(code.marketType);
  const std::size_t capacity = kDataAreaHeadBytes + kStoreTrendPointBytes * perDay;
  CByteBlock& work = GetThreadWorkspace().work;
  if (work.Length() < static_cast<std::int32_t>(kTrendWorkBytes) && !work.Allocate(kTrendWorkBytes)) return false;
  std::fill_n(work.Data(), capacity, std::byte{0});
  std::size_t written = 0;
  if (headCount > 0 && !heads.empty()) {
    const std::size_t bytes = headCount * kTickRecordBytes;
    const std::size_t keep = std::min(bytes, kDataAreaHeadBytes);
    std::memcpy(work.Data(), heads.data() + (bytes - keep), keep);
  } else {
    if (points.empty() || pointCount == 0) return false;
    written = std::min(perDay, pointCount);
    std::memcpy(work.Data() + kDataAreaHeadBytes, points.data(), written * kStoreTrendPointBytes);
  }
  store->WriteData(code, work.Bytes().first(kDataAreaHeadBytes + kStoreTrendPointBytes * written), capacity);
  return true;
}

// One field copy of a point answer: bytes of a record into a point.
struct FieldCopy {
  std::size_t from;
  std::size_t to;
  std::size_t width;
};

void SaveTrendAnswer(Bytes answer, std::uint16_t type) {
  const foundation::CStockRecord* stock = LookupAnswerStock(answer);
  if (stock == nullptr) return;
  const foundation::StockCode code = stock->Code();
  if (type == 0x0603) {
    Bytes heads;
    const std::int32_t count = I32At(answer, 16);
    if (RecordsAt(answer, 20, count, kTickRecordBytes, heads)) {
      WriteTrendBlock(code, {}, {}, heads, static_cast<std::size_t>(count), {}, 0);
    }
    return;
  }
  std::int64_t n = 0;
  std::size_t from = 0;
  std::size_t size = 0;
  std::vector<FieldCopy> fields;
  bool detail = false;
  switch (type) {
    case 0x0301: case 0x0302: case 0x0E06: case 0x0F06:
      n = I16At(answer, 16); from = 156; size = 8; fields = {{0, 0, 4}, {4, 4, 4}};
      break;
    case 0x0303: n = I16At(answer, 16); from = 20; size = 8; fields = {{0, 12, 4}, {4, 16, 4}}; break;
    case 0x060B: n = I16At(answer, 16); from = 20; size = 4; fields = {{0, 20, 4}}; break;
    case 0x0702: case 0x0705:
      size = 16; fields = {{0, 0, 4}, {4, 4, 4}, {8, 24, 2}, {10, 26, 2}, {12, 28, 2}}; detail = true;
      break;
    case 0x0703: size = 8; fields = {{0, 0, 4}, {4, 4, 4}}; detail = true; break;
    case 0x0704: size = 12; fields = {{0, 0, 4}, {4, 4, 4}, {8, 32, 4}}; detail = true; break;
    case 0x0706: size = 16; fields = {{0, 0, 4}, {4, 4, 4}, {8, 12, 4}, {12, 16, 4}}; detail = true; break;
    default: return;
  }
  if (detail) {
    platform::ByteReader reader(answer);
    std::uint16_t count = 0;
    reader.Seek(96);
    reader.ReadU16LE(count);
    n = static_cast<std::int16_t>(count);
    from = 100;
  }
  Bytes records;
  if (!RecordsAt(answer, from, n, size, records)) return;
  if (detail) WriteSnapshotPart(code, answer.subspan(16, 80), 24);

  CByteBlock stored;
  const int storedCount = ReadStockTrend(code, stored);
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), kTrendPointLimit);
  std::vector<std::byte> points(count * kStoreTrendPointBytes);
  for (std::size_t i = 0; i < count; ++i) {
    std::byte* point = points.data() + i * kStoreTrendPointBytes;
    if (static_cast<int>(i) < storedCount) {
      std::memcpy(point, stored.Data() + kDataAreaHeadBytes + i * kStoreTrendPointBytes, kStoreTrendPointBytes);
    }
    for (const FieldCopy& field : fields) {
      std::memcpy(point + field.to, records.data() + i * size + field.from, field.width);
    }
  }
  Bytes typeBlock;
  Bytes commonBlock;
  if (!detail && size == 8 && from == 156) {
    commonBlock = answer.subspan(20, kCommonBlockBytes);
    typeBlock = answer.subspan(44, 112);
  }
  WriteTrendBlock(code, typeBlock, commonBlock, {}, 0, points, count);
}

void SaveSnapshotRows(Bytes answer, std::int64_t count) {
  std::size_t at = 20;
  for (std::int64_t i = 0; i < count && at < answer.size(); ++i) {
    const Bytes row = answer.subspan(at);
    const std::size_t length = RealTimeRowLength(row);
    if (length == 0) return;
    platform::ByteReader reader(row);
    foundation::StockCode code;
    foundation::ReadStockCode(reader, code);
    WriteSnapshotPart(code, row.subspan(kRealTimeCommonBytes, length - kRealTimeCommonBytes), 24);
    WriteSnapshotPart(code, row.subspan(8, kCommonBlockBytes), 0);
    at += length;
  }
}

void SaveMaskedSnapshots(Bytes answer) {
  const auto maskA = static_cast<std::uint32_t>(I32At(answer, 16));
  const auto maskB = static_cast<std::uint32_t>(I32At(answer, 20));
  const std::int32_t length = I32At(answer, 24);
  if (length <= 0 || answer.size() < 28) return;
  Bytes data = answer.subspan(28, std::min<std::size_t>(static_cast<std::size_t>(length), answer.size() - 28));
  std::array<std::int32_t, 28> typeFields{};
  std::array<std::int32_t, 6> commonFields{};
  while (!data.empty()) {
    foundation::StockCode code;
    const std::size_t used = UnpackMaskedQuote(data, maskA, maskB, typeFields, commonFields, &code);
    if (used == 0) return;
    const Bytes record = data.first(used);
    data = data.subspan(used);
    if (foundation::GetMarketClass(code.marketType) != foundation::kMarketClassStock ||
        foundation::IsIndexOrOtherStock(code.marketType)) {
      continue;
    }
    std::array<std::byte, kSnapshotRecordBytes> stored{};
    CMarketStore* store = GetMarketStore(code.marketType);
    if (store == nullptr || !store->ReadRecord(code, stored)) continue;
    platform::ByteReader type(std::span<const std::byte>(stored).subspan(kTypeBlockOffset, 112));
    for (std::int32_t& field : typeFields) type.ReadI32LE(field);
    platform::ByteReader common(std::span<const std::byte>(stored).subspan(kCommonBlockOffset, kCommonBlockBytes));
    for (std::int32_t& field : commonFields) common.ReadI32LE(field);
    UnpackMaskedQuote(record, maskA, maskB, typeFields, commonFields, nullptr);
    platform::ByteWriter typeOut;
    for (std::int32_t field : typeFields) typeOut.WriteI32LE(field);
    platform::ByteWriter commonOut;
    for (std::int32_t field : commonFields) commonOut.WriteI32LE(field);
    WriteSnapshotPart(code, typeOut.Bytes(), 24);
    WriteSnapshotPart(code, commonOut.Bytes(), 0);
  }
}

void SaveTrendFile(Bytes answer) {
  const foundation::CStockRecord* stock = LookupAnswerStock(answer);
  if (stock == nullptr || answer.size() < 140) return;
  const std::int16_t count = I16At(answer, 136);
  Bytes points;
  if (count > 0 && !RecordsAt(answer, 140, count, 20, points)) return;
  const foundation::StockCode code = stock->Code();
  const std::string path = GetDataFilePath(&code, kKindTrendOfDay);
  if (path.empty()) return;
  // Written whole: a shorter answer than the last one leaves no stale points behind it.
  platform::WriteFileAtomically(path, answer.first(140 + points.size()));
}

void SaveDayItems(Bytes answer, std::uint16_t type) {
  const foundation::CStockRecord* stock = LookupAnswerStock(answer);
  if (stock == nullptr) return;
  const foundation::StockCode code = stock->Code();
  std::int64_t count = 0;
  std::size_t from = 20;
  std::size_t size = kTickRecordBytes;
  std::uint32_t tag = kDayFileTagTicks;
  std::uint16_t kind = kKindTicks;
  if (type == 0x0305) {
    if (answer.size() < 156) return;
    WriteSnapshotPart(code, answer.subspan(40, std::min<std::size_t>(112, GetRealTimeTypeSize(code))), 24);
    WriteSnapshotPart(code, answer.subspan(16, kCommonBlockBytes), 0);
    count = I16At(answer, 152);
    from = 156;
  } else {
    count = I16At(answer, 16);
    if (type == 0x0605) {
      size = 16;
      tag = kDayFileTagRecords16;
      kind = kKindDayRecords16;
    }
  }
  Bytes records;
  const CMarketTable* table = GetMarketTable(code.marketType);
  if (table == nullptr || !RecordsAt(answer, from, count, size, records)) return;
  CIndexedDayFile file;
  const std::string path = GetDataFilePath(&code, kind);
  if (path.empty() || !file.Open(path, tag) || !file.Load()) return;
  file.WriteItems(records, static_cast<int>(count), {}, static_cast<std::uint32_t>(table->Head().date));
  file.Close();
}

void SaveHistoryTrend(Bytes answer) {
  const foundation::CStockRecord* stock = LookupAnswerStock(answer);
  if (stock == nullptr) return;
  const foundation::StockCode code = stock->Code();
  const CMarketTable* table = GetMarketTable(code.marketType);
  if (table == nullptr) return;
  const auto today = static_cast<std::uint32_t>(table->Head().date);
  std::int32_t date = I32At(answer, 20);
  if (date == 0) date = static_cast<std::int32_t>(today);
  const std::int32_t count = I32At(answer, 24);
  Bytes records;
  if (!RecordsAt(answer, 28, count, 96, records)) return;
  CIndexedDayFile file;
  const std::string path = GetDataFilePath(&code, kKindHistoryTrend);
  if (path.empty() || !file.Open(path, kDayFileTagHistoryTrend) || !file.Load()) return;
  if (static_cast<std::uint32_t>(date) == today) {
    std::vector<std::byte> entry;
    if (file.ReadItems(nullptr, &entry, date, -1, 0, today)) {
      platform::ByteReader reader(entry);
      std::uint16_t stored = 0;
      reader.Seek(12);
      reader.ReadU16LE(stored);
      // A day that already holds more of today's items than this answer keeps them.
      if (stored > count) return;
    }
  }
  file.WriteItems(records, count, {}, static_cast<std::uint32_t>(date));
  file.Close();
}

void SaveFinance(Bytes answer) {
  const foundation::CStockRecord* stock = LookupAnswerStock(answer);
  if (stock == nullptr) return;
  Bytes records;
  const std::int16_t count = I16At(answer, 16);
  if (!RecordsAt(answer, 20, count, 160, records)) return;
  const foundation::StockCode code = stock->Code();
  const std::string path = GetDataFilePath(&code, kKindFinance);
  if (!path.empty()) platform::WriteFileAtomically(path, records);
}

void SaveGenFile(Bytes answer) {
  const std::int16_t mask = I16At(answer, 16);
  const std::int16_t count = I16At(answer, 18);
  if (mask <= 0 || count <= 0 || answer.size() < 24) return;
  const std::size_t bits = static_cast<std::size_t>(std::popcount(static_cast<std::uint16_t>(mask)));
  Bytes data;
  if (!RecordsAt(answer, 24, count, bits * 16, data)) return;
  platform::ByteReader reader(answer);
  std::uint16_t marketType = 0;
  reader.Seek(8);
  reader.ReadU16LE(marketType);
  const std::string folder = GetOtherFilePath(marketType, kKindOtherGen);
  if (folder.empty()) return;
  platform::WriteFileAtomically(folder + std::to_string(I16At(answer, 22)), answer.first(24 + data.size()));
}

void SaveMss(Bytes answer) {
  platform::ByteReader reader(answer);
  std::uint16_t count = 0;
  reader.Seek(144);
  if (!reader.ReadU16LE(count)) return;
  Bytes records;
  if (RecordsAt(answer, 148, count, kMssRecordBytes, records)) WriteMssRecords(records, count);
}

void PassToHook(AnswerHook HookState::*member, Bytes answer) {
  if (const AnswerHook hook = HookCopy(member)) hook(answer);
}

void StartMonitor(int argument, Bytes answer) {
  if (const MonitorStartHook hook = HookCopy(&HookState::monitor)) hook(argument, answer);
}

}  // namespace

void InstallReceivedFileHook(AnswerHook hook) {
  std::lock_guard lock(Hooks().mutex);
  Hooks().receivedFile = std::move(hook);
}
void InstallCommentaryHook(AnswerHook hook) {
  std::lock_guard lock(Hooks().mutex);
  Hooks().commentary = std::move(hook);
}
void InstallBarCacheHook(AnswerHook hook) {
  std::lock_guard lock(Hooks().mutex);
  Hooks().barCache = std::move(hook);
}
void InstallMonitorStartHook(MonitorStartHook hook) {
  std::lock_guard lock(Hooks().mutex);
  Hooks().monitor = std::move(hook);
}

void CLocalDataProvider::SaveAnswer(std::span<const std::byte> answer, std::uint32_t) {
  if (answer.size() < 2) return;
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  try {
    switch (type) {
      case 0x0201:
      case 0x0203: SaveSnapshotRows(answer, I16At(answer, 16)); break;
      case 0x0A01:
        // The server's trade stream (key 0x0A01) carries trades, not quote rows.
        if (I32At(answer, 4) != 0x0A01) SaveSnapshotRows(answer, I32At(answer, 16));
        break;
      case 0x0202: SaveMaskedSnapshots(answer); break;
      case 0x0205: SaveGenFile(answer); break;
      case 0x0301: case 0x0302: case 0x0303: case 0x0603: case 0x060B:
      case 0x0702: case 0x0703: case 0x0704: case 0x0705: case 0x0706:
      case 0x0E06: case 0x0F06: SaveTrendAnswer(answer, type); break;
      case 0x0304: SaveTrendFile(answer); break;
      case 0x0305: case 0x0601: case 0x0605: SaveDayItems(answer, type); break;
      case 0x0602: SaveHistoryTrend(answer); break;
      case 0x040C: case 0x040F:
      case 0x0A0F: case 0x0A10:
        PassToHook(&HookState::barCache, answer);
        StartMonitor(1, answer);
        break;
      case 0x1400: case 0x1401:
        PassToHook(&HookState::barCache, answer);
        StartMonitor(2, answer);
        break;
      case 0x0D07: {
        const auto notice = static_cast<std::uint16_t>(I16At(answer, 16));
        if (notice == 0x1400 || notice == 0x1401) StartMonitor(3, answer);
        break;
      }
      case 0x0501: case 0x0502: case 0x0503: case 0x0504: case 0x0505:
        PassToHook(&HookState::receivedFile, answer);
        break;
      case 0x0802: SaveFinance(answer); break;
      case 0x0901: SaveMss(answer); break;
      case 0x0A08: PassToHook(&HookState::commentary, answer); break;
      default: break;
    }
  } catch (const std::exception&) {
    // A failed save (out of memory, a file error thrown by the file layer) ends this answer's save.
  }
}

int CLocalDataProvider::SaveBarsAfterClose(std::span<const std::byte> periodKey, std::span<const DayRecord> bars) {
  if (periodKey.size() < 20 || bars.empty()) return 0;
  platform::ByteReader reader(periodKey);
  std::int16_t units = 0;
  std::int16_t kind = 0;
  foundation::StockCode code;
  reader.ReadI16LE(units);
  reader.Seek(10);
  reader.ReadI16LE(kind);
  foundation::ReadStockCode(reader, code);
  if (!reader.Ok()) return 0;
  if ((foundation::ServerCapabilityWord() & 0x2000) != 0) {
    if (!foundation::IsServerPeriod(kind, units)) return 0;
  } else if (kind != kKindFiveMinuteBars && kind != kKindDayBars && kind != kKindMinuteBars) {
    return 0;
  }
  const std::string path = GetDataFilePath(&code, static_cast<std::uint16_t>(kind), 0, {}, &units);
  if (path.empty()) {
    foundation::WriteRunLog("盘后数据保存:行情数据没有初始化或代码不存在");
    return 0;
  }
  if (!WriteBarFile(path, bars)) {
    foundation::WriteRunLog("盘后数据保存:文件不能打开" + path);
    return 0;
  }
  return 1;
}

}  // namespace marketdata
