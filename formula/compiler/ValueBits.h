#pragma once
// Tests and selects of values done on their bits. A loop of comparisons of doubles that chooses
// or gathers results stays one value at a time in the compilers we build with (and costs a branch
// per value); the same tests written as integer operations on the bits run on several values at
// once. Each test gives a word whose top bit is set when the value fails it; Mask turns that bit
// into a word of all ones or all zeros for Select.

#include <bit>
#include <cstdint>

#include "formula/compiler/FormulaValue.h"

namespace formula::valuebits {

inline constexpr std::uint64_t kMissingBits = std::bit_cast<std::uint64_t>(InvalidValue);
inline constexpr std::uint64_t kMagnitudeBits = 0x7FFF'FFFF'FFFF'FFFFULL;
inline constexpr std::uint64_t kInfinityBits = 0x7FF0'0000'0000'0000ULL;

inline std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Top bit set when word is 0.
inline std::uint64_t ZeroWord(std::uint64_t word) { return ~(word | (0 - word)); }

// Top bit set when v is exactly InvalidValue.
inline std::uint64_t Missing(double v) { return ZeroWord(Bits(v) ^ kMissingBits); }

// Top bit set when v is +0 or -0.
inline std::uint64_t Zero(double v) { return ZeroWord(Bits(v) << 1); }

// Top bit set when |v| is not below the positive number whose bits are limit, or v is NaN:
// limit kInfinityBits tests that v is finite.
inline std::uint64_t NotBelow(double v, std::uint64_t limit) { return (limit - 1) - (Bits(v) & kMagnitudeBits); }

// Top bit set when v is missing or not finite: the values a sum cannot simply take in.
inline std::uint64_t NotPlain(double v) { return Missing(v) | NotBelow(v, kInfinityBits); }

// NotPlain as an object a loop template takes (and inlines).
inline constexpr auto kNotPlain = [](double v) { return NotPlain(v); };

// All ones when the top bit of word is set, else 0.
inline std::uint64_t Mask(std::uint64_t word) { return 0 - (word >> 63); }

// a where mask is all ones, b where it is 0.
inline double Select(std::uint64_t mask, double a, double b) {
  return std::bit_cast<double>((Bits(a) & mask) | (Bits(b) & ~mask));
}

// Whether odd(value) has its top bit clear for every value of first ... end - 1 (true for none):
// one pass without branches.
template <class Odd>
inline bool NoneOdd(const FormulaValue* values, std::int64_t first, std::int64_t end, Odd odd) {
  std::uint64_t any = 0;
  for (std::int64_t i = first; i < end; ++i) any |= odd(values[i].GetValue());
  return (any >> 63) == 0;
}

// One past the last bar of first ... end - 1 whose value odd(value) marks; first when none is.
template <class Odd>
inline std::int64_t OddEnd(const FormulaValue* values, std::int64_t first, std::int64_t end, Odd odd) {
  if (NoneOdd(values, first, end, odd)) return first;
  std::int64_t last = end - 1;
  while (last >= first && (odd(values[last].GetValue()) >> 63) == 0) --last;
  return last + 1;
}

}  // namespace formula::valuebits

namespace formula {

// The value of an arithmetic node (kOp one of + - * /) at one bar from its operands' values there:
// missing where an operand is missing, 0 for a 0 divisor. Selects without branches, so that a loop
// of it runs on several bars at once. kXPresent, kYPresent: the operand is known not to be missing
// (its test is left out).
template <std::uint8_t kOp, bool kXPresent = false, bool kYPresent = false>
[[gnu::always_inline]] inline double ArithmeticOfBar(double x, double y) {
  static_assert(kOp == 43 || kOp == 45 || kOp == 42 || kOp == 47, "an arithmetic operator");
  double value = 0.0;
  if constexpr (kOp == 43) value = x + y;
  if constexpr (kOp == 45) value = x - y;
  if constexpr (kOp == 42) value = x * y;
  if constexpr (kOp == 47) value = valuebits::Select(valuebits::Mask(valuebits::Zero(y)), 0.0, x / y);
  if constexpr (kXPresent && kYPresent) {
    return value;
  } else {
    const std::uint64_t missing = (kXPresent ? 0 : valuebits::Missing(x)) | (kYPresent ? 0 : valuebits::Missing(y));
    return valuebits::Select(valuebits::Mask(missing), InvalidValue, value);
  }
}

}  // namespace formula
