#include "charts/painter/FormulaOutput.h"

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/CValue.h"
#include "formula/compiler/SeriesBuffer.h"

namespace charts {

OutputLineStyle ReadOutputLineStyle(formula::CExpValue* lineValue, const formula::FormulaLine& line) {
  OutputLineStyle out;
  out.style = line.GetFlags() & line_style::kDrawing;
  const formula::CFormulaNameMap* attributes = lineValue != nullptr ? lineValue->GetAttributes() : nullptr;
  if (attributes == nullptr) return out;
  for (const formula::CFormulaNameMap::Entry& item : attributes->Ordered()) {
    auto* attribute = dynamic_cast<formula::CExpValue*>(item.object);
    formula::CExpression* sub = attribute != nullptr ? attribute->GetFormula() : nullptr;
    if (sub == nullptr || sub->GetRoot() == nullptr) continue;
    // An attribute's calculation answers its number and, in the record's bar index, its kind.
    formula::SeriesBuffer kindRecord(0u);
    const double value = sub->Calculate(sub->GetRoot(), &kindRecord);
    if (value == formula::InvalidValue || value == formula::SeriesResult) continue;
    const std::int32_t number = formula::DoubleToInt32(value);
    switch (static_cast<std::uint32_t>(kindRecord.barIndex)) {
      case 0: out.style |= static_cast<std::uint32_t>(number) & ~formula::kValueStyleDrawnLine; break;
      case 0x200: out.attributes.align = number; break;
      case 0x400: out.attributes.pxDown = number; break;
      case 0x800: out.attributes.pxUp = number; break;
      case 0x20000: out.attributes.pxLeft = number; break;
      case 0x40000: out.attributes.pxRight = number; break;
      default: break;
    }
  }
  return out;
}

OutputSeries MakeOutputSeries(const formula::FormulaLine& line, const LineDrawAttributes& attributes) {
  OutputSeries series;
  series.values = line.GetValues();
  series.count = line.GetCount();
  series.attributes = attributes;
  return series;
}

}  // namespace charts
