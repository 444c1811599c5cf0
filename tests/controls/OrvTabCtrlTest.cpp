// The plain tab control of the dialogs erases itself in its one background colour (black) and then
// paints as the desktop's tab control does, over the whole control: the strip right of its tabs
// shows the control's face, never the black it was erased with.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPalette>

#include "controls/OrvTabCtrl.h"

namespace {

TEST(OrvTabCtrlTest, TheStripRightOfTheTabsShowsTheControlsFace) {
  controls::COrvTabCtrl tabs;
  tabs.InsertItem(0, "文本文件");
  tabs.InsertItem(1, "图形文件");
  tabs.resize(400, 120);
  const QImage image = tabs.grab().toImage();
  // Right of the last tab, in the strip's height, and in the display area below it.
  for (const QPoint point : {QPoint(380, 6), QPoint(200, 80)}) {
    EXPECT_NE(image.pixelColor(point), QColor(Qt::black)) << point.x() << "," << point.y();
  }
  EXPECT_EQ(image.pixelColor(380, 6), tabs.palette().color(QPalette::Button));
}

}  // namespace
