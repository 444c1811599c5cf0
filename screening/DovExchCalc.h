#pragma once
// The single-instrument line calculation: the three lines of one formula condition (its main line
// and the lines its two value texts name) for one instrument over a date range, handed line by
// line to a receiver. It runs on the calling thread with the engine's own data source.

#include <array>
#include <cstdint>
#include <string>

#include "formula/compiler/FormulaValue.h"
#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"

namespace screening {

class RunFormulaSet;

// Takes the values of the three lines: each line's slots (room for capacity values) and its count.
struct DovExchReceiver {
  std::array<std::int32_t*, 3> counts{};
  std::array<formula::FormulaValue*, 3> slots{};
  std::array<std::int32_t, 3> capacities{};

  // Copies count values into the line's slots (0 main, 1 value 1, 2 value 2) and stores count;
  // 1, or 0 when a pointer is missing or the slots have no room for count values.
  std::int32_t StoreLine(const formula::FormulaValue* first, std::int32_t count, std::int32_t line);
};

struct DovExchRequest {
  const foundation::StockCode* code = nullptr;
  // The formula by name and kind, found among the formulas given.
  std::string formulaName;
  std::int32_t formulaKind = 1;
  const RunFormulaSet* formulas = nullptr;
  // Line name, value-1 text and value-2 text.
  std::array<std::string, 3> texts;
  std::int32_t endDate = 0;
  std::int32_t startDate = 0;
  std::int32_t requestValue = 0;
  std::int32_t period = 0;
  // Out: the first bar used (valid until the next bar read of the calling thread).
  const marketdata::DayRecord* firstBar = nullptr;
  std::int32_t firstBarIndex = 0;
  DovExchReceiver* receiver = nullptr;
  std::int32_t adjust = 0;
};

// Answers of DovExchCalc.
inline constexpr std::int32_t kLinesDelivered = 0;
inline constexpr std::int32_t kLineRefused = 1;
inline constexpr std::int32_t kNoBarsInRange = 100;
inline constexpr std::int32_t kBadLineRequest = 101;
inline constexpr std::int32_t kNoMainLine = 103;
std::int32_t DovExchCalc(DovExchRequest* request);

}  // namespace screening
