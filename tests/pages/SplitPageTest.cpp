#include "pages/CZQSplitViewBase.h"

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>

#include "childframe/CZQChildFrame.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/InsertContent.h"
#include "settings/CurrentStock.h"
#include "tests/pages/PageTestViews.h"
#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace {

using pagetests::CNotedPageView;

constexpr std::int32_t kNotedTrend = 40533;
constexpr std::int32_t kNotedIndex = 40537;

// A split page whose insert-content entries 走势图 and 大盘分析 show the test view.
class SplitPageTest : public testing::Test {
 protected:
  void SetUp() override {
    pages::RegisterSplitPageViews();
    host.Manager().RegisterSystemTemplates();
    for (std::int32_t command : {kNotedTrend, kNotedIndex}) {
      pages::InsertContentItem item = *pages::FindInsertContentItem(command);
      item.viewClass = pagetests::kNotedViewClass;
      pages::AddInsertContentItem(item);
    }
  }
  void TearDown() override {
    pages::DestroyInsertContentMenu();
    *settings::GetCurrentStockCode() = foundation::StockCode();
  }

  pages::CZQSplitViewBase* OpenSplitPage() {
    childframe::CZQChildFrame* frame = pages::OpenPageByCommand(pages::kSplitPageCommand, true, 0, nullptr);
    if (frame == nullptr) return nullptr;
    return dynamic_cast<pages::CZQSplitViewBase*>(pages::CZQDoc::OfFrame(frame)->Views().front());
  }

  pagetests::PageHost host;
  const std::string folder = testsupport::ProgramFolder();
};

TEST(SplitUnitNumbers, OneMoreThanTheLargestOfThePage) {
  struct Case {
    std::int16_t own;
    std::vector<std::int16_t> others;
    std::int16_t expected;
  };
  const Case cases[] = {{3, {1, 2, 7}, 8}, {10, {1, 2, 7}, 11}, {4, {}, 5}};
  for (const Case& c : cases) EXPECT_EQ(pages::NextUnitNumber(c.own, c.others), c.expected) << c.own;
}

TEST_F(SplitPageTest, InsertedContentSurvivesSaveAndReload) {
  *settings::GetCurrentStockCode() = foundation::StockCode(0x1101, "600000");
  pages::CZQSplitViewBase* unit = OpenSplitPage();
  ASSERT_NE(unit, nullptr);
  ASSERT_TRUE(unit->InsertContent(kNotedTrend, false));
  ASSERT_TRUE(unit->InsertContent(kNotedIndex, true));
  ASSERT_TRUE(unit->InsertContent(kNotedTrend, true));
  ASSERT_EQ(unit->TabCount(), 3);
  // A trend entry takes the selected stock; the index entry keeps its own code.
  auto* trend = dynamic_cast<CNotedPageView*>(unit->TabView(0));
  auto* index = dynamic_cast<CNotedPageView*>(unit->TabView(1));
  ASSERT_NE(trend, nullptr);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(trend->GetCodeRecord()->code.GetCodeText(), "600000");
  EXPECT_EQ(index->GetCodeRecord()->code.GetCodeText(), "1A0001");
  EXPECT_TRUE(trend->HasViewFlag(views::kViewFlagSplitA));
  // Repeated captions are numbered.
  EXPECT_EQ(unit->TabCaption(0), "走势图:1");
  EXPECT_EQ(unit->TabCaption(2), "走势图:2");
  EXPECT_TRUE(unit->TabStrip()->isVisibleTo(unit));
  trend->note = "第一单元";

  pages::CZQDoc* document = pages::CZQDoc::OfFrame(pages::OpenPageFrames().back());
  EXPECT_TRUE(document->IsModified());
  const std::string path = folder + "拆分.qte";
  ASSERT_TRUE(document->OnSaveDocument(path)) << document->LastError();

  pages::CZQDoc* reopened = host.Manager().OpenDocumentFile(path);
  ASSERT_NE(reopened, nullptr) << host.Manager().LastError();
  auto* loaded = dynamic_cast<pages::CZQSplitViewBase*>(reopened->Views().front());
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->TabCount(), 3);
  EXPECT_EQ(loaded->CurrentIndex(), 2);
  EXPECT_EQ(loaded->TabCaption(1), "大盘分析");
  EXPECT_EQ(loaded->TabCommand(1), kNotedIndex);
  auto* loadedTrend = dynamic_cast<CNotedPageView*>(loaded->TabView(0));
  ASSERT_NE(loadedTrend, nullptr);
  EXPECT_EQ(loadedTrend->note, "第一单元");
  EXPECT_EQ(loadedTrend->GetCodeRecord()->code.GetCodeText(), "600000");
}

TEST_F(SplitPageTest, PlainChoiceReplacesAndCtrlChoiceAdds) {
  pages::CZQSplitViewBase* unit = OpenSplitPage();
  ASSERT_NE(unit, nullptr);
  ASSERT_TRUE(unit->InsertContent(kNotedTrend, false));
  ASSERT_TRUE(unit->InsertContent(kNotedIndex, false));
  EXPECT_EQ(unit->TabCount(), 1);
  EXPECT_EQ(unit->TabCaption(0), "大盘分析");
  ASSERT_TRUE(unit->InsertContent(kNotedTrend, true));
  EXPECT_EQ(unit->TabCount(), 2);
  // Entries whose view is not there, and ids with no entry, change nothing.
  EXPECT_FALSE(unit->InsertContent(40536, false));
  EXPECT_FALSE(unit->InsertContent(40532, false));
  EXPECT_EQ(unit->TabCount(), 2);
  // Closing the tabs one by one leaves an empty unit without a strip.
  EXPECT_TRUE(unit->OnLayoutCommand(pages::kCommandCloseTab));
  EXPECT_FALSE(unit->TabStrip()->isVisibleTo(unit));
  EXPECT_TRUE(unit->OnLayoutCommand(pages::kCommandCloseTab));
  EXPECT_EQ(unit->CurrentView(), nullptr);
}

TEST_F(SplitPageTest, LayoutCommandsToggleTheirBits) {
  pages::CZQSplitViewBase* unit = OpenSplitPage();
  ASSERT_NE(unit, nullptr);
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {pages::kCommandLockUnit, pages::kUnitLocked},       {pages::kCommandLockWidth, pages::kUnitWidthLocked},
      {pages::kCommandLockHeight, pages::kUnitHeightLocked}, {pages::kCommandCodeLinkage, pages::kCodeLinkage},
      {pages::kCommandFollowList, pages::kUnitFollowsList}, {pages::kCommandClickLinkage, pages::kUnitClickLinkage}};
  for (const auto& [command, bit] : cases) {
    ASSERT_TRUE(unit->OnLayoutCommand(command));
    EXPECT_NE(unit->HasViewFlag(bit), 0u) << command;
    ASSERT_TRUE(unit->OnLayoutCommand(command));
    EXPECT_EQ(unit->HasViewFlag(bit), 0u) << command;
  }
  EXPECT_FALSE(unit->OnLayoutCommand(12345));
}

TEST(InsertContentMenu, SharedPanelIdsAndHiddenCaptions) {
  testsupport::WriteFile("Setting/AdvanceFile.cfg", platform::Utf8ToGbk("[拆分功能菜单]\n1= 行情报价表 \n2=没有这一项\n"));
  pages::DestroyInsertContentMenu();
  pages::BuildInsertContentMenu();
  // The 港股信息 entry of panel kind 40003 sends the id of the 股票信息 one.
  ASSERT_NE(pages::FindInsertContentItem(40544), nullptr);
  EXPECT_EQ(pages::FindInsertContentItem(40544)->record.flags, 40003);
  EXPECT_EQ(pages::FindInsertContentItem(40597)->record.kind, 118);
  EXPECT_EQ(pages::FindInsertContentItem(40605)->record.flags, 64);
  std::unique_ptr<QMenu> menu(pages::GetInsertContentMenuCopy(nullptr));
  QStringList captions;
  for (QAction* action : menu->actions()) captions << action->text();
  // The first entry captioned 行情报价表 (the pop-up) is gone; the hidden item stays registered.
  EXPECT_FALSE(captions.contains(QStringLiteral("行情报价表")));
  EXPECT_TRUE(captions.contains(QStringLiteral("排名报价表")));
  EXPECT_NE(pages::FindInsertContentItem(40596), nullptr);
  pages::DestroyInsertContentMenu();
}

}  // namespace
