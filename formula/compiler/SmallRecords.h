#pragma once
// Small records that travel with formulas and their output: the label texts of a chart pane and
// its flag word, a keyed cached value, the line-description record, and the list of operation
// codes that mark a definition in a formula tree.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "formula/compiler/LineColour.h"
#include "formula/compiler/FormulaValue.h"

namespace formula {

// The label texts of a chart pane: name, second text, parameter text, a flag word and the title
// colour.
struct TextTriple {
  std::string name;
  std::string text2;
  std::string paramText;
  std::uint16_t flags = 0;
  LineColour colour;
};

// Operations on the 16-bit pane flag word of a pane's indicator record (its bits are the charts'
// business: 0x4000 marks an indicator the user has no right to).
inline std::uint16_t TestPaneFlags(std::uint16_t word, std::uint16_t mask) {
  return static_cast<std::uint16_t>(word & mask);
}
inline void SetPaneFlags(std::uint16_t& word, std::uint16_t mask) { word = static_cast<std::uint16_t>(word | mask); }
inline void ClearPaneFlags(std::uint16_t& word, std::uint16_t mask) {
  word = static_cast<std::uint16_t>(word & ~mask);
}
inline void AssignPaneFlags(std::uint16_t& word, std::uint16_t value) { word = value; }

// A cached value under a key; key -1 and value -1.0 mean "nothing cached".
struct KeyedValue {
  void Reset() {
    key = -1;
    value.SetValue(-1.0);
  }
  // Whether the record holds a usable value for key.
  bool IsValidFor(std::int32_t wanted) const;

  std::int32_t key = -1;
  FormulaValue value{-1.0};
};

// The description of one output line as the compiler lists it.
struct LineInfoRecord {
  std::string text;                       // at most 511 bytes
  std::array<std::uint32_t, 4> words{};   // words[0] gets 0x200000 for a drawn line
};

// The operation codes of ":=" and ":", in that order.
std::span<const std::uint8_t> DefinitionOperatorCodes();

}  // namespace formula
