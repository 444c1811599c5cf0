// How a tab strip measures itself, which items fit, the overflow arrows and lists, and its
// appearance from "Tab设置" and the skin pictures.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

#include "foundation/ProgramPaths.h"
#include "grids/controls/COrvCoolTab.h"
#include "platform/Gbk.h"
#include "platform/PopupMenu.h"
#include "tests/grids/controls/CoolTabMouse.h"
#include "tests/grids/controls/CoolTabTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

using cooltabtest::NoticeWindow;
using grids::COrvCoolTab;
namespace ct = grids::cool_tab;

TEST(CoolTabLayout, TwoRowsAboveTwelveItemsOrNineOnSmallScreens) {
  struct Case {
    int items;
    bool small;
    int rows;
  };
  for (const Case& c : {Case{12, false, 1}, Case{13, false, 2}, Case{9, true, 1}, Case{10, true, 2}, Case{0, false, 1}}) {
    EXPECT_EQ(grids::CoolTabRowsFor(c.items, c.small), c.rows) << c.items << (c.small ? " small" : "");
  }
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop | ct::kTwoRows);
  const int oneRow = strip->CalcLayout().height();
  cooltabtest::AddPages(*strip, 13);
  const int twoRows = strip->CalcLayout().height();
  EXPECT_EQ(strip->GetRows(), 2) << "13 items are two rows on any screen";
  EXPECT_GT(twoRows, oneRow);
  COrvCoolTab* plain = cooltabtest::MakeStrip(parent, ct::kTop);
  cooltabtest::AddPages(*plain, 13);
  EXPECT_LT(plain->CalcLayout().height(), oneRow) << "without the two-row style the height stays one text line";
}

TEST(CoolTabLayout, OverlapSixKeepsTabsApartThreeOverlapsThem) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop);
  cooltabtest::AddPages(*strip, 3);
  strip->Layout();
  EXPECT_EQ(strip->GetItemPtr(1)->rect.left(), strip->GetItemPtr(0)->rect.right() + 1);
  strip->SetTabOverlap(3);
  strip->Layout();
  EXPECT_EQ(strip->GetItemPtr(1)->rect.left(), strip->GetItemPtr(0)->rect.right() + 1 - 3);
  EXPECT_EQ(strip->GetItemPtr(2)->rect.left(), strip->GetItemPtr(1)->rect.right() + 1 - 3);
}

TEST(CoolTabLayout, PagesStartFivePixelsInWithoutFixedItems) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kBottom);
  cooltabtest::AddPages(*strip, 1);
  strip->Layout();
  EXPECT_EQ(strip->GetItemPtr(0)->rect.left(), 5);
  strip->AddStandardTabs(0x20);
  strip->Layout();
  EXPECT_GT(strip->GetItemPtr(0)->rect.left(), strip->GetFixedItem(0)->rect.right());
}

// An item that does not fit gets no rectangle (clicks there hit nothing) and its neighbour shows
// the right arrow, whose list picks from the hidden items.
TEST(CoolTabLayout, ItemsThatDoNotFitGiveWayToTheArrow) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop, 300);
  cooltabtest::AddPages(*strip, 12, "第一页面");
  strip->Layout();
  const int arrowItem = strip->ArrowItem(true);
  ASSERT_GT(arrowItem, 0);
  EXPECT_TRUE(strip->GetItemPtr(arrowItem)->rect.isEmpty());
  EXPECT_FALSE(strip->GetItemPtr(arrowItem - 1)->rect.isEmpty());
  EXPECT_FALSE(strip->ArrowRect(true).isEmpty());
  EXPECT_EQ(strip->ArrowItem(false), -1) << "the first item shows: no left arrow";
  for (int i = arrowItem; i < strip->GetItemCount(); ++i) {
    EXPECT_TRUE(strip->GetItemPtr(i)->rect.isEmpty()) << i;
  }
  EXPECT_EQ(strip->HitTestPage(QPoint(strip->width() - 10, 5)), -1);

  // The arrow's list starts at the arrow's item; a choice selects and tells the parent.
  std::vector<std::string> offered;
  auto before = platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
    for (QAction* action : menu.actions()) offered.push_back(action->text().toStdString());
    return static_cast<std::uint32_t>(arrowItem + 2);
  });
  cooltabtest::Click(*strip, strip->ArrowRect(true).center());
  platform::SetPopupMenuAnswerer(before);
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.front(), std::to_string(arrowItem + 1) + "、第一页面" + std::to_string(arrowItem + 1));
  EXPECT_EQ(static_cast<int>(offered.size()), strip->GetItemCount() - arrowItem);
  EXPECT_EQ(strip->GetCurSel(), arrowItem + 1);
  ASSERT_FALSE(parent.notices.empty());
  EXPECT_EQ(parent.notices.back().code, ct::kNotifySelected);
  EXPECT_EQ(static_cast<int>(parent.notices.back().wParam), arrowItem + 1);
  // The selection is scrolled into view: a left arrow lists the items before the first shown.
  strip->Layout();
  EXPECT_GT(strip->GetFirstVisible(), 0);
  EXPECT_EQ(strip->ArrowItem(false), strip->GetFirstVisible());
  EXPECT_FALSE(strip->GetItemPtr(arrowItem + 1)->rect.isEmpty());
}

TEST(CoolTabLayout, PreferredRectNeedsItems) {
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop);
  QRect rect(1, 2, 3, 4);
  EXPECT_EQ(strip->GetPreferredRect(rect), 0);
  EXPECT_TRUE(rect.isEmpty());
  strip->AddStandardTabs(0x2000);
  ASSERT_EQ(strip->GetPreferredRect(rect), 1);
  const int height = strip->CalcLayout().height();
  EXPECT_EQ(rect, QRect(0, 0, strip->CalcLayout().width(), height + height / 5));
  EXPECT_GT(strip->GetReservedWidth(), 4 + 12) << "the right items are reserved";
}

TEST(CoolTabAppearance, ColourTexts) {
  const settings::ColorRef fallback = settings::MakeColorRef(1, 2, 3);
  struct Case {
    const char* text;
    settings::ColorRef expected;
  };
  for (const Case& c : {Case{"", fallback}, Case{"10,20,30", settings::MakeColorRef(10, 20, 30)},
                        Case{"10,20", settings::MakeColorRef(10, 20, 0)}, Case{"7", settings::MakeColorRef(7, 0, 0)},
                        Case{"300,-4,9", settings::MakeColorRef(255, 0, 9)}, Case{"红,绿,蓝", fallback},
                        Case{"1,,3", fallback}, Case{"12abc,1,1", fallback}, Case{" 5 , 6 , 7 ", settings::MakeColorRef(5, 6, 7)},
                        Case{"1,2,3,4", settings::MakeColorRef(1, 2, 3)}}) {
    EXPECT_EQ(grids::ParseTabColour(c.text, fallback), c.expected) << '"' << c.text << '"';
  }
}

TEST(CoolTabAppearance, KeysFollowTheStripsPrefix) {
  testsupport::WriteFile("Setting/AdvanceFile.cfg",
                         platform::Utf8ToGbk("[Tab设置]\n页面管理-页签使用高级模式显示=1\n页面管理-背景开始颜色=1,2,3\n"
                                             "背景开始颜色=9,9\n选中文本颜色=\n"));
  NoticeWindow parent;
  COrvCoolTab* managed = COrvCoolTab::CreateTabStrip(&parent, ct::kTop, "页面管理-");
  COrvCoolTab* plain = COrvCoolTab::CreateTabStrip(&parent, ct::kTop, "");
  EXPECT_TRUE(managed->Appearance().advanced);
  EXPECT_EQ(managed->Appearance().backStart, settings::MakeColorRef(1, 2, 3));
  EXPECT_FALSE(plain->Appearance().advanced);
  EXPECT_EQ(plain->Appearance().backStart, settings::MakeColorRef(9, 9, 0));
  EXPECT_EQ(plain->Appearance().selectedText, settings::MakeColorRef(0, 0, 0)) << "an empty text keeps the default";
  EXPECT_EQ(plain->Appearance().backEnd, settings::MakeColorRef(130, 17, 17));
}

// Pictures are read by their content: a good one loads, truncated or random bytes or a name that
// leaves the folder give none, and the part that needs the picture stays off.
TEST(CoolTabAppearance, PicturesLoadOnlyWhenWhole) {
  QImage good(32, 16, QImage::Format_ARGB32);
  good.fill(Qt::red);
  cooltabtest::WriteFacePicture("label_close.png", good, "PNG");
  EXPECT_FALSE(grids::LoadTabPicture("label_close.png", 2).isNull());
  const std::string whole = testsupport::ReadFile(testsupport::ProgramFolder() + "Face/2/images/label_close.png");
  for (const std::size_t keep : {std::size_t{0}, std::size_t{8}, whole.size() / 2, whole.size() - 13}) {
    testsupport::WriteFile("Face/2/images/cut.png", whole.substr(0, keep));
    EXPECT_TRUE(grids::LoadTabPicture("cut.png", 2).isNull()) << keep << " bytes";
  }
  std::string noise(300, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  testsupport::WriteFile("Face/2/images/noise.bmp", noise);
  EXPECT_TRUE(grids::LoadTabPicture("noise.bmp", 2).isNull());
  EXPECT_TRUE(grids::LoadTabPicture("../2/images/label_close.png", 2).isNull()) << "no way out of the folder";
  EXPECT_TRUE(grids::LoadTabPicture("missing.png", 2).isNull());

  // White is transparent in the arrows.
  QImage arrow(16, 16, QImage::Format_RGB32);
  arrow.fill(Qt::white);
  arrow.setPixel(8, 8, qRgb(0, 0, 0));
  cooltabtest::WriteFacePicture("LabelMenuRight.bmp", arrow, "BMP");
  const QImage loaded = grids::LoadTabPicture("LabelMenuRight.bmp", 2, true);
  ASSERT_FALSE(loaded.isNull());
  EXPECT_EQ(qAlpha(loaded.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(loaded.pixel(8, 8)), 255);

  testsupport::WriteFile("Face/2/images/label_close.png", whole.substr(0, whole.size() / 2));
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop | ct::kCloseBoxes);
  EXPECT_FALSE(strip->HasPicture(grids::CoolTabPicture::kClose));
  cooltabtest::AddPages(*strip, 2);
  strip->Layout();
  EXPECT_TRUE(strip->GetItemPtr(0)->closeRect.isEmpty()) << "no close boxes without their picture";
}

// The caption of the selected tab, like every other, leaves the close box at the tab's end free:
// with a close picture that draws nothing, that end shows the selected fill alone.
TEST(CoolTabAppearance, TheSelectedCaptionLeavesTheCloseBoxFree) {
  QImage clear(32, 16, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  cooltabtest::WriteFacePicture("label_close.png", clear, "PNG");
  NoticeWindow parent;
  COrvCoolTab* strip = cooltabtest::MakeStrip(parent, ct::kTop | ct::kCloseBoxes);
  ASSERT_TRUE(strip->HasPicture(grids::CoolTabPicture::kClose));
  strip->AddItem(0, 0, "MYPAGE", -1, 0);
  strip->AddItem(0, 1, "拆分页面", -1, 0);
  strip->SetCurSel(0, 1);
  const QImage picture = strip->grab().toImage();
  const QRect tab = strip->GetItemPtr(0)->rect;
  ASSERT_FALSE(tab.isEmpty());
  const QRect box = strip->GetItemPtr(0)->closeRect;
  ASSERT_FALSE(box.isEmpty());
  const QRgb fill = picture.pixel(box.center());
  for (int x = box.left() - 1; x <= box.right(); ++x) {
    for (int y = tab.center().y() - 4; y <= tab.center().y() + 4; ++y) {
      ASSERT_EQ(picture.pixel(x, y), fill) << "the caption reaches the close box at " << x << "," << y;
    }
  }
}

TEST(CoolTabAppearance, PaintsWithoutAnyPicture) {
  NoticeWindow parent;
  for (const std::uint32_t style : {ct::kTop, ct::kBottom | ct::kDarkFill, ct::kLeftSide, ct::kRightSide,
                                    ct::kTop | ct::kTwoRows | ct::kEqualWidth, ct::kTop | ct::kAddArea | ct::kCloseBoxes}) {
    COrvCoolTab* strip = cooltabtest::MakeStrip(parent, style);
    strip->AddStandardTabs(0x8000 | 0x1 | 0x2000);
    cooltabtest::AddPages(*strip, 14);
    strip->SetCurSel(2, 1);
    const QImage picture = strip->grab().toImage();
    EXPECT_FALSE(picture.isNull()) << std::hex << style;
  }
}

}  // namespace
