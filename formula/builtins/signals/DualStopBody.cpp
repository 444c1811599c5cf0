#include "formula/builtins/signals/DualStopBody.h"

#include <algorithm>
#include <cmath>

#include "formula/builtins/BuiltinCall.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BadParameter.h"
#include "formula/builtins/signals/StopArguments.h"
#include "formula/builtins/reference/WindowSums.h"

namespace formula {
namespace {

enum DualStopArgument : std::size_t {
  kDistance = 2,
  kStartRange = 3,
  kScale = 4,
  kLongLine = 5,
  kShortLine = 6,
  kRangeLine = 7,
  kHigh = 8,
  kLow = 9,
  kClose = 10,
  kGapReference = 11,
  kLag = 12,
  kDualStopArgumentCount = 13,
};

// The price series of the call and the sums over them.
class Prices {
 public:
  explicit Prices(const BuiltinCall& call, std::int64_t lag) : m_call(call), m_lag(lag) {
    const std::int32_t bars = call.Bars();
    m_closeSums.Build(bars, [&](std::int32_t j) { return Close(j); });
    m_rangeSums.Build(bars, [&](std::int32_t j) { return std::fabs(High(j) - Low(j)); });
  }
  double High(std::int64_t j) const { return m_call.LineAt(kHigh, j); }
  double Low(std::int64_t j) const { return m_call.LineAt(kLow, j); }
  double Close(std::int64_t j) const { return m_call.LineAt(kClose, j); }
  double Gap(std::int64_t j) const { return m_call.LineAt(kGapReference, j); }

  // The average range of the 10 bars to bar i (fewer near bar 0, still divided by 10).
  double Range(std::int64_t i) const { return m_rangeSums.Window(std::max<std::int64_t>(i - 9, 0), i) / 10.0; }
  // The sum of the closes of `length` bars ending at bar last, divided by length.
  double Average(std::int64_t last, std::int64_t length) const {
    return m_closeSums.Window(std::max<std::int64_t>(last - length + 1, 0), last) / static_cast<double>(length);
  }
  // The pivot of bar j, measured against the bar `lag` bars before it.
  double Pivot(std::int64_t j) const {
    const double middle = (High(j) + Low(j)) / 2.0;
    const std::int64_t back = j - m_lag;
    return Close(back) < middle ? 2.0 * middle - Low(back) : 2.0 * middle - High(back);
  }

 private:
  const BuiltinCall& m_call;
  std::int64_t m_lag;
  PrefixSum m_closeSums;
  PrefixSum m_rangeSums;
};

}  // namespace

FormulaValue* BuiltinDualStopSystem(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                    SeriesBuffer* target, std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, EveryArgumentWithBars(kDualStopArgumentCount));
  if (!call.Ready()) return Yield(result, InvalidValue);
  const std::int32_t bars = call.Bars();
  const double startBar = call.LineAt(kStartBar, 0);
  const double factor = call.LineAt(kDistance, 0);
  const double scale = call.LineAt(kScale, 0);
  const double lagArgument = call.LineAt(kLag, 0);
  const std::int64_t lag = IsPresent(lagArgument) ? DoubleToInt64(lagArgument) : -1;
  // A negative lag would read later bars as earlier ones; a scale of 0 cannot be divided out.
  if (lag < 0 || !(scale != 0.0) || !std::isfinite(scale)) return RejectParameter(result, status);
  const double multiplier = 0.1 * lagArgument + 1.5;
  // A lag beyond the bars computes no bar; bounded, the long length cannot overflow.
  const std::int64_t longLength = 3 * std::min<std::int64_t>(lag, bars) + 18;

  std::vector<double> longLine = call.LineCopy(kLongLine);
  std::vector<double> shortLine = call.LineCopy(kShortLine);
  const Prices prices(call, lag);
  double lo = 0.0;
  double hi = 10000.0;
  double loPrev = 0.0;
  double hiPrev = 0.0;
  double candLo = 0.0;
  double candHi = 0.0;
  double limit = scale * factor * call.LineAt(kStartRange, 0);
  // The pivots of a bar reach lag + 3 bars back: earlier bars are not computed.
  const std::int64_t first =
      std::max<std::int64_t>(SeriesSkipCount(target, TruncatePeriod(startBar)), lag + 3);
  for (std::int64_t i = first; i < bars; ++i) {
    if (!call.LinesPresent(kStartBar, kLag, i)) continue;
    const double range = prices.Range(i);
    if (static_cast<double>(i) == startBar) {
      hi = 10000.0;
      hiPrev = 0.0;
      limit = scale * factor * range;
      lo = 0.0;
    }
    const double shortAverage = prices.Average(i, 9);
    const double longAverage = prices.Average(i, longLength);
    const double shortBefore = prices.Average(i - 1, 9);
    const double longBefore = prices.Average(i - 1, longLength);

    bool trough = false;
    bool peak = false;
    for (std::int64_t j = i; j >= i - 1; --j) {
      const double p0 = prices.Pivot(j), p1 = prices.Pivot(j - 1), p2 = prices.Pivot(j - 2);
      if (!trough && p0 > p1 && p1 < p2) trough = true;
      if (!peak && p0 < p1 && p1 > p2) peak = true;
    }
    const double pivot = prices.Pivot(i - 1);
    if (trough && prices.Low(i - 1) > pivot) candLo = pivot - range;
    if (peak && prices.High(i - 1) < pivot) candHi = pivot + range;

    if (shortBefore < longBefore && shortAverage > longAverage) {
      candLo = std::min(prices.Close(i - 1), prices.Low(i)) - range;
    }
    if (shortBefore > longBefore && shortAverage < longAverage) {
      candHi = std::max(prices.Close(i - 1), prices.High(i)) + range;
    }
    if (std::fabs(prices.Gap(i) - prices.Close(i - 1)) >= 1.618 * range) {
      if (shortAverage > longAverage) candLo = prices.Low(i) - range;
      if (shortAverage < longAverage) candHi = prices.High(i) + range;
    }

    lo = std::max(lo, prices.Low(i) - 2.4 * range);
    hi = std::min(hi, prices.High(i) + 2.4 * range);
    const double distance = limit / scale;
    if (distance < prices.Low(i) - lo) lo = prices.Low(i) - multiplier * range;
    if (distance < hi - prices.High(i)) hi = prices.High(i) + multiplier * range;

    const bool upward = shortAverage >= longAverage;
    const bool downward = shortAverage <= longAverage;
    if (upward && candLo >= lo) lo = candLo;
    if (downward && candHi <= hi) hi = candHi;
    if (downward && candLo <= lo) lo = candLo;
    if (upward && candHi >= hi) hi = candHi;

    // An established trend holds its stop: up over two bars, the long stop does not fall; down,
    // the short stop does not rise.
    if (upward && shortBefore >= longBefore && lo <= loPrev) lo = loPrev;
    if (downward && shortBefore <= longBefore && hi >= hiPrev) hi = hiPrev;

    const double longValue = lo > 0.0 && upward && lo <= prices.High(i) ? lo : 0.0;
    const double shortValue = hi > 0.0 && hi < 1000000000.0 && downward && hi >= prices.Low(i) ? hi : 0.0;
    loPrev = lo;
    hiPrev = hi;
    if (i < static_cast<std::int64_t>(longLine.size())) longLine[i] = longValue;
    if (i < static_cast<std::int64_t>(shortLine.size())) shortLine[i] = shortValue;
  }
  const bool shortWanted = call.LineAt(kSelector, 0) == 0.0;
  if (!CopyLineToTarget(shortWanted ? shortLine : longLine, target)) return Yield(result, InvalidValue);
  return Yield(result, SeriesResult);
}

}  // namespace formula
