#pragma once
// Numbers as the calculators read and write them, the same whatever the user's locale: fixed
// decimals, six significant digits, the lenient reading of settings values and the strict
// reading of what the user typed into an edit.

#include <optional>
#include <string>
#include <string_view>

namespace dialogs {

// "%.<decimals>f" with a decimal point.
std::string FormatFixed(double value, int decimals);
// Six significant digits ("%g" with 6), never with an exponent: values of a million and more are
// shown whole, smaller ones below 0.0001 with six decimals.
std::string FormatSignificant(float value);
// FormatFixed, then trailing zeros and a trailing decimal point dropped (10.500 → "10.5").
std::string FormatTrimmedNumber(double value, int decimals);

// The number at the start of a settings value, as the platform's text-to-number reading takes it:
// blanks and a sign allowed before it, anything after it ignored; 0 without one, and 0 for a
// value a float cannot hold.
float LeadingNumber(std::string_view text);
// The whole text (blanks around it allowed) as a number; an empty text is 0. Nothing when the
// text is not a number or a float cannot hold it.
std::optional<float> ParseWholeNumber(std::string_view text);
// The same for a whole number that fits 32 bits.
std::optional<int> ParseWholeInteger(std::string_view text);
// Blanks trimmed, every character a digit or ".": the settings dialog's check. Empty is a number.
bool IsPlainNumber(std::string_view text);

}  // namespace dialogs
