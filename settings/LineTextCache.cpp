#include "settings/LineTextCache.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QStaticText>
#include <QtGui/QTextLayout>
#include <QtGui/QTextOption>
#include <QtCore/QRect>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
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
  // Every pixel of the line's glyphs drawn with its baseline's left end at (0, 0), and how far
  // past it a decoration or a position between pixels can reach; made on the first draw that
  // overruns its rectangle.
  std::optional<QRect> ink;
  int inkMargin = 0;
  // The line as the painter lays out a formatted line, for a draw that overruns its rectangle:
  // made on the first such draw.
  std::unique_ptr<QTextLayout> painterLayout;
  qreal layoutWidth = 0;  // the line's natural width, height and advance in that layout
  qreal layoutHeight = 0;
  qreal layoutAdvance = 0;
};

// The kept lines of one font, by their text: open addressing over a power of two of places, at
// most half of them used; -1 is a free place.
struct FontLines {
  QFont font;
  LineMetrics metrics;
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
    const QFontMetrics metrics(font);
    made->metrics = {metrics.height(), metrics.ascent(), metrics.descent()};
    fonts.insert(fonts.begin(), std::move(made));
    return *fonts.front();
  }
};

Lines& ThreadLines() {
  thread_local Lines lines;
  return lines;
}

Entry& Find(const QFont& font, std::string_view text) {
  Lines& lines = ThreadLines();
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

LineMetrics LineTextMetrics(const QFont& font) { return ThreadLines().Of(font).metrics; }

namespace {

// The pixels around a rectangle of the image a painter draws into, kept so that what is drawn
// over them can be taken back: cutting a drawing at the rectangle as the painter's own cut does,
// without the cut's cost (the painter sets up every cut line by line over the image's whole
// height). Only for a painter that draws straight into an image of its own, one device pixel to
// one pixel, moved by whole pixels.
class KeptSurround {
 public:
  KeptSurround(QPainter& painter, const QRect& rect, const QRect& reach) {
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image || painter.paintEngine() == nullptr ||
        painter.paintEngine()->type() != QPaintEngine::Raster) {
      return;
    }
    auto* image = static_cast<QImage*>(device);
    const QTransform transform = painter.deviceTransform();
    if (!image->isDetached() || image->devicePixelRatio() != 1.0 || image->depth() % 8 != 0 ||
        transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy())) {
      return;
    }
    const QPoint shift(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    m_image = image;
    m_rect = rect.translated(shift);
    m_reach = reach.translated(shift) & image->rect();
    m_pixelBytes = static_cast<std::size_t>(image->depth() / 8);
    if (m_reach.isEmpty()) return;
    const std::size_t rowBytes = static_cast<std::size_t>(m_reach.width()) * m_pixelBytes;
    // The thread's buffer grows to the largest surround kept and is reused.
    thread_local std::vector<uchar> buffer;
    if (buffer.size() < rowBytes * static_cast<std::size_t>(m_reach.height())) {
      buffer.resize(rowBytes * static_cast<std::size_t>(m_reach.height()));
    }
    m_kept = buffer.data();
    m_pixels = image->bits();
    m_lineBytes = static_cast<std::size_t>(image->bytesPerLine());
    for (int row = 0; row < m_reach.height(); ++row) {
      std::memcpy(m_kept + static_cast<std::size_t>(row) * rowBytes, PixelAt(m_reach.left(), m_reach.top() + row), rowBytes);
    }
  }
  bool Active() const { return m_image != nullptr; }

  // Puts back the kept pixels outside the rectangle.
  void Restore() {
    if (m_image == nullptr || m_reach.isEmpty()) return;
    const std::size_t rowBytes = static_cast<std::size_t>(m_reach.width()) * m_pixelBytes;
    const auto putBack = [&](int row, int from, int to) {  // the columns [from, to) of a row
      if (from >= to) return;
      const std::size_t skip = static_cast<std::size_t>(from - m_reach.left()) * m_pixelBytes;
      std::memcpy(PixelAt(from, m_reach.top() + row), m_kept + static_cast<std::size_t>(row) * rowBytes + skip,
                  static_cast<std::size_t>(to - from) * m_pixelBytes);
    };
    const int reachEnd = m_reach.left() + m_reach.width();
    for (int row = 0; row < m_reach.height(); ++row) {
      const int y = m_reach.top() + row;
      if (y < m_rect.top() || y > m_rect.bottom()) {
        putBack(row, m_reach.left(), reachEnd);
        continue;
      }
      putBack(row, m_reach.left(), std::min(reachEnd, m_rect.left()));
      putBack(row, std::max(m_reach.left(), m_rect.left() + m_rect.width()), reachEnd);
    }
  }

 private:
  uchar* PixelAt(int x, int y) const {
    return m_pixels + static_cast<std::size_t>(y) * m_lineBytes + static_cast<std::size_t>(x) * m_pixelBytes;
  }

  QImage* m_image = nullptr;
  QRect m_rect;
  QRect m_reach;
  std::size_t m_pixelBytes = 0;
  uchar* m_pixels = nullptr;
  std::size_t m_lineBytes = 0;
  uchar* m_kept = nullptr;  // the thread's buffer: one surround is kept at a time
};

const QStaticText& LayoutOf(Entry& entry, const QFont& font, std::string_view text) {
  if (entry.layout == nullptr) {
    entry.layout = std::make_unique<QStaticText>(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    entry.layout->setTextFormat(Qt::PlainText);
    entry.layout->prepare(QTransform(), font);
  }
  return *entry.layout;
}

// The layout of one line that QPainter::drawText(rect, flags, text) makes: left to right, aligned
// left (the line is placed afterwards), trailing spaces counted, one line as wide as can be.
void MakePainterLayout(Entry& entry, const QFont& font, std::string_view text) {
  if (entry.painterLayout != nullptr) return;
  entry.painterLayout =
      std::make_unique<QTextLayout>(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), font);
  QTextOption option;
  option.setAlignment(Qt::AlignLeft);
  option.setTextDirection(Qt::LeftToRight);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  QTextLayout& layout = *entry.painterLayout;
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) {
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    entry.layoutWidth = line.naturalTextWidth();
    entry.layoutHeight = line.ascent() + line.descent();
    entry.layoutAdvance = line.horizontalAdvance();
  }
  layout.endLayout();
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
  // Where a line of the given width and height starts in the rectangle.
  const auto left = [&](qreal width) {
    return rect.x() + ((alignment & Qt::AlignRight) != 0    ? rect.width() - width
                       : (alignment & Qt::AlignHCenter) != 0 ? (rect.width() - width) / 2
                                                             : 0.0);
  };
  const auto top = [&](qreal height) {
    return rect.y() + ((alignment & Qt::AlignBottom) != 0    ? rect.height() - height
                       : (alignment & Qt::AlignVCenter) != 0 ? (rect.height() - height) / 2
                                                             : 0.0);
  };
  if (entry.naturalWidth <= rect.width() && entry.naturalHeight <= rect.height()) {
    painter.drawStaticText(QPointF(left(entry.naturalWidth), top(entry.naturalHeight)), LayoutOf(entry, font, text));
    return true;
  }
  // A line that does not fit is drawn as the painter draws it, from the layout it would make (a
  // kept layout draws decorations its own way), and cut at the rectangle where the painter cuts
  // it: where the line's box overruns the rectangle.
  MakePainterLayout(entry, font, text);
  const QPointF at(left(entry.layoutAdvance), top(entry.layoutHeight));
  if (QRectF(rect).contains(QRectF(left(entry.layoutWidth), at.y(), entry.layoutWidth, entry.layoutHeight))) {
    entry.painterLayout->draw(&painter, at);
    return true;
  }
  // Drawn whole where the pixels it can reach around the rectangle can be put back afterwards
  // (its ink, its box, and a margin for decorations and for a place between pixels), else
  // through the painter's own cut.
  if (!entry.ink) {
    const QFontMetrics metrics(font);
    entry.ink = metrics.boundingRect(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    entry.inkMargin = 2 + 2 * metrics.lineWidth() + std::abs(metrics.underlinePos());
  }
  const int x = static_cast<int>(std::floor(at.x()));
  const int y = static_cast<int>(std::floor(at.y()));
  const QRect box(x, y, static_cast<int>(std::ceil(std::max(entry.layoutWidth, entry.layoutAdvance))) + 1,
                  static_cast<int>(std::ceil(entry.layoutHeight)) + 1);
  const int margin = entry.inkMargin;
  KeptSurround kept(painter, rect,
                    box.united(entry.ink->translated(x, y + entry.ascent)).adjusted(-margin, -margin, margin, margin));
  if (kept.Active()) {
    entry.painterLayout->draw(&painter, at);
    kept.Restore();
    return true;
  }
  painter.save();
  painter.setClipRect(QRectF(rect), Qt::IntersectClip);
  entry.painterLayout->draw(&painter, at);
  painter.restore();
  return true;
}

}  // namespace settings
