#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QToolButton>
#include <vector>

#include "controls/GradientProgressCtrl.h"
#include "controls/IconComboBox.h"
#include "controls/ToolBarCtrlEx.h"
#include "controls/TransparentBitmap.h"
#include "platform/Window.h"
#include "settings/CMainHost.h"
#include "settings/StringTable.h"
#include "tests/controls/Pictures.h"
#include "tests/platform/CommandLog.h"

using controls::Rgb;

namespace {

// Stands for the main window.
using testwindows::CommandLog;

class CommandBar : public testing::Test {
 protected:
  void SetUp() override {
    settings::InstallStringTableLookup([](int id) -> std::optional<std::string> {
      if (id == 30001) return "切换到分时走势图\n分时";
      if (id == 30002) return std::string(100, 'x');
      return std::nullopt;
    });
    settings::SetMainWindowHandle(main.Handle());
  }
  void TearDown() override {
    settings::SetMainWindowHandle(0);
    settings::InstallStringTableLookup({});
  }

  CommandLog main;
};

TEST_F(CommandBar, TipsComeFromTheStringTableCutAtTheLineBreak) {
  EXPECT_EQ(controls::CToolBarCtrlEx::CommandTipText(30001), "切换到分时走势图");
  EXPECT_EQ(controls::CToolBarCtrlEx::CommandTipText(30002), std::string(79, 'x'));
  EXPECT_EQ(controls::CToolBarCtrlEx::CommandTipText(30003), "");
}

TEST_F(CommandBar, APressSendsTheCommandToTheMainWindowBeforeTheRelease) {
  CommandLog parent;
  auto* bar = new controls::CToolBarCtrlEx(&parent);
  bar->CommandIds() = {30001, 30002, 30003};
  QImage strip(72, 24, QImage::Format_RGB32);
  strip.fill(Qt::blue);
  ASSERT_TRUE(bar->SetupButtons(strip, 24, 24, 24, 24));
  parent.resize(200, 40);
  bar->resize(200, 30);
  parent.show();
  QCoreApplication::processEvents();

  const QList<QToolButton*> buttons = bar->findChildren<QToolButton*>();
  QToolButton* second = nullptr;
  for (QToolButton* button : buttons) {
    if (button->defaultAction() && button->defaultAction()->data().toUInt() == 30002) second = button;
  }
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->toolTip(), QString(79, QLatin1Char('x')));
  const QPoint centre = second->geometry().center();
  EXPECT_EQ(bar->HitTest(centre), 30002);
  EXPECT_EQ(bar->HitTest(QPoint(199, 29)), -1);

  const QPointF local(12, 12);
  QMouseEvent press(QEvent::MouseButtonPress, local, second->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(second, &press);
  EXPECT_EQ(main.commands, std::vector<std::uint32_t>{30002});  // at the press
  EXPECT_TRUE(parent.commands.empty());
  QMouseEvent release(QEvent::MouseButtonRelease, local, second->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(second, &release);
  EXPECT_EQ(parent.commands, std::vector<std::uint32_t>{30002});  // the button's own notice

  bar->ReleaseButtons();
  EXPECT_TRUE(bar->CommandIds().empty());
  EXPECT_TRUE(bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly).size() <= 1u);  // the extension button
}

TEST(IconCombo, ColumnsAndRecordsKeepTheirBounds) {
  controls::CIconComboBox combo;
  combo.addItem(QStringLiteral("600000"));
  combo.addItem(QStringLiteral("000001"));
  EXPECT_EQ(combo.SetColumnWidth(100, 80), 100);  // at the column count: unchanged
  EXPECT_EQ(combo.SetColumnWidth(-1, 80), 0);
  EXPECT_EQ(combo.SetColumnWidth(1, 80), 80);
  EXPECT_FALSE(combo.GetItemRecord(2).has_value());
  EXPECT_FALSE(combo.GetItemRecord(-1).has_value());
  EXPECT_EQ(combo.GetColumnText(0, 0), QStringLiteral("600000"));
  EXPECT_EQ(combo.GetColumnText(0, 1), QString());
  combo.SetColumnText(0, 1, QStringLiteral("浦发银行"));
  combo.SetItemValue(1, 42);
  EXPECT_EQ(combo.GetColumnText(0, 1), QStringLiteral("浦发银行"));
  EXPECT_EQ(combo.GetItemValue(1), 42u);
  EXPECT_EQ(combo.GetItemValue(0), 0u);
  combo.removeItem(0);  // the record goes with its item
  EXPECT_EQ(combo.GetColumnText(0, 1), QString());
  EXPECT_EQ(combo.GetItemValue(0), 42u);
}

TEST(IconCombo, ItemsDrawColumnsGridLinesAndColours) {
  controls::CIconComboBox combo;
  combo.addItem(QStringLiteral("600000"));
  combo.SetColumnText(0, 1, QStringLiteral("浦发银行"));
  const QRect rect(0, 0, 200, 18);
  auto draw = [&](bool selected) {
    return testpictures::Paint(rect.size(), [&](QPainter& painter) { combo.DrawItem(painter, rect, 0, selected); });
  };
  combo.SetColumnCount(3);
  const QImage three = draw(false);
  testpictures::Keep(three, "icon-combo");
  EXPECT_EQ(testpictures::At(three, 1 + 50, 5), Rgb(192, 192, 192));
  EXPECT_EQ(testpictures::At(three, 1 + 100, 5), Rgb(192, 192, 192));

  combo.SetColumnCount(1);
  const QImage one = draw(false);
  for (int x = 0; x < rect.width(); ++x) ASSERT_NE(testpictures::At(one, x, 1), Rgb(192, 192, 192)) << x;

  // A selected item with a record colour of 0 keeps the highlight text colour.
  const QImage selected = draw(true);
  bool highlightText = false;
  for (int x = 0; x < 60 && !highlightText; ++x) {
    for (int y = 0; y < rect.height() && !highlightText; ++y) {
      highlightText = testpictures::At(selected, x, y) == controls::GetSysColor(controls::SysColor::HighlightText);
    }
  }
  EXPECT_TRUE(highlightText);
}

TEST(GradientProgress, TheBarRevealsTheGradientFromTheLeft) {
  controls::CGradientProgressCtrl bar;
  const QSize client(510, 20);
  auto paint = [&] { return testpictures::Paint(client, [&](QPainter& painter) { bar.PaintBar(painter, client); }); };
  const controls::ColorRef face = controls::GetSysColor(controls::SysColor::ButtonFace);

  const QImage empty = paint();
  for (int x = 0; x < client.width(); x += 7) {
    for (int y = 0; y < client.height(); ++y) ASSERT_EQ(testpictures::At(empty, x, y), face) << x << "," << y;
  }

  EXPECT_EQ(bar.SetPos(0.5F), 0);
  const QImage half = paint();
  testpictures::Keep(half, "gradient-progress");
  // 255 steps of 2 pixels: the step that crosses the bar's end (255) is drawn whole.
  EXPECT_EQ(testpictures::At(half, 0, 1), Rgb(255, 0, 0));
  EXPECT_EQ(testpictures::At(half, 255, 1), Rgb(255 - 127, 0, 127));
  EXPECT_EQ(testpictures::At(half, 256, 1), face);
  EXPECT_EQ(testpictures::At(half, 509, 1), face);
  bool white = false;
  for (int x = 240; x < 270 && !white; ++x) {
    for (int y = 0; y < client.height() && !white; ++y) white = testpictures::At(half, x, y) == Rgb(255, 255, 255);
  }
  EXPECT_TRUE(white);  // "50%"
}

TEST(TransparentBitmap, OneColourLeavesTheTargetAsItWas) {
  QImage glyph(4, 4, QImage::Format_RGB32);
  glyph.fill(QColor(255, 0, 255));
  glyph.setPixel(1, 1, qRgb(0, 0, 255));
  const QImage keyed = testpictures::Paint(QSize(8, 8), [&](QPainter& painter) {
    controls::DrawTransparentBitmap(painter, glyph, 2, 2, Rgb(255, 0, 255));
  });
  EXPECT_EQ(testpictures::At(keyed, 3, 3), Rgb(0, 0, 255));
  EXPECT_EQ(testpictures::At(keyed, 2, 2), Rgb(255, 255, 255));
  // A colour that the picture does not hold: the whole picture is drawn.
  const QImage whole = testpictures::Paint(QSize(8, 8), [&](QPainter& painter) {
    controls::DrawTransparentBitmap(painter, glyph, 2, 2, Rgb(1, 2, 3));
  });
  EXPECT_EQ(testpictures::At(whole, 2, 2), Rgb(255, 0, 255));
}

}  // namespace
