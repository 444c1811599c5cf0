#pragma once
// The test quote server's Hong Kong answers: the broker queue (0x0A05) of an instrument from the
// sample broker seats, its statistics (0x0609) and its average prices (0x060A), all worked out
// from the instrument's previous close so that every run serves the same figures.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quoteserver {

inline constexpr std::uint16_t kBrokerQueueType = 0x0A05;
inline constexpr std::uint16_t kHKStatisticsType = 0x0609;
inline constexpr std::uint16_t kAveragePriceType = 0x060A;

// The answer to one of these requests (28 bytes: head, the code again at byte 20) for an
// instrument of that previous close; none for another request or a short one.
std::optional<std::string> AnswerHongKongRequest(std::span<const std::byte> request, std::int32_t previousClose);

}  // namespace quoteserver
