#pragma once
// The bars of a K-line period from the local store: the store's own file of the period when it
// holds one, else the period's base bars (days, five or one minutes) folded into the period.

#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"

namespace charts {

// The multiple of base bars and the base kind (16 days, 48 five minutes, 192 one minute) of a
// period type; the user-defined period takes its unit kind and length. False for a period that
// has no local base (the user-defined seconds, an unknown type).
bool PeriodBaseOf(int periodType, int customKind, int customLength, int& units, int& kind);

// The instrument's local bars of `units` base bars of `kind`, oldest first, unadjusted; empty
// without local bars.
std::vector<marketdata::DayRecord> ReadLocalPeriodBars(const foundation::StockCode& code, int units, int kind);

}  // namespace charts
