#pragma once
// How a value text of a table cell is shown when its cell is narrower than the text: never cut,
// but drawn with a smaller font, and past a floor size in a shorter form of the same number
// (fewer decimals, then 万 and 亿), so that every digit shown is a true digit of the value at the
// precision shown. Texts that are not plain numbers (times, names, " －") only get the smaller
// font.

#include <QtGui/QFont>

#include <string>
#include <vector>

namespace charts::text_fit {

// Shorter forms of a number text such as "12.77", "-0.87%", "2348", "1.23万" or "3.01亿", in the
// order they are tried: the same number with fewer decimals, rounded half away from zero; then,
// for a plain number of at least 10,000, the number in 万 and, of at least 100,000,000, in 亿, each
// with 2, 1 and 0 decimals; a number in 万 of at least 10,000 also in 亿. Empty for a text that is
// not a plain number (leading and trailing blanks allowed).
std::vector<std::string> ShorterForms(const std::string& text);

// The font sizes a cell may fall back to, as fractions of its own size, and the smallest pixel
// size of all.
inline constexpr double kShrinkSteps[] = {1.0, 0.9, 0.8, 0.7, 0.6};
inline constexpr int kSmallestPixelSize = 7;

struct Fitted {
  std::string text;  // what is drawn
  QFont font;        // in what
  int width = 0;     // its advance in that font
  bool fits = false; // false only when not even the shortest form in the smallest font fits
};

// The text as it is shown in `width` pixels: the text in its own font when it fits; else in a
// smaller font down to 80 % of its size; else each shorter form in each smaller size down to the
// smallest. A text that cannot fit is given in its shortest form and smallest size.
Fitted FitText(const std::string& text, const QFont& font, int width);

// The font scaled to a fraction of its size (pixel or point size, whichever it is given in), not
// below the smallest pixel size.
QFont ScaledFont(const QFont& font, double factor);

}  // namespace charts::text_fit
