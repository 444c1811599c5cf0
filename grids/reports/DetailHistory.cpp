#include "grids/reports/DetailHistory.h"

#include <QtCore/QDate>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/ByteReader.h"

namespace grids::detail {
namespace {

constexpr std::size_t kHistoryHead = 20;
constexpr std::size_t kHistoryBarBytes = 32;

void HistoryPutU16(std::byte* out, std::uint16_t value) {
  out[0] = static_cast<std::byte>(value & 0xFF);
  out[1] = static_cast<std::byte>(value >> 8);
}

void HistoryPutU32(std::byte* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

void HistoryPutCode(std::byte* out, const foundation::StockCode& code) {
  const auto bytes = code.ToBytes();
  std::memcpy(out, bytes.data(), bytes.size());
}

std::int32_t HistoryI32At(Bytes bytes, std::size_t at) {
  platform::ByteReader reader(bytes);
  std::int32_t value = 0;
  return reader.Seek(at) && reader.ReadI32LE(value) ? value : 0;
}

std::int16_t HistoryI16At(Bytes bytes, std::size_t at) {
  platform::ByteReader reader(bytes);
  std::int16_t value = 0;
  return reader.Seek(at) && reader.ReadI16LE(value) ? value : 0;
}

// The records a count claims, held to the whole records from `at` on (a negative count: none).
std::size_t HistoryHeldCount(Bytes bytes, std::size_t at, std::int64_t count, std::size_t recordSize) {
  if (count <= 0 || bytes.size() <= at) return 0;
  return std::min(static_cast<std::size_t>(count), (bytes.size() - at) / recordSize);
}

bool HistoryPricesValid(const marketdata::DayRecord& bar) {
  return bar.open > 0 && bar.high > 0 && bar.low > 0 && bar.close > 0;
}

}  // namespace

// ---- Bars ----

std::vector<std::byte> BuildBarRequest(std::int8_t tag, std::uint32_t key, const BarRequest& body) {
  std::vector<std::byte> packet(kBarRequestBytes, std::byte{0});
  HistoryPutU16(packet.data(), 0x0402);
  packet[2] = static_cast<std::byte>(static_cast<std::uint8_t>(tag));
  HistoryPutU32(packet.data() + 4, key);
  HistoryPutCode(packet.data() + 8, body.code);
  HistoryPutU16(packet.data() + 16, 3);
  std::byte* out = packet.data() + kHistoryHead;
  HistoryPutU16(out, body.unitsPerBar);
  HistoryPutU16(out + 2, body.fromLocal);
  HistoryPutU32(out + 4, static_cast<std::uint32_t>(body.fromServer));
  HistoryPutU16(out + 8, body.wanted);
  HistoryPutU16(out + 10, body.baseKind);
  HistoryPutCode(out + 12, body.code);
  return packet;
}

std::uint16_t BarRequestCount(bool firstRequest, int groups, int clientHeight, int rowHeight, int gridRows) {
  std::int64_t count = gridRows;
  if (firstRequest) {
    count = rowHeight > 0 ? std::int64_t{groups} * clientHeight * 3 / rowHeight : 0;
  }
  const auto wanted = static_cast<std::uint16_t>(count);
  return wanted < 24 ? std::uint16_t{50} : wanted;
}

std::vector<marketdata::DayRecord> ReadBarAnswer(Bytes answer) {
  const std::size_t n = HistoryHeldCount(answer, kHistoryHead, HistoryI32At(answer, 16), kHistoryBarBytes);
  std::vector<marketdata::DayRecord> bars(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::array<std::byte, marketdata::DayRecord::kSize> widened{};
    std::memcpy(widened.data(), answer.data() + kHistoryHead + i * kHistoryBarBytes, kHistoryBarBytes);
    platform::ByteReader reader(std::span<const std::byte>(widened.data(), widened.size()));
    bars[i].Read(reader);
  }
  return bars;
}

bool MergeBars(std::vector<marketdata::DayRecord>& received, std::span<const marketdata::DayRecord> incoming) {
  if (received.empty()) {
    received.assign(incoming.begin(), incoming.end());
    return !received.empty();
  }
  std::vector<marketdata::DayRecord> joined;
  joined.reserve(received.size() + incoming.size());
  joined.insert(joined.end(), received.begin(), received.end());
  joined.insert(joined.end(), incoming.begin(), incoming.end());
  // Stable: of two bars of one date the one that came later is walked later and replaces the other.
  std::stable_sort(joined.begin(), joined.end(),
                   [](const marketdata::DayRecord& a, const marketdata::DayRecord& b) { return a.date < b.date; });
  std::vector<marketdata::DayRecord> kept;
  kept.reserve(joined.size());
  for (const marketdata::DayRecord& bar : joined) {
    if (bar.date == 0 || !HistoryPricesValid(bar)) continue;
    if (!kept.empty() && kept.back().date == bar.date) {
      kept.back() = bar;
    } else {
      kept.push_back(bar);
    }
  }
  if (kept.empty()) return false;
  received.swap(kept);
  return true;
}

void ComputeAverages(std::vector<DetailBar>& bars) {
  std::int64_t closes = 0;
  std::int64_t volumes = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    closes += bars[i].bar.close;
    volumes += bars[i].bar.volume;
    if (i >= 5) {
      closes -= bars[i - 5].bar.close;
      volumes -= bars[i - 5].bar.volume;
    }
    if (i < 4) {
      bars[i].averageClose = bars[i].bar.close;
      bars[i].averageVolume = static_cast<std::int32_t>(bars[i].bar.volume);
    } else {
      bars[i].averageClose = static_cast<std::int32_t>(closes / 5);
      bars[i].averageVolume = static_cast<std::int32_t>(volumes / 5);
    }
  }
}

bool ComposeDetailBars(std::span<const marketdata::DayRecord> received, const marketdata::PeriodRequest& period,
                       marketdata::CBarCompressor& compressor, std::vector<DetailBar>& shown) {
  if (received.empty()) return false;
  std::vector<marketdata::DayRecord> source(received.begin(), received.end());
  const std::vector<marketdata::DayRecord>* bars = compressor.Compress(source, &period, 0, 0, true);
  if (bars == nullptr || bars->empty()) return false;
  std::vector<DetailBar> made(bars->size());
  for (std::size_t i = 0; i < bars->size(); ++i) made[i].bar = (*bars)[i];
  ComputeAverages(made);
  shown.swap(made);
  return true;
}

std::string BarDateText(int period, std::uint32_t date) {
  char text[32] = {};
  if (period >= 6 && period <= 9) {
    std::snprintf(text, sizeof text, "%04u/%02u/%02u", date / 10000 % 10000, date / 100 % 100, date % 100);
  } else {
    // Minute bars (and the 180-minute period) carry mmddhhmm.
    std::snprintf(text, sizeof text, "%02u/%02u %02u:%02u", date / 1000000 % 100, date / 10000 % 100, date / 100 % 100,
                  date % 100);
  }
  return text;
}

// ---- Index minutes ----

std::vector<IndexMinuteRecord> ReadIndexMinuteAnswer(Bytes answer) {
  const std::size_t n = HistoryHeldCount(answer, kHistoryHead, HistoryI16At(answer, 16), IndexMinuteRecord::kSize);
  std::vector<IndexMinuteRecord> records(n);
  for (std::size_t i = 0; i < n; ++i) {
    platform::ByteReader reader(answer.subspan(kHistoryHead + i * IndexMinuteRecord::kSize, IndexMinuteRecord::kSize));
    IndexMinuteRecord& record = records[i];
    std::int32_t volume = 0;
    reader.ReadI32LE(record.value);
    reader.ReadI32LE(volume);
    record.volume = volume;
    reader.ReadF32LE(record.amount);
    reader.ReadI16LE(record.rising);
    reader.ReadI16LE(record.falling);
  }
  return records;
}

std::vector<IndexDetailRow> BuildIndexRows(std::span<const IndexMinuteRecord> records, bool fiveMinutes) {
  std::vector<IndexDetailRow> rows;
  const IndexMinuteRecord* before = nullptr;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const IndexMinuteRecord& record = records[i];
    if (record.volume == 0 || record.amount == 0) continue;
    if (fiveMinutes && i % 5 != 0 && i + 1 != records.size()) continue;
    IndexDetailRow row;
    row.minute = record;
    row.index = static_cast<std::int16_t>(i);
    row.volume = before != nullptr ? record.volume - before->volume : record.volume;
    row.amount = before != nullptr ? record.amount - before->amount : record.amount;
    rows.push_back(row);
    before = &record;
  }
  return rows;
}

// ---- Bid/ask snapshots ----

bool BidAskSnapshot::Read(Bytes bytes) {
  if (bytes.size() < kSize) return false;
  platform::ByteReader reader(bytes.first(kSize));
  reader.ReadI16LE(minute);
  reader.ReadI16LE(lot);
  reader.ReadU32LE(volume);
  reader.ReadI32LE(price);
  reader.ReadI32LE(reference);
  for (BookLevel& level : bids) {
    reader.ReadI32LE(level.price);
    reader.ReadI32LE(level.volume);
  }
  for (BookLevel& level : asks) {
    reader.ReadI32LE(level.price);
    reader.ReadI32LE(level.volume);
  }
  return true;
}

void BidAskSnapshot::Write(std::byte* out) const {
  HistoryPutU16(out, static_cast<std::uint16_t>(minute));
  HistoryPutU16(out + 2, static_cast<std::uint16_t>(lot));
  HistoryPutU32(out + 4, volume);
  HistoryPutU32(out + 8, static_cast<std::uint32_t>(price));
  HistoryPutU32(out + 12, static_cast<std::uint32_t>(reference));
  std::size_t at = 16;
  for (const auto* side : {&bids, &asks}) {
    for (const BookLevel& level : *side) {
      HistoryPutU32(out + at, static_cast<std::uint32_t>(level.price));
      HistoryPutU32(out + at + 4, static_cast<std::uint32_t>(level.volume));
      at += 8;
    }
  }
}

std::vector<std::byte> BuildBidAskRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                          const foundation::StockCode& code, std::int32_t day) {
  std::vector<std::byte> packet(kBidAskRequestBytes, std::byte{0});
  HistoryPutU16(packet.data(), type);
  packet[2] = static_cast<std::byte>(static_cast<std::uint8_t>(tag));
  HistoryPutU32(packet.data() + 4, key);
  HistoryPutCode(packet.data() + 8, code);
  HistoryPutU16(packet.data() + 16, 0xFFF0);
  HistoryPutCode(packet.data() + 20, code);
  HistoryPutU16(packet.data() + 28, 0xFFFF);
  HistoryPutU32(packet.data() + 32, static_cast<std::uint32_t>(day));
  return packet;
}

std::vector<BidAskSnapshot> ReadBidAskAnswer(Bytes answer, std::int32_t& date) {
  constexpr std::size_t kFirst = 28;
  date = HistoryI32At(answer, 20);
  const std::size_t n = HistoryHeldCount(answer, kFirst, HistoryI32At(answer, 24), BidAskSnapshot::kSize);
  std::vector<BidAskSnapshot> snapshots(n);
  for (std::size_t i = 0; i < n; ++i) snapshots[i].Read(answer.subspan(kFirst + i * BidAskSnapshot::kSize));
  return snapshots;
}

std::int32_t ShiftDay(std::int32_t date, int days) {
  const QDate day(date / 10000, date / 100 % 100, date % 100);
  if (date <= 0 || !day.isValid()) return 0;
  const QDate moved = day.addDays(days);
  return moved.isValid() ? moved.year() * 10000 + moved.month() * 100 + moved.day() : 0;
}

std::uint32_t SnapshotVolume(const BidAskSnapshot& snapshot, const BidAskSnapshot* previous) {
  if (previous == nullptr) return snapshot.volume;
  return snapshot.volume >= previous->volume ? snapshot.volume - previous->volume : 0;
}

}  // namespace grids::detail
