#include <algorithm>
#include <cmath>
#include <vector>

#include "formula/compiler/CZQDataSource.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/drawing/DrawCommandKinds.h"
#include "formula/builtins/drawing/DrawingCall.h"
#include "formula/builtins/drawing/LineDrawingBodies.h"

namespace formula {
namespace {

// Finance column of the total share capital, in ten thousands.
constexpr std::int32_t kTotalCapitalColumn = 11151;
// Bars walked back without finance data.
constexpr std::int64_t kSpanWithoutShares = 500;
// Volumes are taken as whole numbers within this bound, so the row sums stay exact in 64 bits.
constexpr double kVolumeBound = 1099511627776.0;  // 2^40

std::int64_t WholeVolume(double volume) {
  if (std::isnan(volume)) return 0;
  return static_cast<std::int64_t>(std::clamp(volume, -kVolumeBound, kVolumeBound));
}

std::int64_t Row(double height, double fromTop, double range) {
  const double row = height * fromTop / range;
  if (std::isnan(row)) return 0;
  return static_cast<std::int64_t>(std::clamp(row, -1e15, 1e15));
}

// Spreads the volume of the bars before the current one onto the pane's rows.
void FillDistribution(CZQDataSource* source, std::int32_t n, std::int64_t window, std::int64_t mode,
                      std::vector<std::int64_t>& buckets) {
  const HostContext& context = source->GetHostContext();
  const FormulaValue* high = GetSourceSeries(source, kSeriesHigh);
  const FormulaValue* low = GetSourceSeries(source, kSeriesLow);
  const FormulaValue* volume = GetSourceSeries(source, 5);
  if (high == nullptr || low == nullptr || volume == nullptr) return;
  const std::int64_t h = static_cast<std::int64_t>(context.bottom) - context.top;
  double top = InvalidValue;
  double bottom = InvalidValue;
  for (std::int64_t k = std::max(context.rangeStart, 0); k < context.rangeEnd && k < n; ++k) {
    if (IsPresent(high[k].GetValue()) && (top == InvalidValue || high[k].GetValue() > top)) top = high[k].GetValue();
    if (IsPresent(low[k].GetValue()) && (bottom == InvalidValue || low[k].GetValue() < bottom)) {
      bottom = low[k].GetValue();
    }
  }
  if (top == InvalidValue || bottom == InvalidValue) return;
  const double range = top - bottom > 1.0 ? top - bottom : 1.0;
  const std::int64_t current = context.currentBar;
  const double shares = source->GetFinanceField(kTotalCapitalColumn) * 10000.0;
  std::int64_t span = kSpanWithoutShares;
  if (shares >= 0.0) {
    std::int64_t k = current;
    std::int64_t sum = 0;
    while (k > 0 && k < n) {
      if (IsPresent(volume[k].GetValue())) sum += WholeVolume(volume[k].GetValue());
      if (static_cast<double>(sum) >= shares) break;
      --k;
    }
    span = current - k;
  }
  const std::int64_t lowest = std::max<std::int64_t>(current - span, 0);
  for (std::int64_t k = current; k >= lowest && k < n && k > current - window; --k) {
    const double hi = high[k].GetValue();
    const double lo = low[k].GetValue();
    const double vol = volume[k].GetValue();
    if (!IsPresent(hi) || !IsPresent(lo) || !IsPresent(vol)) continue;
    std::int64_t y1 = Row(static_cast<double>(h), top - hi, range);
    std::int64_t y2 = Row(static_cast<double>(h), top - lo, range);
    const std::int64_t q = mode == 0 ? WholeVolume(vol)
                                     : WholeVolume(vol / static_cast<double>(std::max<std::int64_t>(y2 - y1 + 1, 1)));
    if (y1 > h || y2 < 0) continue;
    y1 = std::max<std::int64_t>(y1, 0);
    y2 = std::min(y2, h);
    const std::int64_t rows = static_cast<std::int64_t>(buckets.size());
    if (mode == 0) {
      const std::int64_t middle = (y1 + y2) / 2;
      const std::int64_t spread = y2 - y1;
      for (std::int64_t j = y1; j < middle && j < rows; ++j) buckets[j] += q * 4 * (j - y1) / spread / spread;
      for (std::int64_t j = middle; j < y2 && j < rows; ++j) buckets[j] += q * 4 * (y2 - j) / spread / spread;
    } else if (mode == 1) {
      for (std::int64_t j = y1; j < y2 && j < rows; ++j) buckets[j] += q;
    }
  }
}

}  // namespace

FormulaValue* BuiltinCM(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 6, 6, 6);
  if (!call.Ready()) {
    return Yield(result, call.GetOutcome() == DrawingCall::Outcome::kNoSource ? InvalidValue : 0.0);
  }
  call.ExpandFirst(6);
  const std::int32_t n = call.Bars();
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  const HostContext& context = call.Source()->GetHostContext();
  if (context.rangeEnd <= 0 || context.right <= context.left || context.bottom <= context.top) {
    return Yield(result, InvalidValue);
  }
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    bool all = true;
    for (std::size_t a = 0; a < 6; ++a) all = all && IsPresent(call.Arg(a).At(i));
    if (!all) continue;
    out[i].SetValue(call.Arg(0).At(i));
    if (i != n - 1) continue;
    DrawCommand* command = AttachDrawCommand(out[i], kDrawChips);
    if (command == nullptr) continue;
    command->param1 = ByteParameter(call.Arg(2).At(i));
    std::vector<std::int64_t> buckets(kChipRows, 0);
    FillDistribution(call.Source(), n, TruncatePeriod(call.Arg(0).At(i)), TruncatePeriod(call.Arg(1).At(i)), buckets);
    FormulaValue* values = command->AllocateValues(kChipRows);
    const std::int64_t height = static_cast<std::int64_t>(context.bottom) - context.top;
    std::int64_t largest = 1;
    for (std::int64_t j = 0; j < kChipRows; ++j) {
      if (values != nullptr) values[j].SetValue(static_cast<double>(buckets[j]));
      if (j < height) largest = std::max(largest, buckets[j]);
    }
    command->number = static_cast<double>(largest);
  }
  return Yield(result, SeriesResult);
}

}  // namespace formula
