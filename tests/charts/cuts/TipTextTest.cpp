// The axis labels of the cross cursor: where a label places itself against its anchor (flipping
// near the edges), what it paints and erases, the pen of its edges, and the cut's two labels
// following the cursor.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "charts/cuts/CDrawTipText.h"
#include "tests/charts/cuts/CutFixture.h"
#include "tests/controls/Pictures.h"

namespace {

using charts::CDrawTipText;

class TipTextTest : public ::testing::Test, public cutfixture::CutViewFixture {
 protected:
  // Paints the label on a black picture of the view's logical size.
  static QImage Painted(CDrawTipText& label) {
    QImage picture(640, 440, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    charts::CChartDC dc(painter);
    label.OnDraw(dc, picture.rect());
    painter.end();
    return picture;
  }
  static int Coloured(const QImage& picture, QColor colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == colour;
    }
    return count;
  }
};

TEST_F(TipTextTest, ALabelStaysInsideItsAnchorAndFlipsNearTheEdges) {
  const QRect box = CDrawTipText::PlaceBox(charts::kTipTimeLabel, "09:45", QRect(100, 300, 400, 20));
  ASSERT_FALSE(box.isEmpty());
  const int width = box.width(), height = box.height();
  const struct {
    std::uint32_t style;
    QRect anchor;
    QRect expected;
    const char* why;
  } cases[] = {
      {charts::kTipTimeLabel, QRect(100, 300, 400, 20), QRect(100, 300, width, height), "room on the right"},
      {charts::kTipTimeLabel, QRect(480, 300, width - 1, 20), QRect(480 - width, 300, width, height),
       "one pixel short: left of the anchor"},
      {charts::kTipTimeLabel, QRect(480, 300, width, 20), QRect(480, 300, width, height), "exactly fits"},
      {charts::kTipTimeLabel | charts::kTipAlignRight, QRect(100, 300, 400, 20),
       QRect(500 - width, 300, width, height), "right edge at the anchor's right edge"},
      {charts::kTipValueLabel, QRect(560, 100, 40, 200), QRect(560, 100, 40, height), "spans the anchor's width"},
      {charts::kTipValueLabel, QRect(560, 290, 40, height), QRect(560, 290, 40, height), "just fits above the bottom"},
      {charts::kTipValueLabel, QRect(560, 295, 40, height - 1), QRect(560, 295 - height, 40, height),
       "at the bottom: above its anchor"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CDrawTipText::PlaceBox(c.style, "09:45", c.anchor), c.expected) << c.why;
  }
  EXPECT_TRUE(CDrawTipText::PlaceBox(charts::kTipValueLabel, "", QRect(0, 0, 50, 50)).isEmpty());
}

TEST_F(TipTextTest, AnEmptyLabelPaintsNothingButErasingStillCoversItsLastBox) {
  CDrawTipText label{QRect()};
  label.AddStyle(charts::kTipValueLabel);
  label.SetView(&view);
  label.text = "12.34";
  view.Forget();
  EXPECT_TRUE(label.SetRectInView(QRect(560, 100, 40, 200), &view));
  const QRect shown = label.GetObjectRect();
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_FALSE(view.restored.empty()) << "the view repaints the new box";
  const QImage painted = Painted(label);
  EXPECT_GT(Coloured(painted, QColor(0, 0, 255)), 0) << "white text on blue";
  EXPECT_GT(Coloured(painted, Qt::white), 0);

  label.text.clear();
  EXPECT_EQ(Coloured(Painted(label), QColor(0, 0, 255)), 0) << "no text, no box";
  view.Forget();
  EXPECT_FALSE(label.SetRectInView(QRect(), nullptr));
  ASSERT_EQ(view.restored.size(), 1u);
  QRect device = shown;
  view.LogicalToDeviceRect(device);
  EXPECT_TRUE(view.restored.front().contains(device)) << "the erase covers the last box";

  // A label without a view has nothing to erase from.
  CDrawTipText alone{QRect()};
  EXPECT_FALSE(alone.SetRectInView(QRect(), nullptr));
}

TEST_F(TipTextTest, TheEdgesTakeTheWidthOfTheFramePen) {
  settings::CColorItem& edge = settings::GetSysConfig()->Color(21);
  const settings::CColorItem saved = edge;
  edge.colour = settings::MakeColorRef(255, 0, 0);
  edge.penStyle = 0;
  const auto edgeRows = [&](int width) {
    edge.penWidth = width;
    CDrawTipText label{QRect()};
    label.AddStyle(charts::kTipValueLabel);
    label.text = "12.34";
    label.SetAnchor(QRect(560, 100, 40, 200));
    const QImage picture = Painted(label);
    // Red rows in the label's left column: the top and bottom edges.
    int rows = 0;
    for (int y = 90; y < 140; ++y) rows += picture.pixelColor(561, y) == QColor(255, 0, 0);
    return rows;
  };
  const int thin = edgeRows(1);
  const int wide = edgeRows(3);
  edge = saved;
  EXPECT_EQ(thin, 2) << "one row at the top, one at the bottom";
  EXPECT_EQ(wide, 6) << "a pen three pixels wide draws three rows on each edge";
}

TEST_F(TipTextTest, TheCutsLabelsFollowTheCursorAndFlipNearItsEdges) {
  Picture();
  Mouse(QEvent::MouseButtonPress, Device({300, 100}), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, Device({300, 100}), Qt::LeftButton);
  ASSERT_NE(cut.TimeLabel(), nullptr);
  ASSERT_NE(cut.ValueLabel(), nullptr);
  EXPECT_TRUE(cut.TimeLabel()->HasStyle(charts::kTipTimeLabel));
  EXPECT_TRUE(cut.ValueLabel()->HasStyle(charts::kTipValueLabel));
  EXPECT_FALSE(cut.TimeLabel()->HasStyle(charts::kTipHiddenInCut));
  EXPECT_EQ(cut.TimeLabel()->text, cut.TimeLabelText());
  EXPECT_EQ(cut.ValueLabel()->text, cut.ValueLabelText());
  EXPECT_GE(cut.TimeLabelRect().left(), cut.CursorPoint().x() - 1) << "right of the cursor";
  EXPECT_GE(cut.ValueLabelRect().top(), cut.CursorPoint().y() - 1) << "below the cursor";

  // Near the right end of the time axis and the bottom of the panes the labels flip.
  const QRect area = cut.GetCursorArea();
  Mouse(QEvent::MouseMove, Device({area.right() - 3, area.bottom() - 2}), Qt::NoButton);
  Picture();
  const QPoint cursor = cut.CursorPoint();
  EXPECT_LT(cut.TimeLabelRect().right(), cursor.x() + 2) << "left of the cursor";
  EXPECT_LE(cut.ValueLabelRect().bottom(), cursor.y() + 1) << "above the cursor";
  testpictures::Keep(Picture(), "cut-cursor-labels-flipped");

  // Leaving the area erases both boxes.
  view.Forget();
  cut.HideCursor();
  EXPECT_TRUE(cut.TimeLabel()->text.empty());
  EXPECT_FALSE(view.restored.empty());
}

}  // namespace
