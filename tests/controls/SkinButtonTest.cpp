#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "controls/OrvButton.h"
#include "controls/SkinButton.h"
#include "controls/dialogs/ButtonSkinner.h"
#include "tests/controls/Pictures.h"

using controls::CShadeDib;
using controls::CSkinButton;
using controls::ColorRef;
using controls::GetSysColor;
using controls::SysColor;
using Face = CSkinButton::Face;

namespace {

TEST(ShadeDib, RowsArePaddedAndSidesBounded) {
  CShadeDib dib;
  ASSERT_TRUE(dib.Create(5, 3, 8));
  EXPECT_EQ(dib.LineWidth(), 8);
  EXPECT_EQ(dib.PaletteSize(), 256);
  ASSERT_TRUE(dib.Create(5, 3, 3));
  EXPECT_EQ(dib.BitCount(), 4);
  EXPECT_EQ(dib.LineWidth(), 4);
  EXPECT_EQ(dib.PaletteSize(), 16);
  ASSERT_TRUE(dib.Create(5, 3, 16));
  EXPECT_EQ(dib.BitCount(), 24);
  EXPECT_EQ(dib.LineWidth(), 16);
  EXPECT_EQ(dib.PaletteSize(), 0);
  EXPECT_FALSE(dib.Create(0, 3, 8));
  EXPECT_FALSE(dib.IsValid());
  EXPECT_FALSE(dib.Create(CShadeDib::kMaxSide + 1, 1, 8));
}

TEST(ShadeDib, BlendPaletteMovesEntriesAndClampsThePercent) {
  CShadeDib dib;
  ASSERT_TRUE(dib.Create(2, 2, 1));
  dib.SetPaletteIndex(0, 0, 0, 0);
  dib.SetPaletteIndex(1, 100, 200, 50);
  dib.SetPaletteIndex(2, 255, 255, 255);  // beyond the two entries: ignored
  dib.BlendPalette(controls::Rgb(200, 0, 250), 50);
  EXPECT_EQ(dib.PaletteEntry(0), controls::Rgb(100, 0, 125));
  EXPECT_EQ(dib.PaletteEntry(1), controls::Rgb(150, 100, 150));
  dib.BlendPalette(controls::Rgb(1, 2, 3), 150);
  EXPECT_EQ(dib.PaletteEntry(1), controls::Rgb(1, 2, 3));
}

class SkinnedButton : public testing::Test {
 protected:
  void SetUp() override {
    button.setText(QStringLiteral("确定"));
    button.resize(75, 23);
    skin.SetSeed(7);
    ASSERT_TRUE(skin.Subclass(&button));
    skin.SetShade(6, 8, 10, 0, 0);
  }

  QPushButton button;
  CSkinButton skin;
};

TEST_F(SkinnedButton, ShadingPaletteRunsFromShadowThroughFaceToLight) {
  const ColorRef shadow = GetSysColor(SysColor::ButtonShadow);
  const ColorRef face = GetSysColor(SysColor::ButtonFace);
  const ColorRef light = GetSysColor(SysColor::ButtonHighlight);
  const CShadeDib& normal = skin.Image(Face::Normal);
  ASSERT_TRUE(normal.IsValid());
  EXPECT_EQ(normal.PaletteEntry(0), shadow);
  EXPECT_EQ(normal.PaletteEntry(64), controls::MixColour(shadow, face, 64, 128));
  EXPECT_EQ(normal.PaletteEntry(127), controls::MixColour(shadow, face, 127, 128));
  EXPECT_EQ(normal.PaletteEntry(128), controls::MixColour(face, light, 1, 128));  // the second value of 128 stays
  EXPECT_EQ(normal.PaletteEntry(191), controls::MixColour(face, light, 64, 128));
  EXPECT_EQ(normal.PaletteEntry(255), light);

  // Hovered and pressed faces are the normal one moved 10% towards the light colour.
  for (const Face face : {Face::Over, Face::Down}) {
    const CShadeDib& lit = skin.Image(face);
    for (const int i : {0, 100, 200}) {
      EXPECT_EQ(lit.PaletteEntry(i), controls::MixColour(normal.PaletteEntry(i), light, 10, 100)) << i;
    }
  }
  EXPECT_EQ(skin.Image(Face::Disabled).PaletteEntry(40), normal.PaletteEntry(40));
}

TEST_F(SkinnedButton, FacePixelsFollowTheBumpWithBoundedNoise) {
  const CShadeDib& normal = skin.Image(Face::Normal);
  ASSERT_EQ(normal.Width(), 75);
  ASSERT_EQ(normal.Height(), 23);
  const int g = 8;
  // Every pixel lies within the noise of the bump at its place: v in [g, 255 - g], noise in [-g, g].
  for (int storageRow = 0; storageRow < 23; ++storageRow) {
    const int a = storageRow * 255 / 23 - 127;
    for (int x = 0; x < 75; ++x) {
      const int b = (75 - x) * 255 / 75 - 127;
      int v = a * a * a / 16384 + b * b * b / 16384;
      v = std::clamp((128 - g) * v / 128 + 128, g, 255 - g);
      const int pixel = normal.Bits()[storageRow * normal.LineWidth() + x];
      EXPECT_GE(pixel, v - g) << x << "," << storageRow;
      EXPECT_LE(pixel, v + g) << x << "," << storageRow;
    }
  }
  // Storage rows start at the bottom: the lit corner is the top left of the shown face.
  EXPECT_GT(normal.IndexAt(0, 0), 200);
  EXPECT_LT(normal.IndexAt(74, 22), 60);
}

TEST_F(SkinnedButton, FocusEdgesAreDottedAndNeverEmpty) {
  const CShadeDib& horizontal = skin.Image(Face::FocusHorizontal);
  EXPECT_EQ(horizontal.Width(), 75 - 2 * 4 - 1);
  EXPECT_EQ(horizontal.Height(), 1);
  EXPECT_EQ(horizontal.Bits()[0], 0);
  EXPECT_EQ(horizontal.Bits()[1], 255);
  EXPECT_EQ(skin.Image(Face::FocusVertical).Height(), 23 - 2 * 4);

  QPushButton narrow;
  narrow.resize(9, 8);  // at most 2m + 1 wide
  CSkinButton narrowSkin;
  ASSERT_TRUE(narrowSkin.Subclass(&narrow));
  narrowSkin.SetShade(6, 8, 10, 0, 0);
  EXPECT_EQ(narrowSkin.Image(Face::FocusHorizontal).Width(), 1);
  EXPECT_EQ(narrowSkin.Image(Face::FocusVertical).Height(), 1);
}

TEST_F(SkinnedButton, FacesInTheirStatesAreRendered) {
  auto render = [&](const char* name) {
    const QImage picture = testpictures::Paint(button.size(), [&](QPainter& painter) { skin.DrawItem(painter); });
    testpictures::Keep(picture.scaled(picture.size() * 4), std::string("skin-button-") + name);
    return picture;
  };
  const QImage normal = render("normal");
  // A raised edge: light outside top-left, dark shadow outside bottom-right.
  EXPECT_EQ(testpictures::At(normal, 0, 0), GetSysColor(SysColor::Light3d));
  EXPECT_EQ(testpictures::At(normal, 74, 22), GetSysColor(SysColor::DarkShadow));
  // Inside the edge the face shows its own palette colours.
  const ColorRef inside = testpictures::At(normal, 5, 12);
  const CShadeDib& face = skin.Image(Face::Normal);
  EXPECT_EQ(inside, face.PaletteEntry(face.IndexAt(5, 12)));

  button.setDown(true);
  const QImage down = render("down");
  EXPECT_EQ(testpictures::At(down, 0, 0), GetSysColor(SysColor::ButtonShadow));  // sunken
  button.setDown(false);

  button.setDefault(true);
  const QImage byDefault = render("default");
  EXPECT_EQ(testpictures::At(byDefault, 0, 0), GetSysColor(SysColor::ButtonShadow));
  // A raised edge inside the sunken one, one pixel in.
  EXPECT_EQ(testpictures::At(byDefault, 1, 1), GetSysColor(SysColor::Light3d));
  EXPECT_EQ(testpictures::At(byDefault, 2, 2), GetSysColor(SysColor::ButtonHighlight));
  button.setDefault(false);

  button.setEnabled(false);
  const QImage disabled = render("disabled");
  EXPECT_EQ(testpictures::At(disabled, 0, 0), GetSysColor(SysColor::Light3d));
  button.setEnabled(true);
  EXPECT_NE(render("again").pixel(5, 12), down.pixel(5, 12));
}

TEST_F(SkinnedButton, FocusLostWhileHeldLetsTheButtonGoWithoutAClick) {
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++clicks; });
  button.show();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), button.mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&button, &press);
  EXPECT_TRUE(button.isDown());
  EXPECT_TRUE(skin.IsButtonDown());
  QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(&button, &out);
  EXPECT_FALSE(button.isDown());
  EXPECT_FALSE(skin.IsButtonDown());
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), button.mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&button, &release);
  EXPECT_EQ(clicks, 0);
}

TEST(ButtonSkinner, SkinsPlainPushButtonsOfTheDialogAndItsGroupBoxesOnly) {
  QDialog dialog;
  auto* plain = new QPushButton(QStringLiteral("确定"), &dialog);
  auto* byDefault = new QPushButton(QStringLiteral("取消"), &dialog);
  byDefault->setDefault(true);
  auto* check = new QCheckBox(QStringLiteral("选项"), &dialog);
  auto* radio = new QRadioButton(QStringLiteral("单选"), &dialog);
  auto* flat = new QPushButton(QStringLiteral("平"), &dialog);
  flat->setFlat(true);
  auto* toggle = new QPushButton(QStringLiteral("开关"), &dialog);
  toggle->setCheckable(true);
  auto* own = new controls::COrvButton(&dialog);  // a control of our own class draws itself
  auto* group = new QGroupBox(QStringLiteral("分组"), &dialog);
  auto* inGroup = new QPushButton(QStringLiteral("应用"), group);
  auto* nested = new QDialog(&dialog, Qt::Widget);
  auto* inNested = new QPushButton(QStringLiteral("内部"), nested);

  controls::CButtonSkinner skinner;
  skinner.Attach(&dialog);
  struct Row {
    const QWidget* window;
    bool skinned;
  };
  const Row rows[] = {{plain, true},   {byDefault, true}, {check, false}, {radio, false}, {flat, false},
                      {toggle, false}, {own, false},      {group, false}, {inGroup, true}, {inNested, false}};
  for (const Row& row : rows) {
    EXPECT_EQ(skinner.IsSkinned(row.window), row.skinned) << row.window->metaObject()->className();
  }
  EXPECT_EQ(skinner.Count(), 3u);
  EXPECT_FALSE(skinner.AttachButton(plain));  // already skinned

  delete inGroup;  // a button destroyed while skinned is forgotten
  EXPECT_EQ(skinner.Count(), 2u);
  skinner.Detach(&dialog);
  EXPECT_EQ(skinner.Count(), 0u);
  EXPECT_FALSE(skinner.IsSkinned(plain));
}

}  // namespace
