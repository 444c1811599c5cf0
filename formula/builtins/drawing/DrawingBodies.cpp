#include "formula/builtins/drawing/DrawingBodies.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "formula/compiler/FormulaArgList.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/drawing/DrawCommandKinds.h"
#include "formula/builtins/drawing/DrawingCall.h"

namespace formula {
namespace {

// What a drawing body yields when its checks fail: `plain` (0, or InvalidValue for POLYLINE) for a
// short list or a missing node, InvalidValue without a data source.
FormulaValue* Failed(FormulaValue* result, const DrawingCall& call, double plain) {
  return Yield(result, call.GetOutcome() == DrawingCall::Outcome::kNoSource ? InvalidValue : plain);
}

// The bars that DRAWICON and DRAWTEXT mark, and the price of each slot.
template <typename MakeCommand>
FormulaValue* MarkBars(FormulaValue* result, DrawingCall& call, MakeCommand makeCommand) {
  ArgumentRecord& condition = call.Arg(0);
  ArgumentRecord& price = call.Arg(1);
  if (!condition.IsSeries() && !price.IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t n = std::max(condition.Count(), price.Count());
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  if (out == nullptr) return Yield(result, SeriesResult);
  for (std::int32_t i = start; i < n; ++i) {
    if (condition.IsSeries() && price.IsSeries()) {
      out[i].SetValue(price.At(i));
      if (IsTrue(condition.At(i))) makeCommand(out[i]);
    } else if (condition.IsSeries()) {
      if (price.Scalar() == SeriesResult || !IsTrue(condition.At(i))) continue;
      out[i].SetValue(price.Scalar());
      makeCommand(out[i]);
    } else {
      // A scalar condition is not tested: every bar at which the price exists is marked.
      if (condition.Scalar() == SeriesResult) continue;
      out[i].SetValue(price.At(i));
      if (IsPresent(price.At(i))) makeCommand(out[i]);
    }
  }
  return Yield(result, SeriesResult);
}

// X formatted with `decimals` decimals (kept between 0 and 20).
std::string FormatNumber(double value, double decimals) {
  const std::int32_t places = std::clamp(TruncatePeriod(decimals), 0, 20);
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return text;
}

}  // namespace

FormulaValue* BuiltinDRAWICON(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 2, 3, 3);
  if (!call.Ready()) return Failed(result, call, 0.0);
  ArgumentRecord& icon = call.Arg(2);
  const std::string path = icon.IsTextConstant() ? BitmapPath(icon.Text()) : std::string();
  const std::uint8_t number = ByteParameter(icon.Scalar());
  return MarkBars(result, call, [&](FormulaValue& slot) {
    DrawCommand* command = AttachDrawCommand(slot, kDrawIcon);
    if (command == nullptr) return;
    command->param1 = number;
    if (!path.empty()) SetCommandText(command, path);
  });
}

FormulaValue* BuiltinDRAWTEXT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 2, 3, 3);
  if (!call.Ready()) return Failed(result, call, 0.0);
  const std::string text = call.Arg(2).Text();
  return MarkBars(result, call, [&](FormulaValue& slot) { SetCommandText(AttachDrawCommand(slot, kDrawText), text); });
}

FormulaValue* BuiltinPOLYLINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 1, 2, 2);
  if (!call.Ready() || call.Bars() <= 0) return Yield(result, InvalidValue);
  ArgumentRecord& condition = call.Arg(0);
  ArgumentRecord& price = call.Arg(1);
  if (!condition.IsSeries() && !price.IsSeries()) return Yield(result, InvalidValue);
  // With one series and one scalar the series is the condition, whichever position it holds.
  const bool swapped = !condition.IsSeries();
  const ArgumentRecord& when = swapped ? price : condition;
  const ArgumentRecord& where = swapped ? condition : price;
  const std::int32_t n = std::max(condition.Count(), price.Count());
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    const double at = where.At(i);
    if (!IsTrue(when.At(i)) || !IsPresent(at)) continue;
    out[i].SetValue(at);
    AttachDrawCommand(out[i], kDrawPolyline);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinSTICKLINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 2, 5, 5);
  if (!call.Ready()) return Failed(result, call, 0.0);
  ArgumentRecord& condition = call.Arg(0);
  ArgumentRecord& first = call.Arg(1);
  ArgumentRecord& second = call.Arg(2);
  ArgumentRecord& width = call.Arg(3);
  ArgumentRecord& empty = call.Arg(4);
  if (!condition.IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t n = std::max(condition.Count(), first.Count());
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    if (!IsTrue(condition.At(i))) continue;
    double value = 0.0;
    double other = 0.0;
    if (first.IsSeries() && second.IsSeries()) {
      if (!IsPresent(first.At(i)) || !IsPresent(second.At(i))) continue;
      value = first.At(i);
      other = second.At(i);
    } else if (first.IsSeries() || second.IsSeries()) {
      const ArgumentRecord& series = first.IsSeries() ? first : second;
      value = series.At(i);
      other = (first.IsSeries() ? second : first).Scalar();
    } else {
      const bool odd = (i % 2) != 0;
      value = odd ? first.Scalar() : second.Scalar();
      other = odd ? second.Scalar() : first.Scalar();
    }
    out[i].SetValue(value);
    DrawCommand* command = AttachDrawCommand(out[i], kDrawStick);
    if (command == nullptr) continue;
    command->number = other;
    command->param1 = ByteParameter(width.At(i));
    command->param2 = ByteParameter(empty.At(i));
    if (FormulaValue* values = command->AllocateValues(1)) values[0].SetValue(width.At(i));
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinDRAWNUMBER(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                                std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 4, 4, 4);
  if (!call.Ready()) return Failed(result, call, 0.0);
  ArgumentRecord& condition = call.Arg(0);
  ArgumentRecord& price = call.Arg(1);
  ArgumentRecord& number = call.Arg(2);
  ArgumentRecord& decimals = call.Arg(3);
  const std::string fallback = number.Text();
  condition.Expand(call.Bars());
  price.Expand(call.Bars());
  decimals.Expand(call.Bars());
  const std::int32_t n = call.Bars();
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    const double c = condition.At(i);
    if (!IsTrue(c) || !IsPresent(price.At(i)) || !IsPresent(decimals.At(i))) continue;
    out[i].SetValue(price.At(i));
    DrawCommand* command = AttachDrawCommand(out[i], kDrawNumber);
    if (!number.IsSeries()) {
      SetCommandText(command, fallback);
    } else if (IsPresent(number.At(i))) {
      SetCommandText(command, FormatNumber(number.At(i), decimals.At(i)));
    }
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinDRAWTEXTEX(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                                std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 5, 5, 5);
  if (!call.Ready()) return Failed(result, call, 0.0);
  const std::string text = call.Arg(4).Text();
  call.ExpandFirst(4);
  const FormulaValue* close = GetSourceSeries(call.Source(), kSeriesClose);
  const std::int32_t n = call.Bars();
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    const double style = call.Arg(1).At(i);
    const double right = call.Arg(2).At(i);
    const double down = call.Arg(3).At(i);
    if (!IsTrue(call.Arg(0).At(i)) || !IsPresent(style) || !IsPresent(right) || !IsPresent(down)) continue;
    out[i].SetValue(close != nullptr ? close[i].GetValue() : InvalidValue);
    DrawCommand* command = AttachDrawCommand(out[i], kDrawTextAt);
    if (command == nullptr) continue;
    command->param1 = ByteParameter(style);
    command->number = down;
    if (FormulaValue* values = command->AllocateValues(1)) values[0].SetValue(right);
    SetCommandText(command, text);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinVERTLINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 1, 1, 1);
  if (!call.Ready()) return Failed(result, call, 0.0);
  call.ExpandFirst(1);
  const std::int32_t n = call.Bars();
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    const double c = call.Arg(0).At(i);
    out[i].SetValue(c);
    if (!IsTrue(c)) continue;
    if (DrawCommand* command = AttachDrawCommand(out[i], kDrawVerticalLine)) command->param1 = ByteParameter(c);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinPARTLINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 2, 2, 2);
  if (!call.Ready()) return Failed(result, call, 0.0);
  call.ExpandFirst(2);
  const ArgumentRecord& price = call.Arg(1);
  const std::int32_t n = call.Bars();
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    const double now = price.At(i);
    if (!IsTrue(call.Arg(0).At(i)) || !IsPresent(now)) continue;
    const double before = i > 0 ? price.At(i - 1) : now;
    out[i].SetValue(now);
    DrawCommand* command = AttachDrawCommand(out[i], kDrawPartLine);
    if (command == nullptr) continue;
    command->number = before;
    if (FormulaValue* values = command->AllocateValues(2)) {
      values[0].SetValue(before);
      values[1].SetValue(now);
    }
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinPKLINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 4, 4, 4);
  if (!call.Ready()) return Failed(result, call, 0.0);
  call.ExpandFirst(4);
  std::uint8_t style = 0;
  if (call.Given() >= 5 && call.HasNode(4)) {
    ArgumentRecord styleArg(formula, args->GetAt(4), target);
    style = ByteParameter(styleArg.Scalar());
  }
  const std::int32_t n = call.Bars();
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    out[i].SetValue(call.Arg(3).At(i));
    DrawCommand* command = AttachDrawCommand(out[i], kDrawCandle);
    if (command == nullptr) continue;
    command->param1 = style;
    if (FormulaValue* values = command->AllocateValues(3)) {
      for (std::int32_t k = 0; k < 3; ++k) values[k].SetValue(call.Arg(static_cast<std::size_t>(k)).At(i));
    }
  }
  return Yield(result, SeriesResult);
}

std::int32_t DrawingKindFromName(const std::string& word, std::int32_t* code) {
  struct KindWord {
    std::string_view word;
    std::int32_t code;
    std::int32_t category;
  };
  static constexpr KindWord kWords[] = {
      {"text", 31, 5},  {"fixedtxt", 8, 5}, {"date", 9, 4},     {"txtarray", 36, 6}, {"line", 1, 6},
      {"rect", 2, 6},   {"fillrect", 3, 6}, {"1drect", 4, 6},   {"2drect", 5, 6},    {"3drect", 6, 6},
      {"icon", 30, 4},  {"databar", 32, 8}, {"datapie", 33, 8}, {"dataline", 34, 8}, {"pie3d", 35, 8},
  };
  for (const KindWord& entry : kWords) {
    if (word.size() != entry.word.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i) {
      char c = word[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == entry.word[i];
    }
    if (!same) continue;
    if (code != nullptr) *code = entry.code;
    return entry.category;
  }
  return 0;
}

}  // namespace formula
