#include "childframe/ChartShortcut.h"

#include <gtest/gtest.h>

namespace {

using childframe::ChartShortcut;
using childframe::ReadChartShortcut;
using Kind = ChartShortcut::Kind;

TEST(ReadChartShortcut, PeriodsOfDaysMinutesAndTheMultiPeriod) {
  struct Case {
    const char* text;
    Kind kind;
    int period;
    bool instrument;
  };
  const Case cases[] = {
      {".D1", Kind::kTech, 6, false},   {".D7", Kind::kTech, 7, false},   {",D30", Kind::kTech, 8, false},
      {".D3", Kind::kTech, 9, false},   {".D", Kind::kTech, 9, false},    {",d7", Kind::kTech, 7, false},
      {",M1", Kind::kTech, 1, false},   {",M5", Kind::kTech, 2, false},   {",M15", Kind::kTech, 3, false},
      {".M30", Kind::kTech, 4, false},  {",M60", Kind::kTech, 5, false},  {",M0", Kind::kTrend, 0, false},
      {",M7", Kind::kRefused, 0, false}, {",M", Kind::kRefused, 0, false}, {",M99999999999", Kind::kRefused, 0, false},
      {".S", Kind::kTech, 9, false},    {".X5", Kind::kTech, 0, false},
      // A third character "M" turns to the intraday trend.
      {"..M", Kind::kTrend, 0, false},  {"60M5", Kind::kTrend, 0, false},
      // Anything else may name an instrument.
      {"600000", Kind::kTech, 0, true}, {"", Kind::kTech, 0, true},      {".", Kind::kTech, 0, true},
  };
  for (const Case& c : cases) {
    const ChartShortcut shortcut = ReadChartShortcut(c.text);
    EXPECT_EQ(shortcut.kind, c.kind) << c.text;
    EXPECT_EQ(shortcut.period, c.period) << c.text;
    EXPECT_EQ(shortcut.instrumentText, c.instrument) << c.text;
  }
}

}  // namespace
