#include <gtest/gtest.h>

#include <QtCore/QUrl>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <string>
#include <vector>

#include "controls/TextControls.h"
#include "tests/controls/WebLinkRecorder.h"
#include "tests/controls/DialogDriver.h"

using controls::CCaptureTipEdit;
using controls::CHyperLinkStatic;
using controls::CSkinProgressCtrl;
using controls::CText;
using controls::Rgb;

namespace {

void Press(QWidget* widget, QPoint point) {
  QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
}

TEST(HyperLinkStatic, OpensOnlyWebAddressesAndOnlyWhenItTakesClicks) {
  struct Case {
    const char* caption;
    const char* link;
    bool notify;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases = {
      {"https://example.com/notice", "", true, {"https://example.com/notice"}},  // its own caption
      {"下载完成", "http://example.com/a.zip", true, {"http://example.com/a.zip"}},
      {"https://example.com/", "", false, {}},  // no notices: clicks are ignored
      {"附件.exe", "", true, {}},                // a downloaded file is never run
      {"x", "file:///etc/passwd", true, {}},
      {"x", "javascript:alert(1)", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    testlinks::WebLinkRecorder links;
    CHyperLinkStatic label;
    label.setText(QString::fromUtf8(c.caption));
    label.SetLink(QString::fromUtf8(c.link));
    label.SetNotify(c.notify);
    label.resize(120, 20);
    Press(&label, QPoint(5, 5));
    EXPECT_EQ(links.opened, c.opened);
  }
}

TEST(SkinProgress, TheTextChangesColourWhereTheBarEnds) {
  CSkinProgressCtrl bar;
  bar.resize(200, 20);
  bar.SetBarColour(Rgb(0, 0, 128));
  bar.SetBackColour(Rgb(255, 255, 255));
  bar.SetPos(50);
  EXPECT_EQ(bar.ShownText(), QStringLiteral("50%"));
  QImage picture(bar.size(), QImage::Format_RGB32);
  bar.render(&picture);
  // Left half bar, right half background.
  EXPECT_EQ(picture.pixelColor(10, 2), QColor(0, 0, 128));
  EXPECT_EQ(picture.pixelColor(190, 2), QColor(255, 255, 255));
  // Text pixels left of the split are not in the bar colour, nor right of it in the background.
  bool textOverBar = false;
  bool textOverBack = false;
  for (int y = 0; y < 20; ++y) {
    for (int x = 80; x < 120; ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (x < 100 && c != QColor(0, 0, 128)) textOverBar = true;
      if (x >= 100 && c != QColor(255, 255, 255)) textOverBack = true;
    }
  }
  EXPECT_TRUE(textOverBar);
  EXPECT_TRUE(textOverBack);

  bar.SetWindowText(QStringLiteral("下载中"));
  EXPECT_EQ(bar.ShownText(), QStringLiteral("下载中"));
  bar.SetShowText(false);
  EXPECT_EQ(bar.ShownText(), QString());
}

TEST(SkinProgress, RepaintsOnlyWhenTheBarWidthChanges) {
  CSkinProgressCtrl bar;
  bar.resize(100, 16);
  bar.SetPos(30);
  bar.SetPos(30);
  EXPECT_EQ(bar.PositionRepaints(), 1);
  bar.resize(120, 16);
  bar.SetPos(30);
  EXPECT_EQ(bar.PositionRepaints(), 2);
  EXPECT_EQ(bar.SetPos(40), 30);

  CSkinProgressCtrl empty;
  empty.resize(100, 16);
  empty.SetRange(0, 0);
  empty.SetPos(5);
  EXPECT_EQ(empty.ShownText(), QString());
  QImage picture(empty.size(), QImage::Format_RGB32);
  picture.fill(Qt::green);
  empty.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
  EXPECT_EQ(picture.pixelColor(50, 8), QColor(Qt::green));  // nothing drawn
}

TEST(TextField, ColoursAndTheCharacterFilter) {
  CText field;
  const controls::ColorRef before = field.BkColor();
  EXPECT_EQ(field.SetBkColor(Rgb(0, 0, 0)), before);
  const controls::ColorRef textBefore = field.TextColor();
  EXPECT_EQ(field.SetTextColor(Rgb(255, 255, 0)), textBefore);
  EXPECT_EQ(field.palette().color(QPalette::Base), QColor(0, 0, 0));
  EXPECT_EQ(field.palette().color(QPalette::Text), QColor(255, 255, 0));
  field.SetCharacterFilter([](QChar c) { return c.isDigit(); });
  for (const QChar c : QStringLiteral("1a2")) dialogdriver::PressKey(&field, c.unicode(), {}, QString(c));
  EXPECT_EQ(field.text(), QStringLiteral("12"));
}

TEST(CaptureTip, JumpsBetweenTheTopCornersOnEveryMove) {
  CCaptureTipEdit tip;
  tip.resize(172, 146);
  tip.show();
  std::vector<QPoint> places;
  for (int move = 0; move < 3; ++move) {
    QMouseEvent event(QEvent::MouseMove, QPointF(5, 5), tip.mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&tip, &event);
    places.push_back(tip.pos());
  }
  const int screenWidth = tip.screen()->geometry().width();
  EXPECT_EQ(places[0], QPoint(screenWidth - 180, 10));
  EXPECT_EQ(places[1], QPoint(10, 10));
  EXPECT_EQ(places[2], QPoint(screenWidth - 180, 10));
}

}  // namespace
