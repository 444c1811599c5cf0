#pragma once
// The type entry of a market (80 bytes: one per instrument type, with the index range of its
// instruments, its trading sessions and price units) and the stored head of a market's code table
// (6272 bytes). The same bytes travel in code-table packets and are kept in the code files; in
// memory the texts are UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/MarketType.h"

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

namespace marketdata {

// One trading session in minutes after midnight; an open or close of -1 ends a session list.
struct TradingSession {
  std::int16_t open = 0;
  std::int16_t close = 0;
};

struct MarketTypeEntry {
  static constexpr std::size_t kSize = 80;
  static constexpr std::size_t kNameBytes = 20;
  static constexpr int kSessionCount = 11;

  std::string name;                  // type name (20 GBK bytes on disk)
  foundation::MarketType marketType = 0;
  std::int16_t stockCount = 0;       // instruments of this type
  std::int16_t firstIndex = 0;       // index of the first of them in the table's stock array
  std::int16_t priceUnit = 0;        // prices are integers in 1/unit; 0 counts as 1
  std::int16_t tradingMinutes = 0;   // trading minutes of one day
  std::int16_t minutesElapsed = 0;   // trading minutes elapsed today
  std::array<TradingSession, kSessionCount> sessions{};
  std::int16_t priceDecimals = 0;    // -1: not given (the price unit applies)
  std::int16_t displayDecimals = 0;  // -1: not given (the class rules apply)

  // Reads the 80 bytes; on a short input false, with the entry unchanged.
  bool Read(platform::ByteReader& reader);
  bool Write(platform::ByteWriter& writer) const;

  bool operator==(const MarketTypeEntry&) const = default;
};

bool operator==(const TradingSession& a, const TradingSession& b);

// The persistent head of a market code table.
struct MarketTableHead {
  static constexpr std::size_t kSize = 6272;
  static constexpr int kMaxEntries = 60;
  static constexpr std::size_t kNameBytes = 20;
  // Byte offset of the 16-bit entry count inside the head.
  static constexpr std::size_t kEntryCountOffset = 30;

  std::string name;          // market name
  foundation::MarketType marketType = 0; // as the server sent it
  std::int32_t crc = 0;      // CRC of the market's code list
  std::int32_t date = 0;     // YYYYMMDD of the code list; 0: no list yet
  std::int16_t entryCount = 0;
  std::array<MarketTypeEntry, kMaxEntries> entries{};
  std::array<std::string, kMaxEntries> typeNames{};  // trimmed copies of the entry names
  std::array<std::uint32_t, kMaxEntries> menuIds{};  // menu command number of each entry; 0 none

  // Reads the 6272 bytes; on a short input false, with the head unchanged.
  bool Read(platform::ByteReader& reader);
  bool Write(platform::ByteWriter& writer) const;

  bool operator==(const MarketTableHead&) const = default;
};

}  // namespace marketdata
