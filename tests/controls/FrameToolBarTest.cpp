// The customisable tool bar and the page frame's tool bar: loading by resource number, the saved
// layout's name, the text and icon options, and buttons that send their command to the window
// that holds the bar.

#include <gtest/gtest.h>

#include <QtGui/QPainter>

#include "controls/ToolBarEx.h"
#include "tests/platform/CommandLog.h"

namespace {

TEST(FrameToolBarTest, LoadsByNumberAndNamesItsLayoutAfterIt) {
  controls::ToolBarResource resource;
  resource.commands = {30001, 0, 30002};
  ASSERT_TRUE(controls::RegisterToolBarResource(6101, resource));
  EXPECT_FALSE(controls::RegisterToolBarResource(-3, resource));
  EXPECT_FALSE(controls::RegisterToolBarResource(6102, controls::ToolBarResource{}));

  testwindows::CommandLog owner;
  auto* bar = new controls::CFrameToolBar(&owner);
  EXPECT_EQ(bar->ResourceNumber(), -1);
  EXPECT_EQ(bar->SavedLayoutName(), "");

  const struct {
    std::uint32_t number;
    bool loaded;
    std::vector<std::uint32_t> buttons;
  } cases[] = {
      {6101, true, {30001, 0, 30002}},
      // A number without a resource is kept all the same; the buttons are rebuilt from what was
      // loaded last.
      {6199, false, {30001, 0, 30002}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bar->LoadToolBar(c.number), c.loaded) << c.number;
    EXPECT_EQ(bar->ResourceNumber(), static_cast<int>(c.number));
    EXPECT_EQ(bar->SavedLayoutName(), "ToolBars-" + std::to_string(c.number));
    EXPECT_EQ(bar->ButtonCommands(), c.buttons) << c.number;
  }

  // The options apply at the next load.
  bar->SetTextOption(controls::CToolBarEx::TextOption::kBelow);
  bar->SetIconOption(controls::CToolBarEx::IconOption::kLarge);
  bar->LoadToolBar(6101);
  EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_EQ(bar->iconSize(), QSize(32, 30));

  bar->actions().back()->trigger();
  EXPECT_EQ(owner.commands, std::vector<std::uint32_t>{30002});
}

TEST(FrameToolBarTest, TheGripperIsDotted) {
  controls::CFrameToolBar bar;
  QImage image(12, 30, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  bar.DrawGripper(painter, image.rect());
  painter.end();
  int dark = 0;
  const QRgb darkDot = bar.palette().dark().color().rgb();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) dark += image.pixel(x, y) == darkDot ? 1 : 0;
  }
  EXPECT_GT(dark, 6);
  EXPECT_EQ(image.pixel(0, 0), QColor(Qt::white).rgb());  // dots, not a filled bar
}

}  // namespace
