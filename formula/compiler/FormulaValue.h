#pragma once
// The value of every formula operation: one double and, optionally, an owned drawing command
// (a drawing instruction, icon or text attached to the value). Missing numbers are the reserved
// number InvalidValue, never an error. Operators work on the raw doubles: they never test the
// reserved numbers, so callers test them before they combine values. A value is exactly one
// double: the commands live beside the numbers (ValueCommands.h), so an array of values is a
// plain contiguous array of numbers.

#include <cstdint>
#include <string>

#include "formula/compiler/ValueCommands.h"

namespace formula {

// The reserved numbers, each an exact 32-bit integer taken as a double.
inline constexpr std::int32_t kInvalidInt = 0x7FFFFFFF;
inline constexpr std::int32_t kSeriesResultInt = 0x5FFFFFFF;
inline constexpr std::int32_t kLowestInt = static_cast<std::int32_t>(0x80000000u);
// No value: the default of every value and every fresh series slot.
inline constexpr double InvalidValue = static_cast<double>(kInvalidInt);
// The result is the series written into, or lent to, the target series record.
inline constexpr double SeriesResult = static_cast<double>(kSeriesResultInt);
// Start of running maxima; the answer of finance and quote getters without data.
inline constexpr double LowestValue = static_cast<double>(kLowestInt);

std::int32_t GetInvalidInt();
std::int32_t GetSeriesResultInt();
std::int32_t GetLowestInt();

// The kind of a command that carries a text value.
inline constexpr std::uint8_t kTextCommandKind = 24;

class FormulaValue;

// The record attached to a value. It owns its text and its further values; all three are made
// and freed only through the host allocator pair (HostAllocator.h).
struct DrawCommand {
  DrawCommand() = default;
  ~DrawCommand();
  DrawCommand(const DrawCommand&) = delete;
  DrawCommand& operator=(const DrawCommand&) = delete;

  void ReleaseText();
  void ReleaseValues();
  // Replaces the text with a copy of source (nothing when source is null or there is no
  // allocator); returns the new text.
  std::string* SetText(const std::string* source);
  // Replaces the further values with count InvalidValues; null when count is not positive or
  // there is no allocator.
  FormulaValue* AllocateValues(std::int32_t count);
  std::string GetText() const;
  // Deep copy of kind, parameters, number, text and values; null source does nothing.
  void CopyFrom(const DrawCommand* source);

  std::uint8_t kind = 0;
  std::uint8_t param1 = 0;
  std::uint8_t param2 = 0;
  std::uint8_t param3 = 0;
  double number = 0.0;
  std::string* text = nullptr;
  std::int32_t valueCount = 0;
  FormulaValue* values = nullptr;
};

// The name under which the drawing side of the engine knows the attached record.
using DrawAttachment = DrawCommand;

class FormulaValue {
 public:
  FormulaValue() = default;
  // From a double: no command.
  FormulaValue(double value) : m_value(value) {}  // NOLINT: values and doubles mix freely
  static FormulaValue FromDouble(double value) { return FormulaValue(value); }
  // Copies only the number: bulk fills of series use this and never copy commands.
  FormulaValue(const FormulaValue& other) = default;
  // Takes the number and the other's command.
  FormulaValue(FormulaValue&& other) noexcept : m_value(other.m_value) {
    if (ValueCommandTable::MayHold(&other)) TakeCommandOf(other);
  }
  // Assignment of another value sets the number only; this value's command stays.
  FormulaValue& operator=(const FormulaValue& other) = default;
  FormulaValue& operator=(FormulaValue&& other) noexcept;
  FormulaValue& operator=(double value) {
    m_value = value;
    return *this;
  }
  ~FormulaValue() {
    if (ValueCommandTable::MayHold(this)) ReleaseCommand();
  }

  void SetValue(double value) { m_value = value; }
  double GetValue() const { return m_value; }
  operator double() const { return m_value; }  // NOLINT: a value is a number in every expression

  // Truncated toward zero; NaN and out-of-range numbers give INT64_MIN.
  std::int64_t ToInt() const;
  // False for every number whose truncation has the low 32 bits 0x7FFFFFFF.
  bool IsValid() const;
  double ValueOrZero() const { return IsValid() ? m_value : 0.0; }

  DrawCommand* GetCommand() const {
    return ValueCommandTable::MayHold(this) ? ValueCommandTable::Find(this) : nullptr;
  }
  // Hands the command to the host release callback (when installed) and forgets it.
  void ReleaseCommand();
  // Releases the command, then attaches a copy of source, or an all-zero command when source
  // is null and create is set. Returns the attached command or null.
  DrawCommand* AttachCommand(const DrawCommand* source, bool create);
  // Copies the number and a deep copy of the other's command (or none); null does nothing.
  void CopyFrom(const FormulaValue* other) {
    // Most values carry no command: their copy is the number alone.
    if (other != nullptr && !ValueCommandTable::MayHold(other) && !ValueCommandTable::MayHold(this)) {
      m_value = other->m_value;
      return;
    }
    CopyWithCommand(other);
  }
  // The command's text, or an empty text.
  std::string GetText() const;

  FormulaValue& operator+=(double other) {
    m_value += other;
    return *this;
  }
  FormulaValue& operator*=(double other) {
    m_value *= other;
    return *this;
  }
  FormulaValue& operator/=(double other) {
    m_value /= other;
    return *this;
  }

 private:
  void CopyWithCommand(const FormulaValue* other);
  void TakeCommandOf(FormulaValue& other);

  double m_value = InvalidValue;
};

static_assert(sizeof(FormulaValue) == sizeof(double) && alignof(FormulaValue) == alignof(double),
              "a series of values is a plain array of numbers");

}  // namespace formula
