#pragma once
// The value texts of the right-hand tables. Every text starts with its code character ("+", "-"
// or a blank, the colour the table paints it in), as the value formatter writes it; the large
// numbers carry the units "万" and "亿". Also the bounded little-endian reads of answer bytes that
// the tables fill from.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace charts::table_text {

// FormatSignedValue / FormatSignedDouble into a string.
std::string Signed(std::int32_t value, std::int32_t reference, std::int32_t unit, std::int16_t decimals,
                   std::int16_t flags = 0);
std::string SignedDouble(double value, std::int32_t reference, std::int32_t unit, std::int16_t decimals,
                         std::int16_t flags = 0);
// The empty-value text " －".
std::string Empty();

// A quote table's volume in lots: below 10,001 plainly, below 100,000,001 in 万 with 2 decimals,
// else in 亿 with 2 decimals.
std::string QuoteVolume(double lots);
// An index's volume: above 100,000,000 in 亿 (2 decimals), above 10,000 in 万 (no decimals), else
// plainly.
std::string IndexVolume(double lots);
// An amount in units of 100: above 1,000,000 in 亿 (2 decimals), above 100 in 万 (no decimals), else
// the amount itself.
std::string IndexAmount(double hundreds);
// A quote table's amount in yuan: above 100,000,000 in 亿 (2 decimals), above 10,000 in 万 (no
// decimals), else as it is.
std::string QuoteAmount(double amount);
// (bid − ask) / (bid + ask) in per cent with 2 decimals, rounded half away from zero; the empty
// value when the sum or the difference is 0.
std::string BidAskRatio(std::int64_t bid, std::int64_t ask);
// The cumulative volume of a trade as " %d", " %dK" or " %dM".
std::string ThousandsVolume(std::uint32_t volume);
// Members printed "% -3d", or " -- " for 0.
std::string MemberCount(int count);

// Bounded little-endian reads: false (out unchanged) when the bytes do not hold the field.
bool ReadI16(std::span<const std::byte> bytes, std::size_t offset, std::int16_t& out);
bool ReadU16(std::span<const std::byte> bytes, std::size_t offset, std::uint16_t& out);
bool ReadI32(std::span<const std::byte> bytes, std::size_t offset, std::int32_t& out);
bool ReadU32(std::span<const std::byte> bytes, std::size_t offset, std::uint32_t& out);
bool ReadF32(std::span<const std::byte> bytes, std::size_t offset, float& out);
// The field or 0 when it is not there.
std::int32_t I32At(std::span<const std::byte> bytes, std::size_t offset);
std::uint32_t U32At(std::span<const std::byte> bytes, std::size_t offset);
std::int16_t I16At(std::span<const std::byte> bytes, std::size_t offset);
float F32At(std::span<const std::byte> bytes, std::size_t offset);

}  // namespace charts::table_text
