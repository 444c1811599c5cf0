// System colours, brushes and fonts: the halftone brush by colour depth, the colour pairs and
// their brushes, and the faces of the user-interface fonts.

#include <gtest/gtest.h>

#include <QFontDatabase>

#include "foundation/SysDrawResources.h"

using namespace foundation;

namespace {

SystemLook Look(int depth, const QString& menuFamily) {
  SystemLook look;
  look.palette.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
  look.palette.setColor(QPalette::Light, QColor(0xFF, 0xFF, 0xFF));
  look.palette.setColor(QPalette::ButtonText, QColor(0x10, 0x20, 0x30));
  look.palette.setColor(QPalette::Highlight, QColor(0, 0, 0x80));
  look.colourDepth = depth;
  look.menuFont = QFont(menuFamily, 9);
  look.families = QFontDatabase::families();
  return look;
}

TEST(SysDrawResources, HalftoneBrushByColourDepth) {
  EXPECT_EQ(CSysDrawResources::HalftoneColour(0xC0C0C0, 0xFFFFFF), 0xDFDFDFu);
  EXPECT_EQ(CSysDrawResources::HalftoneColour(0x000010, 0x000001), 0x000009u);  // truncated toward zero
  struct Case {
    int depth;
    Qt::BrushStyle style;
  };
  for (const Case c : {Case{32, Qt::SolidPattern}, Case{16, Qt::SolidPattern}, Case{9, Qt::SolidPattern},
                       Case{8, Qt::TexturePattern}, Case{4, Qt::TexturePattern}}) {
    SCOPED_TRACE(c.depth);
    CSysDrawResources resources(Look(c.depth, "WenQuanYi Micro Hei"));
    EXPECT_EQ(resources.halftoneBrush.style(), c.style);
    if (c.style == Qt::SolidPattern) {
      EXPECT_EQ(resources.halftoneBrush.color(), QColor(0xDF, 0xDF, 0xDF));
    }
  }
  const QImage board = CSysDrawResources::CreateHalftoneBitmap(0xC0C0C0, 0xFFFFFF);
  ASSERT_EQ(board.size(), QSize(8, 8));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool highlight = ((y % 2 == 0) ? 0xAA : 0x55) >> (7 - x) & 1;
      EXPECT_EQ(board.pixelColor(x, y), highlight ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0)) << x << "," << y;
    }
  }
}

TEST(SysDrawResources, ColourPairsStartFromTheFaceAndWhite) {
  CSysDrawResources resources(Look(32, "WenQuanYi Micro Hei"));
  EXPECT_EQ(resources.buttonFace, 0xC0C0C0u);
  EXPECT_EQ(resources.buttonText, 0x302010u);
  EXPECT_EQ(resources.pairs[0].background, 0xC0C0C0u);
  for (int i = 1; i < CSysDrawResources::kPairCount; ++i) {
    EXPECT_EQ(resources.pairs[i].background, 0xFFFFFFu);
    EXPECT_EQ(resources.pairs[i].text, 0x302010u);
    EXPECT_EQ(resources.pairs[i].brush.color(), QColor(Qt::white));
  }
  resources.pairs[3].background = 0x0000FF;
  CSysDrawResources::ResetBrush(&resources.pairs[3].brush, resources.pairs[3].background);
  EXPECT_EQ(resources.pairs[3].brush.color(), QColor(0xFF, 0, 0));
  CSysDrawResources::ResetBrush(nullptr, 0);
  resources.RefreshColors(Look(32, "x"));
  EXPECT_EQ(resources.pairs[3].background, 0xFFFFFFu);
  EXPECT_EQ(resources.highlightBrush.color(), QColor(0, 0, 0x80));
}

TEST(SysDrawResources, FontsKeepAChineseMenuFace) {
  const QString chinese = "WenQuanYi Micro Hei";
  if (!QFontDatabase::families().contains(chinese)) GTEST_SKIP() << "no Chinese font installed";
  CSysDrawResources resources(Look(32, chinese));
  EXPECT_EQ(resources.normalFont.family(), chinese);
  EXPECT_TRUE(resources.underlineFont.underline());
  EXPECT_EQ(resources.boldFont.weight(), QFont::Bold);
  EXPECT_EQ(resources.verticalFont.angle, 270);
  EXPECT_EQ(resources.verticalFontUp.angle, 90);
  EXPECT_GT(resources.normalLineHeight, 2);
  EXPECT_GT(resources.verticalLineHeight, 2);
  // A menu face that cannot show Chinese is replaced.
  CSysDrawResources western(Look(32, "NoSuchFaceAnywhere"));
  EXPECT_NE(western.normalFont.family(), "NoSuchFaceAnywhere");
}

}  // namespace
