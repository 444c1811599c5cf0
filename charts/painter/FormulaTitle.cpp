#include "charts/painter/FormulaTitle.h"

#include <algorithm>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CValue.h"
#include "formula/compiler/FormulaLine.h"
#include "settings/FormulaHostTable.h"

namespace charts {

std::vector<TitleParameter> FormulaTitleParameters(const std::string& name, std::uint8_t kind) {
  std::vector<TitleParameter> parameters;
  auto* expression = static_cast<formula::CExpression*>(settings::FindFormula(name, kind));
  if (expression == nullptr) return parameters;
  const formula::CFormulaNameMap* map = expression->GetParameterMap();
  if (map == nullptr) return parameters;
  for (const formula::CFormulaNameMap::Entry& entry : map->Ordered()) {
    auto* value = dynamic_cast<formula::CValue*>(entry.object);
    if (value == nullptr) continue;
    parameters.push_back({entry.key, value->GetValue(nullptr), value->GetStyle()});
  }
  return parameters;
}

TitleLine MakeTitleLine(const formula::FormulaLine& line, std::vector<double>& values) {
  values.clear();
  const formula::FormulaValue* data = line.GetValues();
  if (data != nullptr) {
    values.reserve(static_cast<std::size_t>(std::max(0, line.GetCount())));
    for (std::int32_t i = 0; i < line.GetCount(); ++i) values.push_back(data[i].GetValue());
  }
  TitleLine title;
  title.name = line.GetName();
  title.values = values;
  title.style = line.GetFlags();
  title.colour = line.Colour().colour;
  title.penStyle = line.Colour().penStyle;
  title.penWidth = line.Colour().penWidth;
  return title;
}

}  // namespace charts
