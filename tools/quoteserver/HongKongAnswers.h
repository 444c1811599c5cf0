#pragma once
// The test quote server's Hong Kong answers: the broker queue (0x0A05) of an instrument from the
// sample broker seats, its statistics (0x0609) and its average prices (0x060A), all worked out
// from the instrument's previous close so that every run serves the same figures; and where given
// broker seats stand in the queues of the Hong Kong instruments (0x0805).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"

namespace quoteserver {

inline constexpr std::uint16_t kBrokerQueueType = 0x0A05;
inline constexpr std::uint16_t kHKStatisticsType = 0x0609;
inline constexpr std::uint16_t kAveragePriceType = 0x060A;
inline constexpr std::uint16_t kBrokerSeatType = 0x0805;

// The answer to one of these requests (28 bytes: head, the code again at byte 20) for an
// instrument of that previous close; none for another request or a short one.
std::optional<std::string> AnswerHongKongRequest(std::span<const std::byte> request, std::int32_t previousClose);

// The answer to a seat request (the seat count at byte 16, the seats of 4 characters from byte
// 20): one entry per seat asked for, each listing every place of that seat in the queue of each
// instrument (code, side 1 buy / 0 sell, the level counted from 1, the number of orders); none for
// another request or one whose seats are not all there.
std::optional<std::string> AnswerBrokerSeatRequest(std::span<const std::byte> request,
                                                   const std::vector<foundation::StockCode>& instruments);

}  // namespace quoteserver
