#include "formula/builtins/drawing/ArrayIconBodies.h"

#include <filesystem>
#include <mutex>
#include <optional>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/drawing/DrawCommandKinds.h"
#include "formula/builtins/drawing/DrawingCall.h"

namespace formula {
namespace {

std::mutex g_soundMutex;
SoundPlayer& Player() {
  static auto* player = new SoundPlayer();
  return *player;
}

// The last bar time and instrument that PLAYSOUNDEX saw; set on its first call.
struct SoundMemory {
  std::int32_t lastBar = 0;
  StockCode stock;
};
std::optional<SoundMemory>& Memory() {
  static auto* memory = new std::optional<SoundMemory>();
  return *memory;
}

bool SameCodeIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

FormulaValue* Failed(FormulaValue* result, const DrawingCall& call, double shortList, double missing) {
  switch (call.GetOutcome()) {
    case DrawingCall::Outcome::kShortList: return Yield(result, shortList);
    case DrawingCall::Outcome::kMissingNode: return Yield(result, missing);
    default: return Yield(result, InvalidValue);
  }
}

FormulaValue* BuiltinARRAY(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 2, 2, 2);
  if (!call.Ready()) return Failed(result, call, InvalidValue, 0.0);
  call.ExpandFirst(2);
  const std::int32_t n = call.Bars();
  const std::int32_t start = SeriesSkipCount(target, 0);
  FormulaValue* out = ResetTarget(target, n);
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    const double index = call.Arg(1).At(i);
    if (!IsPresent(call.Arg(0).At(i)) || !IsPresent(index)) continue;
    const std::int64_t k = TruncatePeriod(index);
    if (k >= 0 && k < n) out[i].SetValue(call.Arg(0).At(k));
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinSYSPARAM(FormulaValue* result, CExpression*, FormulaArgList* args, SeriesBuffer*,
                              std::int32_t* status) {
  const BuiltinCall call(nullptr, args, nullptr, status, ArgumentsOnly());
  return Yield(result, call.Ready() ? 0.0 : InvalidValue);
}

FormulaValue* BuiltinDRAWICONEX(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                SeriesBuffer* target, std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 4, 4, 4);
  if (!call.Ready()) return Failed(result, call, 0.0, 0.0);
  call.Arg(0).Expand(call.Bars());
  call.Arg(1).Expand(call.Bars());
  call.Arg(3).Expand(call.Bars());
  ArgumentRecord& type = call.Arg(2);
  const std::int32_t n = call.Bars();
  std::int32_t start = 0;
  FormulaValue* out = call.PrepareTarget(n, &start);
  for (std::int32_t i = 0; out != nullptr && i < n; ++i) out[i].SetValue(call.Arg(1).At(i));
  for (std::int32_t i = start; out != nullptr && i < n; ++i) {
    if (!IsTrue(call.Arg(0).At(i))) continue;
    DrawCommand* command = AttachDrawCommand(out[i], kDrawIcon);
    if (command == nullptr) continue;
    command->param1 = ByteParameter(type.Scalar());
    if (!type.IsTextConstant()) continue;
    const std::string path = NumberedOutsideFile(type.Text(), TruncatePeriod(call.Arg(3).At(i)), ".bmp");
    if (!path.empty()) SetCommandText(command, path);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinPLAYSOUNDEX(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                 SeriesBuffer* target, std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 4, 4, 4);
  if (!call.Ready()) return Failed(result, call, 0.0, 0.0);
  call.ExpandFirst(4);
  const std::int32_t n = call.Bars();
  std::int32_t start = 0;
  call.PrepareTarget(n, &start);
  if (n <= 1) return Yield(result, 0.0);
  CZQDataSource* source = call.Source();
  const FormulaValue* dates = GetSourceSeries(source, kFieldDate);
  const std::int32_t lastBar = dates != nullptr ? TruncatePeriod(dates[n - 1].GetValue()) : 0;
  std::string path;
  {
    std::lock_guard lock(g_soundMutex);
    std::optional<SoundMemory>& memory = Memory();
    if (!memory) memory = SoundMemory{lastBar, StockCode{}};
    bool fresh = false;
    if (source->HasStock()) {
      const StockCode& stock = source->GetStock();
      fresh = !(memory->lastBar >= lastBar && memory->stock.marketType == stock.marketType &&
                SameCodeIgnoringCase(memory->stock.code, stock.code));
      if (fresh) *memory = SoundMemory{lastBar, stock};
    }
    ArgumentRecord& type = call.Arg(2);
    if (fresh && IsTrue(call.Arg(0).At(n - 1)) && type.IsTextConstant()) {
      path = NumberedOutsideFile(type.Text(), TruncatePeriod(call.Arg(3).At(n - 1)), ".wav");
    }
  }
  std::error_code error;
  if (!path.empty() && std::filesystem::is_regular_file(path, error)) {
    SoundPlayer player;
    {
      std::lock_guard lock(g_soundMutex);
      player = Player();
    }
    if (player) player(path);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinISNULL(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  DrawingCall call(formula, args, target, status, 1, 1, 1);
  if (!call.Ready()) return Failed(result, call, 0.0, 0.0);
  call.ExpandFirst(1);
  const std::int32_t n = call.Bars();
  FormulaValue* out = ResetTarget(target, n);
  for (std::int32_t i = 0; out != nullptr && i < n; ++i) out[i].SetValue(call.Arg(0).At(i) == InvalidValue ? 1.0 : 0.0);
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinNULL(FormulaValue* result, CExpression*, FormulaArgList*, SeriesBuffer*, std::int32_t*) {
  return Yield(result, InvalidValue);
}

}  // namespace

void InstallSoundPlayer(SoundPlayer player) {
  std::lock_guard lock(g_soundMutex);
  Player() = std::move(player);
}

void ResetSoundMemory() {
  std::lock_guard lock(g_soundMutex);
  Memory().reset();
}

void RegisterArrayIconBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
  static constexpr Entry kEntries[] = {
      {"ARRAY", &BuiltinARRAY},         {"SYSPARAM", &BuiltinSYSPARAM}, {"DRAWICONEX", &BuiltinDRAWICONEX},
      {"PLAYSOUNDEX", &BuiltinPLAYSOUNDEX}, {"ISNULL", &BuiltinISNULL}, {"NULL", &BuiltinNULL},
  };
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
}

}  // namespace formula
