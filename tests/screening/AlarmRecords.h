#pragma once
// Test helpers: real-time records and answers of types 0x0201 and 0x0A03 as the alarms read them.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "platform/ByteWriter.h"
#include "screening/HQAlarmManager.h"

namespace alarmtest {

struct Quote {
  foundation::StockCode code;
  std::int32_t newPrice = 0;
  std::int32_t open = 0;
  std::int32_t low = 0;
  std::uint32_t totalVolume = 0;
  float amount = 0.0F;
  std::uint16_t timeIndex = 0;
  std::int32_t latestVolume = 0;
  std::uint32_t bidVolume = 0;  // in the first bid level
  std::uint32_t askVolume = 0;  // in the first ask level
};

// A quote that trades: open and low at the new price, some volume.
inline Quote Trading(const foundation::StockCode& code, std::int32_t price) {
  Quote quote;
  quote.code = code;
  quote.newPrice = quote.open = quote.low = price;
  quote.totalVolume = 1000;
  quote.amount = 1.0F;
  return quote;
}

// One stock record: 32-byte head and the 112-byte now data of the stock class.
inline void WriteRecord(platform::ByteWriter& writer, const Quote& quote) {
  foundation::WriteStockCode(writer, quote.code);
  writer.WriteU16LE(quote.timeIndex);
  writer.WriteZeros(2);
  writer.WriteI32LE(quote.latestVolume);
  writer.WriteZeros(16);
  writer.WriteI32LE(quote.open);
  writer.WriteI32LE(quote.newPrice);  // high
  writer.WriteI32LE(quote.low);
  writer.WriteI32LE(quote.newPrice);
  writer.WriteU32LE(quote.totalVolume);
  writer.WriteF32LE(quote.amount);
  for (int i = 0; i < 5; ++i) {
    writer.WriteI32LE(quote.newPrice);
    writer.WriteU32LE(i == 0 ? quote.bidVolume : 0);
  }
  for (int i = 0; i < 5; ++i) {
    writer.WriteI32LE(quote.newPrice);
    writer.WriteU32LE(i == 0 ? quote.askVolume : 0);
  }
  writer.WriteI32LE(0);  // shares per hand: the default
  writer.WriteZeros(4);
}

// An answer: type, the head, the 32-bit count at 16 (the given one, or the records'), the records.
inline std::string Answer(const std::vector<Quote>& quotes, std::uint16_t type = 0x0A03, std::int64_t count = -1) {
  platform::ByteWriter writer;
  writer.WriteU16LE(type);
  writer.WriteZeros(14);
  writer.WriteU32LE(static_cast<std::uint32_t>(count >= 0 ? count : static_cast<std::int64_t>(quotes.size())));
  for (const Quote& quote : quotes) WriteRecord(writer, quote);
  return writer.ToString();
}

inline std::span<const std::byte> Bytes(const std::string& text) {
  return std::as_bytes(std::span<const char>(text.data(), text.size()));
}

// The quote as the alarms read it from its record.
inline screening::AlarmQuote Parsed(const Quote& quote) {
  platform::ByteWriter writer;
  WriteRecord(writer, quote);
  screening::AlarmQuote parsed;
  parsed.Read(writer.Bytes());
  return parsed;
}

}  // namespace alarmtest
