#include "settings/LineTextCache.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QStaticText>
#include <QtCore/QRect>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace settings {
namespace {

// More entries than a screen of tables shows; past it the kept layouts are dropped and built anew.
constexpr std::size_t kMostEntries = 8192;

struct Entry {
  std::string text;
  std::size_t hash = 0;  // of the text
  int width = 0;
  int ascent = 0;
  qreal naturalWidth = 0;  // as the painter's layout measures the line
  qreal naturalHeight = 0;
  std::unique_ptr<QStaticText> layout;  // made on the first draw
};

// The kept lines of one font, by their text: open addressing over a power of two of places, at
// most half of them used; -1 is a free place.
struct FontLines {
  QFont font;
  std::vector<Entry> entries;
  std::vector<std::int32_t> places = std::vector<std::int32_t>(64, -1);

  Entry* Find(std::string_view text, std::size_t hash) {
    const std::size_t mask = places.size() - 1;
    for (std::size_t at = hash & mask; places[at] >= 0; at = (at + 1) & mask) {
      Entry& entry = entries[static_cast<std::size_t>(places[at])];
      if (entry.hash == hash && entry.text == text) return &entry;
    }
    return nullptr;
  }
  Entry& Add(Entry entry) {
    if (2 * (entries.size() + 1) > places.size()) {
      places.assign(places.size() * 2, -1);
      for (std::size_t i = 0; i < entries.size(); ++i) Place(entries[i].hash, i);
    }
    Place(entry.hash, entries.size());
    entries.push_back(std::move(entry));
    return entries.back();
  }
  void Place(std::size_t hash, std::size_t index) {
    const std::size_t mask = places.size() - 1;
    std::size_t at = hash & mask;
    while (places[at] >= 0) at = (at + 1) & mask;
    places[at] = static_cast<std::int32_t>(index);
  }
};

// The fonts of the calling thread, the one looked up last first: a paint asks for a few fonts
// in turn, so a font is found at once without hashing it.
struct Lines {
  std::vector<std::unique_ptr<FontLines>> fonts;
  std::size_t count = 0;  // entries of every font

  FontLines& Of(const QFont& font) {
    for (std::size_t i = 0; i < fonts.size(); ++i) {
      if (fonts[i]->font == font) {
        if (i != 0) std::rotate(fonts.begin(), fonts.begin() + static_cast<std::ptrdiff_t>(i),
                                fonts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return *fonts.front();
      }
    }
    auto made = std::make_unique<FontLines>();
    made->font = font;
    fonts.insert(fonts.begin(), std::move(made));
    return *fonts.front();
  }
};

Entry& Find(const QFont& font, std::string_view text) {
  thread_local Lines lines;
  const std::size_t hash = std::hash<std::string_view>()(text);
  if (Entry* found = lines.Of(font).Find(text, hash)) return *found;
  if (lines.count >= kMostEntries) {
    lines.fonts.clear();
    lines.count = 0;
  }
  const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics(font);
  Entry entry;
  entry.text = std::string(text);
  entry.hash = hash;
  entry.width = metrics.horizontalAdvance(string);
  entry.ascent = metrics.ascent();
  const QFontMetricsF exact(font);
  entry.naturalWidth = exact.horizontalAdvance(string);
  entry.naturalHeight = exact.ascent() + exact.descent();
  ++lines.count;
  return lines.Of(font).Add(std::move(entry));
}

}  // namespace

int LineTextWidth(const QFont& font, std::string_view text) {
  if (text.empty()) return 0;
  return Find(font, text).width;
}

namespace {

const QStaticText& LayoutOf(Entry& entry, const QFont& font, std::string_view text) {
  if (entry.layout == nullptr) {
    entry.layout = std::make_unique<QStaticText>(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    entry.layout->setTextFormat(Qt::PlainText);
    entry.layout->prepare(QTransform(), font);
  }
  return *entry.layout;
}

}  // namespace

void DrawLineText(QPainter& painter, int x, int baseline, std::string_view text) {
  if (text.empty()) return;
  const QFont& font = painter.font();
  Entry& entry = Find(font, text);
  painter.drawStaticText(QPointF(x, baseline - entry.ascent), LayoutOf(entry, font, text));
}

bool DrawLineTextIn(QPainter& painter, const QRect& rect, int alignment, std::string_view text) {
  if (text.empty() || text.find_first_of("\t\r\n") != std::string_view::npos) return false;
  const QFont& font = painter.font();
  Entry& entry = Find(font, text);
  // A line that does not fit is placed as one that fits and cut at the rectangle, as the
  // painter cuts it (a number's decimals often overrun their piece by part of a pixel).
  const bool fits = entry.naturalWidth <= rect.width() && entry.naturalHeight <= rect.height();
  qreal x = rect.x();
  qreal y = rect.y();
  if ((alignment & Qt::AlignRight) != 0) {
    x += rect.width() - entry.naturalWidth;
  } else if ((alignment & Qt::AlignHCenter) != 0) {
    x += (rect.width() - entry.naturalWidth) / 2;
  }
  if ((alignment & Qt::AlignBottom) != 0) {
    y += rect.height() - entry.naturalHeight;
  } else if ((alignment & Qt::AlignVCenter) != 0) {
    y += (rect.height() - entry.naturalHeight) / 2;
  }
  if (!fits) {
    painter.save();
    painter.setClipRect(QRectF(rect), Qt::IntersectClip);
  }
  painter.drawStaticText(QPointF(x, y), LayoutOf(entry, font, text));
  if (!fits) painter.restore();
  return true;
}

}  // namespace settings
