#pragma once
// Checked arithmetic for sizes and counts that come from files or packets, to be used before any
// allocation or read they drive. Each helper leaves its output untouched when it fails.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace platform {

// out = a + b; false (out untouched) when the exact sum does not fit in T.
template <typename T, typename A, typename B>
bool CheckedAdd(A a, B b, T& out) {
  static_assert(std::is_integral_v<T> && std::is_integral_v<A> && std::is_integral_v<B>);
  T result{};
  if (__builtin_add_overflow(a, b, &result)) return false;
  out = result;
  return true;
}

// out = a * b; false (out untouched) when the exact product does not fit in T.
template <typename T, typename A, typename B>
bool CheckedMul(A a, B b, T& out) {
  static_assert(std::is_integral_v<T> && std::is_integral_v<A> && std::is_integral_v<B>);
  T result{};
  if (__builtin_mul_overflow(a, b, &result)) return false;
  out = result;
  return true;
}

// The byte size of `count` records of `recordSize` bytes each when it is at most `limit`
// (typically the bytes still unread, or a fixed cap on an allocation). A negative count or
// size, an overflow, or a size above the limit gives false and leaves `bytes` untouched.
template <typename C, typename S>
bool CheckedRecordBytes(C count, S recordSize, std::size_t limit, std::size_t& bytes) {
  static_assert(std::is_integral_v<C> && std::is_integral_v<S>);
  if constexpr (std::is_signed_v<C>) {
    if (count < 0) return false;
  }
  if constexpr (std::is_signed_v<S>) {
    if (recordSize < 0) return false;
  }
  std::size_t total = 0;
  if (!CheckedMul(count, recordSize, total)) return false;
  if (total > limit) return false;
  bytes = total;
  return true;
}

// out = value truncated toward zero when that is a number T holds; false (out untouched) for NaN,
// an infinity or a value outside T's range, whose plain conversion would be undefined.
template <typename T>
bool CheckedFromDouble(double value, T& out) {
  static_assert(std::is_integral_v<T>);
  // Both bounds are powers of two, exact in a double: [min, -min) for signed types, (-1, 2^bits)
  // for unsigned ones. NaN fails every comparison.
  if constexpr (std::is_signed_v<T>) {
    constexpr double kLower = static_cast<double>(std::numeric_limits<T>::min());
    if (!(value >= kLower && value < -kLower)) return false;
  } else {
    constexpr double kUpper = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
    if (!(value > -1.0 && value < kUpper)) return false;
  }
  out = static_cast<T>(value);
  return true;
}

}  // namespace platform
