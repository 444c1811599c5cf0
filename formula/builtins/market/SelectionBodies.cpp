#include "formula/builtins/market/SelectionBodies.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/drawing/DrawCommandKinds.h"
#include "formula/builtins/drawing/DrawingCall.h"

namespace formula {
namespace {

using Outcome = DrawingCall::Outcome;

FormulaValue* Failed(FormulaValue* result, const DrawingCall& call, double shortList = InvalidValue) {
  switch (call.GetOutcome()) {
    case Outcome::kShortList: return Yield(result, shortList);
    case Outcome::kMissingNode: return Yield(result, 0.0);
    default: return Yield(result, InvalidValue);
  }
}

// A number with `places` decimals (kept between 0 and 20).
std::string NumberText(double value, double places) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(TruncatePeriod(places), 0, 20), value);
  return text;
}

FormulaValue* Window(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                     std::int32_t* status, bool every) {
  DrawingCall call(formula, args, target, status, 2, 2, 2);
  if (!call.Ready()) return Failed(result, call);
  call.ExpandFirst(2);
  const std::int32_t n = call.Bars();
  const std::int32_t start = SeriesSkipCount(target, 0);
  FormulaValue* out = ResetTarget(target, n);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    out[i].SetValue(0.0);
    if (!IsPresent(call.Arg(0).At(i))) continue;
    double length = call.Arg(1).At(i);
    if (length <= 1.0) length = 1.0;
    // A length of 1 or less makes the window the whole history.
    const std::int64_t first = length - 1.0 <= 0.0 ? 0 : WindowFirstBar(i, length - 1.0);
    bool any = false;
    bool all = true;
    for (std::int64_t j = first; j <= i && (every ? all : !any); ++j) {
      // A missing value inside the window counts as non-zero.
      const bool nonZero = call.Arg(0).At(j) != 0.0;
      any = any || nonZero;
      all = all && nonZero;
    }
    out[i].SetValue((every ? all : any) ? 1.0 : 0.0);
  }
  return Yield(result, SeriesResult);
}

// ISLASTBAR, BARPOS and DATACOUNT: every bar from a rule.
template <typename Rule>
FormulaValue* EveryBar(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                       std::int32_t* status, Rule rule) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  if (source == nullptr || target == nullptr) return Yield(result, InvalidValue);
  const std::int32_t n = GetSourceBarCount(source);
  FormulaValue* out = ResetTarget(target, n);
  for (std::int32_t i = 0; out != nullptr && i < n; ++i) out[i].SetValue(rule(i, n));
  return Yield(result, SeriesResult);
}

FormulaValue* NumberTexts(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status, bool everyBar) {
  DrawingCall call(formula, args, target, status, 2, 2, 2);
  if (!call.Ready()) return Failed(result, call);
  call.ExpandFirst(1);
  if (call.Arg(1).IsSeries()) return Yield(result, 0.0);
  const double places = call.Arg(1).Scalar();
  const std::int32_t n = call.Bars();
  FormulaValue* out = ResetTarget(target, n);
  if (out == nullptr) return Yield(result, SeriesResult);
  if (!everyBar) {
    const double last = call.Arg(0).At(n - 1);
    if (!IsPresent(last)) return Yield(result, 0.0);
    target->SetTextAt(NumberText(last, places), 0);
    return Yield(result, SeriesResult);
  }
  for (std::int32_t i = 0; i < n; ++i) {
    if (IsPresent(call.Arg(0).At(i))) target->SetTextAt(NumberText(call.Arg(0).At(i), places), i);
  }
  return Yield(result, SeriesResult);
}

}  // namespace

FormulaValue* BuiltinEXIST(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  return Window(result, formula, args, target, status, false);
}

FormulaValue* BuiltinEVERY(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  return Window(result, formula, args, target, status, true);
}

FormulaValue* BuiltinCATEGORY(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  return Yield(result, source != nullptr ? source->GetMarketKind() : InvalidValue);
}

FormulaValue* BuiltinSTKLABEL(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  if (source == nullptr || target == nullptr) return Yield(result, InvalidValue);
  const std::int32_t n = GetSourceBarCount(source);
  if (ResetTarget(target, n) != nullptr) target->SetTextAt(source->GetCodeText(), 0);
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinSTKINBLOCK(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                                std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 2, 2, 2);
  if (!call.Ready()) return Failed(result, call);
  return Yield(result, call.Source()->IsInBlock(call.Arg(0).Text(), call.Arg(1).Text()) ? 1.0 : 0.0);
}

FormulaValue* BuiltinISLASTBAR(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status) {
  return EveryBar(result, formula, args, target, status,
                  [](std::int32_t i, std::int32_t n) { return i == n - 1 ? 1.0 : 0.0; });
}

FormulaValue* BuiltinBARPOS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  return EveryBar(result, formula, args, target, status, [](std::int32_t i, std::int32_t) { return double(i); });
}

FormulaValue* BuiltinDATACOUNT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status) {
  return EveryBar(result, formula, args, target, status, [](std::int32_t, std::int32_t n) { return n - 1.0; });
}

FormulaValue* BuiltinNUMTOSTR(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  return NumberTexts(result, formula, args, target, status, false);
}

FormulaValue* BuiltinARRAYNUMTOSTR(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                   SeriesBuffer* target, std::int32_t* status) {
  return NumberTexts(result, formula, args, target, status, true);
}

FormulaValue* BuiltinEXPLAIN(FormulaValue* result, CExpression*, FormulaArgList* args, SeriesBuffer*,
                             std::int32_t* status) {
  // Only the argument count is checked: the explanation is drawn from the formula text.
  const BuiltinCall checked(nullptr, args, nullptr, status, ArgumentsOnly(2));
  return Yield(result, 0.0);
}

FormulaValue* BuiltinEXPLAINEX(FormulaValue* result, CExpression*, FormulaArgList* args, SeriesBuffer*,
                               std::int32_t* status) {
  const BuiltinCall checked(nullptr, args, nullptr, status, ArgumentsOnly(5));
  return Yield(result, 0.0);
}

FormulaValue* BuiltinEXPLAINICON(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                 SeriesBuffer* target, std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 2, 2, 2);
  if (!call.Ready()) return Failed(result, call, 0.0);
  call.ExpandFirst(1);
  ArgumentRecord& icon = call.Arg(1);
  const std::string path = icon.IsTextConstant() ? BitmapPath(icon.Text()) : std::string();
  const std::int32_t n = call.Bars();
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    const double c = call.Arg(0).At(i);
    if (!IsTrue(c)) continue;
    out[i].SetValue(c);
    DrawCommand* command = AttachDrawCommand(out[i], kDrawExplainIcon);
    if (command == nullptr) continue;
    command->param1 = ByteParameter(icon.Scalar());
    if (!path.empty()) SetCommandText(command, path);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinOKLINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 5, 5, 5);
  if (!call.Ready()) return Failed(result, call);
  const std::int32_t n = call.Bars();
  if (n <= 0) return Yield(result, InvalidValue);
  // The smoothed candle is built in copies: the arguments may be the source's own arrays.
  std::vector<double> o(n), h(n), l(n), c(n);
  for (std::int32_t i = 0; i < n; ++i) {
    o[i] = call.Arg(1).At(i);
    h[i] = call.Arg(2).At(i);
    l[i] = call.Arg(3).At(i);
    c[i] = call.Arg(4).At(i);
  }
  c[0] = (h[0] + l[0] + 2.0 * c[0]) / 4.0;
  for (std::int32_t i = 1; i < n; ++i) {
    o[i] = (o[i - 1] + c[i - 1]) / 2.0;
    if (o[i] > h[i]) h[i] = o[i];
    if (o[i] < l[i]) l[i] = o[i];
    c[i] = (2.0 * c[i] + h[i] + l[i]) / 4.0;
  }
  const double selector = call.Arg(0).Scalar();
  const std::vector<double>* chosen = selector == 1.0   ? &o
                                      : selector == 2.0 ? &h
                                      : selector == 3.0 ? &l
                                      : selector == 4.0 ? &c
                                                        : nullptr;
  FormulaValue* out = ResetTarget(target, n);
  for (std::int32_t i = 0; out != nullptr && chosen != nullptr && i < n; ++i) out[i].SetValue((*chosen)[i]);
  return Yield(result, SeriesResult);
}

FormulaValue* StyleFlagsBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, {.nodes = 1, .formula = false, .bars = true});
  if (call.GetOutcome() == BuiltinCall::Outcome::kShortList) return Yield(result, InvalidValue);
  const ExprNode* node = call.Node(0);
  if (!call.Ready() || !IsTextConstantNode(node)) return Yield(result, 0.0);
  const std::int32_t n = call.Bars();
  const std::string text = GetNodeText(node);
  std::vector<long> parts;
  for (std::size_t begin = 0; begin <= text.size();) {
    const std::size_t end = std::min(text.find(',', begin), text.size());
    parts.push_back(std::strtol(text.substr(begin, end - begin).c_str(), nullptr, 10));
    begin = end + 1;
  }
  std::uint32_t flags = 0x100;
  if (parts.size() > 0 && parts[0] >= 0 && parts[0] <= 2) flags |= 0x1u << parts[0];
  if (parts.size() > 1 && parts[1] >= 0 && parts[1] <= 3) flags |= 0x8u << parts[1];
  if (parts.size() > 2 && parts[2] != 0) flags |= 0x80;
  if (parts.size() > 3 && parts[3] != 0) flags |= 0x100;
  target->Allocate(n, static_cast<double>(flags));
  return Yield(result, SeriesResult);
}

void RegisterSelectionBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
#define FORMULA_ENTRY(name) {#name, &Builtin##name},
  static constexpr Entry kEntries[] = {FORMULA_SELECTION_BODIES(FORMULA_ENTRY)};
#undef FORMULA_ENTRY
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
}

}  // namespace formula
