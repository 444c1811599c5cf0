#include "formula/calc/OutputLines.h"

#include <ctime>
#include <mutex>
#include <random>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/SeriesBuffer.h"
#include "settings/CSysConfig.h"
#include "settings/FormulaHostTable.h"

namespace formula {
namespace {

// Lines beyond the palette take random colours that differ from run to run; the calculator of a
// report table may hand them out on its worker while a chart does on the user-interface thread.
std::uint32_t RandomLineColour() {
  static std::mutex mutex;
  static std::minstd_rand generator(static_cast<std::uint32_t>(std::time(nullptr)));
  const std::lock_guard<std::mutex> lock(mutex);
  return generator() & 0xFFFFFF;
}

}  // namespace

std::vector<FormulaOutput> OutputsOf(const CExpression* expression) {
  std::vector<FormulaOutput> outputs;
  if (expression == nullptr || expression->GetVariables() == nullptr) return outputs;
  for (const CFormulaNameMap::Entry& entry : expression->GetVariables()->Ordered()) {
    if (CExpValue* value = AsExpValue(entry.object)) outputs.push_back({entry.key, value});
  }
  return outputs;
}

bool IsDrawnOutput(const FormulaOutput& output) { return output.value->HasStyle(kValueStyleDrawnLine) != 0; }

std::vector<OutputParameter> ParametersOf(CExpValue* output) {
  std::vector<OutputParameter> parameters;
  const CFormulaNameMap* attributes = output != nullptr ? output->GetAttributes() : nullptr;
  if (attributes == nullptr) return parameters;
  for (const CFormulaNameMap::Entry& item : attributes->Ordered()) {
    auto* attribute = dynamic_cast<CExpValue*>(item.object);
    CExpression* sub = attribute != nullptr ? attribute->GetFormula() : nullptr;
    OutputParameter parameter;
    parameter.type = static_cast<std::uint32_t>(parameters.size());
    if (sub != nullptr && sub->GetRoot() != nullptr) {
      // The attribute's kind comes back in the record's first word.
      SeriesBuffer kindRecord(0u);
      parameter.value = sub->Calculate(sub->GetRoot(), &kindRecord);
      parameter.type = static_cast<std::uint32_t>(kindRecord.barIndex);
    }
    parameters.push_back(parameter);
  }
  return parameters;
}

CExpression* FindPublishedFormula(const std::string& name, std::uint8_t kind) {
  if (name.empty() || settings::GetSysConfig() == nullptr) return nullptr;
  return static_cast<CExpression*>(settings::FindFormula(name, kind));
}

std::uint32_t NextLineColour(int& c) {
  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::CColorItem* item = config != nullptr ? config->GetIndicatorLineColor(c) : nullptr;
  ++c;
  return item != nullptr ? item->GetColor() : RandomLineColour();
}

}  // namespace formula
