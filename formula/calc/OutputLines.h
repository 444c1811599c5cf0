#pragma once
// What the charts and the report tables' indicator calculator share about a published formula:
// its output lines in order, the drawing attributes written after each of them (read by their
// kind, not by their place), its parameter text, and the colours of the configuration's indicator
// line palette handed out one after the other. (The parameter text is BuildParameterText of
// formula/compiler/FormulaText.h.)

#include <cstdint>
#include <string>
#include <vector>

#include "formula/compiler/FormulaValue.h"

namespace formula {

class CExpValue;
class CExpression;

// Kinds of the drawing attributes of an output line (the word each attribute's value comes with).
inline constexpr std::uint32_t kLineAttributeFlags = 0;
inline constexpr std::uint32_t kLineAttributeColour = 1;
inline constexpr std::uint32_t kLineAttributeStyle = 2;
inline constexpr std::uint32_t kLineAttributeWidth = 3;
inline constexpr std::uint32_t kLineAttributeWord = 4;
inline constexpr std::uint32_t kLineAttributeProperty = 32;
inline constexpr std::uint32_t kLineAttributePrecision = 0x80;
inline constexpr std::uint32_t kLineAttributeThick = 0x80000;

// An output of a formula: its key in the formula's map and its value node.
struct FormulaOutput {
  std::string name;
  CExpValue* value = nullptr;
};

// The outputs in the order the formula defines them; empty without a formula or outputs.
std::vector<FormulaOutput> OutputsOf(const CExpression* expression);
// Whether the output is drawn as a line.
bool IsDrawnOutput(const FormulaOutput& output);

// The value and the kind of one drawing attribute of an output.
struct OutputParameter {
  double value = InvalidValue;
  std::uint32_t type = 0;
};
std::vector<OutputParameter> ParametersOf(CExpValue* output);

// The published formula of the name and kind; null without one or without a configuration.
CExpression* FindPublishedFormula(const std::string& name, std::uint8_t kind);

// Palette colour c when the palette has it, else a random colour; c moves on by one.
std::uint32_t NextLineColour(int& c);

}  // namespace formula
