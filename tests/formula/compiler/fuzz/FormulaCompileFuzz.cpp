// Fuzz target of the formula compiler's entry: any text compiles or fails cleanly, and a formula
// that compiles calculates over a few bars without crashing, hanging or leaking.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/RuntimeBodies.h"

namespace {

// Forty weekdays of bars whose prices wander; every period is served with the same bars.
class FuzzSource : public formula::CZQDataSource {
 public:
  explicit FuzzSource(std::uint32_t options = 0) : CZQDataSource(options) {
    std::int32_t date = 20240101;
    for (int i = 0; i < 40; ++i) {
      const double close = 10.0 + (i * 7 % 11) - (i % 3);
      m_fields[formula::kFieldOpen].emplace_back(close - 0.5);
      m_fields[formula::kFieldHigh].emplace_back(close + 1.0);
      m_fields[formula::kFieldLow].emplace_back(close - 1.0);
      m_fields[formula::kFieldClose].emplace_back(close);
      m_fields[formula::kFieldVolume].emplace_back(1000.0 + i);
      m_fields[formula::kFieldAmount].emplace_back(close * 1000.0);
      m_fields[formula::kFieldDate].emplace_back(static_cast<double>(date));
      date += (i % 5 == 4) ? 3 : 1;
    }
  }
  std::int32_t GetBarCount() const override { return 40; }
  formula::FormulaValue* GetSeries(std::uint16_t fieldId) override {
    auto found = m_fields.find(fieldId);
    return found != m_fields.end() ? found->second.data() : nullptr;
  }
  std::int32_t LoadBars(const std::string&, std::int32_t) override { return 0; }

 private:
  std::map<std::uint16_t, std::vector<formula::FormulaValue>> m_fields;
};

std::unique_ptr<formula::CZQDataSource> MakeSource(std::uint32_t options) {
  return std::make_unique<FuzzSource>(options);
}

struct Environment {
  Environment() {
    foundation::InstallHostAllocator(formula::StandardHostAllocator());
    formula::RegisterRuntimeBodies();
    registry.Fill();
    // One published indicator, so that quoted references have something to find.
    auto* macd = new formula::CExpression;
    macd->SetName("MACD");
    macd->SetKindByte(formula::kFormulaKindTech);
    macd->SetText("input:SHORT(12,2,200,1),LONG(26,2,200,1),MID(9,2,200,1);"
                  "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;");
    formula::AddFormula(&formulas, "MACD", macd);
    formula::SetPublishedMaps({&formulas, nullptr, &registry});
    formula::InstallDataSourceFactory(&MakeSource);
  }
  ~Environment() { formulas.DeleteAll(); }
  formula::BuiltinRegistry registry;
  formula::CFormulaNameMap formulas;
  FuzzSource source;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Environment environment;
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  formula::CExpression formula;
  formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&environment.source);
  const std::int32_t errors = formula.CompileFormula(text);
  if (errors == 0 && formula.GetVariables() != nullptr) {
    for (const auto& entry : formula.GetVariables()->Ordered()) {
      if (formula::CExpValue* line = formula::AsExpValue(entry.object)) {
        formula::FormulaLine output;
        output.SetDataSource(&environment.source);
        line->CalculateLine(&output, 0, 0, nullptr, nullptr);
      }
    }
  }
  formula::ExchangeDefaultDataSource(previous);
  formula::ClearCompileErrors();
  return 0;
}
