#include "settings/LineTextCache.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QStaticText>
#include <QtCore/QRect>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace settings {
namespace {

// More entries than a screen of tables shows; past it the kept layouts are dropped and built anew.
constexpr std::size_t kMostEntries = 8192;

struct KeyView {
  const QFont* font;
  std::string_view text;
};

struct Key {
  QFont font;
  std::string text;
};

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(const KeyView& key) const noexcept {
    return qHash(*key.font) ^ (std::hash<std::string_view>()(key.text) * 31);
  }
  std::size_t operator()(const Key& key) const noexcept { return (*this)(KeyView{&key.font, key.text}); }
};

struct KeyEqual {
  using is_transparent = void;
  static bool Same(const QFont& a, std::string_view at, const QFont& b, std::string_view bt) {
    return at == bt && a == b;
  }
  bool operator()(const Key& a, const Key& b) const { return Same(a.font, a.text, b.font, b.text); }
  bool operator()(const KeyView& a, const Key& b) const { return Same(*a.font, a.text, b.font, b.text); }
  bool operator()(const Key& a, const KeyView& b) const { return Same(a.font, a.text, *b.font, b.text); }
};

struct Entry {
  int width = 0;
  int ascent = 0;
  qreal naturalWidth = 0;  // as the painter's layout measures the line
  qreal naturalHeight = 0;
  std::unique_ptr<QStaticText> layout;  // made on the first draw
};

Entry& Find(const QFont& font, std::string_view text) {
  thread_local std::unordered_map<Key, Entry, KeyHash, KeyEqual> entries;
  const auto found = entries.find(KeyView{&font, text});
  if (found != entries.end()) return found->second;
  if (entries.size() >= kMostEntries) entries.clear();
  const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics(font);
  Entry entry;
  entry.width = metrics.horizontalAdvance(string);
  entry.ascent = metrics.ascent();
  const QFontMetricsF exact(font);
  entry.naturalWidth = exact.horizontalAdvance(string);
  entry.naturalHeight = exact.ascent() + exact.descent();
  return entries.emplace(Key{font, std::string(text)}, std::move(entry)).first->second;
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
  if (entry.naturalWidth > rect.width() || entry.naturalHeight > rect.height()) return false;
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
  painter.drawStaticText(QPointF(x, y), LayoutOf(entry, font, text));
  return true;
}

}  // namespace settings
