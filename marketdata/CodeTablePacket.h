#pragma once
// The servers' code-table packet (answer type 0x0101): a 16-byte answer head, a 16-bit count of
// market records at byte 16, a 16-bit pushed flag at byte 18 (0 for an answer to a request) and
// the market records from byte 20. A market record holds the market's name (20 bytes), its market
// type, the number C of type entries, the list's date and CRC, C type entries of 80 bytes, a
// 32-bit word whose low 16 bits give the number N of instruments, and N instrument entries of
// 32 bytes (name, StockCode, previous close, base volume).
//
// The splitting is bounds-checked for untrusted packets; the writer builds packets for tests, the
// sample-data generator and the test quote server.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/MarketTypeEntry.h"

namespace marketdata {

inline constexpr std::uint16_t kCodeTablePacketType = 0x0101;
inline constexpr std::size_t kCodeTablePacketHeadBytes = 20;
inline constexpr std::size_t kMarketRecordHeadBytes = 32;
inline constexpr std::size_t kInstrumentEntryBytes = 32;

// One market record of a packet, located inside the packet's bytes.
struct MarketRecordView {
  std::span<const std::byte> bytes;  // the whole record
  int entryCount = 0;                // C as the record gives it
  int instrumentCount = 0;           // N
  std::size_t instrumentsOffset = 0; // where the instrument entries start inside the record
};

// Splits a packet into its market records. False when the packet is too short for its head, or
// a record does not fit the bytes left (the records before it are kept in `records`).
bool SplitCodeTablePacket(std::span<const std::byte> packet, std::vector<MarketRecordView>& records,
                          bool* pushed = nullptr);
// Locates one market record at the start of `bytes`; false when it does not fit.
bool ReadMarketRecordView(std::span<const std::byte> bytes, MarketRecordView& view);

// What a packet carries, for building one.
struct CodeTableInstrument {
  foundation::StockCode code;
  std::string name;  // UTF-8; at most 16 GBK bytes are sent
  std::int32_t previousClose = 0;
  std::int32_t baseVolume = 0;
};

struct CodeTableMarket {
  std::string name;
  foundation::MarketType marketType = 0;
  std::int32_t date = 0;
  std::int32_t crc = 0;
  std::vector<MarketTypeEntry> entries;
  std::vector<CodeTableInstrument> instruments;

  // Orders the instruments by the entry of their market type (stable) and sets each entry's
  // first index and count; instruments of a type without an entry go last, counted by none.
  void FillEntryRanges();
};

// A type entry with the usual defaults: sessions 09:30-11:30 and 13:00-15:00 (240 minutes),
// price unit 1000, decimals not given.
MarketTypeEntry MakeTypeEntry(std::string name, foundation::MarketType type);

// The bytes of one market record, and of a whole packet (answer head with type 0x0101 first).
std::string WriteMarketRecord(const CodeTableMarket& market);
std::string WriteCodeTablePacket(const std::vector<CodeTableMarket>& markets, bool pushed = false);

}  // namespace marketdata
