#pragma once

// The trend of one past day, as a quote server answers the day-trend requests (0x0304, 0x0309)
// that name a date: built from the one-minute bars of that day in the served store, with the
// previous close from the day bars and volumes and amounts in the units of the real-time rows.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace quoteserver {

// The answer to a day-trend request naming a date (YYYYMMDD); nothing for another request, a day
// request counted from today (0, -1, …) or a date the store has no minute bars of.
std::optional<std::string> AnswerPastDayTrend(std::span<const std::byte> request);

}  // namespace quoteserver
