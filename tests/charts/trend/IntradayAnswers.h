#pragma once
// Answers of the intraday trend cut built for tests: today's minutes, a chosen day, ticks, the
// side series and real-time rows, in the layouts the cut reads.

#include <cstdint>
#include <cstring>
#include <vector>

#include "childframe/RequestTag.h"
#include "foundation/StockCode.h"
#include "platform/ByteWriter.h"

namespace intraday_answers {

struct Point {
  std::int32_t price;
  std::uint32_t total;
  float ratio = 0.0f;
};

inline void Head(platform::ByteWriter& writer, std::uint16_t type, std::uint32_t key, const foundation::StockCode& code) {
  writer.WriteU16LE(type);
  writer.WriteI8(childframe::AdvanceRequestTag(0));
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  foundation::WriteStockCode(writer, code);
}

// 0x0301 / 0x0E06 / 0x0302: n at 16, status block at 20 (previous close at its byte 16), now data
// at 44 (open, high, low), `extra` bytes of skipped records, then the points.
inline std::vector<std::byte> TodayAnswer(std::uint16_t type, std::uint32_t key, const foundation::StockCode& code,
                                          const std::vector<Point>& points, std::int32_t open,
                                          std::size_t extra = 0, std::int32_t statusPreClose = 0,
                                          std::int32_t nowPreClose = 0) {
  std::vector<std::byte> answer(156 + extra + 8 * points.size());
  platform::ByteWriter writer(answer);
  Head(writer, type, key, code);
  writer.WriteI16LE(static_cast<std::int16_t>(points.size()));
  writer.Seek(36);
  writer.WriteI32LE(statusPreClose);
  writer.Seek(44);
  writer.WriteI32LE(open);
  writer.WriteI32LE(open + 50);
  writer.WriteI32LE(open - 50);
  writer.Seek(84);
  writer.WriteI32LE(nowPreClose);
  writer.Seek(156 + extra);
  for (const Point& point : points) {
    writer.WriteI32LE(point.price);
    writer.WriteU32LE(point.total);
  }
  return answer;
}

// 0x0304 / 0x0309: date, previous close, now data (open first), n at 136, points of 20 bytes.
inline std::vector<std::byte> DayAnswer(std::uint16_t type, std::uint32_t key, const foundation::StockCode& code,
                                        std::int32_t date, std::int32_t preClose, const std::vector<Point>& points,
                                        std::int32_t open = 0) {
  std::vector<std::byte> answer(140 + 20 * points.size());
  platform::ByteWriter writer(answer);
  Head(writer, type, key, code);
  writer.WriteI32LE(date);
  writer.WriteI32LE(preClose);
  writer.WriteI32LE(open);
  writer.Seek(136);
  writer.WriteU32LE(static_cast<std::uint32_t>(points.size()));
  for (const Point& point : points) {
    writer.WriteI32LE(point.price);
    writer.WriteU32LE(point.total);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &point.ratio, sizeof bits);
    writer.WriteU32LE(bits);
    writer.WriteZeros(8);
  }
  return answer;
}

struct Tick {
  std::int16_t time;
  std::int32_t price;
  std::uint32_t total;
};

// 0x0305: now data at 40, the tick count at 152, ticks of 24 bytes.
inline std::vector<std::byte> TickAnswer(std::uint32_t key, const foundation::StockCode& code,
                                         const std::vector<Tick>& ticks, std::int32_t open = 0) {
  std::vector<std::byte> answer(156 + 24 * ticks.size());
  platform::ByteWriter writer(answer);
  Head(writer, 0x0305, key, code);
  writer.Seek(40);
  writer.WriteI32LE(open);
  writer.Seek(152);
  writer.WriteI32LE(static_cast<std::int32_t>(ticks.size()));
  for (const Tick& tick : ticks) {
    writer.WriteI16LE(tick.time);
    writer.WriteU16LE(0);
    writer.WriteI32LE(tick.price);
    writer.WriteU32LE(tick.total);
    writer.WriteZeros(12);
  }
  return answer;
}

// 0x0303 (pairs) or 0x060B (single values) with n stated.
inline std::vector<std::byte> SideAnswer(std::uint16_t type, std::uint32_t key, const foundation::StockCode& code,
                                         int n, std::int32_t value) {
  const std::size_t size = type == 0x0303 ? 8 : 4;
  std::vector<std::byte> answer(20 + size * static_cast<std::size_t>(n));
  platform::ByteWriter writer(answer);
  Head(writer, type, key, code);
  writer.WriteI16LE(static_cast<std::int16_t>(n));
  writer.Seek(20);
  for (int i = 0; i < n; ++i) {
    writer.WriteI32LE(value + i);
    if (size == 8) writer.WriteI32LE(2 * value + i);
  }
  return answer;
}

// A 0x0A01 answer with one row of a stock (112-byte now data) or an index (80 bytes).
inline std::vector<std::byte> RealTimeAnswer(const foundation::StockCode& code, int minute, std::int32_t last,
                                             std::uint32_t total, std::int32_t bid = 0, std::size_t typeBytes = 112) {
  std::vector<std::byte> answer(20 + 32 + typeBytes);
  platform::ByteWriter writer(answer);
  writer.WriteU16LE(0x0A01);
  writer.Seek(16);
  writer.WriteI32LE(1);
  foundation::WriteStockCode(writer, code);
  writer.WriteU16LE(static_cast<std::uint16_t>(minute));
  writer.Seek(20 + 32);
  writer.WriteI32LE(last);
  writer.WriteI32LE(last + 10);
  writer.WriteI32LE(last - 10);
  writer.WriteI32LE(last);
  writer.WriteU32LE(total);
  if (typeBytes >= 104) {
    for (int level = 0; level < 5; ++level) {
      writer.Seek(20 + 32 + 24 + 8 * static_cast<std::size_t>(level));
      writer.WriteI32LE(last);
      writer.WriteI32LE(bid);
    }
  }
  return answer;
}

}  // namespace intraday_answers
