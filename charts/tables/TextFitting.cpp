#include "charts/tables/TextFitting.h"

#include <QtGui/QFontMetrics>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace charts::text_fit {
namespace {

constexpr std::string_view kTenThousand = "万";
constexpr std::string_view kHundredMillion = "亿";
// More digits than this are not shortened (the arithmetic stays in 64 bits).
constexpr std::size_t kMostDigits = 17;

// A number text taken apart: sign, the digits without the point as one integer, the decimals, and
// the unit after it.
struct Number {
  std::string sign;
  std::uint64_t digits = 0;
  int decimals = 0;
  std::string unit;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool Parse(std::string_view text, Number& out) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return false;
  if (text.front() == '-' || text.front() == '+') {
    out.sign = std::string(1, text.front());
    text.remove_prefix(1);
  }
  std::size_t count = 0;
  bool point = false;
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      if (++count > kMostDigits) return false;
      out.digits = out.digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) ++out.decimals;
    } else if (c == '.' && !point && count > 0) {
      point = true;
    } else {
      break;
    }
  }
  if (count == 0 || (point && out.decimals == 0)) return false;
  out.unit = std::string(text.substr(at));
  return out.unit.empty() || out.unit == "%" || out.unit == kTenThousand || out.unit == kHundredMillion ||
         out.unit == "K" || out.unit == "M";
}

std::uint64_t Power10(int n) {
  std::uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// digits / 10^shift rounded half away from zero (the digits carry no sign).
std::uint64_t RoundedShift(std::uint64_t digits, int shift) {
  if (shift <= 0) return digits;
  if (shift > static_cast<int>(kMostDigits) + 2) return 0;
  const std::uint64_t divisor = Power10(shift);
  return (digits + divisor / 2) / divisor;
}

std::string Format(const std::string& sign, std::uint64_t scaled, int decimals, std::string_view unit) {
  std::string text = scaled == 0 && sign == "-" ? std::string() : sign;
  const std::uint64_t p = Power10(decimals);
  text += std::to_string(scaled / p);
  if (decimals > 0) {
    std::string fraction = std::to_string(scaled % p);
    text += '.' + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  text += unit;
  return text;
}

}  // namespace

std::vector<std::string> ShorterForms(const std::string& text) {
  Number n;
  if (!Parse(text, n)) return {};
  std::vector<std::string> forms;
  const auto add = [&](std::string form) {
    if (form != text && std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(std::move(form));
  };
  for (int k = n.decimals - 1; k >= 0; --k) add(Format(n.sign, RoundedShift(n.digits, n.decimals - k), k, n.unit));
  const std::uint64_t whole = n.digits / Power10(n.decimals);
  // A value of 10,000 of a unit or more in the next unit: 万 of plain numbers, 亿 of 万 and of
  // plain numbers from 100,000,000.
  const auto inUnit = [&](int shift, std::string_view unit) {
    for (int k = 2; k >= 0; --k) add(Format(n.sign, RoundedShift(n.digits, n.decimals + shift - k), k, unit));
  };
  if (n.unit.empty() && whole >= 10000) inUnit(4, kTenThousand);
  if (n.unit.empty() && whole >= 100000000) inUnit(8, kHundredMillion);
  if (n.unit == kTenThousand && whole >= 10000) inUnit(4, kHundredMillion);
  return forms;
}

QFont ScaledFont(const QFont& font, double factor) {
  QFont scaled = font;
  if (font.pixelSize() > 0) {
    scaled.setPixelSize(std::max(kSmallestPixelSize, static_cast<int>(font.pixelSize() * factor)));
  } else if (font.pointSizeF() > 0) {
    // A point is at least as large as a pixel on every screen the terminal meets.
    scaled.setPointSizeF(std::max<double>(kSmallestPixelSize * 0.75, font.pointSizeF() * factor));
  }
  return scaled;
}

Fitted FitText(const std::string& text, const QFont& font, int width) {
  const auto measure = [](const std::string& shown, const QFont& in) {
    return QFontMetrics(in).horizontalAdvance(QString::fromStdString(shown));
  };
  const auto fitted = [&](const std::string& shown, const QFont& in) -> std::optional<Fitted> {
    const int advance = measure(shown, in);
    if (advance > width) return std::nullopt;
    return Fitted{shown, in, advance, true};
  };
  // The whole text first, down to 80 % of the font.
  for (double factor : kShrinkSteps) {
    if (factor < 0.8) break;
    if (auto result = fitted(text, ScaledFont(font, factor))) return *result;
  }
  const std::vector<std::string> forms = ShorterForms(text);
  for (double factor : kShrinkSteps) {
    if (factor < 0.8) {
      if (auto result = fitted(text, ScaledFont(font, factor))) return *result;
    }
    if (factor > 0.8) continue;
    for (const std::string& form : forms) {
      if (auto result = fitted(form, ScaledFont(font, factor))) return *result;
    }
  }
  // Nothing fits: the shortest form in the smallest size.
  const QFont smallest = ScaledFont(font, kShrinkSteps[std::size(kShrinkSteps) - 1]);
  std::string shortest = text;
  for (const std::string& form : forms) {
    if (measure(form, smallest) < measure(shortest, smallest)) shortest = form;
  }
  return Fitted{shortest, smallest, measure(shortest, smallest), false};
}

}  // namespace charts::text_fit
