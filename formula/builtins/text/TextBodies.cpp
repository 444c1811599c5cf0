#include "formula/builtins/text/TextBodies.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/SeriesSupport.h"
#include "foundation/PackedDate.h"
#include "formula/builtins/BuiltinCall.h"

namespace formula {
namespace {

// Attaches a text command holding text to the slot; false when no command could be made.
bool AttachText(FormulaValue& slot, const std::string& text) {
  DrawCommand* command = slot.AttachCommand(nullptr, true);
  if (command == nullptr) return false;
  command->SetText(&text);
  command->kind = kTextCommandKind;
  return true;
}

// The longest date text made; a format asking for more gives no text.
constexpr std::size_t kMaxDateText = 64 * 1024;

}  // namespace

std::string FormatCalendarTime(std::int64_t time, const std::string& format) {
  if (format.empty()) return {};
  const std::time_t seconds = static_cast<std::time_t>(time);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return {};
  // strftime gives 0 both for a buffer too small and for an empty text: grow until it fits.
  for (std::size_t size = 256 + 2 * format.size(); size <= kMaxDateText; size *= 4) {
    std::vector<char> buffer(size);
    const std::size_t written = std::strftime(buffer.data(), buffer.size(), format.c_str(), &local);
    if (written > 0) return std::string(buffer.data(), written);
  }
  return {};
}

FormulaValue* BuiltinSTROUT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  // The texts are the call's own: no data source is needed.
  const BuiltinCall call(formula, args, target, status, {.source = false});
  if (!call.Ready()) {
    if (status != nullptr) *status = 0;
    return Yield(result, InvalidValue);
  }
  const std::int32_t count = call.Given();
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);
  for (std::int32_t i = 0; i < count; ++i) {
    const ExprNode* node = args->GetAt(i);
    if (IsTextConstantNode(node)) AttachText(out[i], GetNodeText(node));
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinDATETOSTR(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, {.nodes = 2, .evaluate = 1});
  if (!call.Ready()) {
    // Without the formula or a target nothing can run at all.
    if ((formula == nullptr || target == nullptr) && status != nullptr) *status = 0;
    return Yield(result, InvalidValue);
  }
  ExprNode* formatNode = call.Node(1);
  const EvaluatedArg& dates = call.Arg(0);
  if (!IsTextConstantNode(formatNode)) return Yield(result, InvalidValue);
  const std::string format = GetNodeText(formatNode);
  if (!dates.IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t count = dates.Count();
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);

  const FormulaValue* x = dates.Values();
  for (std::int32_t i = SeriesSkipCount(target, CountLeadingInvalid(x, count)); i < count; ++i) {
    const double value = x[i].GetValue();
    if (!IsPresent(value)) continue;
    DrawCommand* command = out[i].AttachCommand(nullptr, true);
    if (command == nullptr) continue;
    command->kind = kTextCommandKind;
    out[i].SetValue(value);
    const std::int64_t packed = DoubleToInt64(value);
    if (packed <= 0) continue;
    const foundation::CalendarTime time =
        foundation::PackedDateToTime(static_cast<std::uint64_t>(packed), foundation::kPeriodPlainDay, -1);
    if (time <= 0) continue;
    const std::string text = FormatCalendarTime(time, format);
    command->SetText(&text);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinREFX(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, WindowPair());
  if (!call.Ready() || !call.Arg(0).IsSeries()) return Yield(result, InvalidValue);
  const EvaluatedArg& data = call.Arg(0);
  const EvaluatedArg& ahead = call.Arg(1);
  const std::int32_t count = call.SeriesLength();
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);
  for (std::int32_t i = SeriesSkipCount(target, 0); i < count; ++i) {
    const double n = ahead.At(i);
    if (!IsPresent(n)) continue;
    const double bar = std::trunc(static_cast<double>(i) + n);
    if (!(bar >= 0.0 && bar < static_cast<double>(count))) continue;
    out[i].SetValue(data.At(static_cast<std::int64_t>(bar)));
  }
  return Yield(result, SeriesResult);
}

}  // namespace formula
