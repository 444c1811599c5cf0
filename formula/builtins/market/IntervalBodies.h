#pragma once
// Numbers over a whole stretch of the calling formula's bars (the last N of them, N read from the
// constant of argument node 0; all bars without it): open, close, extremes, sums, dates, rise,
// oscillation, turnover, volume ratio and strength; and the sector statistics over the members of
// one sector (BK_*), which read each member's finance through the formula's data source and leave
// the source on the instrument it had.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

class CZQDataSource;

// The status the sector statistics write before their work; a negative status lets the result
// stand.
inline constexpr std::int32_t kSectorStatus = -10000;
inline constexpr std::int32_t kSectorCountStatus = -20000;
inline constexpr std::int32_t kIntervalDateStatus = -30000;

// The average volume of bars k - 4 to k (over the bars among them that hold a volume):
// InvalidValue without a source, 0 when k <= 4, InvalidValue unless 5 < bars and k < bars.
double FiveBarAverageVolume(CZQDataSource* source, std::int64_t k);
// The volume of bar k over the five-bar average before it; 0 when there is none.
double VolumeRatioAt(CZQDataSource* source, std::int64_t k);

// Registers the interval and sector bodies under their names.
void RegisterIntervalBodies();
void RegisterSectorBodies();

}  // namespace formula
