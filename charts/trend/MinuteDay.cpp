#include "charts/trend/MinuteDay.h"

#include <algorithm>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace charts {
namespace {

// Where a minute answer keeps its parts.
constexpr std::size_t kMinuteAnswerNowData = 16;
constexpr std::size_t kMinuteAnswerCount = 96;
constexpr std::size_t kMinuteAnswerRecords = 100;
// Where a real-time row keeps its minute and its type block.
constexpr std::size_t kMinuteRowMinute = 8;
constexpr std::size_t kMinuteRowNowData = 32;
constexpr std::size_t kMinuteRowBytes = kMinuteRowNowData + 64;

std::int32_t MinuteI32(std::span<const std::byte> bytes, std::size_t offset) {
  platform::ByteReader reader(bytes);
  reader.Seek(offset);
  std::int32_t value = 0;
  return reader.ReadI32LE(value) ? value : 0;
}

std::int16_t MinuteI16(std::span<const std::byte> bytes, std::size_t offset) {
  platform::ByteReader reader(bytes);
  reader.Seek(offset);
  std::int16_t value = 0;
  return reader.ReadI16LE(value) ? value : 0;
}

std::size_t MinuteRecordBytes(std::uint16_t type) {
  switch (type) {
    case kMinuteAnswerPrices: return 8;
    case kMinuteAnswerAdl: return 12;
    case kMinuteAnswerIndexTrend:
    case kMinuteAnswerLongShort:
    case kMinuteAnswerBuySell: return 16;
    default: return 0;
  }
}

}  // namespace

childframe::RequestBuffer BuildMinuteRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                             const foundation::StockCode& code) {
  childframe::RequestBuffer request(28);
  platform::ByteWriter writer(request);
  writer.WriteU16LE(type);
  writer.WriteI8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  foundation::WriteStockCode(writer, code);
  writer.WriteU16LE(1);
  writer.WriteU16LE(0);
  foundation::WriteStockCode(writer, code);
  return writer.Ok() ? request : childframe::RequestBuffer{};
}

bool ReadMinuteAnswerHead(std::span<const std::byte> answer, MinuteAnswerHead& head) {
  if (answer.size() < kMinuteAnswerRecords) return false;
  const auto type = static_cast<std::uint16_t>(MinuteI16(answer, 0));
  head.recordBytes = MinuteRecordBytes(type);
  if (head.recordBytes == 0) return false;
  head.open = MinuteI32(answer, kMinuteAnswerNowData);
  head.high = MinuteI32(answer, kMinuteAnswerNowData + 4);
  head.low = MinuteI32(answer, kMinuteAnswerNowData + 8);
  const int stated = static_cast<std::uint16_t>(MinuteI16(answer, kMinuteAnswerCount));
  const auto present = static_cast<int>((answer.size() - kMinuteAnswerRecords) / head.recordBytes);
  head.count = std::min(stated, present);
  return true;
}

bool ReadMinuteUpdate(std::span<const std::byte> row, MinuteUpdate& update) {
  if (row.size() < kMinuteRowBytes) return false;
  update.minute = static_cast<std::uint16_t>(MinuteI16(row, kMinuteRowMinute));
  update.high = MinuteI32(row, kMinuteRowNowData + 4);
  update.low = MinuteI32(row, kMinuteRowNowData + 8);
  update.price = MinuteI32(row, kMinuteRowNowData + 12);
  update.totalVolume = MinuteI32(row, kMinuteRowNowData + 16);
  update.buy = MinuteI32(row, kMinuteRowNowData + 32);
  update.sell = MinuteI32(row, kMinuteRowNowData + 36);
  update.adl = MinuteI32(row, kMinuteRowNowData + 60);
  update.leadingRatio = MinuteI16(row, kMinuteRowNowData + 42);
  update.rising = MinuteI16(row, kMinuteRowNowData + 44);
  update.falling = MinuteI16(row, kMinuteRowNowData + 46);
  return true;
}

std::int32_t LeadingValue(std::int16_t ratio, std::int32_t preClose) {
  // In whole numbers: a ratio of 150 on 3,000,000 is exactly 3,045,000, not a hair below it.
  const std::int64_t value = std::int64_t{preClose} * (10000 + ratio) / 10000;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, -2147483647, 2147483646));
}

void MinuteDay::Allocate(int capacity, Indicator indicator) {
  const auto size = static_cast<std::size_t>(std::max(0, capacity));
  m_indicator = indicator;
  m_records.assign(size, MinuteRecord{});
  m_volumes.assign(size, 0);
  m_first.assign(indicator == Indicator::kNone ? 0 : size, 0);
  m_second.assign(indicator == Indicator::kBuySell || indicator == Indicator::kLeading ? size : 0, 0);
  Clear();
}

void MinuteDay::Clear() {
  // A new day starts from empty points: no mark or value of the last one stays behind.
  std::fill(m_records.begin(), m_records.end(), MinuteRecord{});
  std::fill(m_volumes.begin(), m_volumes.end(), 0);
  std::fill(m_first.begin(), m_first.end(), 0);
  std::fill(m_second.begin(), m_second.end(), 0);
  m_dataCount = 0;
  m_lastTotalVolume = 0;
  m_high = m_low = 0;
}

bool MinuteDay::TakeMinuteAnswer(std::span<const std::byte> answer, std::int32_t preClose, bool openFirst) {
  MinuteAnswerHead head;
  if (!ReadMinuteAnswerHead(answer, head)) return false;
  const auto type = static_cast<std::uint16_t>(MinuteI16(answer, 0));
  m_dataCount = std::min(Capacity(), head.count);
  m_lastTotalVolume = 0;
  m_high = head.high;
  m_low = head.low;
  // The leading ratio of the minute before, which a minute without one repeats.
  std::int16_t lastRatio = 0;
  for (int index = 0; index < m_dataCount; ++index) {
    const auto record = answer.subspan(kMinuteAnswerRecords + static_cast<std::size_t>(index) * head.recordBytes,
                                       head.recordBytes);
    const auto point = static_cast<std::size_t>(index);
    const std::int32_t price = MinuteI32(record, 0);
    const std::int32_t total = MinuteI32(record, 4);
    m_records[point].mark = 0;
    if (type == kMinuteAnswerIndexTrend) {
      // The cumulative volume is unsigned; a falling one gives no volume.
      const auto cumulative = static_cast<std::uint32_t>(total);
      const std::int64_t step = std::int64_t{cumulative} - static_cast<std::uint32_t>(m_lastTotalVolume);
      m_volumes[point] = cumulative > 0 ? static_cast<std::int32_t>(std::clamp<std::int64_t>(step, 0, 2147483647)) : 0;
      if (cumulative > 0) m_lastTotalVolume = total;
    } else if (total != 0) {
      m_volumes[point] = total - m_lastTotalVolume;
      m_lastTotalVolume = total;
    } else {
      m_volumes[point] = 0;
    }
    if (m_volumes[point] < 1 && price < 1) {
      if (index == 0) {
        m_records[0] = MinuteRecord{};
        m_records[0].price = openFirst && head.open >= 1 ? head.open : preClose;
      } else {
        m_records[point] = m_records[point - 1];
      }
    } else {
      m_records[point].price = price;
    }
    if (m_first.empty()) continue;
    const std::int32_t before = index > 0 ? m_first[point - 1] : 0;
    switch (type) {
      case kMinuteAnswerAdl: {
        const std::int32_t adl = MinuteI32(record, 8);
        m_first[point] = adl != 0 ? adl : before;
        break;
      }
      case kMinuteAnswerLongShort:
        m_first[point] = MinuteI16(record, 10) - MinuteI16(record, 12);
        break;
      case kMinuteAnswerIndexTrend: {
        std::int16_t ratio = MinuteI16(record, 8);
        if (ratio == 0 && index > 0) ratio = lastRatio;
        lastRatio = ratio;
        m_first[point] = LeadingValue(ratio, preClose);
        if (!m_second.empty()) m_second[point] = MinuteI16(record, 10) - MinuteI16(record, 12);
        break;
      }
      case kMinuteAnswerBuySell: {
        const std::int32_t buy = MinuteI32(record, 8), sell = MinuteI32(record, 12);
        m_first[point] = buy != 0 ? buy : before;
        if (!m_second.empty()) m_second[point] = sell != 0 ? sell : (index > 0 ? m_second[point - 1] : 0);
        break;
      }
      default: break;
    }
  }
  return true;
}

bool MinuteDay::TakeUpdate(const MinuteUpdate& update, std::int32_t preClose) {
  const int minute = update.minute;
  if (minute < 0 || minute >= Capacity()) return false;
  // A row without a volume yet moves nothing, and neither does a cumulative volume below the last.
  std::int32_t step = 0;
  if (update.totalVolume != 0 && update.totalVolume >= m_lastTotalVolume) {
    step = update.totalVolume - m_lastTotalVolume;
    m_lastTotalVolume = update.totalVolume;
  }
  const bool repeatFirst = m_indicator == Indicator::kAdl || m_indicator == Indicator::kLeading;
  for (; m_dataCount < minute; ++m_dataCount) {
    const auto point = static_cast<std::size_t>(m_dataCount);
    if (point > 0) m_records[point] = m_records[point - 1];
    m_volumes[point] = 0;
    if (!m_first.empty()) m_first[point] = (repeatFirst && point > 0) ? m_first[point - 1] : 0;
    if (!m_second.empty()) m_second[point] = 0;
  }
  const auto point = static_cast<std::size_t>(minute);
  const bool isNew = minute >= m_dataCount;
  m_records[point].price = update.price;
  if (minute < m_dataCount) {
    m_volumes[point] += step;
  } else {
    m_volumes[point] = step;
    m_dataCount = minute + 1;
  }
  if (!m_first.empty()) {
    switch (m_indicator) {
      case Indicator::kAdl: m_first[point] = update.adl; break;
      case Indicator::kBuySell: m_first[point] = update.buy; break;
      case Indicator::kLeading:
        // A row without a ratio keeps the minute's value, a new minute the one before.
        if (update.leadingRatio != 0) {
          m_first[point] = LeadingValue(update.leadingRatio, preClose);
        } else if (isNew) {
          m_first[point] = point > 0 ? m_first[point - 1] : 0;
        }
        break;
      default: m_first[point] = 0; break;
    }
  }
  if (!m_second.empty()) {
    m_second[point] = m_indicator == Indicator::kLeading ? update.rising - update.falling : update.sell;
  }
  m_high = update.high;
  m_low = update.low;
  return true;
}

TrendDataBlock MinuteDay::PriceBlock(int firstIndex, std::int32_t preClose) const {
  TrendDataBlock block;
  block.pointCount = m_dataCount;
  block.firstIndex = std::max(0, firstIndex);
  block.preClose = preClose;
  block.high = m_high;
  block.low = m_low;
  block.records = m_records;
  return block;
}

TrendDataBlock MinuteDay::LeadingBlock(int firstIndex, std::int32_t preClose) const {
  TrendDataBlock block = PriceBlock(firstIndex, preClose);
  if (m_indicator == Indicator::kLeading) {
    block.values = m_first;
    block.second = m_second;
  }
  return block;
}

void MinuteDay::ClearMarks() {
  for (MinuteRecord& record : m_records) {
    record.mark = 0;
    record.spare = 0;
  }
}

bool MinuteDay::MarkPoint(int point, int group) {
  if (point < 0 || point >= Capacity() || group < 0) return false;
  m_records[static_cast<std::size_t>(point)].mark |= 1;
  m_records[static_cast<std::size_t>(point)].spare = group + 1;
  return true;
}

int MinuteDay::MarkGroup(int point) const {
  if (point < 0 || point >= Capacity()) return -1;
  const MinuteRecord& record = m_records[static_cast<std::size_t>(point)];
  return (record.mark & 1) != 0 && record.spare > 0 ? record.spare - 1 : -1;
}

TrendDataBlock MinuteDay::VolumeBlock(int firstIndex, std::int32_t preClose) const {
  TrendDataBlock block = PriceBlock(firstIndex, preClose);
  block.values = m_volumes;
  return block;
}

TrendDataBlock MinuteDay::IndicatorBlock(int firstIndex, std::int32_t preClose) const {
  TrendDataBlock block = PriceBlock(firstIndex, preClose);
  block.values = m_first;
  block.second = m_second;
  return block;
}

}  // namespace charts
