#include "controls/NumericValue.h"

#include <QtCore/QLocale>
#include <algorithm>

namespace controls {
namespace {

using Type = CQeNumericData::Type;

constexpr QChar kPlaceholder = QLatin1Char('#');

bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

NumberLocale NumberLocale::System() {
  const QLocale locale = QLocale::system();
  NumberLocale result;
  result.groupSeparator = locale.groupSeparator();
  const QString point = locale.decimalPoint();
  const QString negative = locale.negativeSign();
  // Separators of more than one character cannot stand in the one-character places.
  if (point.size() == 1) result.decimalPoint = point.front();
  if (negative.size() == 1) result.negativeSign = negative.front();
  if (result.groupSeparator.isEmpty() || QString(result.decimalPoint) == result.groupSeparator) {
    result.groupSeparator = result.decimalPoint == QLatin1Char(',') ? QStringLiteral(".") : QStringLiteral(",");
  }
  return result;
}

NumericValue::NumericValue(const NumberLocale& locale) : m_locale(locale) {
  BuildEmpty();
  RebuildDisplay();
}

bool NumericValue::IsValid(const QString& text) const {
  int points = 0;
  for (const QChar c : text) {
    if (c == m_locale.decimalPoint) {
      if (++points > 1) return false;
    } else if (!IsAsciiDigit(c) && c != kPlaceholder) {
      return false;
    }
  }
  return true;
}

void NumericValue::BuildEmpty() {
  m_values.clear();
  if (m_locale.leadingZero) m_values.push_back({Type::Placeholder, kPlaceholder});
  if (m_locale.decimals > 0) {
    m_values.push_back({Type::DecimalPoint, m_locale.decimalPoint});
    for (int i = 0; i < m_locale.decimals; ++i) m_values.push_back({Type::Placeholder, kPlaceholder});
  }
  if (m_values.empty()) m_values.push_back({Type::Placeholder, kPlaceholder});
}

bool NumericValue::SetNumberText(const QString& input, bool keepSign) {
  QString text = input;
  const bool minus = text.startsWith(QLatin1Char('-'));
  if (minus) text.remove(0, 1);
  if (!IsValid(text)) return false;
  if (!keepSign) m_negative = minus;

  m_values.clear();
  int at = 0;
  while (at < text.size() && text[at] == QLatin1Char('0')) ++at;

  bool inFraction = false;
  int wholeCount = 0;
  int fractionCount = 0;
  const auto endWholePart = [&] {
    if (wholeCount == 0 && m_locale.leadingZero) m_values.push_back({Type::Placeholder, kPlaceholder});
    if (m_locale.decimals > 0) m_values.push_back({Type::DecimalPoint, m_locale.decimalPoint});
    inFraction = true;
  };
  for (; at < text.size(); ++at) {
    const QChar c = text[at];
    if (c == m_locale.decimalPoint) {
      endWholePart();
      continue;
    }
    if (inFraction) {
      // Decimals beyond the field's count are cut off, not rounded.
      if (fractionCount >= m_locale.decimals) continue;
      ++fractionCount;
    } else {
      ++wholeCount;
    }
    m_values.push_back({c == kPlaceholder ? Type::Placeholder : Type::Digit, c});
  }
  if (!inFraction) endWholePart();
  for (; fractionCount < m_locale.decimals; ++fractionCount) {
    m_values.push_back({Type::Placeholder, kPlaceholder});
  }

  // Leading empty digits go, but the one standing for the "0" before the decimal point stays.
  std::size_t leading = 0;
  while (leading < m_values.size() && m_values[leading].type == Type::Placeholder) ++leading;
  if (leading > 0 && m_locale.leadingZero && leading < m_values.size() &&
      m_values[leading].type == Type::DecimalPoint) {
    --leading;
  }
  m_values.erase(m_values.begin(), m_values.begin() + static_cast<std::ptrdiff_t>(leading));

  if (m_values.empty()) BuildEmpty();
  if (m_values.front().type == Type::Digit && m_values.front().character == QLatin1Char('0')) {
    m_values.front() = {Type::Placeholder, kPlaceholder};
  }
  RebuildDisplay();
  return true;
}

QString NumericValue::NumberText(bool placeholdersAsHash) const {
  QString text;
  for (const CQeNumericData& value : m_values) {
    if (value.type == Type::Placeholder) {
      text += placeholdersAsHash ? kPlaceholder : QLatin1Char('0');
    } else {
      text += value.character;
    }
  }
  return text;
}

QString NumericValue::PlainText() const {
  QString text = NumberText(false);
  if (text.startsWith(m_locale.decimalPoint)) text.prepend(QLatin1Char('0'));
  if (ShownNegative()) text.prepend(QLatin1Char('-'));
  return text;
}

void NumericValue::SetDecimals(int decimals) {
  const QString previous = NumberText(true);
  m_locale.decimals = std::max(0, decimals);
  BuildEmpty();
  SetNumberText(previous, true);
}

void NumericValue::SetLeadingZero(bool leadingZero) {
  const QString previous = NumberText(true);
  m_locale.leadingZero = leadingZero;
  BuildEmpty();
  SetNumberText(previous, true);
}

void NumericValue::SetGroupSize(int size) {
  m_locale.groupSize = std::max(0, size);
  RebuildDisplay();
}

void NumericValue::SetNegative(bool negative) {
  m_negative = negative;
  RebuildDisplay();
}

bool NumericValue::ShownNegative() const {
  return m_negative && std::any_of(m_values.begin(), m_values.end(), [](const CQeNumericData& value) {
           return value.type == Type::Digit && value.character != QLatin1Char('0');
         });
}

void NumericValue::RebuildDisplay() {
  std::vector<CQeNumericData> number;
  const auto point = std::find_if(m_values.begin(), m_values.end(),
                                  [](const CQeNumericData& value) { return value.type == Type::DecimalPoint; });
  const int wholeCount = static_cast<int>(point - m_values.begin());
  for (int i = 0; i < static_cast<int>(m_values.size()); ++i) {
    const CQeNumericData& value = m_values[static_cast<std::size_t>(i)];
    // A separator before every whole digit whose distance to the decimal point is a whole group.
    if (i > 0 && i < wholeCount && m_locale.groupSize > 0 && (wholeCount - i) % m_locale.groupSize == 0) {
      for (const QChar c : m_locale.groupSeparator) number.push_back({Type::GroupSeparator, c});
    }
    number.push_back(value);
  }

  m_display.clear();
  const auto sign = [this](QChar c) { m_display.push_back({Type::Sign, c}); };
  const auto numberPart = [&] { m_display.insert(m_display.end(), number.begin(), number.end()); };
  if (!ShownNegative()) {
    numberPart();
  } else {
    const QChar open = QLatin1Char('(');
    const QChar close = QLatin1Char(')');
    switch (m_locale.negativeFormat) {
      case 0:
      case 1:
      case 2:
      case 3:
        sign(open);
        numberPart();
        sign(close);
        break;
      case 6:
      case 7:
        numberPart();
        sign(m_locale.negativeSign);
        break;
      default:
        sign(m_locale.negativeSign);
        numberPart();
        break;
    }
  }
  m_displayText.clear();
  for (const CQeNumericData& shown : m_display) {
    m_displayText += shown.type == Type::Placeholder ? QLatin1Char('0') : shown.character;
  }
}

int NumericValue::DisplayToValue(int position) const {
  if (position < 0 || position > static_cast<int>(m_display.size())) return -1;
  int count = 0;
  for (int i = 0; i < position; ++i) {
    if (m_display[static_cast<std::size_t>(i)].IsValueCharacter()) ++count;
  }
  return count;
}

int NumericValue::ValueToDisplay(int index) const {
  int seen = 0;
  int afterLast = 0;
  for (int i = 0; i < static_cast<int>(m_display.size()); ++i) {
    if (!m_display[static_cast<std::size_t>(i)].IsValueCharacter()) continue;
    if (seen == index) return i;
    ++seen;
    afterLast = i + 1;
  }
  return afterLast;
}

QString NumericValue::TextWithout(int from, int to) const {
  QString text;
  for (int i = 0; i < ValueCount(); ++i) {
    const CQeNumericData& value = m_values[static_cast<std::size_t>(i)];
    if (i >= from && i < to && value.type != Type::DecimalPoint) continue;
    text += value.type == Type::Placeholder ? kPlaceholder : value.character;
  }
  return text;
}

int NumericValue::DeleteRange(int from, int to) {
  int removed = 0;
  for (int i = std::max(0, from); i < std::min(to, ValueCount()); ++i) {
    if (m_values[static_cast<std::size_t>(i)].type != Type::DecimalPoint) ++removed;
  }
  if (removed > 0) SetNumberText(TextWithout(from, to), true);
  return removed;
}

bool NumericValue::PutDigit(int index, QChar digit, bool replace) {
  if (!IsAsciiDigit(digit)) return false;
  const QString previous = NumberText(true);
  QString text = previous;
  if (replace) {
    if (index < 0 || index >= text.size()) return false;
    const Type type = m_values[static_cast<std::size_t>(index)].type;
    if (type != Type::Digit && type != Type::Placeholder) return false;
    text[index] = digit;
  } else {
    text.insert(std::clamp(index, 0, static_cast<int>(text.size())), digit);
  }
  if (!SetNumberText(text, true)) {
    SetNumberText(previous, true);
    return false;
  }
  return true;
}

bool NumericValue::ReplaceRange(int from, int to, const QString& inserted) {
  const QString previous = NumberText(true);
  const int at = std::clamp(from, 0, ValueCount());
  // Everything before the range, the new text, then the rest with the range left out.
  QString text = previous.left(at) + inserted + TextWithout(from, to).mid(at);
  if (!SetNumberText(text, true)) {
    SetNumberText(previous, true);
    return false;
  }
  return true;
}

}  // namespace controls
