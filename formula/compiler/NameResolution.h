#pragma once
// How names of a formula are found: first among the formula sets that the host publishes (the
// formulas keyed by kind character and name, a second set, the built-in registry), then among
// the formula's own definitions and parameters, up the chain of parent formulas.

#include <cstdint>
#include <string>
#include <vector>

#include "formula/compiler/BuiltinBody.h"
#include "formula/compiler/CFormulaNameMap.h"

namespace formula {

class CExpression;
class CFunExpresion;
class FormulaObject;
struct ExprNode;

// Where ResolveFormulaName found a name.
inline constexpr std::int16_t kNameNowhere = 0;
inline constexpr std::int16_t kNameFormula = 1;    // the first published map, by kind
inline constexpr std::int16_t kNameSecondMap = 2;
inline constexpr std::int16_t kNameBuiltin = 3;    // the third published map
inline constexpr std::int16_t kNameVariable = 4;   // own variables, or the conditional ones
inline constexpr std::int16_t kNameParameter = 6;

// Takes the host's maps: element 0 the first, 1 the second and 2 the third published map (null
// entries and missing elements are no map). Returns the list's length. The maps must outlive
// every compile and calculation; set them before the first formula is compiled.
std::int32_t SetPublishedMaps(const std::vector<CFormulaNameMap*>& maps);
CFormulaNameMap* GetPublishedMap(std::int32_t index);

// The object a name stands for, with its kind in *kind. kindChar -1 looks the name up as an
// ordinary name; a formula kind looks it up in the first published map only (kind unchanged
// when nothing is found there).
FormulaObject* ResolveFormulaName(const CExpression* formula, const std::string& name, std::int16_t* kind,
                                  std::int32_t kindChar);

// The built-in entry registered under the upper-cased name in the third published map, or null.
CFunExpresion* FindPublishedBuiltin(const std::string& name);
// Its body, or null.
BuiltinBody FindPublishedBody(const std::string& name);

// The one-bar assignment of a definition (op 168 or 169): the value stored at bar of the
// variable nameNode names, or InvalidValue.
double AssignVariableBar(std::uint8_t op, CExpression* formula, const ExprNode* nameNode, std::int32_t bar,
                         double value);

}  // namespace formula
