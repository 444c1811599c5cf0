#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>

#include "controls/PPTooltip.h"
#include "settings/TipsAndLog.h"
#include "tests/controls/Pictures.h"

using controls::CPPTooltip;

namespace {

// The main frame's configuration of its rich tip.
class RichTip : public testing::Test {
 protected:
  void SetUp() override {
    tooltip.SetPaletteColor(18, 0xFFFFFF);
    tooltip.SetPaletteColor(19, 0xFFF7F0);
    tooltip.SetPaletteColor(20, 0xD0C0C0);
    tooltip.SetBackgroundEffect(2, 2);
    ASSERT_TRUE(tooltip.CreateTipWindow(&parent, true));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    tooltip.SetTipFont(font);
    screen = QGuiApplication::primaryScreen()->geometry().size();
  }

  QWidget parent;
  CPPTooltip tooltip;
  QSize screen;
};

TEST_F(RichTip, RequestsBecomeTipsReplacedById) {
  EXPECT_EQ(controls::RichTipText("", "正文"), QStringLiteral("正文"));
  EXPECT_EQ(controls::RichTipText("标题", "正文"), QStringLiteral("<b><al_c>标题</b></al><br><hr=100%><br>正文"));

  settings::RichTipRequest request{1000, "标题", "正文", QRect(10, 10, 50, 20), 0};
  EXPECT_EQ(controls::HandleRichTipRequest(&tooltip, request), 0);
  request.body = "新正文";
  controls::HandleRichTipRequest(&tooltip, request);
  ASSERT_EQ(tooltip.Tips().size(), 1u);
  EXPECT_EQ(tooltip.Tips()[0].text, controls::RichTipText("标题", "新正文"));
  EXPECT_EQ(tooltip.Tips()[0].rect, QRect(10, 10, 50, 20));
  request.tipId = 1001;
  controls::HandleRichTipRequest(&tooltip, request);
  EXPECT_EQ(tooltip.Tips().size(), 2u);
  EXPECT_EQ(controls::HandleRichTipRequest(nullptr, request), 0);

  // A window-less tip with id 0 never matches; one with an id matches inside its rectangle.
  tooltip.RemoveAllTips();
  tooltip.SetTip(nullptr, QStringLiteral("零"), QIcon(), QRect(0, 0, 5000, 5000), 0);
  tooltip.SetTip(nullptr, QStringLiteral("一"), QIcon(), QRect(100, 100, 10, 10), 7);
  tooltip.SetTrackingFlags(controls::tip_behaviour::kClientPoints | controls::tip_behaviour::kForgetOnLeave);
  EXPECT_EQ(tooltip.FindTipAt(QPoint(105, 105)), 1);
  EXPECT_EQ(tooltip.FindTipAt(QPoint(50, 50)), -1);
}

TEST_F(RichTip, BalloonIsSizedFromItsTextAndOpensWhereItFits) {
  const QString text = QStringLiteral("正文一行");
  tooltip.SetTip(nullptr, text, QIcon(), QRect(0, 0, 10, 10), 1000);
  ASSERT_TRUE(tooltip.ShowTipAt(0, QPoint(100, 100)));
  const QSize textSize = tooltip.Markup().LineWidths().empty()
                             ? QSize()
                             : QSize(tooltip.Markup().LineWidths()[0], tooltip.Markup().LineHeights()[0]);
  // Balloon set, text only: the text plus 28 across and 44 down, and two pixels of window.
  EXPECT_EQ(tooltip.geometry().size(), textSize + QSize(28, 44) + QSize(2, 2));
  EXPECT_EQ(tooltip.LastDirection(), 3);  // below and right of the pointer
  EXPECT_EQ(tooltip.geometry().topLeft(), QPoint(100 - 16, 100));
  EXPECT_EQ(tooltip.DisplayedTip(), 0);

  // Near the right edge it opens to the left, near the bottom above the pointer.
  struct Row {
    QPoint display;
    int direction;
  };
  const Row rows[] = {{QPoint(screen.width() - 10, 100), 2},
                      {QPoint(100, screen.height() - 5), 1},
                      {QPoint(screen.width() - 10, screen.height() - 5), 0}};
  for (const Row& row : rows) {
    tooltip.SetPlacementDirection(3);
    ASSERT_TRUE(tooltip.ShowTipAt(0, row.display));
    EXPECT_EQ(tooltip.LastDirection(), row.direction);
    const QRect placed = tooltip.geometry();
    EXPECT_GE(placed.left(), 0);
    EXPECT_LE(placed.left() + placed.width() - 2, screen.width() + 4);
    EXPECT_GE(placed.top(), 0);
    EXPECT_LE(placed.top() + placed.height() - 2, screen.height() + 4);
  }
}

TEST_F(RichTip, VerticalGradientAndShapeArePainted) {
  tooltip.SetTip(nullptr, controls::RichTipText("标题", "600000 浦发银行"), QIcon(), QRect(0, 0, 10, 10), 1000);
  ASSERT_TRUE(tooltip.ShowTipAt(0, QPoint(100, 100)));
  const QSize size = tooltip.geometry().size();
  QImage picture(size, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    tooltip.PaintBalloon(painter);
  }
  testpictures::Keep(picture, "rich-tip");
  // Top band white; the anchor (above the body, pointing at the pointer) is inside the shape.
  const QRegion shape = tooltip.ShapeRegion();
  EXPECT_TRUE(shape.contains(QPoint(16 + 2, 16 + 2)));
  EXPECT_FALSE(shape.contains(QPoint(size.width() - 3, 2)));
  // Lighter at the top of the body than at its bottom.
  const int bodyTop = 16;
  const int bodyBottom = size.height() - 2 - 4 - 3;
  EXPECT_GT(controls::BlueOf(testpictures::At(picture, 4, bodyTop + 3)) +
                controls::RedOf(testpictures::At(picture, 4, bodyTop + 3)),
            controls::BlueOf(testpictures::At(picture, 4, bodyBottom)) +
                controls::RedOf(testpictures::At(picture, 4, bodyBottom)));

  // The bands of the gradient: the 64th is (start + 63 x end) / 64 per channel.
  const QImage bands = testpictures::Paint(QSize(10, 64), [&](QPainter& painter) {
    tooltip.PaintBackground(painter, QRect(0, 0, 10, 64), tooltip.CurrentTip());
  });
  EXPECT_EQ(testpictures::At(bands, 5, 0), controls::Rgb(255, 255, 255));
  EXPECT_EQ(testpictures::At(bands, 5, 63), controls::Rgb((255 + 63 * 0xC0) / 64, (255 + 63 * 0xC0) / 64,
                                                           (255 + 63 * 0xD0) / 64));
}

TEST_F(RichTip, EmptyTipShowsNothingAndKeysHideTheBalloon) {
  tooltip.SetTip(nullptr, QString(), QIcon(), QRect(0, 0, 10, 10), 1000);
  EXPECT_FALSE(tooltip.ShowTipAt(0, QPoint(100, 100)));
  EXPECT_FALSE(tooltip.isVisible());

  tooltip.SetTip(nullptr, QStringLiteral("正文"), QIcon(), QRect(0, 0, 10, 10), 1000);
  ASSERT_TRUE(tooltip.ShowTipAt(0, QPoint(100, 100)));
  EXPECT_TRUE(tooltip.isVisible());
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(&parent, &key);
  EXPECT_FALSE(tooltip.isVisible());
  EXPECT_EQ(tooltip.Tips().size(), 1u);  // the tip stays
}

}  // namespace
