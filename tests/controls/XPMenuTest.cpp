#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenu>

#include "controls/skin/XPMenu.h"
#include "tests/controls/Pictures.h"

using controls::GetSysColor;
using controls::HLSTransform;
using controls::SysColor;
using controls::XPMenuItemLook;

namespace {

TEST(XPMenu, EveryItemOfAPopupGetsTheWidestCaptionAndShortcutPlus42AndTheDesktopsCheckWidth) {
  QWidget owner;
  controls::SetXPMenuProp(&owner, true);
  ASSERT_TRUE(controls::HasXPMenuProp(&owner));
  QMenu menu;
  QAction* indicators = menu.addAction(QStringLiteral("选择指标...\tCtrl+I"));
  menu.addSeparator();
  QAction* details = menu.addAction(QStringLiteral("买卖盘明细\tCtrl+P"));
  QAction* plain = menu.addAction(QStringLiteral("星空图(&X)"));
  controls::PrepareXPMenu(&owner, &menu, controls::HasXPMenuProp(&owner));
  ASSERT_TRUE(controls::IsXPMenu(&menu));

  const QFontMetrics metrics(controls::DefaultGuiFont());
  const int caption = std::max({metrics.horizontalAdvance(QStringLiteral("选择指标...")),
                                metrics.horizontalAdvance(QStringLiteral("买卖盘明细")),
                                metrics.horizontalAdvance(QStringLiteral("星空图(X)"))});
  const int shortcut = std::max(metrics.horizontalAdvance(QStringLiteral("Ctrl+I")),
                                metrics.horizontalAdvance(QStringLiteral("Ctrl+P")));
  const int itemHeight = std::max(metrics.height() + 2, 16) + 4;
  for (const QAction* action : {indicators, details, plain}) {
    const QSize size = controls::MeasureXPMenuItem(controls::XPItemData(action));
    EXPECT_EQ(size, QSize(caption + shortcut + 42, itemHeight));
  }
  EXPECT_EQ(controls::XPItemData(menu.actions().at(1)), static_cast<std::uint32_t>(metrics.height() / 2 + 2));

  // The menu lays its items out at that width with the desktop's check-mark width added, as a
  // drawn menu's items are: the widest caption (drawn from 30) and the widest shortcut (drawn
  // right-aligned 12 pixels from the right edge) stay 12 pixels apart.
  menu.ensurePolished();
  const int menuWidth = menu.sizeHint().width();
  EXPECT_EQ(menuWidth, caption + shortcut + 42 + 12 + 2);  // and a one-pixel frame each side
  EXPECT_EQ((menuWidth - 2 - 12 - shortcut) - (30 + caption), 12);
  testpictures::Keep(menu.grab().toImage(), "xp-menu");

  // A menu that is not prepared stays as it is.
  QMenu other;
  controls::PrepareXPMenu(&owner, &other, false);
  EXPECT_FALSE(controls::IsXPMenu(&other));
}

TEST(XPMenu, PackedSizesKeepTheirFieldWidths) {
  // A shortcut text wider than 255 pixels keeps only its low 8 bits.
  EXPECT_EQ(controls::PackXPItemData(22, 300, 120), 22u | (44u << 8) | (120u << 16));
  EXPECT_EQ(controls::MeasureXPMenuItem(controls::PackXPItemData(22, 300, 120)), QSize(120 + 44 + 42, 22));
  // A zero height marks a menu-bar item: its own width + 4.
  EXPECT_EQ(controls::MeasureXPMenuItem(80u << 16), QSize(84, 0));
}

TEST(XPMenu, MnemonicsMatchWithoutCaseAndSkipDoubledAmpersands) {
  const QStringList captions{QStringLiteral("画线工具\tAlt+F12"), QStringLiteral("A&&B"), QStringLiteral("星空图(&X)"),
                             QStringLiteral("&Y&&Z")};
  struct Row {
    QChar ch;
    int position;
  };
  const Row rows[] = {{QLatin1Char('x'), 2}, {QLatin1Char('X'), 2}, {QLatin1Char('b'), -1},
                      {QLatin1Char('y'), 3}, {QLatin1Char('z'), -1}, {QLatin1Char('q'), -1}};
  for (const Row& row : rows) {
    EXPECT_EQ(controls::XPMenuChar(captions, row.ch), row.position) << row.ch.toLatin1();
  }
}

TEST(XPMenu, TypingAMnemonicCarriesOutItsItem) {
  QWidget owner;
  QMenu menu;
  menu.addAction(QStringLiteral("画线(&D)"));
  QAction* star = menu.addAction(QStringLiteral("星空图(&X)"));
  int triggered = 0;
  QObject::connect(star, &QAction::triggered, &menu, [&] { ++triggered; });
  controls::PrepareXPMenu(&owner, &menu, true);
  menu.popup(QPoint(10, 10));
  QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QCoreApplication::sendEvent(&menu, &key);
  EXPECT_EQ(triggered, 1);
}

TEST(XPMenu, ItemsArePaintedInTheirStates) {
  const QRect rect(0, 0, 160, 22);
  const controls::ColorRef face = GetSysColor(SysColor::ButtonFace);
  const controls::ColorRef highlight = GetSysColor(SysColor::Highlight);
  auto paint = [&](const XPMenuItemLook& look, const char* name) {
    const QImage picture = testpictures::Paint(rect.size(), [&](QPainter& painter) {
      painter.setFont(controls::DefaultGuiFont());
      controls::PaintXPMenuItem(painter, rect, look);
    });
    testpictures::Keep(picture.scaled(picture.size() * 3), std::string("xp-item-") + name);
    return picture;
  };

  XPMenuItemLook normal;
  normal.text = QStringLiteral("买卖盘明细\tCtrl+P");
  const QImage plain = paint(normal, "normal");
  EXPECT_EQ(testpictures::At(plain, 5, 1), HLSTransform(face, 20, 0));    // the icon strip
  EXPECT_EQ(testpictures::At(plain, 150, 1), HLSTransform(face, 75, 0));  // the rest

  XPMenuItemLook selected = normal;
  selected.selected = true;
  const QImage lit = paint(selected, "selected");
  EXPECT_EQ(testpictures::At(lit, 0, 0), highlight);  // the framed box
  EXPECT_EQ(testpictures::At(lit, 5, 5), HLSTransform(highlight, 70, -57));

  XPMenuItemLook radio = normal;
  radio.checked = radio.radio = true;
  const QImage dot = paint(radio, "radio");
  EXPECT_EQ(testpictures::At(dot, 1, 1), highlight);  // the check box's frame
  EXPECT_EQ(testpictures::At(dot, 12, 11), GetSysColor(SysColor::MenuText));  // the dot

  XPMenuItemLook checked = normal;
  checked.checked = true;
  const QImage mark = paint(checked, "checked");
  EXPECT_EQ(testpictures::At(mark, 3, 3), HLSTransform(highlight, 70, -57));  // box fill

  QImage glyph(16, 16, QImage::Format_ARGB32);
  glyph.fill(Qt::red);
  XPMenuItemLook disabled = normal;
  disabled.disabled = true;
  disabled.icon = QIcon(QPixmap::fromImage(glyph));
  const QImage grey = paint(disabled, "disabled-icon");
  // Only the grey silhouette, never the coloured picture.
  EXPECT_EQ(testpictures::At(grey, 10, 10), HLSTransform(face, -27, 0));

  XPMenuItemLook separator;
  separator.separator = true;
  const QImage line = paint(separator, "separator");
  EXPECT_EQ(testpictures::At(line, 30, 11), HLSTransform(face, -18, 0));
  EXPECT_EQ(testpictures::At(line, 29, 11), HLSTransform(face, 75, 0));
}

}  // namespace
