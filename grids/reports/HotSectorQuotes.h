#pragma once
// The current quotes of the hot-sector report's member stocks: the code-list request 0x0202 that
// asks for them in one packet, the answer read into the program-wide quote map, and the text dump
// "TextHq.dat" of what was received. The answer is read within its bytes whatever its count says.
// The sector list and quote map are written on the user-interface thread only (the sector loader
// writes the list while the report reads nothing of it).

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"

namespace grids {

// The packet type of the code-list quote request and its answer.
inline constexpr std::uint16_t kNowDataPacket = 0x0202;
// Fixed words of the request, carried unchanged.
inline constexpr std::int32_t kNowDataFieldSet = 57;
inline constexpr std::uint16_t kNowDataOptions = 0x0800;
// Bytes of one quote record of the answer, and where the records start.
inline constexpr std::size_t kNowDataRecordBytes = 24;
inline constexpr std::size_t kNowDataRecordsAt = 28;
// The text dump's name in the settings folder.
inline constexpr const char* kTextQuotesFileName = "TextHq.dat";

// One member stock's current quote: the code, open and latest price (the server's price units),
// the total volume in hands and the amount.
struct QuoteSnapshot {
  foundation::StockCode code;
  std::int32_t open = 0;
  std::int32_t latest = 0;
  std::int32_t hands = 0;
  float amount = 0.0F;
};

// One system sector: its name and copies of its member records, taken while the code tables could
// not change (the sector loader reads them off the user-interface thread).
struct SectorMembers {
  std::string name;
  std::vector<foundation::CStockRecord> members;
};

// The sector list and the quote map that the hot-sector report fills and the sector statistics read.
class SectorQuoteSet {
 public:
  std::vector<std::unique_ptr<SectorMembers>>& Sectors() { return m_sectors; }
  const std::vector<std::unique_ptr<SectorMembers>>& Sectors() const { return m_sectors; }
  // By code text.
  std::unordered_map<std::string, QuoteSnapshot>& Quotes() { return m_quotes; }
  const std::unordered_map<std::string, QuoteSnapshot>& Quotes() const { return m_quotes; }
  // The index of the first sector of that name; -1 when none.
  int FindSectorIndex(const std::string& name) const;

 private:
  std::vector<std::unique_ptr<SectorMembers>> m_sectors;
  std::unordered_map<std::string, QuoteSnapshot> m_quotes;
};

// The program's one set.
SectorQuoteSet& GetSectorQuoteSet();

// The request 0x0202 for the stocks in list order: 8n + 36 bytes, zeroed, with the tag at byte 2,
// the key at bytes 4 to 7, the first stock's code at 8, the unit count n + 2 at 16, 57 at 20,
// 0x0800 at 28, n at 30 and the codes from byte 32. Byte 3 (the connection kind) is left to the
// sender. Empty for no stock, or for more than the 16-bit counts can carry.
std::vector<std::byte> BuildNowDataRequest(std::span<const foundation::StockCode> list, std::uint8_t tag,
                                           std::uint32_t key);

// The number of whole quote records an answer of these bytes holds: the count the answer gives
// (its byte length at byte 24 over 24), never more than the bytes after byte 28 hold.
std::size_t NowDataRecordCount(std::span<const std::byte> answer);

// The text line of one quote as "TextHq.dat" holds it (UTF-8; written as GBK).
std::string FormatQuoteLine(const QuoteSnapshot& quote);

// Empties the quote map and fills it from the answer's records; writes their text lines, in answer
// order and in GBK, to textPath, created anew and written in one piece (an empty answer writes an
// empty file). 1 when the quotes were taken, also when the text file could not be written
// (textWritten tells).
int CopyNowData(std::span<const std::byte> answer, SectorQuoteSet& set, const std::string& textPath,
                bool* textWritten = nullptr);

// "TextHq.dat" in the settings folder.
std::string GetTextQuotesPath();

}  // namespace grids
