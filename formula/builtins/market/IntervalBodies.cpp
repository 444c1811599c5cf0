#include "formula/builtins/market/IntervalBodies.h"

#include <algorithm>
#include <cmath>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/ExprNode.h"
#include "formula/builtins/BodySupport.h"
#include "formula/builtins/DataSourceAccess.h"

namespace formula {
namespace {

constexpr double kTolerance = 0.0001;
constexpr std::int32_t kSeriesVolume = 5;
constexpr std::int32_t kSeriesAmount = 6;
constexpr std::int32_t kSeriesDate = 7;

// The calling formula's data source, its bar count and the interval length.
struct Interval {
  CZQDataSource* source = nullptr;
  std::int64_t bars = 0;
  std::int64_t length = 0;
};

Interval ReadInterval(CExpression* formula, FormulaArgList* args, std::int64_t defaultLength = -1) {
  Interval interval;
  interval.source = formula != nullptr ? formula->GetDataSource() : nullptr;
  interval.bars = GetSourceBarCount(interval.source);
  interval.length = defaultLength >= 0 ? defaultLength : interval.bars;
  // The length is the node's constant, read without calculating the node.
  if (const ExprNode* node = ArgumentNode(args, 0)) interval.length = TruncatePeriod(node->constant);
  return interval;
}

const FormulaValue* Series(const Interval& interval, std::int32_t id) {
  return GetSourceSeries(interval.source, id);
}

double OpenOf(const Interval& in) {
  const FormulaValue* open = Series(in, kSeriesOpen);
  if (open == nullptr || in.length <= 0 || in.length > in.bars) return InvalidValue;
  return open[in.bars - in.length].GetValue();
}

double CloseOf(const Interval& in) {
  const FormulaValue* close = Series(in, kSeriesClose);
  if (close == nullptr || in.bars <= 0) return InvalidValue;
  return close[in.bars - 1].GetValue();
}

double ExtremeOf(const Interval& in, std::int32_t id, bool highest) {
  const FormulaValue* values = Series(in, id);
  if (values == nullptr) return InvalidValue;
  double best = InvalidValue;
  const std::int64_t m = std::min(in.length, in.bars);
  for (std::int64_t k = in.bars - 1; k >= in.bars - m && k >= 0; --k) {
    const double v = values[k].GetValue();
    if (!IsPresent(v)) continue;
    if (best == InvalidValue || (highest ? v > best : v < best)) best = v;
  }
  return best;
}

double SumOf(const Interval& in, std::int32_t id) {
  const FormulaValue* values = Series(in, id);
  double sum = 0.0;
  if (values == nullptr) return sum;
  for (std::int64_t k = std::max<std::int64_t>(in.bars - in.length, 0); k < in.bars; ++k) {
    if (IsPresent(values[k].GetValue())) sum += values[k].GetValue();
  }
  return sum;
}

#define INTERVAL_BODY(name) \
  FormulaValue* name(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer*, std::int32_t* status)

INTERVAL_BODY(BuiltinBETWEENOPEN) {
  const Interval in = ReadInterval(formula, args);
  return Yield(result, in.source != nullptr ? OpenOf(in) : InvalidValue);
}

INTERVAL_BODY(BuiltinBETWEENCLOSE) {
  const Interval in = ReadInterval(formula, args);
  return Yield(result, in.source != nullptr ? CloseOf(in) : InvalidValue);
}

INTERVAL_BODY(BuiltinBETWEENHIGH) {
  const Interval in = ReadInterval(formula, args);
  return Yield(result, in.source != nullptr ? ExtremeOf(in, kSeriesHigh, true) : InvalidValue);
}

INTERVAL_BODY(BuiltinBETWEENLOW) {
  const Interval in = ReadInterval(formula, args);
  return Yield(result, in.source != nullptr ? ExtremeOf(in, kSeriesLow, false) : InvalidValue);
}

INTERVAL_BODY(BuiltinBETWEENVOL) {
  const Interval in = ReadInterval(formula, args);
  return Yield(result, in.source != nullptr ? SumOf(in, kSeriesVolume) : InvalidValue);
}

INTERVAL_BODY(BuiltinBETWEENAMOUNT) {
  const Interval in = ReadInterval(formula, args);
  return Yield(result, in.source != nullptr ? SumOf(in, kSeriesAmount) : InvalidValue);
}

INTERVAL_BODY(BuiltinBETWEENBEGINDATE) {
  if (status != nullptr) *status = kIntervalDateStatus;
  const Interval in = ReadInterval(formula, args);
  const FormulaValue* dates = Series(in, kSeriesDate);
  const std::int64_t first = std::max<std::int64_t>(in.bars - in.length, 0);
  if (dates == nullptr || first >= in.bars) return Yield(result, InvalidValue);
  return Yield(result, dates[first].GetValue());
}

INTERVAL_BODY(BuiltinBETWEENENDDATE) {
  if (status != nullptr) *status = kIntervalDateStatus;
  const Interval in = ReadInterval(formula, args);
  const FormulaValue* dates = Series(in, kSeriesDate);
  if (dates == nullptr || in.bars <= 0) return Yield(result, InvalidValue);
  return Yield(result, dates[in.bars - 1].GetValue());
}

INTERVAL_BODY(BuiltinCENTERPRICE) { return Yield(result, InvalidValue); }

INTERVAL_BODY(BuiltinZHANGDIEFUDU) {
  const Interval in = ReadInterval(formula, args);
  if (in.source == nullptr) return Yield(result, InvalidValue);
  const double open = OpenOf(in);
  const double close = CloseOf(in);
  if (!IsPresent(open) || !IsPresent(close) || std::fabs(open) <= kTolerance) return Yield(result, InvalidValue);
  return Yield(result, (close - open) * 100.0 / open);
}

INTERVAL_BODY(BuiltinZHENGDANGFUDU) {
  const Interval in = ReadInterval(formula, args);
  if (in.source == nullptr) return Yield(result, InvalidValue);
  const double high = ExtremeOf(in, kSeriesHigh, true);
  const double low = ExtremeOf(in, kSeriesLow, false);
  if (!IsPresent(high) || !IsPresent(low) || std::fabs(low) <= kTolerance) return Yield(result, InvalidValue);
  return Yield(result, (high - low) / low * 100.0);
}

// Volume of the interval in percent of the circulating capital.
double TurnoverOf(const Interval& in) {
  if (in.source == nullptr) return InvalidValue;
  const double capital = in.source->GetCapital();
  if (capital == LowestValue || capital == InvalidValue || std::fabs(capital) <= kTolerance) return InvalidValue;
  return SumOf(in, kSeriesVolume) * 100.0 / capital;
}

INTERVAL_BODY(BuiltinHUANSHOULV) { return Yield(result, TurnoverOf(ReadInterval(formula, args))); }

INTERVAL_BODY(BuiltinBETWEENSHICHANGBILI) { return Yield(result, TurnoverOf(ReadInterval(formula, args))); }

INTERVAL_BODY(BuiltinLIANGBIFUDU) {
  const Interval in = ReadInterval(formula, args);
  if (in.source == nullptr) return Yield(result, InvalidValue);
  double sum = 0.0;
  std::int64_t counted = 0;
  const std::int64_t m = std::min(in.bars, in.length);
  for (std::int64_t j = 0; j < m; ++j) {
    const double ratio = VolumeRatioAt(in.source, in.bars - 1 - j);
    if (ratio == 0.0) continue;
    sum += ratio;
    ++counted;
  }
  return Yield(result, counted > 0 ? sum / static_cast<double>(counted) : InvalidValue);
}

INTERVAL_BODY(BuiltinQIANGDU) {
  const Interval in = ReadInterval(formula, args, 5);
  const FormulaValue* close = Series(in, kSeriesClose);
  if (in.source == nullptr || close == nullptr) return Yield(result, InvalidValue);
  double rises = 0.0;
  double falls = 0.0;
  bool started = false;
  double previous = 0.0;
  for (std::int64_t k = in.bars > in.length ? in.bars - in.length : 0; k < in.bars; ++k) {
    const double c = close[k].GetValue();
    if (!IsPresent(c)) continue;
    if (started) {
      const double move = c - previous;
      (move > 0.0 ? rises : falls) += move;
    }
    started = true;
    previous = c;
  }
  if (std::fabs(rises - falls) < kTolerance) return Yield(result, InvalidValue);
  return Yield(result, (rises + falls) / (rises - falls) * 100.0);
}

#undef INTERVAL_BODY

}  // namespace

double FiveBarAverageVolume(CZQDataSource* source, std::int64_t k) {
  if (source == nullptr) return InvalidValue;
  if (k <= 4) return 0.0;
  const std::int64_t bars = GetSourceBarCount(source);
  const FormulaValue* volume = GetSourceSeries(source, kSeriesVolume);
  if (volume == nullptr || bars <= 5 || k >= bars) return InvalidValue;
  double sum = 0.0;
  std::int32_t present = 0;
  for (std::int64_t j = k - 4; j <= k; ++j) {
    if (!IsPresent(volume[j].GetValue())) continue;
    sum += volume[j].GetValue();
    ++present;
  }
  return present > 0 ? sum / present : InvalidValue;
}

double VolumeRatioAt(CZQDataSource* source, std::int64_t k) {
  const double average = FiveBarAverageVolume(source, k - 1);
  if (!IsPresent(average) || !(average > kTolerance)) return 0.0;
  const FormulaValue* volume = GetSourceSeries(source, kSeriesVolume);
  if (volume == nullptr || k < 0 || k >= GetSourceBarCount(source) || !IsPresent(volume[k].GetValue())) return 0.0;
  return volume[k].GetValue() / average;
}

void RegisterIntervalBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
  static constexpr Entry kEntries[] = {
      {"BETWEENOPEN", &BuiltinBETWEENOPEN},
      {"BETWEENCLOSE", &BuiltinBETWEENCLOSE},
      {"BETWEENHIGH", &BuiltinBETWEENHIGH},
      {"BETWEENLOW", &BuiltinBETWEENLOW},
      {"BETWEENVOL", &BuiltinBETWEENVOL},
      {"BETWEENAMOUNT", &BuiltinBETWEENAMOUNT},
      {"BETWEENBEGINDATE", &BuiltinBETWEENBEGINDATE},
      {"BETWEENENDDATE", &BuiltinBETWEENENDDATE},
      {"CENTERPRICE", &BuiltinCENTERPRICE},
      {"ZHANGDIEFUDU", &BuiltinZHANGDIEFUDU},
      {"ZHENGDANGFUDU", &BuiltinZHENGDANGFUDU},
      {"HUANSHOULV", &BuiltinHUANSHOULV},
      {"BETWEENSHICHANGBILI", &BuiltinBETWEENSHICHANGBILI},
      {"LIANGBIFUDU", &BuiltinLIANGBIFUDU},
      {"QIANGDU", &BuiltinQIANGDU},
  };
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
  RegisterSectorBodies();
}

}  // namespace formula
