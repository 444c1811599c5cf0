#pragma once
// What the calculation bodies read of a data source: its bar count and the value array of a
// field. The data source installs the two readers at start-up; until then every source answers
// "no bars" and "no array", so a body that needs bars does not run.

#include <cstdint>
#include <functional>

#include "formula/compiler/FormulaValue.h"

namespace formula {

class CZQDataSource;

// Field ids of a source's value arrays that the bodies read.
inline constexpr std::int32_t kSeriesOpen = 1;
inline constexpr std::int32_t kSeriesHigh = 2;
inline constexpr std::int32_t kSeriesLow = 3;
inline constexpr std::int32_t kSeriesClose = 4;

struct DataSourceReaders {
  // The number of bars of the source.
  std::function<std::int32_t(const CZQDataSource* source)> barCount;
  // The first value of the field's array (bar-count values), or null.
  std::function<FormulaValue*(CZQDataSource* source, std::int32_t fieldId)> series;
};

// Installs the readers (an empty member: that reader is not available). Any thread.
void InstallDataSourceReaders(DataSourceReaders readers);

// 0 for a null source or without readers; never negative.
std::int32_t GetSourceBarCount(const CZQDataSource* source);
// Null for a null source or without readers.
FormulaValue* GetSourceSeries(CZQDataSource* source, std::int32_t fieldId);

}  // namespace formula
