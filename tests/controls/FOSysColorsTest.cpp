// The palette's record of desktop colours: what start-up reads into it, and that only an open
// palette popup reads the desktop again when its colours change.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>

#include "controls/ColorPalette.h"
#include "controls/FOSysColors.h"

namespace {

using controls::ColorRef;
using controls::GetSysColor;
using controls::SysColor;
using controls::theFOSysColors;

// A palette with every role of the three-dimensional look in its own colour.
QPalette Scheme(int base) {
  QPalette palette = QApplication::palette();
  const auto set = [&](QPalette::ColorRole role, int offset) {
    palette.setColor(QPalette::Active, role, QColor(base + offset, base / 2 + offset, 255 - base - offset));
  };
  set(QPalette::Button, 0);
  set(QPalette::Dark, 3);
  set(QPalette::Shadow, 6);
  set(QPalette::Light, 9);
  set(QPalette::Midlight, 12);
  return palette;
}

void ExpectDesktopColours(const char* when) {
  SCOPED_TRACE(when);
  EXPECT_EQ(theFOSysColors.face, GetSysColor(SysColor::ButtonFace));
  EXPECT_EQ(theFOSysColors.shadow, GetSysColor(SysColor::ButtonShadow));
  EXPECT_EQ(theFOSysColors.edgeDarkShadow, GetSysColor(SysColor::DarkShadow));
  EXPECT_EQ(theFOSysColors.edgeShadow, GetSysColor(SysColor::ButtonShadow));
  EXPECT_EQ(theFOSysColors.edgeHighlight, GetSysColor(SysColor::ButtonHighlight));
  EXPECT_EQ(theFOSysColors.edgeLight, GetSysColor(SysColor::Light3d));
  EXPECT_EQ(theFOSysColors.edgeFrame, 0u) << "the frame colour is black whatever the desktop says";
  EXPECT_EQ(theFOSysColors.shadow, theFOSysColors.edgeShadow);
}

class SysColours : public testing::Test {
 protected:
  void SetUp() override {
    m_saved = QApplication::palette();
    theFOSysColors.Refresh();
  }
  void TearDown() override {
    QApplication::setPalette(m_saved);
    theFOSysColors.Refresh();
  }
  // The popup's picture: the face beside cell 0's swatch and the swatch's outline.
  static std::pair<QColor, QColor> FaceAndOutline(controls::CFODropColorPopupWnd& popup) {
    QImage picture(popup.size(), QImage::Format_RGB32);
    popup.render(&picture);
    const QRect cell = popup.Control()->Cell(0).GetBoundRect();
    return {picture.pixelColor(cell.left(), cell.center().y()), picture.pixelColor(cell.left() + 1, cell.center().y())};
  }
  static QColor Colour(ColorRef c) { return controls::ToQColor(c); }

  QPalette m_saved;
  platform::Window m_owner;
};

TEST_F(SysColours, RefreshReadsTheSixDesktopColoursAndKeepsTheFrameBlack) {
  ExpectDesktopColours("the desktop's scheme");
  // A dark scheme: six new colours, the frame still black.
  QApplication::setPalette(Scheme(20));
  theFOSysColors.Refresh();
  ExpectDesktopColours("a dark scheme");
  EXPECT_EQ(theFOSysColors.face, controls::FromQColor(QColor(20, 10, 235)));
}

TEST_F(SysColours, OnlyAnOpenPopupReadsTheChangedColoursAndRepaintsInThem) {
  const ColorRef before = theFOSysColors.face;
  // Changed while no popup is open: the record keeps what it read.
  QApplication::setPalette(Scheme(40));
  QCoreApplication::processEvents();
  EXPECT_EQ(theFOSysColors.face, before);
  m_owner.resize(100, 100);
  m_owner.show();
  {
    controls::CFODropColorPopupWnd popup;
    ASSERT_TRUE(popup.Create(controls::kPaletteDropBelow, QRect(10, 10, 40, 20), m_owner.Handle(),
                             controls::Rgb(128, 64, 64), 300, 200));
    EXPECT_EQ(FaceAndOutline(popup).first, Colour(before)) << "a palette opened later paints as read before";
    // Changed while it is open: it reads them again and paints the new face and outline.
    QApplication::setPalette(Scheme(100));
    QCoreApplication::processEvents();
    ExpectDesktopColours("after the popup's refresh");
    const auto [face, outline] = FaceAndOutline(popup);
    EXPECT_EQ(face, QColor(100, 50, 155));
    EXPECT_EQ(outline, QColor(103, 53, 152));
    popup.hide();
  }
}

}  // namespace
