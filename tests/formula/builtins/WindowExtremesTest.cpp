// The sliding extreme's queue is a ring sized for the widest window its caller announces; windows
// wider than announced grow it. Either way it answers the earliest extreme of each window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "formula/builtins/reference/WindowExtremes.h"
#include "tests/formula/builtins/RandomSeries.h"

namespace formulatest {
namespace {

using formula::FormulaValue;

// The earliest bar of the greatest (or least) present, non-NaN value of bars first ... last.
std::int32_t DirectExtreme(const std::vector<FormulaValue>& values, std::int64_t first, std::int64_t last,
                           bool greatest) {
  std::int32_t best = -1;
  for (std::int64_t j = first; j <= last; ++j) {
    const double v = values[static_cast<std::size_t>(j)].GetValue();
    if (v == formula::InvalidValue || std::isnan(v)) continue;
    const double b = best < 0 ? 0.0 : values[static_cast<std::size_t>(best)].GetValue();
    if (best < 0 || (greatest ? v > b : v < b)) best = static_cast<std::int32_t>(j);
  }
  return best;
}

TEST(SlidingExtreme, AnswersEveryWindowWhateverWidthWasAnnounced) {
  RandomSeries random(41);
  struct Case {
    std::int64_t period;   // bars per window
    std::int64_t widest;   // the width announced to the queue
    std::int64_t jump;     // bars skipped before the first window, as a later start does
  };
  const Case cases[] = {{5, 5, 0}, {5, 1, 0}, {40, 3, 0}, {200, 200, 17}, {7, 2, 150}};
  for (const Case& c : cases) {
    for (bool greatest : {true, false}) {
      SCOPED_TRACE(testing::Message() << "period " << c.period << ", widest " << c.widest << ", jump " << c.jump
                                      << (greatest ? ", greatest" : ", least"));
      std::vector<FormulaValue> values;
      for (int i = 0; i < 300; ++i) {
        // Few distinct values, so that ties are common; some gaps and NaN.
        const double v = random.Chance(0.1) ? formula::InvalidValue : random.Chance(0.05) ? std::nan("") : random.Int(0, 6);
        values.emplace_back(v);
      }
      const auto count = static_cast<std::int32_t>(values.size());
      formula::SlidingExtreme extremes(values.data(), count, greatest, c.widest);
      for (std::int64_t i = c.jump; i < count; ++i) {
        const std::int64_t first = std::max<std::int64_t>(i - c.period + 1, 0);
        ASSERT_EQ(extremes.Find(first, i), DirectExtreme(values, first, i, greatest)) << "bar " << i;
      }
    }
  }
}

}  // namespace
}  // namespace formulatest
