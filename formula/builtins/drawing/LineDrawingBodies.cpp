#include "formula/builtins/drawing/LineDrawingBodies.h"

#include <algorithm>
#include <filesystem>

#include "formula/compiler/FormulaArgList.h"
#include "formula/builtins/drawing/DrawCommandKinds.h"
#include "formula/builtins/drawing/DrawingCall.h"

namespace formula {
namespace {

FormulaValue* Failed(FormulaValue* result, const DrawingCall& call) {
  return Yield(result, call.GetOutcome() == DrawingCall::Outcome::kNoSource ? InvalidValue : 0.0);
}

// The low 16 bits of a bar distance, low byte in param1, high byte in param2.
void SetDistance(DrawCommand* command, std::int64_t distance) {
  const auto bits = static_cast<std::uint16_t>(static_cast<std::uint64_t>(distance) & 0xFFFFu);
  command->param1 = static_cast<std::uint8_t>(bits & 0xFFu);
  command->param2 = static_cast<std::uint8_t>(bits >> 8);
}

// The six values of a region command: both prices of the previous bar and of this bar.
DrawCommand* RegionCommand(FormulaValue& slot, const ArgumentRecord& first, const ArgumentRecord& second,
                           std::int32_t i) {
  DrawCommand* command = AttachDrawCommand(slot, kDrawRegion);
  if (command == nullptr) return nullptr;
  command->number = second.At(i);
  if (FormulaValue* values = command->AllocateValues(6)) {
    values[0].SetValue(first.At(i - 1));
    values[1].SetValue(second.At(i - 1));
    values[2].SetValue(first.At(i));
    values[3].SetValue(second.At(i));
  }
  return command;
}

void SetNeighbour(DrawCommand* command, const ArgumentRecord& first, const ArgumentRecord& second, std::int32_t bar) {
  if (command == nullptr || command->values == nullptr || command->valueCount < 6) return;
  command->values[4].SetValue(first.At(bar));
  command->values[5].SetValue(second.At(bar));
}

}  // namespace

FormulaValue* BuiltinDRAWLINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 2, 5, 5);
  if (!call.Ready()) return Failed(result, call);
  const ArgumentRecord& startWhen = call.Arg(0);
  const ArgumentRecord& startPrice = call.Arg(1);
  const ArgumentRecord& endWhen = call.Arg(2);
  const ArgumentRecord& endPrice = call.Arg(3);
  if (!startWhen.IsSeries() || !startPrice.IsSeries() || !endWhen.IsSeries() || !endPrice.IsSeries()) {
    return Yield(result, InvalidValue);
  }
  const std::uint8_t extension = ByteParameter(call.Arg(4).At(0));
  const std::int32_t n = std::max(startWhen.Count(), startPrice.Count());
  std::int32_t i = 0;
  FormulaValue* out = call.PrepareTarget(n, &i);
  while (out != nullptr && i < n) {
    if (!IsTrue(startWhen.At(i)) || !IsPresent(startPrice.At(i))) {
      ++i;
      continue;
    }
    out[i].SetValue(startPrice.At(i));
    DrawCommand* command = AttachDrawCommand(out[i], kDrawLine);
    std::int32_t end = i + 1;
    while (end < n && !IsTrue(endWhen.At(end))) ++end;
    if (command != nullptr) {
      command->param3 = extension;
      if (end < n) {
        SetDistance(command, end - i);
        command->number = endPrice.At(end);
      }
    }
    // The end bar cannot start a new line; a line without end ends the visit.
    i = end + 1;
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinDRAWSL(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 5, 5, 5);
  if (!call.Ready()) return Failed(result, call);
  const ArgumentRecord& condition = call.Arg(0);
  const ArgumentRecord& price = call.Arg(1);
  if (!condition.IsSeries() || !price.IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t n = std::max(condition.Count(), price.Count());
  for (std::size_t a = 2; a < 5; ++a) call.Arg(a).Expand(n);
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    const double slope = call.Arg(2).At(i);
    const double length = call.Arg(3).At(i);
    const double direction = call.Arg(4).At(i);
    if (!IsTrue(condition.At(i)) || !IsPresent(price.At(i)) || !IsPresent(slope) || !IsPresent(length) ||
        !IsPresent(direction)) {
      continue;
    }
    out[i].SetValue(price.At(i));
    DrawCommand* command = AttachDrawCommand(out[i], kDrawSlopeLine);
    if (command == nullptr) continue;
    SetDistance(command, TruncatePeriod(length));
    command->param3 = ByteParameter(direction);
    command->number = 0.0 - slope * 10.0;
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinANGLELINE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 4, 4, 4);
  if (!call.Ready()) return Failed(result, call);
  call.ExpandFirst(4);
  const std::int32_t n = call.Bars();
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    bool all = true;
    for (std::size_t a = 0; a < 4; ++a) all = all && IsPresent(call.Arg(a).At(i));
    if (!all) continue;
    out[i].SetValue(call.Arg(1).At(i));
    if (i != n - 1) continue;
    if (DrawCommand* command = AttachDrawCommand(out[i], kDrawAngleLine)) command->number = call.Arg(3).At(i);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinFILLRGN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 3, 3, 3);
  if (!call.Ready()) return Failed(result, call);
  call.ExpandFirst(3);
  const ArgumentRecord& condition = call.Arg(0);
  const ArgumentRecord& first = call.Arg(1);
  const ArgumentRecord& second = call.Arg(2);
  const std::int32_t n = call.Bars();
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  bool inRun = false;
  bool afterRun = false;
  DrawCommand* last = nullptr;
  for (std::int32_t i = std::max(start, 1); out != nullptr && i < n; ++i) {
    out[i].SetValue(first.At(i));
    if (!IsPresent(condition.At(i - 1)) || !IsPresent(condition.At(i))) continue;
    if (condition.At(i) != 0.0) {
      afterRun = false;
      DrawCommand* command = RegionCommand(out[i], first, second, i);
      if (!inRun) {
        inRun = true;
        if (i >= 2 && command != nullptr) {
          command->param1 = 1;
          SetNeighbour(command, first, second, i - 2);
        }
      }
      if (command != nullptr) last = command;
      continue;
    }
    inRun = false;
    if (afterRun) {
      DrawCommand* command = RegionCommand(out[i], first, second, i);
      if (command != nullptr) {
        command->param1 = 3;
        last = command;
      }
    } else {
      afterRun = true;
      if (last != nullptr) {
        last->param1 = 2;
        SetNeighbour(last, first, second, i);
      }
    }
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinDRAWGBK(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 1, 0, 0);
  if (!call.Ready()) return Failed(result, call);
  const std::int32_t given = call.Given();
  std::vector<std::unique_ptr<ArgumentRecord>> values;
  for (std::int32_t a = 0; a < std::min(given, 4); ++a) {
    values.push_back(call.HasNode(a) ? std::make_unique<ArgumentRecord>(formula, args->GetAt(a), target) : nullptr);
  }
  const std::int32_t n = call.Bars();
  SeriesBuffer zeros(static_cast<const SeriesBuffer*>(target));
  zeros.Allocate(n, 0.0);
  if (values[0] != nullptr) values[0]->Expand(n);
  auto conditionAt = [&](std::int32_t i) {
    if (values[0] == nullptr) return i < zeros.count ? zeros.values[i].GetValue() : InvalidValue;
    return values[0]->At(i);
  };
  std::string path;
  if (given == 2 && values[1] != nullptr && values[1]->IsTextConstant()) path = BitmapPath(values[1]->Text());
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  bool runOpen = false;
  DrawCommand* last = nullptr;
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    const double c = conditionAt(i);
    out[i].SetValue(c);
    if (IsTrue(c)) {
      DrawCommand* command = AttachDrawCommand(out[i], kDrawBackground);
      if (command == nullptr) continue;
      command->param1 = runOpen ? 2 : 1;
      runOpen = true;
      FormulaValue* extra = command->AllocateValues(given);
      if (!path.empty()) SetCommandText(command, path);
      if (given == 4 && extra != nullptr) {
        for (std::int32_t a = 1; a < 4; ++a) {
          extra[a - 1].SetValue(values[static_cast<std::size_t>(a)] != nullptr
                                    ? values[static_cast<std::size_t>(a)]->Scalar()
                                    : InvalidValue);
        }
      }
      last = command;
    } else if (IsPresent(c)) {
      if (last != nullptr) last->param2 = 3;
      runOpen = false;
    }
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinDRAWGBKFOX(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                SeriesBuffer* target, std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 4, 4, 4);
  if (!call.Ready()) return Failed(result, call);
  call.ExpandFirst(4);
  const std::int32_t n = call.Bars();
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    out[i].SetValue(call.Arg(3).At(i));
    if (!IsTrue(call.Arg(0).At(i))) continue;
    DrawCommand* command = AttachDrawCommand(out[i], kDrawBackFox);
    FormulaValue* values = command != nullptr ? command->AllocateValues(3) : nullptr;
    for (std::int32_t a = 0; values != nullptr && a < 3; ++a) {
      values[a].SetValue(call.Arg(static_cast<std::size_t>(a + 1)).At(i));
    }
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinDRAWBKBMP(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 2, 2, 2);
  if (call.GetOutcome() == DrawingCall::Outcome::kShortList) return Yield(result, 0.0);
  if (!call.Ready() || !call.Arg(1).IsTextConstant()) return Yield(result, InvalidValue);
  const std::string path = BitmapPath(call.Arg(1).Text());
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return Yield(result, InvalidValue);
  call.ExpandFirst(1);
  const std::int32_t n = call.Bars();
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    const double c = call.Arg(0).At(i);
    out[i].SetValue(c);
    if (i != n - 1 || !IsTrue(c)) continue;
    if (DrawCommand* command = AttachDrawCommand(out[i], kDrawBackBitmap)) {
      command->param1 = ByteParameter(c);
      SetCommandText(command, path);
    }
  }
  return Yield(result, SeriesResult);
}

}  // namespace formula
