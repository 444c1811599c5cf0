#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>

#include "controls/HoverButton.h"
#include "controls/OrvButton.h"
#include "controls/OrvShadeButton.h"
#include "controls/Resources.h"
#include "tests/controls/Pictures.h"

using controls::GetSysColor;
using controls::SysColor;

namespace {

TEST(ShadeButton, BackgroundsByStateFramedInBlack) {
  controls::COrvShadeButton button;
  EXPECT_FALSE(button.DrawBackground(nullptr, QRect(0, 0, 10, 10), 0));
  struct Row {
    int state;
    controls::ColorRef fill;
  };
  const Row rows[] = {{controls::COrvShadeButton::kNormal, GetSysColor(SysColor::ButtonFace)},
                      {controls::COrvShadeButton::kHovered, GetSysColor(SysColor::Window)},
                      {controls::COrvShadeButton::kFocused, GetSysColor(SysColor::InfoBackground)}};
  for (const Row& row : rows) {
    const QImage picture = testpictures::Paint(QSize(20, 10), [&](QPainter& painter) {
      EXPECT_TRUE(button.DrawBackground(&painter, QRect(0, 0, 20, 10), row.state));
    });
    EXPECT_EQ(testpictures::At(picture, 0, 0), controls::Rgb(0, 0, 0)) << row.state;
    EXPECT_EQ(testpictures::At(picture, 10, 5), row.fill) << row.state;
  }
}

TEST(OrvButton, SizesToItsContentAndHidesWithoutItsPicture) {
  controls::COrvButton button;
  button.LoadBitmaps(controls::kBitmapTipClose, 0);
  EXPECT_EQ(button.ImageSize(), QSize(14, 14));
  const QFontMetrics metrics(controls::DefaultGuiFont());
  EXPECT_EQ(button.SizeToContent(true), QSize(14 + 10, std::max(14, metrics.height()) + 10));
  button.setText(QStringLiteral("关闭"));
  const QSize size = button.SizeToContent(false);
  EXPECT_EQ(size.width(), metrics.horizontalAdvance(QStringLiteral("关闭")) + 14 + 20);
  EXPECT_EQ(button.size(), size);

  QWidget parent;
  auto* missing = new controls::COrvButton(&parent);
  parent.show();
  missing->LoadBitmaps(99999, 0);
  EXPECT_TRUE(missing->isHidden());
}

TEST(HoverButton, HoverLightsTheFaceAndMenuCommandsOpenTheirMenu) {
  controls::CHoverButton button(28775);
  button.setText(QStringLiteral("指标"));
  button.resize(60, 22);
  const controls::ColorRef face = controls::HLSTransform(GetSysColor(SysColor::ButtonFace), 20, 0);
  const QImage rest = button.grab().toImage();
  EXPECT_EQ(testpictures::At(rest, 30, 2), face);

  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&button, &move);
  EXPECT_TRUE(button.IsHover());
  const QImage lit = button.grab().toImage();
  testpictures::Keep(lit.scaled(lit.size() * 3), "hover-button");
  EXPECT_EQ(testpictures::At(lit, 0, 0), GetSysColor(SysColor::Highlight));
  EXPECT_EQ(testpictures::At(lit, 30, 2), controls::HLSTransform(GetSysColor(SysColor::Highlight), 80, -66));

  std::uint32_t opened = 0;
  controls::InstallHoverButtonMenuHandler([&](controls::CHoverButton&, std::uint32_t id) {
    opened = id;
    return true;
  });
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++clicks; });
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&button, &press);
  EXPECT_EQ(opened, 28775u);
  EXPECT_FALSE(button.isDown());  // the menu took the press
  EXPECT_FALSE(controls::HoverButtonOpensMenu(30000));
  EXPECT_TRUE(controls::HoverButtonOpensMenu(30049));
  controls::InstallHoverButtonMenuHandler({});
}

}  // namespace
