// The drawing helpers, painted into images.

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <string>

#include "settings/CSysConfig.h"
#include "settings/DrawHelpers.h"
#include "settings/LineTextCache.h"

namespace settings {
namespace {

class DrawTest : public testing::Test {
 protected:
  DrawTest() : m_image(200, 60, QImage::Format_RGB32) { m_image.fill(Qt::black); }
  QRgb At(int x, int y) const { return m_image.pixel(x, y); }
  QImage m_image;
};

TEST_F(DrawTest, SplitNumberStartsWhereItsPiecesFit) {
  QPainter painter(&m_image);
  QFont small = painter.font();
  small.setPixelSize(8);
  const QRect rect(0, 0, 200, 30);
  const std::uint32_t right = text_format::kRight | text_format::kSingleLine;
  const int split = DrawSplitNumber(painter, "12.34%", -1, rect, right, &small, false);
  const QSize size = MeasureSplitNumber(painter, "12.34%", -1, &small);
  const int percent = QFontMetrics(painter.font()).horizontalAdvance("%");
  EXPECT_EQ(split, 200 - size.width() - percent);
  const int whole = DrawSplitNumber(painter, "1234", -1, rect, right, &small, false);
  EXPECT_EQ(whole, 200 - QFontMetrics(painter.font()).horizontalAdvance("1234"));
  // Without the single-line flag or a fraction font the text is drawn whole.
  EXPECT_EQ(DrawSplitNumber(painter, "12.34", -1, rect, text_format::kRight, &small, false),
            200 - QFontMetrics(painter.font()).horizontalAdvance("12.34"));
  EXPECT_EQ(DrawSplitNumber(painter, "12.34", -1, rect, text_format::kLeft | text_format::kSingleLine, &small, true), 0);
  // A text wider than the rectangle never starts left of it.
  EXPECT_EQ(DrawSplitNumber(painter, "123456789012345678901234567890", -1, QRect(10, 0, 20, 30), right, &small, false), 10);
  // Every form leaves the painter in the font it had.
  const QFont before = painter.font();
  for (const char* text : {"12.34", "-5.60%", "7", "0.5"}) {
    for (const bool textOut : {false, true}) {
      DrawSplitNumber(painter, text, -1, rect, right, &small, textOut);
      EXPECT_EQ(painter.font(), before) << text << " " << textOut;
      EXPECT_EQ(painter.font().pixelSize(), before.pixelSize()) << text << " " << textOut;
    }
  }
}

TEST_F(DrawTest, TrendMarksPointTheirWay) {
  {
    QPainter painter(&m_image);
    DrawTrendMark(painter, QRect(10, 10, 10, 10), MakeColorRef(255, 0, 0), TrendMarkStyle(0, true));
    DrawTrendMark(painter, QRect(30, 10, 10, 10), MakeColorRef(0, 255, 0), TrendMarkStyle(0, false));
    DrawTrendMark(painter, QRect(50, 10, 10, 10), MakeColorRef(0, 0, 255), TrendMarkStyle(4, false));
  }
  EXPECT_EQ(At(14, 11), qRgb(255, 0, 0));  // rising: the apex at the top, the base at y + 8
  EXPECT_EQ(At(14, 9), qRgb(0, 0, 0));
  EXPECT_EQ(At(14, 17), qRgb(255, 0, 0));
  EXPECT_EQ(At(14, 19), qRgb(0, 0, 0));
  EXPECT_EQ(At(34, 12), qRgb(0, 255, 0));  // falling: the base at y + 2, the apex below
  EXPECT_EQ(At(34, 19), qRgb(0, 255, 0));
  EXPECT_EQ(At(34, 11), qRgb(0, 0, 0));
  EXPECT_EQ(At(55, 15), qRgb(0, 0, 0));    // a falling box draws nothing
}

TEST_F(DrawTest, GradientsAndSignedText) {
  {
    QPainter painter(&m_image);
    GradientFillRect(painter, QRect(0, 0, 1, 5), MakeColorRef(10, 20, 30), MakeColorRef(200, 200, 200), true);
    GradientFillRect(painter, QRect(-5, 10, 20, 5), MakeColorRef(255, 255, 255), 0, true);
    GradientFillRect(painter, QRect(100, 0, 4, 4), MakeColorRef(0, 0, 0), MakeColorRef(100, 0, 0), true);
    DrawGradientLines(painter, QRect(120, 0, 10, 10), 0, static_cast<float>(MakeColorRef(0, 0, 100)),
                      MakeColorRef(0, 0, 200), nullptr);
    const QRect clip(150, 5, 10, 2);
    DrawGradientLines(painter, QRect(150, 0, 10, 10), 0, static_cast<float>(MakeColorRef(0, 0, 100)),
                      MakeColorRef(0, 0, 200), &clip);
  }
  EXPECT_EQ(At(0, 2), qRgb(10, 20, 30));
  EXPECT_EQ(At(3, 12), qRgb(0, 0, 0));     // a negative start paints nothing
  EXPECT_EQ(At(103, 1), qRgb(75, 0, 0));   // 0 + 3 * 100 / 4
  EXPECT_EQ(At(125, 0), qRgb(0, 0, 200));
  EXPECT_EQ(At(125, 9), qRgb(0, 0, 110));
  EXPECT_EQ(At(155, 5), At(125, 5));       // a clipped part matches the whole gradient
  EXPECT_EQ(At(155, 4), qRgb(0, 0, 0));

  CSysConfig config;
  config.LoadDefaults();
  QImage text(200, 40, QImage::Format_RGB32);
  text.fill(Qt::black);
  QPainter painter(&text);
  SignedTextOptions options;
  const int width = DrawSignedText(painter, config, "+1.23", 20, 5, options);
  EXPECT_EQ(width, QFontMetrics(painter.font()).horizontalAdvance("1.23"));
  EXPECT_EQ(DrawSignedText(painter, config, "", 20, 5, options), 0);
  options.keepSign = true;
  options.drawMark = false;
  EXPECT_EQ(DrawSignedText(painter, config, "-1", 20, 5, options), QFontMetrics(painter.font()).horizontalAdvance("-1"));
  painter.end();
  bool sawRising = false;
  for (int x = 10; x < 20 && !sawRising; ++x) {
    for (int y = 0; y < 40; ++y) sawRising = sawRising || text.pixel(x, y) == qRgb(255, 60, 60);
  }
  EXPECT_TRUE(sawRising);  // the mark in the rising colour, left of the text
}

}  // namespace
}  // namespace settings

namespace settings {
namespace {

// Kept layouts draw and measure as the painter does without them: for several fonts and texts
// (digits, signs, Chinese, one character), drawn twice so that the second draw comes from what
// was kept, with a font changed between the draws.
TEST(LineTextCacheTest, KeptLayoutsDrawAndMeasureAsThePainterDoes) {
  QFont plain;
  plain.setPixelSize(14);
  QFont bold = plain;
  bold.setBold(true);
  QFont small = plain;
  small.setPixelSize(9);
  const char* texts[] = {"-12.34", "+5.67", "浦发银行", "1", "0.00%", "成交量 12345"};
  for (const QFont* font : {&plain, &bold, &small}) {
    for (const char* text : texts) {
      const QString string = QString::fromUtf8(text);
      EXPECT_EQ(LineTextWidth(*font, text), QFontMetrics(*font).horizontalAdvance(string)) << text;
      const LineMetrics kept = LineTextMetrics(*font);
      const QFontMetrics metrics(*font);
      EXPECT_EQ(kept.height, metrics.height()) << font->pixelSize();
      EXPECT_EQ(kept.ascent, metrics.ascent()) << font->pixelSize();
      EXPECT_EQ(kept.descent, metrics.descent()) << font->pixelSize();
      QImage expected(160, 30, QImage::Format_RGB32);
      expected.fill(Qt::black);
      {
        QPainter painter(&expected);
        painter.setFont(*font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(7, 20), string);
      }
      for (int pass = 0; pass < 2; ++pass) {
        QImage kept(160, 30, QImage::Format_RGB32);
        kept.fill(Qt::black);
        {
          QPainter painter(&kept);
          painter.setFont(*font);
          painter.setPen(Qt::white);
          DrawLineText(painter, 7, 20, text);
        }
        EXPECT_EQ(kept, expected) << text << " pass " << pass;
      }
    }
  }
  EXPECT_EQ(LineTextWidth(plain, ""), 0);
}

// Widths stay those of the painter's metrics as the kept lines grow past their first room and
// past the most that are kept (when they are dropped and measured anew), in two fonts in turn and
// in a copy of a font that is another object of the same value.
TEST(LineTextCacheTest, ManyLinesInSeveralFontsMeasureAsThePainterDoes) {
  QFont plain;
  plain.setPixelSize(14);
  QFont small = plain;
  small.setPixelSize(9);
  QFont same;
  same.setPixelSize(14);
  const auto text = [](int i) { return std::to_string(i) + "." + std::to_string(i % 100); };
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 9000; i += round == 0 ? 1 : 7) {
      const QFont& font = i % 3 == 0 ? small : (i % 3 == 1 ? plain : same);
      const std::string line = text(i);
      ASSERT_EQ(LineTextWidth(font, line), QFontMetrics(font).horizontalAdvance(QString::fromStdString(line)))
          << line << " round " << round;
    }
  }
}

// A single line is placed as the painter places it in the rectangle, and cut where it overruns it:
// every alignment, even and odd spare room both ways, a rectangle narrower or lower than the line
// by part of a pixel (its rounded advance) and by several, three fonts.
TEST(LineTextCacheTest, FormattedSingleLinesLandWhereThePainterPutsThem) {
  QFont plain;
  plain.setPixelSize(14);
  QFont small = plain;
  small.setPixelSize(9);
  QFont large = plain;
  large.setPixelSize(21);
  large.setBold(true);
  const std::uint32_t horizontal[] = {text_format::kLeft, text_format::kCenter, text_format::kRight};
  const std::uint32_t vertical[] = {0, text_format::kVCenter, text_format::kBottom};
  for (const QFont* font : {&plain, &small, &large}) {
    for (const char* text : {"-12.34", "浦发银行", "7", "40"}) {
      const QFontMetrics metrics(*font);
      const int width = metrics.horizontalAdvance(QString::fromUtf8(text));
      for (const int spareX : {-5, -1, 0, 1, 6, 7}) {
        for (const int spareY : {-4, -1, 0, 1, 4, 5}) {
          const QRect rect(3, 2, width + spareX, metrics.ascent() + metrics.descent() + spareY);
          for (const std::uint32_t h : horizontal) {
            for (const std::uint32_t v : vertical) {
              const std::uint32_t format = h | v | text_format::kSingleLine;
              QImage expected(rect.right() + 8, rect.bottom() + 8, QImage::Format_RGB32);
              expected.fill(Qt::black);
              QImage drawn = expected;
              {
                QPainter painter(&expected);
                painter.setFont(*font);
                painter.setPen(Qt::white);
                int flags = Qt::TextSingleLine;
                flags |= h == text_format::kCenter ? Qt::AlignHCenter : (h == text_format::kRight ? Qt::AlignRight : Qt::AlignLeft);
                flags |= v == text_format::kVCenter ? Qt::AlignVCenter : (v == text_format::kBottom ? Qt::AlignBottom : Qt::AlignTop);
                painter.drawText(rect, flags, QString::fromUtf8(text));
              }
              {
                QPainter painter(&drawn);
                painter.setFont(*font);
                painter.setPen(Qt::white);
                DrawFormattedText(painter, rect, text, format);
              }
              EXPECT_EQ(drawn, expected) << text << " size " << font->pixelSize() << " spare " << spareX << "," << spareY
                                         << " format " << format;
            }
          }
        }
      }
    }
  }
}

// A line that overruns its rectangle is cut as the painter cuts it, whatever lies around the
// rectangle and however the painter is set: over a patterned image, in five fonts (one of them
// underlined, one slanted), aligned three ways, by a painter moved by whole pixels, by part of a
// pixel and with a cut of its own.
TEST(LineTextCacheTest, OverrunningLinesAreCutAsThePainterCutsThem) {
  QFont plain;
  plain.setPixelSize(14);
  QFont small;
  small.setPixelSize(9);
  QFont underlined = small;
  underlined.setUnderline(true);
  QFont bold;
  bold.setPixelSize(21);
  bold.setBold(true);
  QFont slanted = plain;
  slanted.setItalic(true);
  struct Setup {
    const char* name;
    QPointF shift;
    bool ownCut;
  };
  const Setup setups[] = {{"as it is", {0, 0}, false},
                          {"moved by whole pixels", {3, 2}, false},
                          {"moved by half a pixel", {0.5, 0}, false},
                          {"with a cut of its own", {0, 0}, true}};
  const auto pattern = [](QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, ((x + y) * 11) % 256));
    }
  };
  for (const QFont* font : {&small, &underlined, &bold, &plain, &slanted}) {
    for (const char* text : {"40", "-12.34", "浦发银行"}) {
      const QFontMetrics metrics(*font);
      const QFontMetricsF exact(*font);
      const int width = metrics.horizontalAdvance(QString::fromUtf8(text));
      for (const int spareX : {-4, 0}) {
        for (const int spareY : {-3, 0}) {
          const QRect rect(6, 5, width + spareX, metrics.ascent() + metrics.descent() + spareY);
          // (A slanted line that fits is drawn from its kept layout.)
          if (font == &slanted && exact.horizontalAdvance(QString::fromUtf8(text)) <= rect.width() &&
              exact.ascent() + exact.descent() <= rect.height()) {
            continue;
          }
          for (const int flags : {Qt::AlignLeft | Qt::AlignTop, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignBottom}) {
            for (const Setup& setup : setups) {
              QImage expected(rect.right() + 16, rect.bottom() + 16, QImage::Format_RGB32);
              pattern(expected);
              QImage drawn = expected;
              const auto prepare = [&](QPainter& painter) {
                painter.setFont(*font);
                painter.setPen(QColor(250, 240, 10));
                painter.translate(setup.shift);
                if (setup.ownCut) painter.setClipRect(QRect(rect.x() + 2, 0, rect.width(), rect.bottom() + 3));
              };
              {
                QPainter painter(&expected);
                prepare(painter);
                painter.drawText(rect, flags | Qt::TextSingleLine, QString::fromUtf8(text));
              }
              {
                QPainter painter(&drawn);
                prepare(painter);
                std::uint32_t format = text_format::kSingleLine;
                format |= (flags & Qt::AlignRight) != 0 ? text_format::kRight : (flags & Qt::AlignHCenter) != 0 ? text_format::kCenter : text_format::kLeft;
                format |= (flags & Qt::AlignBottom) != 0 ? text_format::kBottom : (flags & Qt::AlignVCenter) != 0 ? text_format::kVCenter : 0;
                DrawFormattedText(painter, rect, text, format);
              }
              EXPECT_EQ(drawn, expected) << text << " size " << font->pixelSize() << " spare " << spareX << "," << spareY
                                         << " flags " << flags << " " << setup.name;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace settings
