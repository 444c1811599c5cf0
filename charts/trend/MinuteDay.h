#pragma once
// The minute buffers of one instrument's trading day in an index cut, and how server answers fill
// them: a whole day from a minute answer (0x0703 to 0x0706), one minute at a time from the
// real-time rows of a code-list answer (0x0A01), gaps filled by repeating the last minute. Answer
// bytes are read only where they are: a record count larger than the bytes that follow is cut to
// the records present.

#include <cstdint>
#include <span>
#include <vector>

#include "charts/trend/TrendData.h"
#include "childframe/CodeListRequest.h"
#include "foundation/StockCode.h"

namespace charts {

// The minute answer types.
inline constexpr std::uint16_t kMinuteAnswerIndexTrend = 0x0702;
inline constexpr std::uint16_t kMinuteAnswerPrices = 0x0703;
inline constexpr std::uint16_t kMinuteAnswerAdl = 0x0704;
inline constexpr std::uint16_t kMinuteAnswerLongShort = 0x0705;
inline constexpr std::uint16_t kMinuteAnswerBuySell = 0x0706;

// What a minute answer carries besides its records.
struct MinuteAnswerHead {
  std::int32_t open = 0;
  std::int32_t high = 0;
  std::int32_t low = 0;
  // Records present (the stated count, cut to the bytes).
  int count = 0;
  std::size_t recordBytes = 0;
};

// One minute of the real-time row of a code-list answer.
struct MinuteUpdate {
  int minute = 0;
  std::int32_t high = 0;
  std::int32_t low = 0;
  std::int32_t price = 0;
  std::int32_t totalVolume = 0;
  std::int32_t buy = 0;
  std::int32_t sell = 0;
  std::int32_t adl = 0;
  // The leading ratio in ten-thousandths of the previous close and the two breadth counts.
  std::int16_t leadingRatio = 0;
  std::int16_t rising = 0;
  std::int16_t falling = 0;
};

// The leading-index value of a ratio in ten-thousandths of the previous close.
std::int32_t LeadingValue(std::int16_t ratio, std::int32_t preClose);

// The head of a minute answer of the type; false when the answer is too short or not of a
// minute type.
bool ReadMinuteAnswerHead(std::span<const std::byte> answer, MinuteAnswerHead& head);
// The minute fields of a real-time row of an index (StockCode, common block, type block); false
// when the row is too short.
bool ReadMinuteUpdate(std::span<const std::byte> row, MinuteUpdate& update);

// The 28-byte request for one instrument's minute answer of the type: type, tag, a zero kind
// byte, the requester key the answer echoes, the code, a record count of 1 and the code again.
childframe::RequestBuffer BuildMinuteRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                             const foundation::StockCode& code);

class MinuteDay {
 public:
  // The indicator series a day keeps besides prices and volumes.
  // kLeading keeps the leading line and the long/short counts of an index trend answer (0x0702).
  enum class Indicator { kNone, kAdl, kLongShort, kBuySell, kLeading };

  // Empties the day and sizes every buffer to the points of the time axis.
  void Allocate(int capacity, Indicator indicator);
  // Empties the day, keeping the buffers.
  void Clear();
  // A whole day from a minute answer; false (the day unchanged) for an answer that is not one. A
  // first minute without trade or price takes the day's open (when asked and there is one), else
  // the previous close.
  bool TakeMinuteAnswer(std::span<const std::byte> answer, std::int32_t preClose, bool openFirst = true);
  // One minute from a real-time row: the minute taken again, or the gap up to it filled by
  // repeating the last minute with no volume. A cumulative volume below the last one adds nothing.
  // False when the minute lies beyond the day. The leading line needs the previous close.
  bool TakeUpdate(const MinuteUpdate& update, std::int32_t preClose = 0);
  // The block of an index trend pane: the records, the leading line (values) and the long/short
  // counts (second) while the day keeps them.
  TrendDataBlock LeadingBlock(int firstIndex, std::int32_t preClose) const;
  // Marks: flag bit 0 and, in the record's spare word, the group number + 1. Clears every mark.
  void ClearMarks();
  bool MarkPoint(int point, int group);
  // The group number of a marked point; -1 for none.
  int MarkGroup(int point) const;

  // The block of the price pane from the point given.
  TrendDataBlock PriceBlock(int firstIndex, std::int32_t preClose) const;
  TrendDataBlock VolumeBlock(int firstIndex, std::int32_t preClose) const;
  TrendDataBlock IndicatorBlock(int firstIndex, std::int32_t preClose) const;

  int Capacity() const { return static_cast<int>(m_records.size()); }
  int DataCount() const { return m_dataCount; }
  std::int32_t LastTotalVolume() const { return m_lastTotalVolume; }
  std::int32_t High() const { return m_high; }
  std::int32_t Low() const { return m_low; }
  const std::vector<MinuteRecord>& Records() const { return m_records; }
  const std::vector<std::int32_t>& Volumes() const { return m_volumes; }
  const std::vector<std::int32_t>& IndicatorValues() const { return m_first; }
  const std::vector<std::int32_t>& SecondValues() const { return m_second; }

 private:
  Indicator m_indicator = Indicator::kNone;
  std::vector<MinuteRecord> m_records;
  std::vector<std::int32_t> m_volumes;
  // ADL, long/short, buy or leading values; sell or long/short values.
  std::vector<std::int32_t> m_first;
  std::vector<std::int32_t> m_second;
  int m_dataCount = 0;
  std::int32_t m_lastTotalVolume = 0;
  std::int32_t m_high = 0;
  std::int32_t m_low = 0;
};

}  // namespace charts
