#pragma once
// The request record of a calculation run, handed to every built-in through the series record's
// request pointer: the date range of the run, its instrument and, for a run over a sector, the
// sector's name. The finance functions over history (PROFFINON, BLOCKCALC) take their range,
// instrument and sector from it when a run carries one.

#include <cstdint>
#include <string>

#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/SeriesBuffer.h"

namespace formula {

inline constexpr std::size_t kRunSectorNameLength = 32;

struct RunRequest {
  std::int32_t startDate = 0;
  std::int32_t endDate = 0;
  StockCode code;
  std::string sector;  // empty for a single instrument; at most kRunSectorNameLength characters are read
};

// The run's request record that a series record carries, or null.
inline const RunRequest* GetRunRequest(const SeriesBuffer* series) {
  return series != nullptr ? static_cast<const RunRequest*>(series->request) : nullptr;
}

// The sector name of a run's request, cut to its stored length.
inline std::string RunSectorName(const RunRequest& request) { return request.sector.substr(0, kRunSectorNameLength); }

}  // namespace formula
