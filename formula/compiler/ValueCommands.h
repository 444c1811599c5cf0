#pragma once
// The drawing commands attached to formula values, kept beside the numbers rather than in them: a
// value is one double, so every series is a plain contiguous array of numbers, and the few values
// that carry a command find it here by their address. A filter of counts per address hash answers
// "no command" without a lock for nearly every value; the table itself is ordered and guarded by one
// lock, so that the commands of a whole array are found and released in one search when it goes.

#include <array>
#include <atomic>
#include <cstdint>

namespace formula {

struct DrawCommand;
class FormulaValue;

class ValueCommandTable {
 public:
  // False when the value surely carries no command; no lock is taken. A value's own command was
  // attached by its holder's thread or handed over with the value, so its count is always seen.
  static bool MayHold(const FormulaValue* value) {
    return s_filter[Slot(value)].load(std::memory_order_relaxed) != 0;
  }
  // The command attached to value, or null.
  static DrawCommand* Find(const FormulaValue* value);
  // Attaches command (not null) to value, which holds none.
  static void Put(const FormulaValue* value, DrawCommand* command);
  // Detaches the command of value and hands it to the caller; null when it holds none.
  static DrawCommand* Take(const FormulaValue* value);
  // Detaches the commands of the count values from first on and frees each through the installed
  // host pair (with no release callback they are only forgotten).
  static void ReleaseRange(const FormulaValue* first, std::int64_t count);
  // Whether any of the count values from first on carries a command.
  static bool AnyInRange(const FormulaValue* first, std::int64_t count);
  // Commands attached in the whole process.
  static std::int64_t Count() { return s_count.load(std::memory_order_relaxed); }

 private:
  static constexpr int kFilterBits = 16;

  static std::size_t Slot(const FormulaValue* value) {
    const std::uint64_t bits = reinterpret_cast<std::uintptr_t>(value) >> 3;
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kFilterBits));
  }

  static inline std::array<std::atomic<std::uint32_t>, (std::size_t{1} << kFilterBits)> s_filter{};
  static inline std::atomic<std::int64_t> s_count{0};
};

}  // namespace formula
