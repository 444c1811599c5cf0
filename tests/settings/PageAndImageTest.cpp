// The page-save rules, the focus frame of the shared image list and the market-type command
// numbers.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "CodeTables.h"
#include "platform/MessageBox.h"
#include "settings/CFocusImageList.h"
#include "settings/CPageInfo.h"
#include "settings/CSysConfig.h"

namespace settings {
namespace {

class PageSaveTest : public testing::Test {
 protected:
  void SetUp() override {
    // The store's system page names, compared without regard to letter case.
    InstallSystemPageNameTest([](std::string_view name, std::string*) {
      return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).compare(QStringLiteral("Level2走势"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    });
  }
  void TearDown() override { InstallSystemPageNameTest({}); }
  static CPageInfo Page(const char* name, int changes, int noOverwrite = 0) {
    CPageInfo page;
    page.m_pageName = name;
    page.m_changeCount = changes;
    page.m_noOverwrite = noOverwrite;
    return page;
  }
};

TEST_F(PageSaveTest, WhenTheQuestionIsAsked) {
  const struct {
    const char* what;
    CPageInfo page;
    platform::MessageBoxAnswer answer;
    int result;
    int asked;
    int canOverwrite;
  } cases[] = {
      {"unchanged", Page("我的页面", 0), platform::MessageBoxAnswer::No, 0, 0, 1},
      {"unchanged, marked", Page("我的页面", 0, 1), platform::MessageBoxAnswer::No, 0, 0, 0},
      {"marked no-overwrite", Page("我的页面", 2, 1), platform::MessageBoxAnswer::Yes, 1, 0, 0},
      {"a system page in other letter case", Page("level2走势", 1), platform::MessageBoxAnswer::No, 0, 0, 1},
      {"answered Yes", Page("我的页面", 1), platform::MessageBoxAnswer::Yes, 0, 1, 1},
      {"answered No", Page("我的页面", 1), platform::MessageBoxAnswer::No, 1, 1, 0},
      {"closed without a button", Page("我的页面", 3), platform::MessageBoxAnswer::Cancel, 1, 1, 0},
  };
  for (const auto& c : cases) {
    platform::MessageBoxRecorder boxes(c.answer);
    CPageInfo page = c.page;
    EXPECT_EQ(page.ConfirmSave(nullptr), c.result) << c.what;
    EXPECT_EQ(static_cast<int>(boxes.Requests().size()), c.asked) << c.what;
    EXPECT_EQ(page.CanOverwrite(), c.canOverwrite) << c.what;
    EXPECT_EQ(page.m_changeCount, c.page.m_changeCount) << c.what;
  }
}

TEST_F(PageSaveTest, TheQuestionAndARefusalThatSticks) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  CPageInfo page = Page("我的页面", 1);
  EXPECT_EQ(page.ConfirmSave(nullptr), 1);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  const platform::MessageBoxRequest& asked = boxes.Requests()[0];
  EXPECT_EQ(asked.text, "确定是否保存？");
  EXPECT_EQ(asked.title, "提示");
  EXPECT_EQ(asked.style.buttons, platform::MessageBoxButtons::YesNo);
  EXPECT_EQ(asked.style.icon, platform::MessageBoxIcon::Question);
  EXPECT_EQ(asked.style.defaultButton, 2);
  EXPECT_EQ(page.ConfirmSave(nullptr), 1);
  EXPECT_EQ(boxes.Requests().size(), 1u) << "asked once";

  EXPECT_EQ(IsSystemPage(nullptr), 0);
  EXPECT_EQ(IsSystemPage(&page), 0);
  const CPageInfo system = Page("LEVEL2走势", 0);
  EXPECT_EQ(IsSystemPage(&system), 1);
  const CPageInfo unnamed = Page("", 0);
  EXPECT_EQ(IsSystemPage(&unnamed), 0);
  InstallSystemPageNameTest({});
  EXPECT_EQ(IsSystemPage(&system), 0) << "no page store: no system pages";
}

class FocusImageTest : public testing::Test {
 protected:
  void SetUp() override {
    m_config.LoadDefaults();
    QPixmap strip(32, 16);
    strip.fill(QColor(0, 0, 255));
    ASSERT_TRUE(m_list.Create(strip));
    m_image = QImage(60, 60, QImage::Format_RGB32);
    m_image.fill(Qt::white);
  }
  // Draws image `index` (1 exists, 5 does not) at (10, 20).
  void Draw(unsigned style, QRect frame = QRect(), int index = 1) {
    m_image.fill(Qt::white);
    QPainter painter(&m_image);
    m_list.Draw(painter, index, 10, 20, style, frame);
  }
  // The pixels of the frame colour: every one on the outline of `outline`, and some on each of
  // its four sides. Their number.
  int FramePixels(const QRect& outline) {
    const QRgb frame = ToQColor(m_config.Color(4).colour).rgb();
    int count = 0;
    int sides[4] = {};
    for (int y = 0; y < m_image.height(); ++y) {
      for (int x = 0; x < m_image.width(); ++x) {
        if (m_image.pixel(x, y) != frame) continue;
        ++count;
        const bool within = outline.contains(x, y);
        const bool onSide = x == outline.left() || x == outline.right() || y == outline.top() || y == outline.bottom();
        EXPECT_TRUE(within && onSide) << x << "," << y;
        sides[0] += x == outline.left();
        sides[1] += x == outline.right();
        sides[2] += y == outline.top();
        sides[3] += y == outline.bottom();
      }
    }
    if (count > 0) {
      for (int side : sides) EXPECT_GT(side, 0);
    }
    return count;
  }
  CSysConfig m_config;
  ScopedSysConfig m_scope{&m_config};
  CFocusImageList m_list;
  QImage m_image;
};

TEST_F(FocusImageTest, FocusDrawsADottedFrame) {
  const QRgb frameColour = ToQColor(m_config.Color(4).colour).rgb();
  ASSERT_NE(frameColour, QColor(Qt::white).rgb());
  ASSERT_NE(frameColour, QColor(0, 0, 255).rgb());
  Draw(CFocusImageList::kStyleTransparent);
  EXPECT_EQ(FramePixels(QRect()), 0) << "no focus: no frame";
  EXPECT_EQ(m_image.pixel(12, 22), QColor(0, 0, 255).rgb()) << "the image is drawn";

  // The default frame runs from (9, 20) to (20, 33); the image is drawn over it.
  Draw(CFocusImageList::kStyleTransparent | CFocusImageList::kStyleFocus, QRect(), 5);
  const int dots = FramePixels(QRect(QPoint(9, 20), QPoint(20, 33)));
  EXPECT_GT(dots, 8);
  EXPECT_LT(dots, 2 * (11 + 13)) << "dotted, not solid";
  Draw(CFocusImageList::kStyleTransparent | CFocusImageList::kStyleFocus);
  EXPECT_EQ(m_image.pixel(12, 22), QColor(0, 0, 255).rgb());

  QRect frame;
  frame.setCoords(2, 3, 40, 50);
  Draw(CFocusImageList::kStyleFocus, frame, 5);
  EXPECT_GT(FramePixels(QRect(QPoint(2, 3), QPoint(40, 50))), 20);
}

TEST(MarketCommandTest, CommandNumbersOfMarketTypes) {
  settingstest::ResetTables();
  ASSERT_EQ(settingstest::Build(settingstest::Market("深圳", 0x1200, settingstest::NamedEntries(0x1200, 2),
                                                     {settingstest::Instrument(0x1201, "000001"),
                                                      settingstest::Instrument(0x1202, "200002")})),
            1);
  marketdata::AssignMarketMenuIds(0x1000);
  CSysConfig config;
  const int command = config.GetCommandOfMarketType(0x1200, 0x0002);
  EXPECT_EQ(command, 26637 + 2);
  EXPECT_EQ(config.GetMarketTypeOfCommand(command), 0x1202);
  EXPECT_EQ(config.GetMarketTypeOfCommand(26637 + 1), 0x1201);
  EXPECT_EQ(config.GetMarketTypeOfCommand(26637), -1) << "an entry without records";
  EXPECT_EQ(config.GetMarketTypeOfCommand(12345), -1);
  EXPECT_EQ(config.GetCommandOfMarketType(0x1100, 0x0001), -1);
  settingstest::ResetTables();
}

}  // namespace
}  // namespace settings
