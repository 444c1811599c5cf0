#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>

#include "controls/TooltipMarkup.h"
#include "tests/controls/Pictures.h"

using controls::CTooltipMarkup;

namespace {

class Markup : public testing::Test {
 protected:
  void SetUp() override {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    markup.SetDefaultFont(font);
    base = QFontMetrics(font).height();
    average = QFontMetrics(font).averageCharWidth();
  }

  QSize Measure(const QString& text) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    return markup.DrawMarkup(painter, QRect(0, 0, 0, 0), text, true);
  }

  // Measures, then draws into a picture as wide as the text (or `width`).
  QImage Draw(const QString& text, int width = 0) {
    const QSize size = Measure(text);
    const QRect area(0, 0, width > 0 ? width : size.width(), size.height());
    return testpictures::Paint(area.size().expandedTo(QSize(1, 1)), [&](QPainter& painter) {
      painter.setPen(Qt::black);
      markup.DrawMarkup(painter, area, text, false);
    });
  }

  int Width(const QString& run, bool bold = false) {
    QFont font = markup.DefaultFont();
    if (bold) font.setWeight(static_cast<QFont::Weight>(std::min(2 * font.weight(), 900)));
    return QFontMetrics(font).horizontalAdvance(run);
  }

  CTooltipMarkup markup;
  int base = 0;
  int average = 0;
};

TEST_F(Markup, TitleRuleAndBodyLayOutAsThreeLines) {
  const QString text = QStringLiteral("<b><al_c>%1</b></al><br><hr=100%><br>%2")
                           .arg(QStringLiteral("预警"), QStringLiteral("600000 浦发银行 现价突破 10.50"));
  const QSize size = Measure(text);
  const int title = Width(QStringLiteral("预警"), true);
  const int body = Width(QStringLiteral("600000 浦发银行 现价突破 10.50"));
  // The rule does not widen the text: the widest line is the body.
  EXPECT_EQ(size.width(), std::max(title, body));
  EXPECT_EQ(size.height(), 3 * base);
  ASSERT_EQ(markup.LineWidths().size(), 3u);
  EXPECT_EQ(markup.LineWidths()[0], title);
  EXPECT_EQ(markup.LineWidths()[1], size.width());  // the full-width rule, counted for alignment
  EXPECT_EQ(markup.LineWidths()[2], body);

  const QImage picture = Draw(text);
  testpictures::Keep(picture.scaled(picture.size() * 3), "markup-title-rule-body");
  // The rule runs across the whole width at the middle of the second line.
  const int ruleY = base + base / 2;
  EXPECT_EQ(testpictures::At(picture, 0, ruleY), controls::Rgb(0, 0, 0));
  EXPECT_EQ(testpictures::At(picture, size.width() - 1, ruleY), controls::Rgb(0, 0, 0));
  // The title is centred: nothing drawn in its row left of the centred run.
  const int titleLeft = (size.width() - title) / 2;
  for (int x = 0; x < titleLeft - 1; ++x) {
    for (int y = 0; y < base; ++y) ASSERT_EQ(testpictures::At(picture, x, y), controls::Rgb(255, 255, 255));
  }
}

TEST_F(Markup, CharactersTabsAndBreaksMeasureLikeTheirTags) {
  struct Row {
    QString a;
    QString b;
  };
  const Row same[] = {
      {QStringLiteral("x\ty"), QStringLiteral("x<t>y")},
      {QStringLiteral("x\ny"), QStringLiteral("x<br>y")},
      {QStringLiteral("x\r\ny"), QStringLiteral("x<br>y")},
      {QStringLiteral("<b><b>粗体</b>"), QStringLiteral("<b>粗体</b>")},  // two bolds are one bold
      {QStringLiteral("<B>粗体</B>"), QStringLiteral("<b>粗体</b>")},    // capitals act alike
      {QStringLiteral("a<unknown=5>b<foo>c"), QStringLiteral("abc")},    // unknown tags draw nothing
      {QStringLiteral("a<img=x cx=3>b<ilst=2>c"), QStringLiteral("abc")},
      {QStringLiteral("a<ct=0xff>b</ct>c"), QStringLiteral("abc")},
  };
  for (const Row& row : same) {
    SCOPED_TRACE(row.a.toStdString());
    const QSize a = Measure(row.a);
    const std::vector<int> linesA = markup.LineWidths();
    const QSize b = Measure(row.b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(linesA, markup.LineWidths());
  }
  // "<<" is one "<"; a final "<" is itself.
  EXPECT_EQ(Measure(QStringLiteral("a<<b")).width(), Width(QStringLiteral("a<b")));
  EXPECT_EQ(Measure(QStringLiteral("ab<")).width(), Width(QStringLiteral("ab<")));
  EXPECT_EQ(Measure(QString()), QSize(0, 0));
  // A tab goes to the next stop of four average characters.
  EXPECT_EQ(Measure(QStringLiteral("<t=2>")).width(), 8 * average);
}

TEST_F(Markup, BreakCountsAdvanceLinesButRecordOne) {
  const QSize size = Measure(QStringLiteral("a<br=3>b"));
  EXPECT_EQ(size.height(), 4 * base);
  EXPECT_EQ(markup.LineWidths().size(), 2u);
  EXPECT_EQ(Measure(QStringLiteral("a<br=0>b")).height(), 2 * base);
}

TEST_F(Markup, RulesTakePixelsOrAShareOfTheText) {
  EXPECT_EQ(Measure(QStringLiteral("<hr>")).width(), 100);
  EXPECT_EQ(Measure(QStringLiteral("<hr=40>")).width(), 40);
  const int body = Width(QStringLiteral("一二三四五六七八"));
  const QString half = QStringLiteral("一二三四五六七八<br><hr=50%>");
  EXPECT_EQ(Measure(half).width(), body);
  const QImage picture = Draw(half, body);
  const int y = base + base / 2;
  EXPECT_EQ(testpictures::At(picture, body / 2 - 1, y), controls::Rgb(0, 0, 0));
  EXPECT_EQ(testpictures::At(picture, body / 2 + 1, y), controls::Rgb(255, 255, 255));
}

TEST_F(Markup, ColourTagsUseValuesAndPaletteEntries) {
  struct Row {
    QString text;
    QColor colour;  // of the "W" after the tags
  };
  markup.GetPalette()[17] = controls::Rgb(0, 128, 0);
  markup.GetPalette()[11] = controls::Rgb(255, 0, 0);
  const Row rows[] = {
      {QStringLiteral("<ct=0x0000FF>W"), QColor(255, 0, 0)},
      {QStringLiteral("<ct=0x0000FF>x</ct>W"), QColor(0, 128, 0)},  // closing goes to palette 17
      {QStringLiteral("<cti=11>W"), QColor(255, 0, 0)},
      {QStringLiteral("<cti=30>W"), QColor(0, 0, 0)},  // no such entry: unchanged
      {QStringLiteral("<ct>W"), QColor(0, 128, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.toStdString());
    QFont big = markup.DefaultFont();
    big.setPixelSize(24);
    markup.SetDefaultFont(big);
    const QImage picture = Draw(row.text);
    // The darkest-looking pixel of the last character carries the text colour.
    const int from = picture.width() - Width(QStringLiteral("W"));
    bool found = false;
    for (int x = from; x < picture.width() && !found; ++x) {
      for (int y = 0; y < picture.height() && !found; ++y) found = QColor(picture.pixel(x, y)) == row.colour;
    }
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(CTooltipMarkup::ParseNumber(QStringLiteral("0x1F")), 31u);
  EXPECT_EQ(CTooltipMarkup::ParseNumber(QStringLiteral("017")), 15u);
  EXPECT_EQ(CTooltipMarkup::ParseNumber(QStringLiteral("42px")), 42u);
  EXPECT_EQ(CTooltipMarkup::ParseNumber(QStringLiteral("09")), 0u);
}

}  // namespace
