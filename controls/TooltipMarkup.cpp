#include "controls/TooltipMarkup.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <optional>

#include "controls/Resources.h"
#include "controls/TransparentBitmap.h"

namespace controls {
namespace {

constexpr std::uint32_t kDefaultMaskColour = 0xFF00FF;

// MulDiv with rounding to the nearest.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const long long product = static_cast<long long>(number) * numerator;
  const long long half = (product >= 0) == (denominator >= 0) ? denominator / 2 : -denominator / 2;
  return static_cast<int>((product + half) / denominator);
}

bool IsBlank(QChar c) { return c == QLatin1Char(' '); }

}  // namespace

struct CTooltipMarkup::Tag {
  QString name;  // lower case, without the '/'
  bool closing = false;
  std::optional<QString> value;
  std::vector<std::pair<QString, std::optional<QString>>> attributes;
};

struct CTooltipMarkup::Pass {
  QPainter* painter = nullptr;
  QRect area;
  bool measuring = true;
  int x = 0;
  int y = 0;
  int line = 0;
  enum class Alignment { Left, Centre, Right } alignment = Alignment::Left;
  bool firstItem = true;
  int lineHeight = 0;
  int widest = 0;
  std::vector<int> percentSums;
  QFont font;
  int baseHeight = 0;
  int averageWidth = 0;
  QColor textColour;
  std::optional<QColor> backColour;

  int RecordedHeight(const std::vector<int>& heights) const {
    return line < static_cast<int>(heights.size()) ? heights[static_cast<std::size_t>(line)] : baseHeight;
  }
};

CTooltipMarkup::CTooltipMarkup() {
  m_palette.fill(0);
  m_palette[kDefaultTextColour] = GetSysColor(SysColor::InfoText);
  m_palette[kDefaultBackColour] = GetSysColor(SysColor::InfoBackground);
}

std::uint32_t CTooltipMarkup::ParseNumber(const QString& text) {
  qsizetype i = 0;
  int base = 10;
  if (text.size() >= 2 && text[0] == QLatin1Char('0') && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
    base = 16;
    i = 2;
  } else if (!text.isEmpty() && text[0] == QLatin1Char('0')) {
    base = 8;
  }
  std::uint32_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = QStringView(text).mid(i, 1).toInt(nullptr, 16);
    const QChar c = text[i];
    const bool isHexDigit = c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
    if (!isHexDigit || digit >= base) break;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  return value;
}

// The tag from just after its '<'; `at` ends after the tag.
CTooltipMarkup::Tag CTooltipMarkup::ReadTag(const QString& text, qsizetype& at) const {
  const qsizetype size = text.size();
  auto readName = [&](bool attribute) {
    QString name;
    while (at < size && IsBlank(text[at])) ++at;
    while (at < size) {
      const QChar c = text[at];
      if (c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
        ++at;
        continue;
      }
      if (c == QLatin1Char(' ')) {
        ++at;
        break;
      }
      if (c == QLatin1Char('=') || c == QLatin1Char('>')) break;
      name += c;
      ++at;
    }
    (void)attribute;
    return name.toLower();
  };
  auto readValue = [&]() -> std::optional<QString> {
    qsizetype look = at;
    while (look < size && IsBlank(text[look])) ++look;
    if (look >= size || text[look] != QLatin1Char('=')) return std::nullopt;
    at = look + 1;
    while (at < size && IsBlank(text[at])) ++at;
    QString value;
    while (at < size && text[at] != QLatin1Char(' ') && text[at] != QLatin1Char('>')) value += text[at++];
    return value;
  };

  Tag tag;
  tag.name = readName(false);
  if (tag.name.startsWith(QLatin1Char('/'))) {
    tag.closing = true;
    tag.name.remove(0, 1);
  }
  tag.value = readValue();
  const int slots = tag.name == QLatin1String("img") || tag.name == QLatin1String("icon") ? 2
                    : tag.name == QLatin1String("bmp")                                      ? 3
                                                                                            : 0;
  for (int slot = 0; slot < slots; ++slot) {
    if (at >= size || text[at] == QLatin1Char('>')) break;
    const QString name = readName(true);
    const bool known = name == QLatin1String("cx") || name == QLatin1String("cy") ||
                       (tag.name == QLatin1String("bmp") && name == QLatin1String("mask"));
    if (!known) {
      // The value of an unknown attribute is not read: one that carries a value ends the reading.
      qsizetype look = at;
      while (look < size && IsBlank(text[look])) ++look;
      if (look < size && text[look] == QLatin1Char('=')) break;
      continue;
    }
    tag.attributes.emplace_back(name, readValue());
  }
  // The rest of the tag up to its end; a tab or line feed there ends it too and is swallowed.
  while (at < size) {
    const QChar c = text[at++];
    if (c == QLatin1Char('>') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) break;
  }
  return tag;
}

void CTooltipMarkup::Align(Pass& pass) {
  if (!pass.firstItem) return;
  pass.firstItem = false;
  if (pass.measuring) return;
  const int recorded =
      pass.line < static_cast<int>(m_lineWidths.size()) ? m_lineWidths[static_cast<std::size_t>(pass.line)] : 0;
  if (pass.alignment == Pass::Alignment::Centre) {
    pass.x = pass.area.left() + (pass.area.width() - recorded) / 2;
  } else if (pass.alignment == Pass::Alignment::Right) {
    pass.x = pass.area.left() + pass.area.width() - recorded;
  }
}

void CTooltipMarkup::Run(Pass& pass, const QString& run) {
  if (run.isEmpty()) return;
  Align(pass);
  const QFontMetrics metrics(pass.font);
  const int width = metrics.horizontalAdvance(run);
  if (pass.measuring) {
    pass.lineHeight = std::max(pass.lineHeight, metrics.height());
  } else {
    // Bottom-aligned on the line.
    const int top = pass.y + pass.RecordedHeight(m_lineHeights) - pass.baseHeight;
    if (pass.backColour) pass.painter->fillRect(QRect(pass.x, top, width, metrics.height()), *pass.backColour);
    pass.painter->setFont(pass.font);
    pass.painter->setPen(pass.textColour);
    pass.painter->drawText(QPoint(pass.x, top + metrics.ascent()), run);
  }
  pass.x += width;
}

void CTooltipMarkup::Break(Pass& pass, int count) {
  const int height = pass.measuring ? pass.lineHeight : pass.RecordedHeight(m_lineHeights);
  if (pass.measuring) {
    const int width = pass.x - pass.area.left();
    m_lineWidths.push_back(width);
    m_lineHeights.push_back(pass.lineHeight);
    pass.widest = std::max(pass.widest, width);
    pass.percentSums.push_back(0);
  }
  pass.y += height * count;
  pass.x = pass.area.left();
  ++pass.line;
  pass.firstItem = true;
  pass.lineHeight = pass.baseHeight;
}

void CTooltipMarkup::Tab(Pass& pass, int count) {
  const int stop = 4 * pass.averageWidth;
  if (stop <= 0) return;
  const int rest = (pass.x - pass.area.left()) % stop;
  if (rest != 0) {
    pass.x += stop - rest;
    --count;
  }
  pass.x += count * stop;
}

void CTooltipMarkup::Rule(Pass& pass, const Tag& tag) {
  QString value = tag.value.value_or(QStringLiteral("100"));
  int width = 0;
  if (value.endsWith(QLatin1Char('%'))) {
    value.chop(1);
    const int percent = static_cast<int>(ParseNumber(value));
    if (pass.measuring) {
      // A rule as wide as the text does not make the text wider.
      if (pass.percentSums.size() <= static_cast<std::size_t>(pass.line)) {
        pass.percentSums.resize(static_cast<std::size_t>(pass.line) + 1, 0);
      }
      pass.percentSums[static_cast<std::size_t>(pass.line)] += percent;
    } else {
      width = MulDiv(percent, pass.area.width(), 100);
    }
  } else {
    width = static_cast<int>(ParseNumber(value));
  }
  if (!pass.measuring && width > 0) {
    const int y = pass.y + pass.RecordedHeight(m_lineHeights) / 2;
    pass.painter->fillRect(QRect(pass.x, y, width, 1), pass.textColour);
  }
  pass.x += width;
}

void CTooltipMarkup::Picture(Pass& pass, const Tag& tag) {
  const int id = static_cast<int>(ParseNumber(tag.value.value_or(QStringLiteral("0"))));
  if (id == 0) return;
  QImage picture = LoadBitmapResource(id);
  if (picture.isNull()) return;
  int cx = 0;
  int cy = 0;
  std::optional<std::uint32_t> mask;
  for (const auto& [name, value] : tag.attributes) {
    const std::uint32_t number = value ? ParseNumber(*value) : 0;
    if (name == QLatin1String("cx")) cx = static_cast<int>(number);
    if (name == QLatin1String("cy")) cy = static_cast<int>(number);
    if (name == QLatin1String("mask")) mask = value ? number : kDefaultMaskColour;
  }
  const QSize size(cx == 0 ? picture.width() : cx, cy == 0 ? picture.height() : cy);
  if (size != picture.size()) picture = picture.scaled(size);
  if (tag.name == QLatin1String("bmp") && mask) picture = WithTransparentColour(picture, *mask);
  Align(pass);
  if (pass.measuring) {
    pass.lineHeight = std::max(pass.lineHeight, size.height());
  } else {
    pass.painter->drawImage(QPoint(pass.x, pass.y + pass.RecordedHeight(m_lineHeights) - size.height()), picture);
  }
  pass.x += size.width();
}

void CTooltipMarkup::ApplyTag(Pass& pass, const Tag& tag) {
  const QString& name = tag.name;
  auto count = [&]() {
    const int n = tag.value ? static_cast<int>(ParseNumber(*tag.value)) : 1;
    return n == 0 ? 1 : n;
  };
  auto colourOf = [&](int paletteIndex) {
    return tag.value ? ToQColor(ParseNumber(*tag.value) & 0xFFFFFF) : ToQColor(m_palette[paletteIndex]);
  };
  auto indexed = [&](int defaultIndex) -> std::optional<QColor> {
    const int index = tag.value ? static_cast<int>(ParseNumber(*tag.value)) : defaultIndex;
    if (index < 0 || index >= kPaletteSize) return std::nullopt;
    return ToQColor(m_palette[static_cast<std::size_t>(index)]);
  };
  bool fontChanged = false;
  if (name == QLatin1String("b")) {
    pass.font.setWeight(tag.closing ? m_defaultFont.weight()
                                    : static_cast<QFont::Weight>(std::min(2 * m_defaultFont.weight(), 900)));
    fontChanged = true;
  } else if (name == QLatin1String("i")) {
    pass.font.setItalic(!tag.closing);
    fontChanged = true;
  } else if (name == QLatin1String("u")) {
    pass.font.setUnderline(!tag.closing);
    fontChanged = true;
  } else if (name == QLatin1String("s")) {
    pass.font.setStrikeOut(!tag.closing);
    fontChanged = true;
  } else if (tag.closing) {
    if (name == QLatin1String("ct")) pass.textColour = ToQColor(m_palette[kDefaultTextColour]);
    if (name == QLatin1String("cb")) pass.backColour.reset();
    if (name == QLatin1String("al")) pass.alignment = Pass::Alignment::Left;
  } else if (name == QLatin1String("br")) {
    Break(pass, count());
  } else if (name == QLatin1String("t")) {
    Tab(pass, count());
  } else if (name == QLatin1String("ct")) {
    pass.textColour = colourOf(kDefaultTextColour);
  } else if (name == QLatin1String("cti")) {
    if (const auto colour = indexed(kDefaultTextColour)) pass.textColour = *colour;
  } else if (name == QLatin1String("cb")) {
    pass.backColour = colourOf(kDefaultBackColour);
  } else if (name == QLatin1String("cbi")) {
    if (const auto colour = indexed(kDefaultBackColour)) pass.backColour = *colour;
  } else if (name == QLatin1String("al") || name == QLatin1String("al_l")) {
    pass.alignment = Pass::Alignment::Left;
  } else if (name == QLatin1String("al_c")) {
    if (!pass.measuring) pass.alignment = Pass::Alignment::Centre;
  } else if (name == QLatin1String("al_r")) {
    if (!pass.measuring) pass.alignment = Pass::Alignment::Right;
  } else if (name == QLatin1String("hr")) {
    Rule(pass, tag);
  } else if (name == QLatin1String("icon") || name == QLatin1String("bmp")) {
    Picture(pass, tag);
  }
  // "img" and "ilst" name pictures that do not exist; other names have no effect.
  if (fontChanged && pass.painter != nullptr) pass.painter->setFont(pass.font);
}

QSize CTooltipMarkup::DrawMarkup(QPainter& painter, const QRect& rect, const QString& text, bool measureOnly) {
  if (measureOnly) {
    m_lineWidths.clear();
    m_lineHeights.clear();
  }
  if (text.isEmpty()) return {0, 0};
  const QFont previousFont = painter.font();
  const QPen previousPen = painter.pen();
  Pass pass;
  pass.painter = &painter;
  pass.area = rect;
  pass.measuring = measureOnly;
  pass.x = rect.left();
  pass.y = rect.top();
  pass.font = m_defaultFont;
  const QFontMetrics metrics(m_defaultFont);
  pass.baseHeight = metrics.height();
  pass.averageWidth = metrics.averageCharWidth();
  pass.lineHeight = pass.baseHeight;
  pass.textColour = painter.pen().color();
  painter.setFont(pass.font);

  QString run;
  const qsizetype size = text.size();
  for (qsizetype at = 0; at < size;) {
    const QChar c = text[at];
    if (c == QLatin1Char('\r')) {
      ++at;
      continue;
    }
    if (c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
      Run(pass, run);
      run.clear();
      ++at;
      if (c == QLatin1Char('\t')) {
        Tab(pass, 1);
      } else {
        Break(pass, 1);
      }
      continue;
    }
    if (c == QLatin1Char('<')) {
      if (at + 1 >= size || text[at + 1] == QLatin1Char('<')) {
        run += c;  // "<<" or a final "<" is the character itself
        at += at + 1 >= size ? 1 : 2;
        continue;
      }
      Run(pass, run);
      run.clear();
      ++at;
      ApplyTag(pass, ReadTag(text, at));
      continue;
    }
    run += c;
    ++at;
  }
  Run(pass, run);
  Break(pass, 1);  // the end of the text records the last line

  if (measureOnly) {
    for (std::size_t line = 0; line < m_lineWidths.size() && line < pass.percentSums.size(); ++line) {
      if (pass.percentSums[line] != 0) m_lineWidths[line] += MulDiv(pass.percentSums[line], pass.widest, 100);
    }
  }
  else {
    for (const int width : m_lineWidths) pass.widest = std::max(pass.widest, width);
  }
  painter.setFont(previousFont);
  painter.setPen(previousPen);
  return {pass.widest, pass.y - rect.top()};
}

}  // namespace controls
