#include "formula/builtins/signals/PhaseStopLine.h"

#include <algorithm>

#include "formula/builtins/BadParameter.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/NumericConversion.h"

namespace formula {
namespace {

constexpr double kStep = 0.02;
constexpr double kLimit = 0.2;

enum class Phase { kFalling, kRising };

// The state of the phase in progress.
struct PhaseState {
  Phase phase = Phase::kFalling;
  std::int32_t entry = 0;  // the bar the phase started at
  double stop = 0.0;
  double af = 0.0;
  std::int32_t commands = 0;  // commands made since the phase started
};

// Attaches the phase's command to a slot that has none; the first one of the phase is marked.
DrawCommand* AttachPhaseCommand(FormulaValue& slot, PhaseState& state, std::uint8_t kind) {
  DrawCommand* command = slot.GetCommand();
  if (command == nullptr) {
    command = slot.AttachCommand(nullptr, true);
    if (command == nullptr) return nullptr;
    command->kind = kind;
    const bool first = state.commands == 0;
    if (state.phase == Phase::kFalling) {
      command->param1 = kStopPhaseFalling;
      if (first) command->param2 = kStopMarkFirst;
    } else {
      command->param1 = kStopPhaseRising;
      if (first) command->param3 = kStopMarkFirst;
    }
  }
  ++state.commands;
  return command;
}

void Enter(PhaseState& state, Phase phase, std::int32_t bar) {
  state.phase = phase;
  state.entry = bar;
  state.af = 0.0;
  state.commands = 0;
}

}  // namespace

void RunPhaseStopLine(const PhaseStopInput& input, FormulaValue* out) {
  if (out == nullptr || input.high == nullptr || input.low == nullptr || input.close == nullptr) return;
  const FormulaValue* high = input.high;
  const FormulaValue* low = input.low;
  const FormulaValue* close = input.close;
  PhaseState state;
  Enter(state, Phase::kFalling, std::max(input.start, 0));
  std::int32_t c = state.entry;
  while (c < input.count) {
    FormulaValue& slot = out[c];
    if (c <= 2) {
      // The first bars carry the high whatever the phase.
      state.stop = high[c].GetValue();
      slot.SetValue(state.stop);
      AttachPhaseCommand(slot, state, input.commandKind);
      ++c;
      continue;
    }
    if (c == state.entry) {
      if (state.phase == Phase::kFalling) {
        // The slot keeps what the ending rising phase wrote there.
        state.stop = std::max({high[c - 3].GetValue(), high[c - 2].GetValue(), high[c - 1].GetValue(),
                               high[c].GetValue()});
      } else {
        state.stop = std::min({low[c - 3].GetValue(), low[c - 2].GetValue(), low[c - 1].GetValue(),
                               low[c].GetValue()});
        slot.SetValue(state.stop);
        slot.ReleaseCommand();
      }
      ++c;
      continue;
    }
    state.af = std::min(state.af + kStep, kLimit);
    if (state.phase == Phase::kFalling) {
      state.stop += state.af * (low[c - 1].GetValue() - state.stop);
      slot.SetValue(state.stop);
      DrawCommand* command = AttachPhaseCommand(slot, state, input.commandKind);
      if (state.stop < close[c].GetValue()) {
        if (command != nullptr) command->param2 = kStopMarkLast;
        Enter(state, Phase::kRising, c);
        continue;  // the rising phase starts at this same bar
      }
    } else {
      state.stop += state.af * (high[c - 1].GetValue() - state.stop);
      slot.SetValue(state.stop);
      DrawCommand* command = AttachPhaseCommand(slot, state, input.commandKind);
      if (state.stop > close[c].GetValue()) {
        if (command != nullptr) command->param3 = kStopMarkLast;
        Enter(state, Phase::kFalling, c);
        continue;
      }
    }
    ++c;
  }
}

FormulaValue* RunPhaseStopBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status, std::uint8_t commandKind) {
  BuiltinCall call(formula, args, target, status, {.nodes = 2, .bars = true});
  if (!call.Ready()) return Yield(result, InvalidValue);
  // The start bar is evaluated into the target itself, which is reallocated below.
  const std::int64_t start = DoubleToInt64(formula->Calculate(call.Node(1), target));
  CZQDataSource* source = call.Source();
  call.Evaluate(1);
  const EvaluatedArg& price = call.Arg(0);
  if (price.Scalar() == InvalidValue || !price.IsSeries()) return Yield(result, InvalidValue);
  PhaseStopInput input;
  input.high = GetSourceSeries(source, kSeriesHigh);
  input.low = GetSourceSeries(source, kSeriesLow);
  input.close = GetSourceSeries(source, kSeriesClose);
  if (input.high == nullptr || input.low == nullptr || input.close == nullptr) return Yield(result, InvalidValue);
  // A start before the first bar would read before the bars.
  if (start < 0) return RejectParameter(result, status);
  const std::int32_t count = price.Count();
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);
  target->SetFlags(SeriesFlagDrawing);
  // Only the length of X is used, and no bar past the source's bars is read.
  input.count = std::min(count, call.Bars());
  input.start = static_cast<std::int32_t>(std::min<std::int64_t>(start, input.count));
  input.commandKind = commandKind;
  RunPhaseStopLine(input, out);
  return Yield(result, SeriesResult);
}

}  // namespace formula
