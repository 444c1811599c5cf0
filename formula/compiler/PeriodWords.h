#pragma once
// Period words of the formula language (MIN1 ... MONTH, and custom words SEC<n>, MIN<n>,
// DAY<n>), the time span of a period, and the alignment of a series computed on the bars of
// another period onto the bars of the chart's own period.

#include <cstdint>
#include <string>

#include "formula/compiler/CZQDataSource.h"

namespace formula {

struct SeriesBuffer;

// The standard period code of a word (1 to 8), or 0. Letter case is ignored.
std::int32_t PeriodCode(const std::string& word);
// Fills record, mask and unit for a standard or custom word; the period code (1 to 9) or 0.
std::int32_t ParsePeriodWord(const std::string& word, PeriodRecord* record, std::uint16_t* mask,
                             std::int32_t* unit);
// A custom word: a unit word followed by a count of 1 to 32767 written in decimal digits; 9 or 0.
std::int32_t ParseCustomPeriod(const std::string& word, PeriodRecord* record, std::uint16_t* mask,
                               std::int32_t* unit);
bool IsPeriodWord(const std::string& word);
// The length of one bar of the period in seconds; false for a code outside 1 to 10.
bool PeriodTimeSpan(std::int32_t periodCode, std::int32_t count, std::int32_t unit, std::int64_t* seconds);

// Puts the values of series (one per bar of other) onto the bars of host: each host bar takes
// the value of the bar of the other period that covers it, never of a later one; host bars after
// the last bar of other keep its last value, host bars before the first covered one stay
// missing. Nothing changes when an input is missing.
void AlignToHostBars(SeriesBuffer* series, CZQDataSource* other, CZQDataSource* host);

}  // namespace formula
