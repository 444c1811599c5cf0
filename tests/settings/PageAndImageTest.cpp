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
#include "foundation/ProgramPaths.h"

#include <tuple>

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

  EXPECT_EQ(page.IsSystemPageName(), 0);
  const CPageInfo system = Page("LEVEL2走势", 0);
  EXPECT_EQ(system.IsSystemPageName(), 1);
  const CPageInfo unnamed = Page("", 0);
  EXPECT_EQ(unnamed.IsSystemPageName(), 0);
  InstallSystemPageNameTest({});
  EXPECT_EQ(system.IsSystemPageName(), 0) << "no page store: no system pages";
}

// The record's open types: a text of decimal parts, each entry matched field by field with zero
// fields as wildcards.
TEST(PageRecordTest, OpenTypesParseAndMatch) {
  CMarketTypeList list;
  EXPECT_EQ(list.ParseText(""), 0);
  EXPECT_EQ(list.ParseText("4096, 8448,abc"), 3);
  EXPECT_EQ(list.Entries(), (std::vector<std::int32_t>{4096, 8448, 0}));
  EXPECT_EQ(list.Text(), "4096,8448,0");
  list.Reset(0);
  EXPECT_TRUE(list.Empty());
  list = std::string_view("-1,99999999999");
  EXPECT_EQ(list.Count(), 2u);
  const std::string huge(20000, ',');
  EXPECT_EQ(list.ParseText(huge), static_cast<int>(CMarketTypeList::kMaxEntries)) << "bounded";

  const struct {
    const char* types;
    std::uint16_t market;
    bool matches;
  } cases[] = {
      {"", 0x1101, true},         {"4096", 0x1101, true},      {"4096", 0x2101, false},
      {"0", 0x8000, true},        {"4352", 0x1101, true},      {"4352", 0x1201, false},
      {"4353", 0x1101, true},     {"4353", 0x1102, false},     {"8448,4096", 0x1203, true},
      {"256", 0x2101, true},      {"1", 0x4001, true},         {"1", 0x4002, false},
  };
  for (const auto& c : cases) {
    CPageInfo page;
    page.m_openTypes = std::string_view(c.types);
    EXPECT_EQ(page.MatchesMarketType(c.market), c.matches) << c.types << " " << std::hex << c.market;
  }
}

// Assignment copies every stored field and leaves the change count (and the record behind a null
// pointer) alone; the file path is the page folder and the plain name.
TEST(PageRecordTest, AssignmentNamesAndPaths) {
  CPageInfo source;
  source.m_pageName = "我的页面";
  source.m_hotKey = "WDYM";
  source.m_description = "描述";
  source.m_pageId = 29856;
  source.m_menuId = 1;
  source.m_mainMenuId = 2;
  source.m_toolBarId = 3;
  source.m_showInMainMenu = 0;
  source.m_openTypes = std::string_view("4096");
  source.m_openCode = "600000";
  source.m_fixedSize = 1;
  source.m_autoScale = 0;
  source.m_group = 4;
  source.m_noOverwrite = 1;
  source.m_styleMask = 5;
  source.m_minWidth = 6;
  source.m_minHeight = 7;
  source.m_fixedTabName = "1000";
  source.m_changeCount = 9;
  CPageInfo target;
  target.m_changeCount = 2;
  target = source;
  EXPECT_EQ(target.m_changeCount, 2);
  target.m_changeCount = source.m_changeCount;
  const auto fields = [](const CPageInfo& p) {
    return std::tuple(p.m_pageName, p.m_hotKey, p.m_description, p.m_pageId, p.m_menuId, p.m_mainMenuId, p.m_toolBarId,
                      p.m_showInMainMenu, p.m_openTypes, p.m_openCode, p.m_fixedSize, p.m_autoScale, p.m_group,
                      p.m_noOverwrite, p.m_styleMask, p.m_minWidth, p.m_minHeight, p.m_fixedTabName, p.m_changeCount);
  };
  EXPECT_EQ(fields(target), fields(source));
  target.Assign(nullptr);
  EXPECT_EQ(fields(target), fields(source));
  CPageInfo defaults;
  EXPECT_EQ(defaults.m_pageId, 26043);
  EXPECT_EQ(defaults.m_styleMask, 0xFFFF);
  EXPECT_EQ(std::pair(defaults.m_minWidth, defaults.m_minHeight), std::pair(600, 400));

  for (int group : {0, 1, 20, 21}) {
    CPageInfo page;
    page.m_group = group;
    EXPECT_EQ(page.IsSystemPage(), group >= 1 && group <= 20) << group;
  }
  CPageInfo named;
  named.m_pageName = "../../etc/x";
  EXPECT_EQ(named.GetFilePath(".qte"), foundation::GetPathByKind(foundation::path_kind::kSelfDir) + "....etcx.qte");
  named.m_pageName = "..";
  EXPECT_EQ(named.GetFilePath(".qte"), "");
  for (const char* bad : {"", "a/b", "a]b", "a=b", " a", "a ", "[a", ";a", "a\nb", "..", "a?b"}) {
    EXPECT_FALSE(IsValidPageName(bad)) << bad;
  }
  for (const char* good : {"我的页面", "a b", "a[b", "K线-1"}) EXPECT_TRUE(IsValidPageName(good)) << good;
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
