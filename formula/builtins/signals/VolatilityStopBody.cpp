#include "formula/builtins/signals/VolatilityStopBody.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "formula/builtins/BuiltinCall.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BadParameter.h"
#include "formula/builtins/signals/StopArguments.h"

namespace formula {
namespace {

enum VolatilityStopArgument : std::size_t {
  kVolatility = 2,
  kMultiplier = 3,
  kLowerLine = 4,
  kUpperLine = 5,
  kHighPrice = 6,
  kDirection = 7,
  kLowPrice = 8,
  kVolatilityStopArgumentCount = 9,
};

// What a run works on and leaves for the next.
struct StopState {
  double direction = 0.0;
  std::vector<double> lower;
  std::vector<double> upper;

  bool operator==(const StopState& other) const {
    // Compared bit for bit: a missing or NaN value equals itself.
    const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
      return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) {
               return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
             });
    };
    return std::bit_cast<std::uint64_t>(direction) == std::bit_cast<std::uint64_t>(other.direction) &&
           same(lower, other.lower) && same(upper, other.upper);
  }
};

// One run of the opening and the trailing over the whole series; start is at least 2.
void Run(const BuiltinCall& call, std::int64_t start, double multiplier, StopState& s) {
  const std::int64_t bars = call.Bars();
  const auto v = [&](std::int64_t i) { return call.LineAt(kVolatility, i); };
  const auto high = [&](std::int64_t i) { return call.LineAt(kHighPrice, i); };
  const auto low = [&](std::int64_t i) { return call.LineAt(kLowPrice, i); };
  // The opening: the average volatility from the start bar on against the start bar's own.
  if (start < bars) {
    double sum = 0.0;
    for (std::int64_t i = bars - 1; i >= start; --i) sum += v(i);
    const double average = sum / static_cast<double>(start);
    const double band = multiplier * v(start);
    if (average > v(start)) {
      s.lower[start - 1] = high(start - 1) - band;
      s.direction = 1.0;
    }
    if (average < v(start)) {
      s.upper[start - 1] = low(start - 1) + band;
      s.direction = -1.0;
    }
  }
  // The trailing.
  for (std::int64_t i = start - 1; i < bars; ++i) {
    const double band = multiplier * v(i);
    if (s.direction == -1.0 && high(i - 1) > s.upper[i - 1]) {
      s.lower[i - 1] = high(i - 1) - band;
      s.direction = 1.0;
    }
    if (s.direction == 1.0 && low(i - 1) < s.lower[i - 1]) {
      s.upper[i - 1] = low(i - 1) + band;
      s.direction = -1.0;
    }
    if (s.direction == 1.0) {
      // The lower line never falls.
      s.lower[i] = s.lower[i - 1] + band < high(i - 1) ? high(i - 1) - band : s.lower[i - 1];
      s.upper[i] = 0.0;
    }
    if (s.direction == -1.0) {
      s.upper[i] = s.upper[i - 1] - band > low(i - 1) ? low(i - 1) + band : s.upper[i - 1];
      s.lower[i] = 0.0;
    }
  }
}

}  // namespace

FormulaValue* BuiltinVolatilityStop(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                    SeriesBuffer* target, std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, EveryArgumentWithBars(kVolatilityStopArgumentCount));
  if (!call.Ready()) return Yield(result, InvalidValue);
  const std::int32_t bars = call.Bars();
  const double startArgument = call.LineAt(kStartBar, 0);
  const std::int64_t start = IsPresent(startArgument) ? DoubleToInt64(startArgument) : INT64_MAX;
  // The lines start at bar N - 1 and the trailing reads bar N - 2.
  if (start < 2) return RejectParameter(result, status);
  const double multiplier = call.LineAt(kMultiplier, 0);

  std::vector<double> lowerInput = call.LineCopy(kLowerLine);
  std::vector<double> upperInput = call.LineCopy(kUpperLine);
  StopState state;
  state.direction = call.LineAt(kDirection, 0);
  state.lower = lowerInput;
  state.upper = upperInput;
  // Room for every bar the trailing writes, whatever the length of the lines given.
  state.lower.resize(std::max<std::size_t>(state.lower.size(), static_cast<std::size_t>(bars)), InvalidValue);
  state.upper.resize(std::max<std::size_t>(state.upper.size(), static_cast<std::size_t>(bars)), InvalidValue);

  // A run takes place at every bar where arguments 1 to 8 have values; each is the same
  // computation on what the run before left, so once a run changes nothing the later ones
  // would not either.
  std::int64_t runs = 0;
  for (std::int64_t p = SeriesSkipCount(target, 0); p < bars; ++p) {
    if (call.LinesPresent(kStartBar, kLowPrice, p)) ++runs;
  }
  for (std::int64_t r = 0; r < runs; ++r) {
    const StopState before = state;
    Run(call, start, multiplier, state);
    if (state == before) break;
  }
  const bool upperWanted = call.LineAt(kSelector, 0) == 0.0;
  std::vector<double>& line = upperWanted ? state.upper : state.lower;
  line.resize(upperWanted ? upperInput.size() : lowerInput.size());
  if (!CopyLineToTarget(line, target)) return Yield(result, InvalidValue);
  return Yield(result, SeriesResult);
}

}  // namespace formula
