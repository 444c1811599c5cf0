#pragma once
// Calendar dates (yyyymmdd), clock times (hhmmss) and time stamps (seconds since 1970-01-01 UTC):
// DATEDIFF, TIMEDIFF, CURRENTDATE, CURRENTTIME, FINDINDEXBYTIME, and properties of the instrument
// whose bars are calculated: ISSPLIT, VOLUNIT, MINDIFF.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

// Whole calendar days from date b to date a (yyyymmdd; a month or day beyond its range rolls into
// the next, day 0 is the last day of the month before). Counted on the calendar, so a day on which
// the clocks change counts as one day like any other.
std::int64_t CalendarDaysBetween(std::int32_t a, std::int32_t b);

void RegisterDateBodies();

}  // namespace formula
