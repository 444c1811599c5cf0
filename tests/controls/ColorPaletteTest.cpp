#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <functional>
#include <utility>
#include <vector>

#include "controls/ColorPalette.h"
#include "tests/controls/DialogDriver.h"
#include "tests/controls/Pictures.h"
#include "tests/platform/EventPump.h"

using controls::CFODropColorPaletteControl;
using controls::CFODropColorPaletteWnd;
using controls::CFODropColorPopupWnd;
using controls::ColorRef;
using controls::Rgb;
using dialogdriver::PressKey;

namespace {

constexpr platform::MessageId kSentinel = 0x7F00;
using Notice = std::pair<platform::MessageId, ColorRef>;

// The window that opens the palette; it keeps the notices it receives.
class Owner : public platform::Window {
 public:
  std::vector<Notice> notices;
  int sentinels = 0;

  // Lets every notice in flight arrive (each hop is one posted message).
  void Settle() {
    for (int hop = 0; hop < 3; ++hop) {
      const int expected = sentinels + 1;
      platform::PostMessage(Handle(), kSentinel, 0, 0);
      ASSERT_TRUE(testpump::PumpUntil([&] { return sentinels >= expected; }));
    }
  }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == kSentinel) {
      ++sentinels;
      return 0;
    }
    if (message >= controls::kMsgPaletteColorChosen && message <= controls::kMsgPaletteLineStyle) {
      notices.emplace_back(message, static_cast<ColorRef>(wParam));
      return 0;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

void Click(QWidget* widget, QPoint point) {
  QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &release);
}

class Palette : public testing::Test {
 protected:
  void Open(ColorRef colour, bool lineStyle = true) {
    owner.resize(100, 100);
    owner.show();
    ASSERT_TRUE(popup.Create(controls::kPaletteDropBelow, QRect(10, 10, 40, 20), owner.Handle(), colour, 300, 200));
    popup.SetLineStyleEnabled(lineStyle, true);
  }
  CFODropColorPaletteControl& Control() { return *popup.Control(); }

  Owner owner;
  CFODropColorPopupWnd popup;
};

TEST_F(Palette, TheGridTheSeparatorAndTheStripAreLaidOut) {
  Open(Rgb(128, 64, 64));
  EXPECT_EQ(Control().GridRect(), QRect(QPoint(2, 14), QPoint(297, 173)));
  EXPECT_EQ(Control().SeparatorRect(), QRect(QPoint(2, 176), QPoint(297, 179)));
  EXPECT_EQ(Control().ButtonStripRect(), QRect(QPoint(2, 180), QPoint(297, 197)));
  // Cell k sits in row k / 8 and column k % 8 and takes the colour table's column-by-column order.
  EXPECT_EQ(Control().Cell(0).GetColor(), Rgb(255, 255, 255));
  EXPECT_EQ(Control().Cell(1).GetColor(), Rgb(255, 192, 192));
  EXPECT_EQ(Control().Cell(42).GetColor(), Rgb(128, 64, 64));
  EXPECT_EQ(Control().Cell(47).GetColor(), Rgb(64, 0, 64));
  EXPECT_EQ(Control().Cell(0).GetBoundRect(), QRect(2, 14, 37, 26));
  QImage picture(popup.size(), QImage::Format_RGB32);
  popup.render(&picture);
  testpictures::Keep(picture, "colour-palette");
  // The selected cell is framed in white inside and black outside.
  const QRect cell = Control().Cell(42).GetBoundRect();
  EXPECT_EQ(picture.pixelColor(cell.left() + 1, cell.center().y()), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(cell.left() - 1, cell.center().y()), QColor(Qt::black));
  EXPECT_EQ(picture.pixelColor(cell.center()), QColor(128, 64, 64));
}

TEST_F(Palette, ArrowKeysWalkTheGrid) {
  struct Case {
    ColorRef start;
    int key;
    ColorRef result;
  };
  const Case cases[] = {
      {Rgb(255, 255, 255), Qt::Key_Left, Rgb(255, 255, 255)},   // the first cell stays
      {Rgb(64, 0, 64), Qt::Key_Right, Rgb(255, 255, 255)},      // the last cell wraps to the first
      {Rgb(255, 192, 255), Qt::Key_Right, Rgb(224, 224, 224)},  // end of a row: the next row
      {Rgb(224, 224, 224), Qt::Key_Left, Rgb(255, 192, 255)},   // start of a row: the row above
      {Rgb(255, 0, 0), Qt::Key_Up, Rgb(255, 128, 128)},
      {Rgb(255, 192, 192), Qt::Key_Up, Rgb(64, 0, 0)},          // the top row wraps to the bottom
      {Rgb(64, 0, 0), Qt::Key_Down, Rgb(255, 192, 192)},
      {Rgb(1, 2, 3), Qt::Key_Right, Rgb(255, 192, 192)},        // not in the grid: from the first cell
  };
  Open(Rgb(0, 0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Control().Init(&popup, c.start, QRect(0, 0, 300, 200), true);
    PressKey(&popup, c.key);
    EXPECT_EQ(Control().CurrentColor(), c.result);
  }
}

// What the owner receives for one action on a freshly opened palette: one notice, never a colour
// after a cancel and never a click reported twice.
TEST_F(Palette, EachOpeningReportsOneOutcome) {
  const ColorRef start = Rgb(255, 0, 0);
  struct Case {
    const char* name;
    std::function<void(CFODropColorPopupWnd&)> act;
    std::vector<Notice> expected;
  };
  const std::vector<Case> cases = {
      {"enter", [](CFODropColorPopupWnd& p) { PressKey(&p, Qt::Key_Return); }, {{1244, start}}},
      {"escape", [](CFODropColorPopupWnd& p) { PressKey(&p, Qt::Key_Escape); }, {{1245, start}}},
      {"tab", [](CFODropColorPopupWnd& p) { PressKey(&p, Qt::Key_Tab); }, {{1246, start}}},
      {"arrow then enter",
       [](CFODropColorPopupWnd& p) {
         PressKey(&p, Qt::Key_Down);
         PressKey(&p, Qt::Key_Return);
       },
       {{1244, Rgb(192, 0, 0)}}},
      {"arrow then escape",
       [](CFODropColorPopupWnd& p) {
         PressKey(&p, Qt::Key_Down);
         PressKey(&p, Qt::Key_Escape);
       },
       {{1245, Rgb(192, 0, 0)}}},
      {"click a cell", [](CFODropColorPopupWnd& p) { Click(&p, p.Control()->Cell(8).GetBoundRect().center()); },
       {{1244, Rgb(224, 224, 224)}}},
      {"click more colours", [](CFODropColorPopupWnd& p) { Click(&p, QPoint(250, 188)); }, {{1246, start}}},
      {"click line style", [](CFODropColorPopupWnd& p) { Click(&p, QPoint(50, 188)); }, {{1248, start}}},
      {"closed by a click elsewhere", [](CFODropColorPopupWnd& p) { p.hide(); }, {{1244, start}}},
  };
  owner.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner.notices.clear();
    CFODropColorPopupWnd palette;
    ASSERT_TRUE(palette.Create(controls::kPaletteDropBelow, QRect(10, 10, 40, 20), owner.Handle(), start, 300, 200));
    palette.SetLineStyleEnabled(true, true);
    c.act(palette);
    owner.Settle();
    EXPECT_FALSE(palette.isVisible());
    EXPECT_EQ(owner.notices, c.expected);
    // Closing it afterwards adds nothing.
    palette.DestroyWindow();
    owner.Settle();
    EXPECT_EQ(owner.notices, c.expected);
  }
}

TEST_F(Palette, ThePaletteInsideAWindowIgnoresEnterAndEscape) {
  owner.resize(320, 220);
  owner.show();
  CFODropColorPaletteWnd palette;
  ASSERT_TRUE(palette.Create(QRect(0, 0, 300, 200), &owner, owner.Handle(), Rgb(0, 0, 0), false));
  PressKey(&palette, Qt::Key_Escape);
  PressKey(&palette, Qt::Key_Return);
  PressKey(&palette, Qt::Key_Up);
  owner.Settle();
  EXPECT_TRUE(owner.notices.empty());
  EXPECT_TRUE(palette.isVisible());
  EXPECT_EQ(palette.Control()->CurrentColor(), Rgb(64, 64, 64));
}

TEST_F(Palette, TheStripSplitsAtHalfItsWidthAndLeavesTheSwatchOut) {
  Open(Rgb(1, 2, 3));  // no cell: the swatch shows
  QImage picture(popup.size(), QImage::Format_RGB32);
  popup.render(&picture);
  testpictures::Keep(picture, "colour-palette-swatch");
  // With the swatch the strip is 23 pixels shorter: its half moves left by 11.
  owner.notices.clear();
  Click(&popup, QPoint(2 + (296 - 23) / 2 + 2, 188));  // just right of the shorter half
  owner.Settle();
  ASSERT_EQ(owner.notices.size(), 1u);
  EXPECT_EQ(owner.notices.front().first, controls::kMsgPaletteMoreColors);
  EXPECT_EQ(owner.notices.front().second, Rgb(1, 2, 3));
}

TEST(PalettePlacement, ThePaletteStaysInsideTheWorkArea) {
  const QRect work(0, 0, 1000, 800);
  const QSize size(300, 200);
  struct Case {
    std::uint32_t style;
    QRect anchor;
    QPoint at;
  };
  const Case cases[] = {
      {controls::kPaletteDropBelow, QRect(10, 10, 40, 20), QPoint(10, 30)},
      {controls::kPaletteDropBelow, QRect(900, 700, 40, 20), QPoint(640, 500)},  // above, right edges meet
      {0, QRect(10, 10, 40, 20), QPoint(50, 30)},                              // beside
      {0, QRect(800, 10, 40, 20), QPoint(500, 30)},                            // beside, on the left
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CFODropColorPopupWnd::Placement(c.style, c.anchor, size, work), c.at);
  }
}

}  // namespace
