#include "formula/builtins/drawing/ServerDataBodies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/drawing/DrawCommandKinds.h"
#include "formula/builtins/drawing/DrawingCall.h"
#include "platform/ByteReader.h"

namespace formula {
namespace {

constexpr std::int32_t kRecord40 = 40;
constexpr std::int32_t kRecord46 = 46;
// Colours of the type-3 group where the map has none.
constexpr std::int32_t kGroupColours[6] = {39423, 10092441, 255, 16776960, 3355647, 65280};

std::int32_t I32At(std::span<const std::byte> record, std::size_t offset) {
  std::int32_t value = 0;
  platform::ByteReader reader(record.subspan(offset));
  reader.ReadI32LE(value);
  return value;
}

std::int8_t I8At(std::span<const std::byte> record, std::size_t offset) {
  return static_cast<std::int8_t>(record[offset]);
}

// The colour of a slot as the single value of a mark, when the map has it.
void ColourValue(DrawCommand* command, const std::map<std::int32_t, std::int32_t>& colours, std::int32_t slot) {
  const auto found = colours.find(slot);
  if (command == nullptr || found == colours.end()) return;
  if (FormulaValue* values = command->AllocateValues(1)) values[0].SetValue(found->second);
}

FormulaValue* GroupAtLastBar(FormulaValue* result, DrawingCall& call, SeriesBuffer* target,
                             const std::map<std::int32_t, std::int32_t>& colours) {
  const std::int32_t n = call.Bars();
  target->Allocate(n, 0.0);
  target->SetFlags(SeriesFlagDrawing);
  if (n <= 0 || target->count != n) return Yield(result, SeriesResult);
  DrawCommand* command = AttachDrawCommand(target->values[n - 1], kDrawServerGroup);
  bool all = command != nullptr;
  double v[4] = {};
  for (std::size_t a = 0; a < 4 && all; ++a) {
    const ArgumentRecord& arg = call.Arg(a + 1);
    all = arg.IsSeries() && IsPresent(arg.At(n - 1));
    v[a] = arg.At(n - 1);
  }
  if (!all) return Yield(result, SeriesResult);
  const double group[6] = {v[0], v[1], v[2], v[3], v[0] + v[2], v[1] + v[3]};
  FormulaValue* values = command->AllocateValues(6);
  for (std::int32_t k = 0; values != nullptr && k < 6; ++k) {
    values[k].SetValue(group[k]);
    const auto found = colours.find(k);
    if (DrawCommand* own = values[k].AttachCommand(nullptr, true)) {
      own->number = found != colours.end() ? found->second : kGroupColours[k];
    }
  }
  return Yield(result, SeriesResult);
}

}  // namespace

std::map<std::int32_t, std::int32_t> DispsrvColourMap(std::int32_t type, const std::string* list) {
  std::map<std::int32_t, std::int32_t> colours;
  if (type != 3) colours = {{0, 255}, {1, 65535}, {2, 12648447}};
  if (list == nullptr) return colours;
  std::size_t begin = 0;
  for (std::int32_t slot = 0; begin <= list->size(); ++slot) {
    const std::size_t end = std::min(list->find(';', begin), list->size());
    colours[slot] = static_cast<std::int32_t>(std::strtol(list->substr(begin, end - begin).c_str(), nullptr, 10));
    begin = end + 1;
  }
  return colours;
}

FormulaValue* BuiltinDISPSRVDATA(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                 SeriesBuffer* target, std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 5, 6, 6);
  if (!call.Ready()) {
    return Yield(result, call.GetOutcome() == DrawingCall::Outcome::kNoSource ? InvalidValue : 0.0);
  }
  const double type = call.Arg(0).Scalar();
  const double field = call.Arg(1).Scalar();
  const double mark = call.Arg(2).Scalar();
  double divisor = call.Arg(4).Scalar();
  if (divisor == 0.0) divisor = 1.0;
  const std::string list = call.Arg(5).IsTextConstant() ? call.Arg(5).Text() : std::string();
  if (type != 1.0 && type != 2.0 && type != 3.0) return Yield(result, InvalidValue);
  const auto kind = static_cast<std::int32_t>(type);
  const auto colours = DispsrvColourMap(kind, call.Arg(5).IsTextConstant() ? &list : nullptr);
  if (kind == 3) return GroupAtLastBar(result, call, target, colours);

  const std::int32_t n = call.Bars();
  const std::span<const std::byte> block = call.Source()->FindSeriesRecord(static_cast<std::uint16_t>(kind));
  const std::int32_t size = kind == 1 ? kRecord40 : kRecord46;
  if (block.empty() || n < 1 || block.size() % static_cast<std::size_t>(size) != 0) return Yield(result, InvalidValue);
  const auto records = static_cast<std::int64_t>(block.size() / static_cast<std::size_t>(size));
  FormulaValue* out = ResetTarget(target, n);
  if (out == nullptr) return Yield(result, InvalidValue);
  if (kind == 2 && mark != 0.0) target->SetFlags(SeriesFlagDrawing);
  const double limit = std::min(call.Arg(3).Scalar(), static_cast<double>(std::min<std::int64_t>(n, records)));
  const std::int64_t bars = std::isnan(limit) || limit <= 0.0 ? 0 : static_cast<std::int64_t>(limit);
  const FormulaValue* dates = GetSourceSeries(call.Source(), kFieldDate);
  const FormulaValue* high = GetSourceSeries(call.Source(), kSeriesHigh);
  const FormulaValue* low = GetSourceSeries(call.Source(), kSeriesLow);
  const std::uint8_t markByte = ByteParameter(mark);
  for (std::int64_t i = n - 1; dates != nullptr && i >= n - bars; --i) {
    const std::int32_t key = static_cast<std::int32_t>(static_cast<std::int64_t>(TruncatePeriod(dates[i].GetValue())) %
                                                       100000000);
    const std::int32_t found = kind == 1 ? FindRecordByKey40(block, 0, static_cast<std::int32_t>(records), key)
                                         : FindRecordByKey46(block, 0, static_cast<std::int32_t>(records), key);
    if (found < 0) continue;
    const std::span<const std::byte> record = block.subspan(static_cast<std::size_t>(found) * size, size);
    if (kind == 1) {
      if (field >= 1.0 && field <= 5.0 && field == std::floor(field)) {
        out[i].SetValue(I32At(record, 4 * static_cast<std::size_t>(field)) / divisor);
      }
      continue;
    }
    if (field == 1.0) {
      const std::int32_t sign = I32At(record, 4);
      if (sign == 0) continue;
      const FormulaValue* side = sign > 0 ? high : low;
      out[i].SetValue(side != nullptr ? side[i].GetValue() : InvalidValue);
      if (mark == 0.0) continue;
      DrawCommand* command = AttachDrawCommand(out[i], kDrawServerMark);
      if (command == nullptr) continue;
      const std::int32_t slot = sign > 0 ? 1 : 0;
      const auto colour = colours.find(slot);
      command->param1 = colour != colours.end() ? 1 : 0;
      command->param2 = colour != colours.end() ? static_cast<std::uint8_t>(colour->second & 0xFF)
                                                : static_cast<std::uint8_t>(slot);
      command->param3 = 1;
    } else if (field == 2.0) {
      const std::int32_t amount = I32At(record, 8);
      if (amount == 0) continue;
      out[i].SetValue(std::fabs(static_cast<double>(amount)) / divisor);
      if (mark == 0.0) continue;
      DrawCommand* command = AttachDrawCommand(out[i], kDrawServerMark);
      if (command == nullptr) continue;
      command->param1 = amount > 0 ? 1 : 2;
      command->param3 = 2;
      ColourValue(command, colours, amount > 0 ? 0 : 1);
    } else if (field == 3.0 || field == 4.0) {
      const std::size_t base = field == 3.0 ? 12 : 21;
      const std::int32_t value = I32At(record, base + 1);
      if (value == 0) continue;
      out[i].SetValue(value / divisor);
      if (mark == 0.0) continue;
      DrawCommand* command = AttachDrawCommand(out[i], kDrawServerMark);
      if (command == nullptr) continue;
      const std::int8_t slot = I8At(record, base);
      command->param1 = markByte;
      command->param2 = static_cast<std::uint8_t>(slot);
      command->param3 = field == 3.0 ? 3 : 4;
      command->number = I32At(record, base + 5) / divisor;
      ColourValue(command, colours, slot);
    } else if (field == 5.0) {
      const std::int32_t value = I32At(record, 30);
      if (value != 0) out[i].SetValue(value / divisor);
    }
  }
  return Yield(result, SeriesResult);
}

}  // namespace formula
