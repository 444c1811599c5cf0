#pragma once
// The "," lists of the formula language: argument lists of calls (flattened and checked against
// the built-in's parameter count) and the drawing attributes written after an output line. Also
// the read-only services on a formula's lines: finding a line, the text of its parameter values
// and the description records of its drawn lines.

#include <cstdint>
#include <string>
#include <vector>

#include "formula/compiler/SmallRecords.h"

namespace formula {

class CExpression;
class CExpValue;
class CFunExpresion;
class FormulaArgList;
struct ExprNode;

// The first node on the left spine of node whose name text equals name (letter case ignored).
ExprNode* FindDefinitionNode(ExprNode* node, const std::string& name);
// The items of a "," tree in order; with callWithOne a non-list node is the one item.
void CollectListItems(ExprNode* node, FormulaArgList& list, bool callWithOne);
// Whether the list fits the built-in's parameter count (a minimum for variable counts).
bool CheckArgumentCount(const CFunExpresion* entry, const FormulaArgList* list);
bool CheckFormulaArgumentCount(const CExpression* formula, const FormulaArgList* list);

// The line value under the upper-cased name in the formula's variables, or null.
CExpValue* FindLineByName(const CExpression* formula, const std::string& name);
// The line value at that position of the ordered variables (-1: the last), or null.
CExpValue* GetLineByIndex(const CExpression* formula, std::int32_t index);
// The parameter values truncated to integers, joined by ",".
std::string ParameterValuesText(const CExpression* formula);
std::string FirstLineParameterValuesText(const CExpression* formula);

// The description of each drawn line: its name, and its attributes sorted by kind: words[0]
// 0x200000 with every attribute that carries no kind (the line-style constants), words[1] the
// colour, words[2] the pen style, words[3] the line thickness. Attributes of other kinds are
// read where they are drawn. out receives the parameter values text of the first line. Returns
// the number of records.
std::int32_t ListDrawnLines(CExpression* formula, std::string& out, std::vector<LineInfoRecord>& records);

}  // namespace formula
