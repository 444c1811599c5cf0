#include "charts/tables/TableTexts.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/ByteReader.h"
#include "settings/CSysConfig.h"
#include "settings/ValueFormat.h"

namespace charts::table_text {

std::string Signed(std::int32_t value, std::int32_t reference, std::int32_t unit, std::int16_t decimals,
                   std::int16_t flags) {
  std::array<char, settings::kValueTextSize> text{};
  const std::size_t length = settings::FormatSignedValue(value, reference, unit, decimals, text, flags);
  return std::string(text.data(), length);
}

std::string SignedDouble(double value, std::int32_t reference, std::int32_t unit, std::int16_t decimals,
                         std::int16_t flags) {
  std::array<char, settings::kValueTextSize> text{};
  const std::size_t length = settings::FormatSignedDouble(value, reference, unit, decimals, text, flags);
  return std::string(text.data(), length);
}

std::string Empty() { return std::string(settings::kEmptyValueText); }

namespace {

// A scaled value with its unit; the empty value keeps no unit.
std::string WithUnit(double value, std::int32_t unit, std::int16_t decimals, const char* suffix) {
  std::string text = SignedDouble(value, 0, unit, decimals);
  if (text != Empty()) text += suffix;
  return text;
}

}  // namespace

std::string QuoteVolume(double lots) {
  if (lots < 10001.0) return SignedDouble(lots, 0, 1, 0);
  if (lots < 100000001.0) return WithUnit(lots, 10000, 2, "万");
  return WithUnit(lots, 100000000, 2, "亿");
}

std::string IndexVolume(double lots) {
  if (lots > 100000000.0) return WithUnit(lots, 100000000, 2, "亿");
  if (lots > 10000.0) return WithUnit(lots, 10000, 0, "万");
  return SignedDouble(lots, 0, 1, 0);
}

std::string IndexAmount(double hundreds) {
  if (hundreds > 1000000.0) return WithUnit(hundreds, 1000000, 2, "亿");
  if (hundreds > 100.0) return WithUnit(hundreds, 100, 0, "万");
  return SignedDouble(hundreds * 100.0, 0, 1, 0);
}

std::string QuoteAmount(double amount) {
  if (amount > 100000000.0) return WithUnit(amount, 100000000, 2, "亿");
  if (amount > 10000.0) return WithUnit(amount, 10000, 0, "万");
  // A security's amount is in yuan already: a small one is shown as it is, not a hundredfold.
  return SignedDouble(amount, 0, 1, 0);
}

std::string BidAskRatio(std::int64_t bid, std::int64_t ask) {
  const std::int64_t sum = bid + ask;
  const std::int64_t difference = bid - ask;
  if (sum == 0 || difference == 0) return Empty();
  const double ratio = std::round(static_cast<double>(difference) * 10000.0 / static_cast<double>(sum));
  return SignedDouble(ratio, 0, 100, 2, settings::value_format::kPercent);
}

std::string ThousandsVolume(std::uint32_t volume) {
  char text[32];
  if (volume >= 1000000u) {
    std::snprintf(text, sizeof text, " %uM", volume / 1000000u);
  } else if (volume < 1000u) {
    std::snprintf(text, sizeof text, " %u", volume);
  } else {
    std::snprintf(text, sizeof text, " %uK", volume / 1000u);
  }
  return text;
}

std::string MemberCount(int count) {
  if (count == 0) return " -- ";
  char text[32];
  std::snprintf(text, sizeof text, "% -3d", count);
  return text;
}

namespace {

template <typename T>
bool ReadAt(std::span<const std::byte> bytes, std::size_t offset, T& out, bool (platform::ByteReader::*read)(T&)) {
  platform::ByteReader reader(bytes);
  return offset <= bytes.size() && reader.Seek(offset) && (reader.*read)(out);
}

}  // namespace

bool ReadI16(std::span<const std::byte> bytes, std::size_t offset, std::int16_t& out) {
  return ReadAt(bytes, offset, out, &platform::ByteReader::ReadI16LE);
}
bool ReadU16(std::span<const std::byte> bytes, std::size_t offset, std::uint16_t& out) {
  return ReadAt(bytes, offset, out, &platform::ByteReader::ReadU16LE);
}
bool ReadI32(std::span<const std::byte> bytes, std::size_t offset, std::int32_t& out) {
  return ReadAt(bytes, offset, out, &platform::ByteReader::ReadI32LE);
}
bool ReadU32(std::span<const std::byte> bytes, std::size_t offset, std::uint32_t& out) {
  return ReadAt(bytes, offset, out, &platform::ByteReader::ReadU32LE);
}
bool ReadF32(std::span<const std::byte> bytes, std::size_t offset, float& out) {
  return ReadAt(bytes, offset, out, &platform::ByteReader::ReadF32LE);
}
std::int32_t I32At(std::span<const std::byte> bytes, std::size_t offset) {
  std::int32_t value = 0;
  ReadI32(bytes, offset, value);
  return value;
}
std::uint32_t U32At(std::span<const std::byte> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  ReadU32(bytes, offset, value);
  return value;
}
std::int16_t I16At(std::span<const std::byte> bytes, std::size_t offset) {
  std::int16_t value = 0;
  ReadI16(bytes, offset, value);
  return value;
}
float F32At(std::span<const std::byte> bytes, std::size_t offset) {
  float value = 0.0f;
  ReadF32(bytes, offset, value);
  return std::isfinite(value) ? value : 0.0f;
}

}  // namespace charts::table_text
