// The owner-painted tool bar: the boxes and icon places of hot, checked, pressed, split and
// disabled buttons, and the embedded control that a vertical dock hides.

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyleOption>

#include "Pictures.h"
#include "controls/FlatToolBar.h"

namespace {

using controls::GetSysColor;
using controls::HLSTransform;
using controls::SysColor;

QColor H(SysColor which, int l, int s) { return controls::ToQColor(HLSTransform(GetSysColor(which), l, s)); }

// An 8 x 8 icon: red with a transparent border of 2 pixels.
QIcon RedIcon() {
  QPixmap pixmap(8, 8);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.fillRect(2, 2, 4, 4, Qt::red);
  return QIcon(pixmap);
}

QImage PaintButton(QStyle::State state, bool split = false, QStyle::SubControls active = QStyle::SC_None) {
  controls::FlatToolBarStyle style;
  QStyleOptionToolButton option;
  option.rect = QRect(0, 0, split ? 36 : 22, 22);
  option.state = state;
  option.icon = RedIcon();
  option.iconSize = QSize(8, 8);
  option.subControls = QStyle::SC_ToolButton | (split ? QStyle::SC_ToolButtonMenu : QStyle::SC_None);
  option.activeSubControls = active;
  if (split) option.features = QStyleOptionToolButton::MenuButtonPopup;
  return testpictures::Paint({40, 24}, [&](QPainter& painter) { style.drawComplexControl(QStyle::CC_ToolButton, &option, &painter, nullptr); });
}

QColor At(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

TEST(FlatToolBarTest, ButtonsPaintTheirBoxesAndIconsByState) {
  const QColor red(Qt::red);
  const QStyle::State enabled = QStyle::State_Enabled;
  const struct {
    const char* name;
    QStyle::State state;
    QColor box;
    QPoint icon;  // top-left of the icon's red square
  } cases[] = {
      {"checked", enabled | QStyle::State_On, H(SysColor::Highlight, 80, -66), {3 + 2, 3 + 2}},
      {"hot", enabled | QStyle::State_MouseOver, H(SysColor::Highlight, 70, -57), {2 + 2, 2 + 2}},
      {"hot checked", enabled | QStyle::State_MouseOver | QStyle::State_On, H(SysColor::Highlight, 50, -50), {2 + 2, 2 + 2}},
      {"pressed", enabled | QStyle::State_MouseOver | QStyle::State_Sunken, H(SysColor::Highlight, 50, -50), {3 + 2, 3 + 2}},
  };
  for (const auto& c : cases) {
    const QImage image = PaintButton(c.state);
    testpictures::Keep(image, std::string("flatbar-") + c.name);
    EXPECT_EQ(At(image, 18, 18), c.box) << c.name;
    EXPECT_EQ(At(image, c.icon.x(), c.icon.y()), red) << c.name;
    EXPECT_NE(At(image, c.icon.x() - 1, c.icon.y() - 1), red) << c.name;
  }
  // A checked button that is not hot has no silhouette: right of and below the icon is the box.
  const QImage checked = PaintButton(enabled | QStyle::State_On);
  EXPECT_EQ(At(checked, 9, 9), H(SysColor::Highlight, 80, -66));
  // A hot button's silhouette lies 2 pixels right of and below its lifted icon.
  const QImage hot = PaintButton(enabled | QStyle::State_MouseOver);
  EXPECT_EQ(At(hot, 9, 9), H(SysColor::Highlight, 50, -66));
  // A disabled button shows only the grey silhouette of its icon.
  const QImage disabled = PaintButton(QStyle::State_None);
  EXPECT_EQ(At(disabled, 5, 5), H(SysColor::ButtonFace, -27, 0));
  EXPECT_EQ(At(disabled, 18, 18), H(SysColor::ButtonFace, 20, 0));
}

TEST(FlatToolBarTest, SplitButtonsShowTwoBoxesWhenTheMainPartIsPressed) {
  const QStyle::State hotDown = QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken;
  const QImage main = PaintButton(hotDown, true, QStyle::SC_ToolButton);
  testpictures::Keep(main, "flatbar-split-main");
  EXPECT_EQ(At(main, 10, 18), H(SysColor::Highlight, 50, -50)) << "main part darker";
  EXPECT_EQ(At(main, 33, 18), H(SysColor::Highlight, 70, -66)) << "arrow part lighter";
  const QImage arrow = PaintButton(hotDown, true, QStyle::SC_ToolButtonMenu);
  EXPECT_EQ(At(arrow, 33, 18), At(arrow, 10, 18)) << "pressed on the arrow: one box";
  EXPECT_EQ(At(arrow, 36 - 14, 18), controls::ToQColor(GetSysColor(SysColor::Highlight))) << "the dividing line";
}

TEST(FlatToolBarTest, AVerticalDockHidesTheEmbeddedControl) {
  controls::CFlatToolBar bar;
  bar.addAction(RedIcon(), QStringLiteral("新建"));
  QAction* combo = bar.AddEmbeddedControl(new QComboBox);
  EXPECT_TRUE(combo->isVisible());
  bar.setOrientation(Qt::Vertical);
  EXPECT_FALSE(combo->isVisible());
  bar.setOrientation(Qt::Horizontal);
  EXPECT_TRUE(combo->isVisible());
}

}  // namespace
