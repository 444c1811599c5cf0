#include <gtest/gtest.h>

#include <QtWidgets/QWidget>
#include <cstdlib>

#include "controls/skin/DrawGuards.h"
#include "tests/controls/Pictures.h"

using controls::ColorRef;
using controls::Rgb;

namespace {

int ChannelDistance(ColorRef a, ColorRef b) {
  return std::max({std::abs(controls::RedOf(a) - controls::RedOf(b)), std::abs(controls::GreenOf(a) - controls::GreenOf(b)),
                   std::abs(controls::BlueOf(a) - controls::BlueOf(b))});
}

TEST(ColourTransform, PackedHlsOfKnownColours) {
  struct Row {
    ColorRef colour;
    std::uint32_t hls;
  };
  const Row rows[] = {
      {Rgb(0, 0, 0), 0x000000},
      {Rgb(255, 255, 255), 0x00FF00},
      {Rgb(255, 0, 0), 0xFF7FFF},  // hue 360 is kept (only values above 360 wrap)
      {Rgb(0, 255, 0), 0xFF7F55},
      {Rgb(0, 0, 255), 0xFF7FAA},
      // Red and blue tie for the largest channel: the blue branch gives 300 degrees.
      {Rgb(255, 0, 255), 0xFF7FD4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.colour);
    EXPECT_EQ(controls::RgbToHls(row.colour), row.hls);
  }
}

TEST(ColourTransform, TransformMovesLightnessAndSaturationByShares) {
  // No change converts there and back, equal up to truncation (hue and lightness are kept as bytes,
  // a step of 1.4 degrees and of 1/255).
  for (const ColorRef colour : {Rgb(212, 208, 200), Rgb(10, 36, 106), Rgb(255, 0, 255), Rgb(1, 2, 3)}) {
    SCOPED_TRACE(colour);
    EXPECT_LE(ChannelDistance(controls::HLSTransform(colour, 0, 0), colour), 4);
  }
  // A grey gets lighter by a share of the remaining distance, and white at 100%.
  const ColorRef grey = Rgb(100, 100, 100);
  const ColorRef lighter = controls::HLSTransform(grey, 50, 0);
  EXPECT_EQ(controls::RedOf(lighter), controls::GreenOf(lighter));
  EXPECT_EQ(controls::RedOf(lighter), 100 + (255 - 100) * 50 / 100);
  EXPECT_EQ(controls::HLSTransform(grey, 100, 0), Rgb(255, 255, 255));
  EXPECT_EQ(controls::HLSTransform(grey, -100, 0), Rgb(0, 0, 0));
  // A negative saturation share drains the colour towards grey.
  const ColorRef drained = controls::HLSTransform(Rgb(10, 36, 106), 0, -100);
  EXPECT_EQ(controls::RedOf(drained), controls::BlueOf(drained));
}

TEST(MemoryPaintDC, PaintsOffScreenAndCopiesOnlyItsArea) {
  const QImage picture = testpictures::Paint(QSize(40, 30), [](QPainter& target) {
    controls::CMemoryPaintDC memory(target, QRect(10, 5, 20, 10));
    memory.fillRect(QRect(0, 0, 40, 30), Qt::red);  // limited to the area
  });
  EXPECT_EQ(testpictures::At(picture, 10, 5), Rgb(255, 0, 0));
  EXPECT_EQ(testpictures::At(picture, 29, 14), Rgb(255, 0, 0));
  EXPECT_EQ(testpictures::At(picture, 9, 5), Rgb(255, 255, 255));
  EXPECT_EQ(testpictures::At(picture, 30, 14), Rgb(255, 255, 255));
  EXPECT_EQ(testpictures::At(picture, 10, 15), Rgb(255, 255, 255));

  // An empty area stands for the target's clip box.
  const QImage clipped = testpictures::Paint(QSize(40, 30), [](QPainter& target) {
    target.setClipRect(QRect(5, 5, 10, 10));
    controls::CMemoryPaintDC memory(target, QRect());
    EXPECT_EQ(memory.Area(), QRect(5, 5, 10, 10));
    memory.fillRect(QRect(0, 0, 40, 30), Qt::blue);
  });
  EXPECT_EQ(testpictures::At(clipped, 5, 5), Rgb(0, 0, 255));
  EXPECT_EQ(testpictures::At(clipped, 15, 15), Rgb(255, 255, 255));
}

TEST(Selectors, RestoreWhatWasSelectedAndHollowBrushDrawsOutlines) {
  const QImage picture = testpictures::Paint(QSize(20, 20), [](QPainter& painter) {
    painter.setPen(Qt::green);
    painter.setBrush(Qt::yellow);
    {
      controls::CPenSelector pen(painter, Rgb(255, 0, 0));
      controls::CBrushSelector brush(painter, controls::CBrushSelector::kHollowBrush);
      EXPECT_EQ(pen.GetColor(), Rgb(255, 0, 0));
      painter.drawRect(QRect(2, 2, 10, 10));
    }
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_EQ(painter.brush().color(), QColor(Qt::yellow));
  });
  EXPECT_EQ(testpictures::At(picture, 2, 2), Rgb(255, 0, 0));
  EXPECT_EQ(testpictures::At(picture, 7, 7), Rgb(255, 255, 255));  // hollow inside
}

TEST(Selectors, BoldFontSelectorChangesOnlyWhatDiffers) {
  QImage image(4, 4, QImage::Format_RGB32);
  QPainter painter(&image);
  QFont bold = painter.font();
  bold.setWeight(QFont::Bold);
  painter.setFont(bold);
  {
    controls::CBoldFontSelector already(painter, true);
    EXPECT_FALSE(already.Replaced());
    controls::CBoldFontSelector normal(painter, false);
    EXPECT_TRUE(normal.Replaced());
    EXPECT_EQ(painter.font().weight(), QFont::Normal);
  }
  EXPECT_EQ(painter.font().weight(), QFont::Bold);
  {
    controls::CStockFontSelector stock(painter, controls::CStockFontSelector::kDefaultGuiFont, Rgb(0, 0, 255));
    EXPECT_EQ(painter.pen().color(), QColor(0, 0, 255));
  }
  EXPECT_EQ(painter.font().weight(), QFont::Bold);
}

TEST(HoverTracker, ReportsEachChangeOnce) {
  QWidget owner;
  controls::CHoverTracker tracker;
  tracker.Init(&owner, controls::CHoverTracker::kInvalidate);
  EXPECT_TRUE(tracker.OnMouseMove());
  EXPECT_FALSE(tracker.OnMouseMove());
  EXPECT_TRUE(tracker.IsHover());
  QWidget other;
  EXPECT_FALSE(tracker.OnMouseLeave(&other));  // not the watched window
  EXPECT_TRUE(tracker.OnMouseLeave());
  EXPECT_FALSE(tracker.OnMouseLeave());
  EXPECT_FALSE(tracker.IsHover());
}

}  // namespace
