#pragma once
// The records that the Gann tools exchange with their parameter dialogs (the view's tool dialogs
// 112 and 113): the dialog shows the values it is given and writes them back when confirmed.

#include <cstdint>

namespace charts {

// Dialog 112, the Gann square's parameters.
struct GannSquareParams {
  double startPrice = 0;
  double step = 0;
  std::int32_t cellsPerSide = 0;
  std::int32_t normalArrangement = 0;  // 1 "普通排列", 0 the spiral
  std::int32_t support = 0;            // 1 "支撑位", 0 "阻力位"
  std::int32_t showNumbers = 0;
};

// Dialog 113, the Gann hexagon's parameters.
struct GannHexagonParams {
  double startPrice = 0;
  double coefficient = 0;
  std::int32_t startDate = 0;  // yyyymmdd
};

}  // namespace charts
