#pragma once
// The one way bits are added to the 16-bit state words of chart objects and line studies.

#include <cstdint>

namespace charts {

// ORs the bits into the word; the word's address.
inline std::uint16_t* AddFlags16(std::uint16_t& word, std::uint16_t bits) {
  word = static_cast<std::uint16_t>(word | bits);
  return &word;
}

}  // namespace charts
