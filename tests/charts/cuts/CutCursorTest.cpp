// The cross cursor of a cut: switched on by a press, drawn with its axis labels over the view's
// back buffer, and moved by repainting only the strips it leaves and enters.

#include <gtest/gtest.h>

#include "tests/charts/cuts/CutFixture.h"
#include "tests/controls/Pictures.h"
#include "tests/support/TestFolder.h"

namespace {

class CutCursorTest : public ::testing::Test, public cutfixture::CutViewFixture {
 protected:
  QRect DeviceRect(QRect logical) {
    view.LogicalToDeviceRect(logical);
    return logical;
  }
  // Whether the point lies in one of the rectangles.
  static bool InAny(const std::vector<QRect>& rects, QPoint point) {
    for (const QRect& rect : rects) {
      if (rect.contains(point)) return true;
    }
    return false;
  }
};

TEST_F(CutCursorTest, APressSwitchesTheCursorOnWithItsTimeAndValueLabels) {
  Picture();
  Mouse(QEvent::MouseButtonPress, Device({300, 100}), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, Device({300, 100}), Qt::LeftButton);
  EXPECT_TRUE(settings::GetSysConfig()->TestFlags(charts::kCrossCursorOn, 0));
  EXPECT_EQ(cut.CursorState(), 1);
  const QPoint cursor = cut.CursorPoint();
  EXPECT_EQ(cursor.y(), Logical(Device({300, 100})).y());
  const int index = cut.Price()->PointFromPosition(cursor.x(), 50, true);
  std::string time;
  EXPECT_EQ(cut.TimeLabelText(), cut.FormatAxisText(time, index, 0, 1));
  EXPECT_FALSE(time.empty());
  EXPECT_EQ(cut.ValueLabelText().substr(0, 3), "13.");

  const QImage picture = Picture();
  testpictures::Keep(picture, "cut-cross-cursor");
  // Both labels are blue boxes; the lines cross the panes.
  const QColor blue(0, 0, 255);
  // (Beside the text: the box's left edge is a line, the text starts after a blank.)
  EXPECT_EQ(picture.pixelColor(DeviceRect(cut.TimeLabelRect()).topLeft() + QPoint(2, 3)), blue);
  EXPECT_EQ(picture.pixelColor(DeviceRect(cut.ValueLabelRect()).topLeft() + QPoint(1, 3)), blue);
  const QImage buffer = view.GetMemoryBitmap().convertToFormat(QImage::Format_RGB32).copy(picture.rect());
  // A line covers one of the pixels around its logical position.
  auto crossed = [&](QPoint device) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (picture.pixel(device + QPoint(dx, dy)) != buffer.pixel(device + QPoint(dx, dy))) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(crossed(Device({cursor.x(), 250})));
  EXPECT_TRUE(crossed(Device({100, cursor.y()})));
  EXPECT_FALSE(crossed(Device({100, cursor.y() + 40})));

  // A second press goes to the pane under it; the cursor stays where it is.
  Mouse(QEvent::MouseButtonPress, Device({400, 120}), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, Device({400, 120}), Qt::LeftButton);
  EXPECT_EQ(cut.CursorPoint(), cursor);

  cut.ResetCursor();
  EXPECT_FALSE(settings::GetSysConfig()->TestFlags(charts::kCrossCursorOn, 0));
  EXPECT_EQ(cut.CursorPoint(), QPoint(-1, -1));
  EXPECT_TRUE(cut.TimeLabelText().empty());
  EXPECT_EQ(Picture(), buffer);
}

TEST_F(CutCursorTest, MovingTheCursorRepaintsOnlyItsStrips) {
  Picture();
  Mouse(QEvent::MouseButtonPress, Device({300, 100}), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, Device({300, 100}), Qt::LeftButton);
  Picture();
  const std::vector<QRect> before = cut.CursorStrips(cut.CursorPoint());
  view.Forget();
  Mouse(QEvent::MouseMove, Device({420, 200}), Qt::NoButton);
  const QPoint moved = cut.CursorPoint();
  EXPECT_EQ(moved, Logical(Device({420, 200})));
  const std::vector<QRect> after = cut.CursorStrips(moved);

  // Nothing was drawn anew; the window got back from the back buffer only the old strips, then
  // the new ones.
  EXPECT_EQ(view.sceneRedraws, 0);
  std::vector<QRect> expected = before;
  expected.insert(expected.end(), after.begin(), after.end());
  EXPECT_EQ(view.restored, expected);
  for (const QRect& strip : view.restored) {
    const bool thin = strip.width() <= 6 || strip.height() <= 6;
    const bool label = strip.height() <= 30;
    EXPECT_TRUE(thin || label) << strip.x() << "," << strip.y() << " " << strip.width() << "x" << strip.height();
  }
  // Outside the new strips the window shows the back buffer: the old cursor has gone.
  const QImage picture = Picture();
  testpictures::Keep(picture, "cut-cross-cursor-moved");
  const QImage buffer = view.GetMemoryBitmap().convertToFormat(QImage::Format_RGB32);
  const QRect client = view.GetClientArea();
  int differing = 0;
  for (int y = client.top(); y <= client.bottom(); ++y) {
    for (int x = client.left(); x <= client.right(); ++x) {
      if (picture.pixel(x, y) != buffer.pixel(x, y)) {
        ++differing;
        EXPECT_TRUE(InAny(after, {x, y})) << x << "," << y;
        if (!InAny(after, {x, y})) return;
      }
    }
  }
  EXPECT_GT(differing, 0);
  // Leaving the cursor area hides the cursor but keeps it on.
  Mouse(QEvent::MouseMove, Device({590, 395}), Qt::NoButton);
  EXPECT_EQ(cut.CursorPoint(), QPoint(-1, -1));
  EXPECT_TRUE(settings::GetSysConfig()->TestFlags(charts::kCrossCursorOn, 0));
  cut.ResetCursor();
}

}  // namespace
