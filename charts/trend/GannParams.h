#pragma once
// The parameter records the Gann tools fill before they ask their page to run a parameter dialog
// (pages::InstallGannDialog, kinds 112 and 113), and read back after the user confirmed. The caller
// owns the record; the dialog only writes it on 确定.

#include <cstdint>

namespace charts {

struct GannSquareParams {
  double startPrice = 0.0;
  double step = 0.0;
  std::int32_t gridCount = 0;
  std::int32_t arrangement = 0;  // 0 anticlockwise, 1 plain
  std::int32_t algorithm = 0;    // 0 resistance, 1 support
  std::int32_t showNumbers = 0;
};

struct GannHexagonParams {
  double startPrice = 0.0;
  double coefficient = 0.0;
  std::int32_t startDate = 0;  // year × 10000 + month × 100 + day
};

}  // namespace charts
