#pragma once
// Bars with a falling and a rising phase, and the drawing command a body left at a bar, for the
// signal and weighted-average body tests.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {

// The command of slot i as "kind/param1/param2/param3", or "-" without one.
inline std::string CommandAt(const BodyCall& call, std::int32_t i) {
  const formula::DrawCommand* command = call.target.values[i].GetCommand();
  if (command == nullptr) return "-";
  return std::to_string(command->kind) + "/" + std::to_string(command->param1) + "/" +
         std::to_string(command->param2) + "/" + std::to_string(command->param3);
}

// Bars with a falling phase that ends at bar 4 and a rising phase that ends at bar 8.
inline const std::vector<double> kPhaseHigh = {10, 11, 12, 12, 12.6, 13, 13.5, 14, 14, 10};
inline const std::vector<double> kPhaseLow = {9, 10, 11, 11, 11.5, 12, 12.5, 13, 9, 8.5};
inline const std::vector<double> kPhaseClose = {9.5, 10.5, 11.5, 11.5, 12.5, 12.8, 13, 13.8, 9, 8.8};

}  // namespace formulatest
