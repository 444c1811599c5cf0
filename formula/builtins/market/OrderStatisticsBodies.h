#pragma once
// Per-bar order statistics of the current instrument (ALLASKVOL, ALLBIDVOL, ORDER, BIGORDER,
// ORDERNUM, ORDERVOL, AVGASKPRICE, AVGASKVOL, AVGBIDPRICE, AVGBIDVOL), read from the raw block
// that a chart hands to the data source under key 103: 120-byte little-endian records of a time
// (the packed bar time), a word, then for each side three groups of four floats (class values),
// an average volume and an average price. Records are lined up with the bars by position when the
// source is linked in mode 1 or has the multi-period kind 2, otherwise by their times.

#include <cstdint>

namespace formula {

inline constexpr std::uint16_t kOrderStatisticsKey = 103;
inline constexpr std::int32_t kOrderStatisticsRecord = 120;

void RegisterOrderStatisticsBodies();

}  // namespace formula
