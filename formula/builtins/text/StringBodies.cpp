#include "formula/builtins/text/StringBodies.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/drawing/DrawingSupport.h"
#include "foundation/AsciiText.h"
#include "foundation/MarketType.h"
#include "platform/Gbk.h"

namespace formula {
namespace {

// The byte offsets at which the characters of a GBK text start, and its length at the end.
std::vector<std::size_t> CharacterStarts(const std::string& gbk) {
  std::vector<std::size_t> starts;
  std::size_t i = 0;
  while (i < gbk.size()) {
    starts.push_back(i);
    const auto lead = static_cast<unsigned char>(gbk[i]);
    const bool pair = platform::IsGbkLeadByte(lead) && i + 1 < gbk.size() &&
                      platform::IsGbkTrailByte(static_cast<unsigned char>(gbk[i + 1]));
    i += pair ? 2 : 1;
  }
  starts.push_back(gbk.size());
  return starts;
}

// The first character start at or after offset (the length when none).
std::size_t StartAtOrAfter(const std::vector<std::size_t>& starts, std::size_t offset) {
  for (std::size_t start : starts) {
    if (start >= offset) return start;
  }
  return starts.back();
}

// The last character start at or before offset.
std::size_t StartAtOrBefore(const std::vector<std::size_t>& starts, std::size_t offset) {
  std::size_t best = 0;
  for (std::size_t start : starts) {
    if (start > offset) break;
    best = start;
  }
  return best;
}

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The common steps: the argument count, the nodes, the data source; then each argument evaluated.
class TextCall {
 public:
  TextCall(CExpression* formula, FormulaArgList* args, SeriesBuffer* target, std::int32_t* status,
           std::int32_t count)
      : m_target(target) {
    const BuiltinCall call(formula, args, target, status, {.arguments = count, .nodes = count});
    if (!call.Ready()) return;
    m_bars = call.Bars();
    for (std::int32_t a = 0; a < count; ++a) {
      m_args.push_back(std::make_unique<ArgumentRecord>(formula, args->GetAt(a), target));
    }
    m_ready = true;
  }

  bool Ready() const { return m_ready; }
  std::int32_t Bars() const { return m_bars; }
  ArgumentRecord& Arg(std::size_t a) { return *m_args[a]; }
  std::string Text(std::size_t a) const { return m_args[a]->TextOfResult(); }
  std::string Gbk(std::size_t a) const { return platform::Utf8ToGbk(Text(a)); }
  // A count or position: bar 0 of a series, else the scalar.
  double Number(std::size_t a) const {
    const ArgumentRecord& arg = *m_args[a];
    return arg.Scalar() == SeriesResult && arg.IsSeries() ? arg.At(0) : arg.Scalar();
  }
  FormulaValue* TextResult(FormulaValue* result, const std::string& text) {
    m_target->Allocate(m_bars, InvalidValue);
    m_target->SetTexts(text, true);
    return Yield(result, SeriesResult);
  }
  FormulaValue* NumberResult(FormulaValue* result, double number) {
    m_target->Allocate(m_bars, number);
    return Yield(result, SeriesResult);
  }

 private:
  SeriesBuffer* m_target;
  bool m_ready = false;
  std::int32_t m_bars = 0;
  std::vector<std::unique_ptr<ArgumentRecord>> m_args;
};

#define STRING_BODY(name) \
  FormulaValue* name(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target, \
                     std::int32_t* status)

template <std::string (*Change)(const std::string&)>
STRING_BODY(ChangeBody) {
  TextCall call(formula, args, target, status, 1);
  if (!call.Ready()) return Yield(result, InvalidValue);
  return call.TextResult(result, Change(call.Text(0)));
}

std::string Lower(const std::string& text) { return foundation::AsciiLower(text); }
std::string Upper(const std::string& text) { return UpperAscii(text); }
std::string TrimLeft(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}
std::string TrimRight(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return text.substr(0, end);
}

STRING_BODY(BuiltinSTRLEN) {
  TextCall call(formula, args, target, status, 1);
  if (!call.Ready()) return Yield(result, InvalidValue);
  return call.NumberResult(result, static_cast<double>(call.Gbk(0).size()));
}

STRING_BODY(BuiltinSTRTONUM) {
  TextCall call(formula, args, target, status, 1);
  if (!call.Ready()) return Yield(result, InvalidValue);
  return call.NumberResult(result, std::atof(call.Text(0).c_str()));
}

STRING_BODY(BuiltinSTRCMP) {
  TextCall call(formula, args, target, status, 2);
  if (!call.Ready()) return Yield(result, InvalidValue);
  return call.NumberResult(result, foundation::AsciiLower(call.Text(0)) == foundation::AsciiLower(call.Text(1)) ? 1.0 : 0.0);
}

STRING_BODY(BuiltinSTRNCMP) {
  TextCall call(formula, args, target, status, 3);
  if (!call.Ready()) return Yield(result, InvalidValue);
  const std::string a = call.Gbk(0);
  const std::string b = call.Gbk(1);
  // The count is taken as unsigned, so a negative count compares the whole texts.
  const auto count = static_cast<std::size_t>(static_cast<std::uint32_t>(TruncatePeriod(call.Number(2))));
  return call.NumberResult(result, std::strncmp(a.c_str(), b.c_str(), count) == 0 ? 1.0 : 0.0);
}

STRING_BODY(BuiltinSTRFIND) {
  TextCall call(formula, args, target, status, 3);
  if (!call.Ready()) return Yield(result, InvalidValue);
  return call.NumberResult(result, static_cast<double>(GbkFind(call.Text(0), call.Text(1), TruncatePeriod(call.Number(2)))));
}

STRING_BODY(BuiltinSTRLEFT) {
  TextCall call(formula, args, target, status, 2);
  if (!call.Ready()) return Yield(result, InvalidValue);
  return call.TextResult(result, GbkLeft(call.Text(0), TruncatePeriod(call.Number(1))));
}

STRING_BODY(BuiltinSTRRIGHT) {
  TextCall call(formula, args, target, status, 2);
  if (!call.Ready()) return Yield(result, InvalidValue);
  return call.TextResult(result, GbkRight(call.Text(0), TruncatePeriod(call.Number(1))));
}

STRING_BODY(BuiltinSTRMID) {
  TextCall call(formula, args, target, status, 3);
  if (!call.Ready()) return Yield(result, InvalidValue);
  const double start = call.Number(1) - 1.0;
  return call.TextResult(result, GbkMid(call.Text(0), start < 0.0 ? 0 : TruncatePeriod(start),
                                        TruncatePeriod(call.Number(2))));
}

// The market type of the current instrument; false without one.
bool CurrentMarketType(CExpression* formula, FormulaArgList* args, SeriesBuffer* target, std::int32_t* status,
                       CZQDataSource** source, std::uint16_t* type) {
  *source = ResolveDataSource(formula, args, target, status);
  if (*source == nullptr || !(*source)->HasStock()) return false;
  *type = (*source)->GetStock().marketType;
  return true;
}

std::string HexType(std::uint16_t type) {
  char text[8];
  std::snprintf(text, sizeof text, "%hx", type);
  return text;
}

// MARKETLABEL and MARKETNAME: without a current instrument the text is empty.
FormulaValue* MarketText(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status, bool name) {
  CZQDataSource* source = nullptr;
  std::uint16_t type = 0;
  const bool known = CurrentMarketType(formula, args, target, status, &source, &type);
  if (source == nullptr || target == nullptr) return Yield(result, InvalidValue);
  std::string text;
  if (known) {
    const std::string_view group = foundation::FindMarketGroupName(type);
    text = name && !group.empty() ? std::string(group) : HexType(type);
  }
  target->Allocate(GetSourceBarCount(source), InvalidValue);
  target->SetTexts(text, true);
  return Yield(result, SeriesResult);
}

STRING_BODY(BuiltinMARKETLABEL) { return MarketText(result, formula, args, target, status, false); }
STRING_BODY(BuiltinMARKETNAME) { return MarketText(result, formula, args, target, status, true); }

FormulaValue* Bound(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                    std::int32_t* status, bool lower) {
  TextCall call(formula, args, target, status, 1);
  if (!call.Ready()) return Yield(result, InvalidValue);
  const std::int32_t n = call.Bars();
  if (n <= 0) return Yield(result, InvalidValue);
  call.Arg(0).Expand(n);
  // A series without any value has no bound: every bar is missing.
  double bound = InvalidValue;
  for (std::int32_t j = 0; j < n; ++j) {
    const std::int32_t k = lower ? j : n - 1 - j;
    if (!IsPresent(call.Arg(0).At(k))) continue;
    bound = k;
    break;
  }
  target->Release();
  target->Allocate(n, bound);
  return Yield(result, target->values != nullptr ? SeriesResult : InvalidValue);
}

STRING_BODY(BuiltinLBOUND) { return Bound(result, formula, args, target, status, true); }
STRING_BODY(BuiltinUBOUND) { return Bound(result, formula, args, target, status, false); }

STRING_BODY(BuiltinSETLBOUND) {
  TextCall call(formula, args, target, status, 2);
  if (!call.Ready()) return Yield(result, InvalidValue);
  const std::int32_t n = call.Bars();
  if (n <= 0) return Yield(result, InvalidValue);
  call.Arg(1).Expand(n);
  target->Allocate(n, call.Arg(1).At(0));
  return Yield(result, SeriesResult);
}

STRING_BODY(BuiltinNothing) {
  if (status != nullptr) *status = kBodyStatusFailed;
  return Yield(result, InvalidValue);
}

#undef STRING_BODY

}  // namespace

std::string GbkLeft(const std::string& text, std::int64_t bytes) {
  const std::string gbk = platform::Utf8ToGbk(text);
  if (bytes <= 0) return {};
  if (static_cast<std::uint64_t>(bytes) >= gbk.size()) return text;
  return platform::GbkToUtf8(gbk.substr(0, platform::GbkPrefixLength(gbk, static_cast<std::size_t>(bytes))));
}

std::string GbkRight(const std::string& text, std::int64_t bytes) {
  const std::string gbk = platform::Utf8ToGbk(text);
  if (bytes <= 0) return {};
  if (static_cast<std::uint64_t>(bytes) >= gbk.size()) return text;
  const std::size_t from = StartAtOrAfter(CharacterStarts(gbk), gbk.size() - static_cast<std::size_t>(bytes));
  return platform::GbkToUtf8(gbk.substr(from));
}

std::string GbkMid(const std::string& text, std::int64_t offset, std::int64_t bytes) {
  const std::string gbk = platform::Utf8ToGbk(text);
  if (offset < 0 || static_cast<std::uint64_t>(offset) >= gbk.size() || bytes <= 0) return {};
  const std::vector<std::size_t> starts = CharacterStarts(gbk);
  const std::size_t from = StartAtOrAfter(starts, static_cast<std::size_t>(offset));
  const std::uint64_t wantedEnd = static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(bytes);
  const std::size_t end = wantedEnd >= gbk.size() ? gbk.size() : StartAtOrBefore(starts, static_cast<std::size_t>(wantedEnd));
  if (end <= from) return {};
  return platform::GbkToUtf8(gbk.substr(from, end - from));
}

std::int64_t GbkFind(const std::string& text, const std::string& part, std::int64_t from) {
  const std::string gbk = platform::Utf8ToGbk(foundation::AsciiLower(text));
  const std::string wanted = platform::Utf8ToGbk(foundation::AsciiLower(part));
  if (from < 0 || static_cast<std::uint64_t>(from) > gbk.size()) return 0;
  for (std::size_t start : CharacterStarts(gbk)) {
    if (start < static_cast<std::size_t>(from)) continue;
    if (gbk.compare(start, wanted.size(), wanted) == 0 && start + wanted.size() <= gbk.size()) {
      return static_cast<std::int64_t>(start) + 1;
    }
  }
  return 0;
}

void RegisterStringBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
  static constexpr Entry kEntries[] = {
      {"LOWERSTR", &ChangeBody<&Lower>},  {"UPPERSTR", &ChangeBody<&Upper>},  {"LTRIM", &ChangeBody<&TrimLeft>},
      {"RTRIM", &ChangeBody<&TrimRight>}, {"STRLEN", &BuiltinSTRLEN},         {"STRTONUM", &BuiltinSTRTONUM},
      {"STRCMP", &BuiltinSTRCMP},         {"STRNCMP", &BuiltinSTRNCMP},       {"STRFIND", &BuiltinSTRFIND},
      {"STRLEFT", &BuiltinSTRLEFT},       {"STRRIGHT", &BuiltinSTRRIGHT},     {"STRMID", &BuiltinSTRMID},
      {"MARKETLABEL", &BuiltinMARKETLABEL}, {"MARKETNAME", &BuiltinMARKETNAME}, {"LBOUND", &BuiltinLBOUND},
      {"UBOUND", &BuiltinUBOUND},         {"SETLBOUND", &BuiltinSETLBOUND},   {"BLKNAME", &BuiltinNothing},
      {"INBLOCK", &BuiltinNothing},       {"STKCOUNT", &BuiltinNothing},      {"STKFROMBLK", &BuiltinNothing},
      {"STKLABELN", &BuiltinNothing},     {"STKNAME", &BuiltinNothing},       {"STKNAMEEX", &BuiltinNothing},
  };
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
}

}  // namespace formula
