#include "pages/CTabManagerWnd.h"

#include <gtest/gtest.h>

#include <random>

#include <QtGui/QImage>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "childframe/CZQChildFrame.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/PageStoreCommands.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "frame/AppProfile.h"
#include "tests/grids/controls/CoolTabMouse.h"
#include "tests/pages/PageTestViews.h"
#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace {

// A click on a tab of the bar's strip, as the mouse makes it.
void ClickTab(pages::CTabManagerWnd& bar, int index) {
  grids::COrvCoolTab* strip = bar.Strip();
  ASSERT_NE(strip, nullptr);
  strip->resize(800, strip->height());
  strip->Layout();
  grids::CCoolTabItem* item = strip->GetItemPtr(index);
  ASSERT_NE(item, nullptr);
  ASSERT_FALSE(item->rect.isEmpty()) << strip->width() << "x" << strip->height() << " items " << strip->GetItemCount();
  // Re-selecting the current tab tells nobody: clear it so the click counts.
  strip->SetCurSel(-1, 1);
  cooltabtest::Click(*strip, item->rect.center());
}

// A group of two pages in "WindowTab.ini" and another group.
class PageGroupTest : public testing::Test {
 protected:
  void SetUp() override {
    pages::RegisterSplitPageViews();
    host.Manager().RegisterSystemTemplates();
    pages::PageStoreHooks store;
    store.loadPageRecord = [](const std::string& name, settings::CPageInfo& record) {
      const std::int32_t command = pages::LookupSystemPageKind(name);
      if (command == 0) return 0;
      record.m_pageName = name;
      record.m_pageId = command;
      return -1;
    };
    pages::InstallPageStore(store);
    testsupport::WriteFile("Setting/WindowTab.ini", platform::Utf8ToGbk("[别的分组]\n技术分析=技术分析\n[我的分组]\n拆分页面=拆分页面\n多图组合=多图\n"));
    platform::WriteProfileString(frame::AppProfilePath(), pages::kGroupSection, pages::kGroupKey, "我的分组");
  }

  pagetests::PageHost host;
};

TEST_F(PageGroupTest, GroupReopensFromTheFile) {
  pages::CTabManagerWnd bar;
  ASSERT_TRUE(bar.Attach(host.Frame()));
  EXPECT_FALSE(bar.Attach(host.Frame()));
  // The group's pages are tabs without pages yet.
  ASSERT_EQ(bar.TabCount(), 2);
  EXPECT_EQ(bar.TabPageName(0), "拆分页面");
  EXPECT_EQ(bar.Strip()->GetItemPtr(1)->text, "多图");
  EXPECT_TRUE(bar.SyncPending());
  EXPECT_FALSE(bar.ArmSync());

  ASSERT_TRUE(bar.LoadGroup("我的分组", true));
  ASSERT_EQ(pages::OpenPageFrames().size(), 1u);
  childframe::CZQChildFrame* frame = pages::OpenPageFrames().front();
  EXPECT_EQ(pages::CZQDoc::OfFrame(frame)->PageRecord().m_pageName, "拆分页面");
  EXPECT_EQ(bar.TabFrame(0), frame);
  EXPECT_EQ(bar.Strip()->GetCurSel(), 0);

  // A second page that is in no group gets a tab that goes with it; the group's tab stays.
  childframe::CZQChildFrame* other = pages::OpenPageByCommand(28497, true, 0, nullptr);
  ASSERT_NE(other, nullptr);
  settings::CPageInfo otherRecord;
  otherRecord.m_pageName = "新拆分框架";
  pages::CZQDoc::OfFrame(other)->SetPageRecord(otherRecord, false);
  bar.Synchronise();
  ASSERT_EQ(bar.TabCount(), 3);
  EXPECT_EQ(bar.Strip()->GetCurSel(), 2);
  delete other->parentWidget();
  delete frame->parentWidget();
  bar.Synchronise();
  ASSERT_EQ(bar.TabCount(), 2);
  EXPECT_EQ(bar.TabFrame(0), nullptr);
  // Clicking the group's tab opens its page again.
  ClickTab(bar, 0);
  ASSERT_EQ(pages::OpenPageFrames().size(), 1u);
  EXPECT_EQ(bar.TabFrame(0), pages::OpenPageFrames().front());
  EXPECT_EQ(pages::CurrentPageGroup(), "我的分组");
}

TEST_F(PageGroupTest, UnknownUserPagesStayDisabledAndInTheFile) {
  // Fixed faults: with no page store every user page looked deleted and left the group at start;
  // a page the page store no longer has (its record or file lost) was taken out of the group.
  testsupport::WriteFile("Setting/WindowTab.ini", platform::Utf8ToGbk("[别的分组]\n技术分析=技术分析\n[我的分组]\n已删除=已删除\n拆分页面=拆分页面\n多图组合=多图\n"));
  const std::string before = testsupport::ReadFile(pages::GetWindowTabIniPath());
  for (int start = 0; start < 4; ++start) {
    SCOPED_TRACE(start < 2 ? "with the page store" : "without a page store");
    if (start == 2) pages::InstallPageStore({});
    pages::CTabManagerWnd bar;
    ASSERT_TRUE(bar.Attach(host.Frame()));
    ASSERT_EQ(bar.TabCount(), 3) << start;
    EXPECT_EQ(bar.TabPageName(0), "已删除");
    EXPECT_FALSE(bar.IsTabEnabled(0));
    EXPECT_NE(bar.Strip()->GetItemPtr(0)->flags & grids::cool_tab::kItemDisabled, 0u) << "drawn grey";
    EXPECT_TRUE(bar.IsTabEnabled(1)) << "a built-in kind resolves";
    EXPECT_EQ(bar.Strip()->GetItemPtr(1)->flags & grids::cool_tab::kItemDisabled, 0u);
    // A click on it opens nothing.
    ClickTab(bar, 0);
    EXPECT_TRUE(pages::OpenPageFrames().empty());
    // Opening the group opens its first page that resolves.
    ASSERT_TRUE(bar.LoadGroup("我的分组", true));
    ASSERT_EQ(pages::OpenPageFrames().size(), 1u);
    EXPECT_EQ(pages::CZQDoc::OfFrame(pages::OpenPageFrames().front())->PageRecord().m_pageName, "拆分页面");
    bar.Synchronise();
    delete pages::OpenPageFrames().front()->parentWidget();
    bar.Synchronise();
    EXPECT_EQ(testsupport::ReadFile(pages::GetWindowTabIniPath()), before) << start;
  }
}

TEST_F(PageGroupTest, FormulaTreeAndDynamicItemsStayThroughGroups) {
  testsupport::WriteFile("Setting/AdvanceFile.cfg", platform::Utf8ToGbk("[Tab设置]\n是否显示公式树项=1\n"));
  platform::WriteProfileString(frame::AppProfilePath(), pages::kDynamicItemSection, "新框架", "新拆分框架");
  platform::WriteProfileString(frame::AppProfilePath(), pages::kDynamicItemSection, "空项", "");
  int treeOpened = 0;
  pages::InstallFormulaTreeHook([&treeOpened](QWidget*) { ++treeOpened; });
  pages::CTabManagerWnd bar;
  ASSERT_TRUE(bar.Attach(host.Frame()));
  // The formula-tree item, the one dynamic item with a page, then the group's pages.
  ASSERT_EQ(bar.TabCount(), 4);
  EXPECT_TRUE(bar.IsFormulaTreeTab(0));
  EXPECT_TRUE(bar.IsDynamicTab(1));
  EXPECT_EQ(bar.TabCaption(1), "新框架");
  EXPECT_EQ(bar.TabPageName(1), "新拆分框架");
  EXPECT_EQ(bar.TabPageName(2), "拆分页面");

  ClickTab(bar, 0);
  EXPECT_EQ(treeOpened, 1);
  EXPECT_TRUE(pages::OpenPageFrames().empty());

  // Another group replaces the pages only.
  ASSERT_TRUE(bar.LoadGroup("别的分组", false));
  ASSERT_EQ(bar.TabCount(), 3);
  EXPECT_TRUE(bar.IsDynamicTab(1));
  EXPECT_EQ(bar.TabPageName(2), "技术分析");
  // A dynamic item opens its page and keeps it.
  ClickTab(bar, 1);
  ASSERT_EQ(pages::OpenPageFrames().size(), 1u);
  EXPECT_EQ(bar.TabFrame(1), pages::OpenPageFrames().front());
  EXPECT_EQ(bar.TabCount(), 3);
  pages::InstallFormulaTreeHook({});
}

TEST_F(PageGroupTest, PageAreaHasATwoLineFrame) {
  pages::CTabManagerWnd bar;
  ASSERT_TRUE(bar.Attach(host.Frame()));
  QWidget* pageHost = host.Frame().centralWidget();
  QMdiArea* area = host.Frame().MdiArea();
  ASSERT_NE(pageHost, nullptr);
  const QImage picture = pageHost->grab().toImage();
  const QPoint corner = area->geometry().topLeft();
  const int y = corner.y() + area->height() / 2;
  EXPECT_EQ(QColor(picture.pixel(corner.x() - 2, y)), QColor(212, 208, 200));
  // The inner line takes the configured frame colour ("图形边框线").
  EXPECT_EQ(QColor(picture.pixel(corner.x() - 1, y)), settings::GetSysConfig()->Color(21).GetQColor());
}

TEST_F(PageGroupTest, FrameTabControlKeepsTheGroupInStepWithThePages) {
  auto* control = new QTabBar(&host.Frame());
  pages::CTabManagerWnd bar;
  ASSERT_TRUE(bar.Attach(host.Frame(), control));
  EXPECT_EQ(bar.Control(), control);
  EXPECT_EQ(bar.Strip(), nullptr);
  EXPECT_EQ(host.Frame().centralWidget(), host.Frame().MdiArea()) << "the bar makes no strip of its own";
  ASSERT_EQ(bar.TabCount(), 2);
  EXPECT_EQ(control->count(), 2);
  // A page opened outside the group joins it.
  childframe::CZQChildFrame* other = pages::OpenPageByCommand(28497, true, 0, nullptr);
  ASSERT_NE(other, nullptr);
  settings::CPageInfo record;
  record.m_pageName = "新拆分框架";
  pages::CZQDoc::OfFrame(other)->SetPageRecord(record, false);
  bar.Synchronise();
  ASSERT_EQ(bar.TabCount(), 3);
  EXPECT_EQ(control->count(), 3);
  const std::string ini = pages::GetWindowTabIniPath();
  EXPECT_EQ(platform::ReadProfileString(ini, "我的分组", "新拆分框架", ""), "新拆分框架");
  // Closing it takes its tab away, and it leaves the group; the group's unopened pages stay.
  delete other->parentWidget();
  bar.Synchronise();
  ASSERT_EQ(bar.TabCount(), 2);
  EXPECT_EQ(platform::ReadProfileValue(ini, "我的分组", "新拆分框架"), std::nullopt);
  EXPECT_EQ(bar.TabPageName(0), "拆分页面");
  bar.Detach();
}

TEST_F(PageGroupTest, GroupWritesGoToTheCurrentGroup) {
  EXPECT_TRUE(pages::AddPageNameToGroup("财务分析"));
  EXPECT_EQ(platform::ReadProfileString(pages::GetWindowTabIniPath(), "我的分组", "财务分析", ""), "财务分析");
  EXPECT_TRUE(pages::RemovePageFromGroup("财务分析"));
  EXPECT_EQ(platform::ReadProfileValue(pages::GetWindowTabIniPath(), "我的分组", "财务分析"), std::nullopt);
}

// "WindowTab.ini" that is not what it should be is read within bounds: random bytes, many work
// spaces, a work space of many pages with huge names and values.
TEST_F(PageGroupTest, DamagedAndHugeWorkSpaceFilesAreReadWithinBounds) {
  std::mt19937 random(79);
  std::string noise(200000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  testsupport::WriteFile("Setting/WindowTab.ini", noise);
  {
    pages::CTabManagerWnd bar;
    ASSERT_TRUE(bar.Attach(host.Frame()));
    EXPECT_GE(bar.TabCount(), 0);
    EXPECT_TRUE(pages::OpenPageFrames().empty());
  }
  std::string many;
  for (int i = 0; i < 10000; ++i) many += "[工作区" + std::to_string(i) + "]\n页面" + std::to_string(i) + "=页面\n";
  const std::string huge(64 * 1024, 'x');
  many += "[我的分组]\n";
  for (int i = 0; i < 50; ++i) many += huge + std::to_string(i) + "=" + huge + "\n";
  many += "拆分页面=拆分页面\n";
  testsupport::WriteFile("Setting/WindowTab.ini", platform::Utf8ToGbk(many));
  EXPECT_EQ(pages::WorkSpaceNames().size(), 10001u);
  pages::CTabManagerWnd bar;
  ASSERT_TRUE(bar.Attach(host.Frame()));
  ASSERT_GE(bar.TabCount(), 1);
  EXPECT_EQ(bar.TabPageName(bar.TabCount() - 1), "拆分页面");
  EXPECT_TRUE(bar.IsTabEnabled(bar.TabCount() - 1));
  for (int i = 0; i + 1 < bar.TabCount(); ++i) EXPECT_FALSE(bar.IsTabEnabled(i)) << "no page of that name";
}

}  // namespace
