#pragma once
// The test quote server's order-book answers, worked out from the instruments' real-time rows so
// that they agree with the quotes it serves: the Level-2 records of stocks (0x020A and 0x0A0B:
// levels 6 to 10 below and above the fifth level, the totals and average prices of all ten levels
// on each side and a trade count), the book of a futures instrument whose market publishes one
// (0x0209: three levels a side for market group 0x4900, five for 0x4400 and 0x5900) and the pushed
// refresh of the books of the watched instruments of those markets (0x0A0A), and the Level-2
// records of the watched stocks pushed as 0x0A0B.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"

namespace quoteserver {

inline constexpr std::uint16_t kLevel2QuoteType = 0x020A;
inline constexpr std::uint16_t kLevel2CodeListType = 0x0A0B;
inline constexpr std::uint16_t kFuturesDepthType = 0x0209;
inline constexpr std::uint16_t kDepthRefreshType = 0x0A0A;
inline constexpr std::size_t kLevel2RecordBytes = 116;
inline constexpr std::size_t kDepthRecordBytes = 88;
// The most codes one Level-2 request is answered for.
inline constexpr int kMaxLevel2Codes = 256;

// The real-time row of an instrument (code, trade part and now-data, as a 0x0201 answer holds it);
// none when the server has no row for it.
using RowSource = std::function<std::optional<std::string>(const foundation::StockCode& code)>;

// The levels a side of an instrument's published book: 3, 5, or 0 for a market without one.
int BookLevels(foundation::MarketType type);

// The answer to a Level-2 request (0x020A or 0x0A0B: 16-bit code count at 16, codes from 20): a
// 32-bit record count at 16 and one 116-byte record per code from 20. None for another request.
std::optional<std::string> AnswerLevel2Request(std::span<const std::byte> request, const RowSource& rows);
// The answer to a book request (0x0209, the code at 20): a count at 16 and one record (code, then
// five bid and five ask levels) from 20; a count of 0 for an instrument without a book.
std::optional<std::string> AnswerFuturesDepth(std::span<const std::byte> request, const RowSource& rows);
// The pushed Level-2 records (0x0A0B) of the watched stocks; empty when none is watched.
std::string Level2Push(const std::vector<foundation::StockCode>& watch, const RowSource& rows);
// The pushed refresh (0x0A0A) of the books of the watched instruments of book markets, their
// volumes moved on by the sequence; empty when none is watched.
std::string DepthRefresh(const std::vector<foundation::StockCode>& watch, std::int32_t sequence, const RowSource& rows);

}  // namespace quoteserver
