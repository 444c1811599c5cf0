#include "formula/builtins/time/DateBodies.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/drawing/DrawingCall.h"
#include "foundation/PackedDate.h"
#include "foundation/StockCode.h"
#include "marketdata/TradingSessions.h"

namespace formula {
namespace {

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yoe = year - era * 400;
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// A time stamp of a value: truncated toward zero to 64 bits.
std::int64_t Seconds(double value) { return DoubleToInt64(value); }

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The value of a difference of s seconds in a unit; false for an unknown unit name.
bool UnitValue(std::string_view unit, std::int64_t s, std::int64_t* value) {
  struct Unit {
    std::string_view name;
    std::int64_t (*value)(std::int64_t);
  };
  static constexpr Unit kUnits[] = {
      {"GetDays", [](std::int64_t v) { return v / 86400; }},
      {"GetTotalHours", [](std::int64_t v) { return v / 3600; }},
      {"GetHours", [](std::int64_t v) { return v / 3600 - (v / 86400) * 24; }},
      {"GetTotalMinutes", [](std::int64_t v) { return v / 60; }},
      {"GetMinutes", [](std::int64_t v) { return v / 60 - (v / 3600) * 60; }},
      {"GetTotalSeconds", [](std::int64_t v) { return v; }},
      {"GetSeconds", [](std::int64_t v) { return v - (v / 60) * 60; }},
  };
  for (const Unit& entry : kUnits) {
    if (!SameTextIgnoringCase(unit, entry.name)) continue;
    *value = entry.value(s);
    return true;
  }
  return false;
}

FormulaValue* BuiltinDATEDIFF(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 2, 2, 2);
  if (!call.Ready()) {
    return Yield(result, call.GetOutcome() == DrawingCall::Outcome::kMissingNode ? 0.0 : InvalidValue);
  }
  call.ExpandFirst(2);
  const std::int32_t n = call.Bars();
  const std::int32_t start = SeriesSkipCount(target, 0);
  FormulaValue* out = ResetTarget(target, n);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    const double a = call.Arg(0).At(i);
    const double b = call.Arg(1).At(i);
    if (!IsPresent(a) || !IsPresent(b) || !(a > 0.0) || !(b > 0.0)) continue;
    out[i].SetValue(static_cast<double>(CalendarDaysBetween(TruncatePeriod(a), TruncatePeriod(b))));
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinTIMEDIFF(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  const BuiltinCall checks(formula, args, target, status, {.arguments = 3, .nodes = 3, .formula = false});
  if (checks.GetOutcome() == BuiltinCall::Outcome::kMissingNode) return Yield(result, 0.0);
  if (!checks.Ready()) return Yield(result, InvalidValue);
  const ExprNode* unitNode = checks.Node(2);
  if (!IsTextConstantNode(unitNode)) {
    *status = kBodyStatusFailed;
    return Yield(result, InvalidValue);
  }
  const std::string unit = GetNodeText(unitNode);
  std::int64_t probe = 0;
  if (!UnitValue(unit, 0, &probe)) return Yield(result, InvalidValue);
  DrawingCall call(formula, args, target, status, 3, 3, 2);
  if (!call.Ready()) return Yield(result, InvalidValue);
  call.ExpandFirst(2);
  const std::int32_t n = call.Bars();
  const std::int32_t start = SeriesSkipCount(target, 0);
  FormulaValue* out = ResetTarget(target, n);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    const double a = call.Arg(0).At(i);
    const double b = call.Arg(1).At(i);
    if (!IsPresent(a) || !IsPresent(b) || !(a > 0.0) || !(b > 0.0)) continue;
    std::int64_t value = 0;
    UnitValue(unit, Seconds(a) - Seconds(b), &value);
    out[i].SetValue(static_cast<double>(value));
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinCURRENTDATE(FormulaValue* result, CExpression*, FormulaArgList*, SeriesBuffer*, std::int32_t*) {
  return Yield(result, foundation::GetTodayNumber());
}

FormulaValue* BuiltinCURRENTTIME(FormulaValue* result, CExpression*, FormulaArgList*, SeriesBuffer*, std::int32_t*) {
  return Yield(result, foundation::GetNowNumber());
}

// The date and time a text names: "yyyymmdd", "yyyymmdd hhmmss" or a six-character "hhmmss".
void ParseDateTimeText(const std::string& text, long* date, long* time) {
  *date = std::atol(text.c_str());
  *time = 0;
  const std::size_t blank = text.find(' ');
  if (blank != std::string::npos) {
    *time = std::atol(text.c_str() + blank + 1);
  } else if (text.size() == 6) {
    *time = *date;
    *date = 0;
  }
}

FormulaValue* BuiltinFINDINDEXBYTIME(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                     SeriesBuffer* target, std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, {.nodes = 1});
  if (!call.Ready()) return Yield(result, InvalidValue);
  CZQDataSource* source = call.Source();
  const ExprNode* node = call.Node(0);
  if (!IsTextConstantNode(node)) {
    *status = kBodyStatusFailed;
    return Yield(result, InvalidValue);
  }
  long date = 0;
  long time = 0;
  ParseDateTimeText(GetNodeText(node), &date, &time);
  const std::int32_t n = GetSourceBarCount(source);
  const FormulaValue* words = GetSourceSeries(source, kFieldDate);
  if (words == nullptr || n <= 0) return Yield(result, InvalidValue);
  double found = InvalidValue;
  for (std::int32_t i = SeriesSkipCount(target, 0); i < n; ++i) {
    const double word = words[i].GetValue();
    if (!IsPresent(word) || !(word >= 0.0)) continue;
    const std::time_t when = foundation::PackedDateToTime(static_cast<std::uint64_t>(word), source->GetPeriod(),
                                                          source->GetUnit());
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) continue;
    const long d = (local.tm_year + 1900L) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    const long t = local.tm_hour * 10000L + local.tm_min * 100 + local.tm_sec;
    if (date >= 1 && time >= 1) {
      if (d == date && t == time) found = i;
    } else if (date > 0) {
      if (d == date) found = i;
    } else if (time >= 1 && t == time) {
      found = i;
    }
  }
  target->Allocate(n, found);
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinISSPLIT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  if (source == nullptr) return Yield(result, InvalidValue);
  if (source->TestFlag(kSourceForwardAdjust) != 0) return Yield(result, 1.0);
  return Yield(result, source->TestFlag(kSourceBackwardAdjust) != 0 ? 2.0 : 0.0);
}

// VOLUNIT and MINDIFF: one number of the instrument on every bar.
template <typename Number>
FormulaValue* InstrumentNumber(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status, Number number) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  if (source == nullptr || target == nullptr) return Yield(result, InvalidValue);
  target->Allocate(GetSourceBarCount(source), number(*source));
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinVOLUNIT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return InstrumentNumber(result, formula, args, target, status, [](const CZQDataSource& source) {
    if (!source.HasStock()) return 1.0;
    const foundation::StockCode code(source.GetStock().marketType, source.GetStock().code);
    return static_cast<double>(marketdata::GetVolumeUnit(&code, 0));
  });
}

FormulaValue* BuiltinMINDIFF(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return InstrumentNumber(result, formula, args, target, status, [](const CZQDataSource& source) {
    const std::uint16_t type = source.GetStock().marketType;
    const bool thousandths = source.HasStock() && (type & 0xFFF0) == 0x1100 && (type & 0x000F) == 4;
    // The tick is kept in single precision.
    return static_cast<double>(thousandths ? 0.001f : 0.01f);
  });
}

}  // namespace

std::int64_t CalendarDaysBetween(std::int32_t a, std::int32_t b) {
  auto days = [](std::int32_t date) {
    const auto d = static_cast<std::uint32_t>(date);
    std::int64_t year = d / 10000;
    std::int64_t month = (d % 10000) / 100;
    const std::int64_t day = d % 100;
    // Month 0 is December of the year before, month 13 January of the next, as the calendar
    // normalises them; days count on from the first of the month.
    year += (month - 1 >= 0 ? (month - 1) / 12 : (month - 12) / 12);
    month = ((month - 1) % 12 + 12) % 12 + 1;
    return DaysFromCivil(year, month, 1) + day - 1;
  };
  return days(a) - days(b);
}

void RegisterDateBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
  static constexpr Entry kEntries[] = {
      {"DATEDIFF", &BuiltinDATEDIFF},       {"TIMEDIFF", &BuiltinTIMEDIFF}, {"CURRENTDATE", &BuiltinCURRENTDATE},
      {"CURRENTTIME", &BuiltinCURRENTTIME}, {"FINDINDEXBYTIME", &BuiltinFINDINDEXBYTIME},
      {"ISSPLIT", &BuiltinISSPLIT},         {"VOLUNIT", &BuiltinVOLUNIT},   {"MINDIFF", &BuiltinMINDIFF},
  };
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
}

}  // namespace formula
