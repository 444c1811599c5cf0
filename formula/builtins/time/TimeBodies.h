#pragma once
// The stand-alone decoder of packed dates that the time built-ins come with.

#include <cstdint>

namespace formula {

// The local calendar time (seconds since 1970-01-01 UTC) of a packed value: up to 8 digits
// yyyymmdd (when value / 10000 >= 1900) or mmddhhmm of the current year; more digits
// (year - 1990) * 10^8 + mmddhhmm. -1 when a field is out of range.
std::int64_t PackedDateToSeconds(std::int32_t packed);

}  // namespace formula
