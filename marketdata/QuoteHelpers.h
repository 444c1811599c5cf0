#pragma once
// Helpers shared by the data store, the charts, the tables and the settings dialogs: chart periods
// and their bar sources, field-masked quote records, the place of a quote field in the real-time
// record, the price step of a market, file-name cleaning, the text that classifies a futures
// trade, packed time values, alternative packet types and the optional blocks of a login notice.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "foundation/PackedDate.h"
#include "foundation/StockCode.h"

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace marketdata {

// Chart periods: 1 "1分", 2 "5分", 3 "15分", 4 "30分", 5 "60分", 6 "日线", 7 "周线", 8 "月线",
// 9 the user's multi-period, 10 "180分". Data kinds: 0x10 day, 0x30 five-minute, 0xC0 one-minute,
// 0xE0 second bars; units: base bars per bar.
inline constexpr int kDataKindDay = 0x10;
inline constexpr int kDataKindFiveMinute = 0x30;
inline constexpr int kDataKindMinute = 0xC0;
inline constexpr int kDataKindSecond = 0xE0;
inline constexpr int kPeriodMulti = 9;

// 1 for the periods 1 to 10 (period 9 sets nothing), 0 otherwise.
int GetPeriodInfo(int period, int& units, int& dataKind, std::string* name);
// Units 1; for period 9 the multi-period of the application profile ("多日线天数" section):
// kind 2 seconds ("%d秒"), kind 1 minutes ("%d分"), else days ("%d日"); a stored count that is no
// positive number gives the default (10 days, 3 minutes, 3 seconds).
void GetMultiPeriodInfo(int period, int& units, int& dataKind, std::string& name, int* multiKind);
bool IsIntradayPeriod(int period, int multiKind);

// A field-masked quote record: an 8-byte StockCode, then one 32-bit value for each set bit 0 to 27
// of the first mask (into typeFields by bit number) and bits 0 to 5 of the second (into
// commonFields). The bytes consumed, or 0 (nothing written) when the record is shorter.
std::size_t UnpackMaskedQuote(std::span<const std::byte> record, std::uint32_t firstMask,
                              std::uint32_t secondMask, std::span<std::int32_t, 28> typeFields,
                              std::span<std::int32_t, 6> commonFields, foundation::StockCode* code);
// A monitor record: first-mask bits 0 to 27 fill the 28 fields (bit 5 as a 32-bit float for
// foreign exchange, futures and foreign markets); second-mask bits 0 to 3 fill common fields 0 to
// 3, bit 4 is a skipped value, bit 5 fills common field 5, bits 6 to 25 the 20 further fields.
// The bytes consumed, or 0 when both masks are 0 or the record is shorter.
std::size_t UnpackMaskedMonitorRecord(std::span<const std::byte> record,
                                      std::span<std::int32_t, 28> fields,
                                      std::span<std::int32_t, 6> commonFields,
                                      const foundation::CStockRecord* stock,
                                      std::span<std::int32_t, 20> furtherFields,
                                      std::uint32_t firstMask, std::uint32_t secondMask);

// The index of a quote field's 32-bit value in the real-time record, or -1.
int GetRealTimeFieldIndex(std::uint16_t fieldId);
// The price step of a market at a price.
float GetPriceStep(float price, foundation::MarketType type);
// The day's upper and lower limit prices of a Shanghai or Shenzhen security from its previous
// close (ten per cent either side, to the nearest price unit); 0 and 0 for an index and for every
// other market class, which have no daily limits here.
std::pair<std::int32_t, std::int32_t> LimitPrices(foundation::MarketType type, std::int32_t previousClose);
// Cuts the file title (between the last folder separator and the extension) at its first
// character from "/\:*?\"<>|". Always 1.
int SanitizeFileName(std::string& path);
// "双平仓", "双开仓", "换手", "空平仓", "多平仓", "多开仓" or "空开仓".
std::string TradeNatureText(std::int64_t volume, std::int64_t openInterestChange, bool buyer);

// A packed time (yyyymmdd, MMDDhhmm of this year, or yyMMDDhhmm with yy counted from 1990) as a
// local calendar time; -1 when a field is out of range.
foundation::CalendarTime PackedTimeToTimeT(std::uint64_t value);
// PackedTimeToTimeT when it is at least 100,000,000, else now.
foundation::CalendarTime PackedTimeOrNow(std::uint64_t value);

// Alternative packet types.
int GetRealTimeExType();    // 0x0E05
int GetStockTrendAltType(); // 0x0E06
int GetBarsAltType();       // 0x0E07

// The optional blocks of a login notice: flag word at byte 10, offset at byte 20, blocks from
// byte 24 + offset (0x0200: 78 bytes, 0x0800: 24 bytes, 0x8000: 14 bytes, each when enough bytes
// remain of the notice's total length). The blocks are zeroed first and bytes 4-7 of the 14-byte
// block set to -1. The flag word; 0 for a record too short to hold it.
int ReadNoticeExtensionBlocks(std::span<const std::byte> record, std::int32_t totalLength,
                              std::array<std::byte, 78>& block78, std::array<std::byte, 24>& block24,
                              std::array<std::byte, 14>& block14);

}  // namespace marketdata
