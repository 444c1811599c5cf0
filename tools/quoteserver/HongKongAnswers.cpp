#include "tools/quoteserver/HongKongAnswers.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace quoteserver {
namespace {

constexpr std::size_t kEchoBytes = 16;
constexpr std::size_t kRequestBytes = 28;

struct QueueEntry {
  const char* broker;  // 4 characters; empty: the entry only marks a level
  std::int16_t side;   // 1 buy, 0 sell
  std::int16_t level;
};

// Sellers at the best ask and one spread above it; buyers at the best bid and below. Seat 1001
// stands on both sides.
constexpr QueueEntry kQueue[] = {
    {"1001", 0, 0}, {"2011", 0, 0}, {"3101", 0, 1}, {"4201", 0, 1}, {"5301", 0, 1},  {"6401", 1, 0},
    {"1002", 1, 0}, {"2012", 1, -1}, {"", 1, -2},   {"3102", 1, -3}, {"1001", 1, -4},
};

platform::ByteWriter Head(std::span<const std::byte> request, std::uint16_t type) {
  platform::ByteWriter writer;
  writer.WriteBytes(request.first(kEchoBytes));
  writer.Seek(0);
  writer.WriteU16LE(type);
  writer.Seek(kEchoBytes);
  return writer;
}

// The seven prices: 10-, 20- and 50-day averages, month high and low, 52-week high and low.
void WritePrices(platform::ByteWriter& writer, std::int32_t close) {
  const int permille[] = {1012, 996, 974, 1086, 921, 1244, 808};
  for (int p : permille) writer.WriteI32LE(static_cast<std::int32_t>(static_cast<std::int64_t>(close) * p / 1000));
}

}  // namespace

std::optional<std::string> AnswerHongKongRequest(std::span<const std::byte> request, std::int32_t previousClose) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  if (request.size() < kRequestBytes || !reader.ReadU16LE(type)) return std::nullopt;
  if (type != kBrokerQueueType && type != kHKStatisticsType && type != kAveragePriceType) return std::nullopt;
  const std::span<const std::byte> code = request.subspan(8, 8);
  const std::int32_t close = std::max<std::int32_t>(previousClose, 1);
  platform::ByteWriter writer = Head(request, type);
  switch (type) {
    case kBrokerQueueType: {
      writer.WriteI32LE(1);
      writer.WriteBytes(code);
      writer.WriteI32LE(close - 5);
      writer.WriteI32LE(close + 5);
      writer.WriteI32LE(static_cast<std::int32_t>(std::size(kQueue)));
      for (const QueueEntry& entry : kQueue) {
        std::byte number[4] = {};
        for (int k = 0; k < 4 && entry.broker[k] != '\0'; ++k) number[k] = static_cast<std::byte>(entry.broker[k]);
        writer.WriteBytes(std::span<const std::byte>(number, 4));
        writer.WriteI16LE(entry.side);
        writer.WriteI16LE(entry.level);
      }
      break;
    }
    case kHKStatisticsType: {
      const std::int32_t last = close + close / 100;
      writer.WriteI32LE(240);                          // minutes traded
      writer.WriteU32LE(1200000);                      // shares
      writer.WriteF32LE(1200000.0f * static_cast<float>(last) / 1000.0f);
      writer.WriteI32LE(last);
      writer.WriteI32LE(1850);                         // trades
      writer.WriteI32LE(12350);                        // expected price-earnings ratio, in thousandths
      writer.WriteI32LE(3420);                         // expected dividend yield
      writer.WriteI32LE(1000);                         // price split ratio
      WritePrices(writer, close);
      writer.WriteI32LE(28760);                        // historical volatility
      break;
    }
    default: {
      writer.Seek(28);
      writer.WriteI32LE(close + close / 100);
      writer.Seek(52);
      WritePrices(writer, close);
      break;
    }
  }
  return writer.ToString();
}

std::optional<std::string> AnswerBrokerSeatRequest(std::span<const std::byte> request,
                                                   const std::vector<foundation::StockCode>& instruments) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  std::uint16_t count = 0;
  if (!reader.ReadU16LE(type) || type != kBrokerSeatType || !reader.Seek(16) || !reader.ReadU16LE(count)) {
    return std::nullopt;
  }
  if (request.size() < 20 + 4 * static_cast<std::size_t>(count)) return std::nullopt;
  platform::ByteWriter writer = Head(request, type);
  writer.WriteI32LE(count);
  for (std::size_t n = 0; n < count; ++n) {
    const std::span<const std::byte> seat = request.subspan(20 + 4 * n, 4);
    std::vector<std::string> items;
    for (const foundation::StockCode& code : instruments) {
      for (const QueueEntry& entry : kQueue) {
        if (entry.broker[0] == '\0' || std::memcmp(entry.broker, seat.data(), 4) != 0) continue;
        platform::ByteWriter item;
        const auto bytes = code.ToBytes();
        item.WriteBytes(bytes);
        item.WriteU8(static_cast<std::uint8_t>(entry.side));
        item.WriteU8(static_cast<std::uint8_t>(entry.level < 0 ? 1 - entry.level : 1 + entry.level));
        item.WriteU8(1);
        item.WriteU8(0);
        items.push_back(item.ToString());
      }
    }
    writer.WriteBytes(seat);
    writer.WriteI32LE(static_cast<std::int32_t>(items.size()));
    for (const std::string& item : items) {
      writer.WriteBytes(std::as_bytes(std::span<const char>(item.data(), item.size())));
    }
  }
  return writer.ToString();
}

}  // namespace quoteserver
