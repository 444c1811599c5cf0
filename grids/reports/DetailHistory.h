#pragma once
// The records of the bar detail, the index minute detail and the bid/ask detail of one instrument,
// their requests and the rules that turn the quote server's answers into rows: bars merged by
// date and composed into the page's period with five-bar averages, the minutes of an index that
// were traded (every fifth for the five-minute rows), and the day's bid/ask snapshots. Answers come
// from outside: every count is held to the bytes received.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/CBarCompressor.h"
#include "marketdata/DayRecord.h"

namespace grids::detail {

using Bytes = std::span<const std::byte>;

// ---- Bars ----

// The body of the bar request (20 bytes, sent with four zero bytes after it).
struct BarRequest {
  std::uint16_t unitsPerBar = 1;  // base bars per bar of the period
  std::uint16_t fromLocal = 0;    // bars received so far from the local store
  std::int32_t fromServer = -1;   // bars received so far from the server; -1 before the first request
  std::uint16_t wanted = 0;       // bars asked for
  std::uint16_t baseKind = 0x10;  // 0x10 day, 0x30 five-minute, 0xC0 one-minute bars
  foundation::StockCode code;
};
inline constexpr std::size_t kBarRequestBytes = 44;
std::vector<std::byte> BuildBarRequest(std::int8_t tag, std::uint32_t key, const BarRequest& body);

// How many bars a request asks for: three screens of rows before the first server answer (groups x
// client height x 3 / row height), afterwards as many as the grid's rows; fewer than 24 become 50.
std::uint16_t BarRequestCount(bool firstRequest, int groups, int clientHeight, int rowHeight, int gridRows);

// The bars of a 0x0400/0x0402 answer (32 bytes each from byte 20, widened to day records); the
// count at byte 16 held to the whole bars present.
std::vector<marketdata::DayRecord> ReadBarAnswer(Bytes answer);

// Merges bars into the received ones: the first bars are taken as they are; later ones are joined,
// ordered by date (a later arrival of a date replaces the earlier), and bars without a date or with
// a price not above 0 are dropped. False (nothing changed) when no bar was left.
bool MergeBars(std::vector<marketdata::DayRecord>& received, std::span<const marketdata::DayRecord> incoming);

// One shown bar with its five-bar averages.
struct DetailBar {
  marketdata::DayRecord bar;
  std::int32_t averageClose = 0;
  std::int32_t averageVolume = 0;
};
// The five-bar averages: the first four bars their own close and volume, later ones the mean of the
// five bars ending there (rounded toward zero).
void ComputeAverages(std::vector<DetailBar>& bars);
// The bars of the period made from the received base bars (no ex-rights adjustment) with their
// averages; false (shown unchanged) when the compressor gives none.
bool ComposeDetailBars(std::span<const marketdata::DayRecord> received, const marketdata::PeriodRequest& period,
                       marketdata::CBarCompressor& compressor, std::vector<DetailBar>& shown);

// The date text of a bar: minute periods "MM/DD hh:mm" from mmddhhmm, day periods "YYYY/MM/DD".
std::string BarDateText(int period, std::uint32_t date);

// ---- Index minutes ----

// One minute of an index (16 bytes in answers).
struct IndexMinuteRecord {
  static constexpr std::size_t kSize = 16;
  // The record's 32-bit count as the answer gives it, past which a live quote's may go.
  static constexpr std::int64_t kMostShares = 0x7FFFFFFF;
  std::int32_t value = 0;
  std::int64_t volume = 0;  // cumulative, in shares (kMostShares in an answer: that many or more)
  float amount = 0;         // cumulative
  std::int16_t rising = 0;
  std::int16_t falling = 0;
};
// One row of the index minute detail.
struct IndexDetailRow {
  IndexMinuteRecord minute;
  std::int16_t index = 0;       // minute index of the trading day
  std::int64_t volume = 0;      // of the row's interval
  float amount = 0;             // of the row's interval
};
// The records of a 0x0605 answer (count as int16 at byte 16, records from byte 20), held to the
// whole records present.
std::vector<IndexMinuteRecord> ReadIndexMinuteAnswer(Bytes answer);
// The rows of the traded minutes (volume and amount not 0); five-minute rows keep every fifth
// minute and the last record. Each row carries the volume and amount since the row before it.
std::vector<IndexDetailRow> BuildIndexRows(std::span<const IndexMinuteRecord> records, bool fiveMinutes);

// ---- Bid/ask snapshots ----

struct BookLevel {
  std::int32_t price = 0;
  std::int32_t volume = 0;
  bool operator==(const BookLevel&) const = default;
};
// One quote snapshot of the day (96 bytes in answers).
struct BidAskSnapshot {
  static constexpr std::size_t kSize = 96;
  std::int16_t minute = 0;
  std::int16_t lot = 0;           // shares per hand; 0 means 100
  std::uint32_t volume = 0;       // cumulative day volume in shares
  std::int32_t price = 0;         // trade price
  std::int32_t reference = 0;     // previous close the row's prices are coloured against
  std::array<BookLevel, 5> bids{};
  std::array<BookLevel, 5> asks{};

  bool Read(Bytes bytes);
  void Write(std::byte* out) const;
  bool operator==(const BidAskSnapshot&) const = default;
};
inline constexpr std::size_t kBidAskRequestBytes = 36;
// The bid/ask request of a day (0 for the market's current day).
std::vector<std::byte> BuildBidAskRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                          const foundation::StockCode& code, std::int32_t day);
// The snapshots of a 0x0602 answer (date at 20, count at 24, records from 28), held to the whole
// records present; the answer's date (0 when not given) through date.
std::vector<BidAskSnapshot> ReadBidAskAnswer(Bytes answer, std::int32_t& date);
// A day (yyyymmdd) moved by calendar days; 0 for a date that is not valid.
std::int32_t ShiftDay(std::int32_t date, int days);
// The traded volume of a snapshot since the one before (its cumulative volume for the first); a
// cumulative volume that went down gives 0.
std::uint32_t SnapshotVolume(const BidAskSnapshot& snapshot, const BidAskSnapshot* previous);

}  // namespace grids::detail
