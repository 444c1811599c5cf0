#include "formula/builtins/trading/TradingBodies.h"

#include <cstdio>

#include "formula/builtins/trading/TradeLink.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/drawing/DrawingCall.h"

namespace formula {
namespace {

TradeRequest RequestOf(const CZQDataSource& source, std::int32_t kind) {
  TradeRequest request;
  request.kind = kind;
  if (source.HasStock()) {
    request.marketType = source.GetStock().marketType;
    request.code = source.GetStock().code;
  }
  return request;
}

// The answer spread over every bar, or 0 without an answer or bars.
FormulaValue* AnswerSeries(FormulaValue* result, CZQDataSource* source, SeriesBuffer* target,
                           const TradeRequest& request) {
  const std::optional<double> answer = AskTradeLink(EncodeTradeRequest(request));
  const std::int32_t bars = GetSourceBarCount(source);
  if (!answer || bars <= 0 || target == nullptr) return Yield(result, 0.0);
  target->Allocate(bars, *answer);
  return Yield(result, SeriesResult);
}

// An account figure; `withCount` reads the optional number N (1 when absent).
FormulaValue* Account(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                      std::int32_t* status, std::int32_t kind, bool withCount) {
  if (args == nullptr) {
    if (status != nullptr) *status = kBodyStatusFailed;
    return Yield(result, InvalidValue);
  }
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  if (source == nullptr) return Yield(result, InvalidValue);
  TradeRequest request = RequestOf(*source, kind);
  if (withCount) {
    double count = 1.0;
    if (args->GetAt(0) != nullptr) count = ArgumentRecord(formula, args->GetAt(0), target).Scalar();
    request.parameter = TruncatePeriod(count);
  }
  return AnswerSeries(result, source, target, request);
}

// The key of a signal: instrument, period, kind and the date of the last bar.
std::string SignalKey(const CZQDataSource& source, std::int32_t kind, std::int32_t date) {
  std::int32_t first = -1, second = -1, period = 0;
  source.GetPeriodCode(&first, &second, &period);
  char text[160];
  std::snprintf(text, sizeof text, "%04x%s-%d-%d-%d-%d-%d", source.GetStock().marketType,
                source.GetStock().code.substr(0, 6).c_str(), first, second, period, kind, date);
  return text;
}

// Sends the signal of the last bar once; the answer, or 0.
double SendOnce(CZQDataSource& source, TradeRequest request, std::int32_t last) {
  const FormulaValue* dates = GetSourceSeries(&source, kFieldDate);
  if (dates == nullptr) return 0.0;
  if (!TradeSignals().Accept(SignalKey(source, request.kind, TruncatePeriod(dates[last].GetValue())))) return 0.0;
  return AskTradeLink(EncodeTradeRequest(request)).value_or(0.0);
}

FormulaValue* Order(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                    std::int32_t* status, std::int32_t kind) {
  DrawingCall call(formula, args, target, status, 3, 3, 3);
  if (call.GetOutcome() == DrawingCall::Outcome::kShortList || call.GetOutcome() == DrawingCall::Outcome::kNoSource) {
    return Yield(result, InvalidValue);
  }
  if (!call.Ready() || call.Bars() <= 0) return Yield(result, 0.0);
  double count = 1.0;
  if (call.Given() >= 5 && call.HasNode(4)) count = ArgumentRecord(formula, args->GetAt(4), target).Scalar();
  call.ExpandFirst(3);
  const std::int32_t last = call.Bars() - 1;
  const double quantity = call.Arg(1).At(last);
  const double price = call.Arg(2).At(last);
  // An order goes out only for at least one whole unit: a quantity below 1 would send 0.
  if (!IsTrue(call.Arg(0).At(last)) || !IsPresent(quantity) || !(quantity >= 1.0) || !IsPresent(price)) {
    return Yield(result, 0.0);
  }
  TradeRequest request = RequestOf(*call.Source(), kind);
  request.parameter = TruncatePeriod(count);
  request.price = price;
  request.quantity = TruncatePeriod(quantity);
  return Yield(result, SendOnce(*call.Source(), request, last));
}

FormulaValue* BuiltinTCANCEL(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 2, 2, 2);
  if (call.GetOutcome() == DrawingCall::Outcome::kShortList || call.GetOutcome() == DrawingCall::Outcome::kNoSource) {
    return Yield(result, InvalidValue);
  }
  if (!call.Ready() || call.Bars() <= 0) return Yield(result, 0.0);
  call.ExpandFirst(2);
  const std::int32_t last = call.Bars() - 1;
  const double type = call.Arg(1).At(last);
  if (!IsTrue(call.Arg(0).At(last)) || !IsPresent(type) || type < 0.0 || type >= 5.0) return Yield(result, 0.0);
  TradeRequest request = RequestOf(*call.Source(), 5);
  request.parameter = TruncatePeriod(type);
  return Yield(result, SendOnce(*call.Source(), request, last));
}

FormulaValue* Deal(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                   std::int32_t* status, std::int32_t kind) {
  const BuiltinCall call(formula, args, target, status, {.arguments = 3, .formula = false, .target = false});
  if (!call.Ready()) return Yield(result, InvalidValue);
  CZQDataSource* source = call.Source();
  TradeRequest request = RequestOf(*source, kind);
  double count = 1.0;
  if (args->GetAt(0) != nullptr) count = ArgumentRecord(formula, args->GetAt(0), target).Scalar();
  request.parameter = TruncatePeriod(count);
  // The text parameter is cut to its eight bytes when the request is encoded.
  if (IsTextConstantNode(args->GetAt(1))) request.text = GetNodeText(args->GetAt(1));
  return AnswerSeries(result, source, target, request);
}

FormulaValue* BuiltinTCONFIRM(FormulaValue* result, CExpression*, FormulaArgList* args, SeriesBuffer*,
                              std::int32_t* status) {
  const BuiltinCall call(nullptr, args, nullptr, status, ArgumentsOnly());
  return Yield(result, call.Ready() ? 0.0 : InvalidValue);
}

FormulaValue* BuiltinSYSSET(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 2, 2, 2);
  if (!call.Ready() || call.Bars() <= 0) return Yield(result, InvalidValue);
  call.ExpandFirst(2);
  const std::int32_t n = call.Bars();
  const ArgumentRecord& x = call.Arg(0);
  const ArgumentRecord& v = call.Arg(1);
  FormulaValue* out = ResetTarget(target, n);
  if (out == nullptr) return Yield(result, InvalidValue);
  for (std::int32_t i = 0; i < n; ++i) out[i].SetValue(x.At(i));
  std::int32_t p = 0;
  while (p < n && x.At(p) == v.At(p)) ++p;
  for (std::int32_t i = 0; p < n && i < p; ++i) out[i].SetValue(x.At(p));
  for (std::int32_t i = SeriesSkipCount(target, 0); i < n; ++i) {
    const double marker = v.At(i);
    if (x.At(i) != marker || out[i].GetValue() != marker) continue;
    for (std::int32_t e = i; e >= 0; --e) {
      if (x.At(e) == marker) continue;
      out[i].SetValue(x.At(e));
      break;
    }
  }
  return Yield(result, SeriesResult);
}

template <std::int32_t kKind, bool kWithCount>
FormulaValue* AccountBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return Account(result, formula, args, target, status, kKind, kWithCount);
}

template <std::int32_t kKind>
FormulaValue* OrderBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status) {
  return Order(result, formula, args, target, status, kKind);
}

template <std::int32_t kKind>
FormulaValue* DealBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                       std::int32_t* status) {
  return Deal(result, formula, args, target, status, kKind);
}

}  // namespace

void RegisterTradingBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
  static constexpr Entry kEntries[] = {
      {"TBUYHOLD", &AccountBody<1, true>},      {"TBUYK", &OrderBody<2>},
      {"TBUYP", &OrderBody<3>},                 {"TBUYPRICE", &AccountBody<4, true>},
      {"TCANCEL", &BuiltinTCANCEL},             {"TCASH", &AccountBody<6, false>},
      {"TCONFIRM", &BuiltinTCONFIRM},           {"TDPRICE", &DealBody<8>},
      {"TDVOL", &DealBody<9>},                  {"TEQUITY", &AccountBody<10, false>},
      {"TMARGIN", &AccountBody<11, false>},     {"TMPL", &AccountBody<12, true>},
      {"TOPENPROFIT", &AccountBody<13, true>},  {"TSELLHOLD", &AccountBody<14, true>},
      {"TSELLK", &OrderBody<15>},               {"TSELLP", &OrderBody<16>},
      {"TSELLPRICE", &AccountBody<17, true>},   {"TTOTALPROFIT", &AccountBody<18, false>},
      {"SYSSET", &BuiltinSYSSET},
  };
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
}

}  // namespace formula
