#pragma once
// What some bodies need to know of a data source beyond its bars: the tradable capital of its
// instrument, the instrument itself and the code of its period. The program installs the host's
// readers at start-up (HostSourceFactReaders); without readers the source's own operations answer
// (the instrument and the period it was given, no capital figure). Tests install readers of their
// own fixtures.

#include <cstdint>
#include <functional>

#include "formula/compiler/CZQDataSource.h"

namespace formula {

// The period code of a multi-day period (period type 9).
inline constexpr std::int32_t kPeriodCodeMultiDay = 11;
// Market class of stocks (market type & 0xF000).
inline constexpr std::uint16_t kStockMarketClass = 0x1000;

struct SourceFactReaders {
  // The tradable capital of the instrument; LowestValue when there is no figure.
  std::function<double(CZQDataSource* source)> capital;
  // The current instrument into *stock; false when the source has none.
  std::function<bool(CZQDataSource* source, StockCode* stock)> stock;
  // The period code (3 to 10 for the period types 1 to 8, 11 for the multi-day period, -1 for
  // any other); for the multi-day period its two parameters go to *first and *second.
  std::function<std::int32_t(CZQDataSource* source, std::int32_t* first, std::int32_t* second)> periodCode;
};

// The readers of the running program: the capital is the source's CZQDataSource::GetCapital (the
// instrument's finance record through the source's host), the instrument and the period the ones
// the source was given.
SourceFactReaders HostSourceFactReaders();

// Installs the readers (an empty member: that reader is not available). Any thread.
void InstallSourceFactReaders(SourceFactReaders readers);
// Restores the source's own operations.
void RemoveSourceFactReaders();

// LowestValue for a null source or without a figure.
double GetSourceCapital(CZQDataSource* source);
// False for a null source or one without an instrument; *stock is written only on true.
bool GetSourceStock(CZQDataSource* source, StockCode* stock);
// -1 for a null source. first and second may be null; they are written only for the multi-day
// period.
std::int32_t GetSourcePeriodCode(CZQDataSource* source, std::int32_t* first, std::int32_t* second);

// The period code of a period type and its record, as the source's own operations give it.
std::int32_t PeriodCodeOf(const PeriodRecord& period, std::int32_t* first, std::int32_t* second);

}  // namespace formula
