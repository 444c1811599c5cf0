#pragma once
// Checked arithmetic for sizes and counts that come from files or packets, to be used before any
// allocation or read they drive. Each helper leaves its output untouched when it fails.

#include <cstddef>
#include <cstdint>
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

}  // namespace platform
