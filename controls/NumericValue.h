#pragma once
// The number behind a numeric edit field: the typed characters (digits, empty digits and one
// decimal point) and the characters shown for them (group separators, brackets or sign added),
// with the mapping between positions in the two. It knows nothing of windows, so the field and its
// tests drive it the same way.
//
// Empty digits ("placeholders", written "#") are shown as "0": they pad the decimals and stand for
// the "0" before a decimal point; a typed digit replaces them instead of being inserted.

#include <QtCore/QString>
#include <vector>

namespace controls {

// One character of the number or of its display.
struct CQeNumericData {
  enum class Type {
    DecimalPoint = 0,
    GroupSeparator = 1,
    Placeholder = 2,
    Digit = 3,
    Prefix = 4,
    Suffix = 5,
    Pad = 6,
    Sign = 7,
  };
  Type type = Type::Digit;
  QChar character;

  bool IsValueCharacter() const {
    return type == Type::DecimalPoint || type == Type::Placeholder || type == Type::Digit;
  }
};

// How numbers are written: taken from the user's locale, fixed by tests.
struct NumberLocale {
  QString groupSeparator = QStringLiteral(",");
  QChar decimalPoint = QLatin1Char('.');
  QChar negativeSign = QLatin1Char('-');
  int groupSize = 3;  // 0: no groups
  int decimals = 2;
  bool leadingZero = true;  // a "0" before a decimal point without whole digits
  // Where the sign or brackets go, 0 to 7 (0-3 brackets, 4-5 sign first, 6-7 sign last).
  int negativeFormat = 4;

  static NumberLocale System();
};

class NumericValue {
 public:
  explicit NumericValue(const NumberLocale& locale = NumberLocale::System());

  // Parses a plain number: digits, "#" and at most one decimal point, with a leading "-" that sets
  // the negative flag unless `keepSign` (then the flag stays). false (nothing changed) for any
  // other text.
  bool SetNumberText(const QString& text, bool keepSign = false);
  // The typed characters: empty digits as "#" or as "0".
  QString NumberText(bool placeholdersAsHash) const;
  // The number as the field's text reads it: "-" when shown negative, a "0" before a leading
  // decimal point, empty digits as "0".
  QString PlainText() const;
  const QString& DisplayText() const { return m_displayText; }

  void SetDecimals(int decimals);
  int Decimals() const { return m_locale.decimals; }
  void SetLeadingZero(bool leadingZero);
  void SetGroupSize(int size);
  const NumberLocale& Locale() const { return m_locale; }

  bool IsNegative() const { return m_negative; }
  void SetNegative(bool negative);
  // Negative and not zero.
  bool ShownNegative() const;

  const std::vector<CQeNumericData>& Values() const { return m_values; }
  int ValueCount() const { return static_cast<int>(m_values.size()); }

  // Display position -> value index (the value characters before it); -1 past the end.
  int DisplayToValue(int position) const;
  // Value index -> display position; at or past the count, the position after the last value
  // character.
  int ValueToDisplay(int index) const;

  // Removes the value characters in [from, to) except the decimal point; the number removed.
  int DeleteRange(int from, int to);
  // Puts a digit at value index `index`: inserted, or replacing the character there. false (the
  // number unchanged) when the result is not a number or nothing can be replaced there.
  bool PutDigit(int index, QChar digit, bool replace);
  // Replaces the value characters in [from, to) (the decimal point excepted) by `text`; false and
  // unchanged when the result is not a number.
  bool ReplaceRange(int from, int to, const QString& text);

 private:
  bool IsValid(const QString& text) const;
  void BuildEmpty();
  void RebuildDisplay();
  // Value text with the characters in [from, to) left out, the decimal point always kept.
  QString TextWithout(int from, int to) const;

  NumberLocale m_locale;
  std::vector<CQeNumericData> m_values;
  std::vector<CQeNumericData> m_display;
  QString m_displayText;
  bool m_negative = false;
};

}  // namespace controls
