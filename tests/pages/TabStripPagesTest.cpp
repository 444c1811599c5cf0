// The tab strips of the page views: a tabbed page view's tabs on a COrvCoolTab (chosen by click,
// saved through the strip's archive part and reopened), and a page view's own strip.

#include <gtest/gtest.h>

#include "grids/controls/COrvCoolTab.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQTabManagerView.h"
#include "platform/Archive.h"
#include "platform/Messages.h"
#include "views/MainCutMakers.h"
#include "tests/grids/controls/CoolTabMouse.h"
#include "tests/pages/PageTestViews.h"

namespace {

std::vector<std::byte> ToVector(std::span<const std::byte> bytes) { return {bytes.begin(), bytes.end()}; }

TEST(TabStripPages, TabbedPageViewSwitchesByItsStrip) {
  pages::CZQTabManagerView manager;
  manager.resize(800, 400);
  for (const char* caption : {"甲", "乙", "丙"}) ASSERT_NE(manager.AddTab(pagetests::kNotedViewClass, caption, 0), nullptr);
  grids::COrvCoolTab* strip = manager.TabStrip();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetItemCount(), 3);
  EXPECT_EQ(strip->GetCurSel(), 2);
  EXPECT_TRUE(strip->isVisibleTo(&manager)) << "two tabs or more show the strip";
  strip->Layout();
  cooltabtest::Click(*strip, strip->GetItemPtr(0)->rect.center());
  EXPECT_EQ(manager.CurrentIndex(), 0);
  EXPECT_TRUE(manager.TabView(0)->isVisibleTo(&manager));
  EXPECT_FALSE(manager.TabView(2)->isVisibleTo(&manager));
}

// A double click on a tab closes it while another tab stays; the last tab stays however it is
// clicked.
TEST(TabStripPages, ADoubleClickedTabClosesWhileAnotherStays) {
  pages::CZQTabManagerView manager;
  manager.resize(800, 400);
  for (const char* caption : {"甲", "乙"}) ASSERT_NE(manager.AddTab(pagetests::kNotedViewClass, caption, 0), nullptr);
  grids::COrvCoolTab* strip = manager.TabStrip();
  strip->Layout();
  cooltabtest::DoubleClick(*strip, strip->GetItemPtr(0)->rect.center());
  ASSERT_EQ(manager.TabCount(), 1);
  EXPECT_EQ(manager.TabCaption(0), "乙");
  EXPECT_EQ(manager.CurrentIndex(), 0);
  EXPECT_TRUE(manager.TabView(0)->isVisibleTo(&manager));
  // One tab: the strip is hidden, and a notice of a double click on it leaves the tab.
  grids::CoolTabNotify notice{};
  notice.code = grids::cool_tab::kNotifyDoubleClick;
  platform::SendMessage(manager.Handle(), grids::CoolTabChangeMessage(), 0, reinterpret_cast<platform::LParam>(&notice));
  EXPECT_EQ(manager.TabCount(), 1);
}

// The strip's archive part holds every tab but the selected one; read back into another tabbed
// view, each of those pages is made again with its caption.
TEST(TabStripPages, StripArchiveReopensTheTabbedPages) {
  pages::CZQTabManagerView manager;
  for (const char* caption : {"甲", "乙", "丙"}) manager.AddTab(pagetests::kNotedViewClass, caption, 7);
  manager.ActivateTab(1);
  platform::Archive stored;
  ASSERT_EQ(manager.TabStrip()->Serialize(stored), 1);

  pages::CZQTabManagerView other;
  platform::Archive load(ToVector(stored.Bytes()));
  load.SetLoadVersion(7);
  ASSERT_EQ(manager.TabStrip()->GetCurSel(), 1);
  ASSERT_EQ(other.TabStrip()->Serialize(load), 1);
  ASSERT_EQ(other.TabCount(), 2);
  EXPECT_EQ(other.TabCaption(0), "甲");
  EXPECT_EQ(other.TabCaption(1), "丙");
  EXPECT_EQ(other.TabCommand(1), 7);
  EXPECT_EQ(other.TabStrip()->GetItemCount(), 2) << "each page adds its own tab";

  // A tab part cut short leaves the view as it was.
  const std::vector<std::byte> bytes = ToVector(stored.Bytes());
  pages::CZQTabManagerView third;
  platform::Archive cut(std::vector<std::byte>(bytes.begin(), bytes.end() - 3));
  cut.SetLoadVersion(7);
  EXPECT_EQ(third.TabStrip()->Serialize(cut), 0);
}

TEST(TabStripPages, PageViewsShowTheStripTheHookMakes) {
  pages::InstallTabStrip([](pages::CViewCutPage& page) -> QWidget* {
    grids::COrvCoolTab* strip = grids::COrvCoolTab::CreateTabStrip(&page, 0x88000, "");
    strip->AddStandardTabs(0x100061);
    strip->setFixedHeight(strip->CalcLayout().height());
    strip->hide();
    return strip;
  });
  pages::CViewCutPage page;
  page.resize(600, 300);
  auto* strip = dynamic_cast<grids::COrvCoolTab*>(page.ShowTabStrip(0x10, nullptr));
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->isVisibleTo(&page));
  EXPECT_EQ(page.GetSecondBar(), strip);
  EXPECT_EQ(strip->geometry().top(), 0) << "a page with its bar on top (view flag 0x20)";
  page.ClearViewFlag(0x20, false);
  page.ShowTabStrip(0x10, nullptr);
  EXPECT_EQ(strip->geometry().bottom(), page.height() - 1) << "else at its bottom";
  EXPECT_EQ(strip->width(), page.width());
  ASSERT_EQ(strip->GetFixedItemCount(), 3);
  EXPECT_EQ(strip->GetFixedItem(0)->text, "沪深");
  EXPECT_EQ(strip->GetFixedItem(0)->flags, 0x100000u);
  EXPECT_EQ(strip->GetFixedItem(2)->text, "自定");
  page.ShowTabStrip(0, nullptr);
  EXPECT_FALSE(strip->isVisibleTo(&page));
  pages::InstallTabStrip({});
}

// The star field shows the page's strip of markets; the next main cut hides it again.
TEST(TabStripPages, TheStarFieldShowsThePageStripUntilAnotherCutComes) {
  pages::InstallTabStrip([](pages::CViewCutPage& page) -> QWidget* {
    grids::COrvCoolTab* strip = grids::COrvCoolTab::CreateTabStrip(&page, 0x88000, "");
    strip->AddStandardTabs(0x100061);
    strip->hide();
    return strip;
  });
  views::InstallPanelMaker(views::OwnedPanel::kStarField, [](const views::CutMakerArgs&) -> std::unique_ptr<views::CViewObject> {
    return std::make_unique<pagetests::TextRecordCut>(nullptr);
  });
  pages::CViewCutPage page;
  page.resize(600, 300);
  page.show();
  EXPECT_EQ(page.TabStrip(), nullptr) << "no strip before it is needed";
  ASSERT_TRUE(page.ShowStarFieldCut(nullptr));
  ASSERT_NE(page.TabStrip(), nullptr);
  EXPECT_TRUE(page.TabStrip()->isVisible());
  EXPECT_LT(page.TabStrip()->geometry().top(), page.height());
  page.ResetObjects(1);
  EXPECT_FALSE(page.TabStrip()->isVisible());
  // A unit of a split page (view flag 2) shows the star field without the strip.
  page.SetViewFlag(0x2, false);
  ASSERT_TRUE(page.ShowStarFieldCut(nullptr));
  EXPECT_FALSE(page.TabStrip()->isVisible());
  page.ResetObjects(1);
  views::InstallPanelMaker(views::OwnedPanel::kStarField, {});
  pages::InstallTabStrip({});
}

}  // namespace
