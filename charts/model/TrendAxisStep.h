#pragma once
// The two small scales shared by the intraday charts and the right-hand tables: the minutes
// between two divisions of an instrument's intraday time axis, and the factor by which a
// right-hand table of a kind scales its raw values.

#include <cstdint>

namespace foundation {
class CStockRecord;
}

namespace charts {

// The whole hours of the minutes times ten: (minutes / 60) * 10.
int RoundToTenMinutes(int minutes);
// Minutes per division of the instrument's intraday time axis; 30 without an instrument.
int TrendAxisStep(const foundation::CStockRecord* record);
// The divisions of a type whose day has the trading minutes (the rule TrendAxisStep applies to
// types that are neither stocks nor foreign exchange); never below 10.
int TrendAxisStepOfMinutes(int tradingMinutes);
// 1000 for the tables whose raw values are in thousandths, 1 for the others.
int TableValueScale(int tableKind);

}  // namespace charts
