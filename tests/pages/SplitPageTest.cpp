#include "pages/CZQSplitViewBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitterHandle>
#include "grids/controls/COrvCoolTab.h"

#include "childframe/CZQChildFrame.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/InsertContent.h"
#include "pages/LabelSettingDialogs.h"
#include "pages/LabelSettings.h"
#include "pages/PageFile.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "tests/pages/PageTestViews.h"
#include "platform/Archive.h"
#include "platform/Gbk.h"
#include "platform/Window.h"
#include "controls/SplitterWnd.h"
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

  // Saves the page to the file and opens the file in a page of its own: that page's document, or
  // null (with a failure) when either step fails.
  pages::CZQDoc* SaveAndReopen(pages::CZQDoc& document, const std::string& path) {
    if (!document.OnSaveDocument(path)) {
      ADD_FAILURE() << document.LastError();
      return nullptr;
    }
    pages::CZQDoc* reopened = host.Manager().OpenDocumentFile(path);
    if (reopened == nullptr) ADD_FAILURE() << host.Manager().LastError();
    return reopened;
  }

  // A split page whose unit holds three tabs: 走势图, 大盘分析 and 走势图 again; null on failure.
  pages::CZQSplitViewBase* OpenUnitOfThreeTabs() {
    pages::CZQSplitViewBase* unit = OpenSplitPage();
    if (unit == nullptr || !unit->InsertContent(kNotedTrend, false) || !unit->InsertContent(kNotedIndex, true) ||
        !unit->InsertContent(kNotedTrend, true) || unit->TabCount() != 3) {
      return nullptr;
    }
    return unit;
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
  pages::CZQSplitViewBase* unit = OpenUnitOfThreeTabs();
  ASSERT_NE(unit, nullptr);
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
  EXPECT_FALSE(unit->InsertContent(40539, false));
  EXPECT_FALSE(unit->InsertContent(40532, false));
  EXPECT_EQ(unit->TabCount(), 2);
  // Closing the tabs one by one leaves an empty unit without a strip.
  EXPECT_TRUE(unit->OnLayoutCommand(pages::kCommandCloseTab));
  EXPECT_FALSE(unit->TabStrip()->isVisibleTo(unit));
  EXPECT_TRUE(unit->OnLayoutCommand(pages::kCommandCloseTab));
  EXPECT_EQ(unit->CurrentView(), nullptr);
}

TEST_F(SplitPageTest, ClosingATabShowsItsLeftNeighbour) {
  // Fixed fault: the tab to the right of the closed one became current.
  pages::CZQSplitViewBase* unit = OpenUnitOfThreeTabs();
  ASSERT_NE(unit, nullptr);
  const struct {
    int closed;  // the current tab that is closed
    int shown;   // the tab, counted before the close, that shows next
  } rows[] = {{1, 0}, {0, 1}};
  for (const auto& row : rows) {
    unit->ActivateTab(row.closed);
    views::CZQBaseView* next = unit->TabView(row.shown);
    ASSERT_TRUE(unit->OnLayoutCommand(pages::kCommandCloseTab));
    EXPECT_EQ(unit->CurrentIndex(), 0) << row.closed;
    EXPECT_EQ(unit->CurrentView(), next) << row.closed;
  }
  EXPECT_EQ(unit->TabCount(), 1);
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

// Units that a test splits go with a deferred delete.
void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

std::string NoteOf(pages::CZQSplitViewBase* unit) {
  auto* view = unit != nullptr ? dynamic_cast<CNotedPageView*>(unit->CurrentView()) : nullptr;
  return view != nullptr ? view->note : std::string("(none)");
}

TEST_F(SplitPageTest, SplitUnitsSurviveSaveAndReload) {
  pages::CZQSplitViewBase* unit = OpenSplitPage();
  ASSERT_NE(unit, nullptr);
  ASSERT_TRUE(unit->InsertContent(kNotedTrend, false));
  dynamic_cast<CNotedPageView*>(unit->CurrentView())->note = "原有内容";
  // Insert left: the content moves to the right, a new empty unit stands on the left.
  ASSERT_TRUE(unit->RunUnitCommand(pages::kCommandInsertLeft));
  ASSERT_TRUE(unit->IsSplit());
  EXPECT_EQ(unit->SplitKind(), pages::UnitSplit::kColumns);
  EXPECT_EQ(unit->TabCount(), 0);
  EXPECT_FALSE(unit->RunUnitCommand(pages::kCommandInsertLeft)) << "a split unit splits no further";
  EXPECT_EQ(unit->Pane(0)->TabCount(), 0);
  EXPECT_EQ(NoteOf(unit->Pane(1)), "原有内容");
  EXPECT_EQ(unit->Pane(1)->ParentUnit(), unit);

  // The frame's unit commands reach the unit made last (the frame's active unit).
  childframe::CZQChildFrame* frame = pages::OpenPageFrames().back();
  if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
  EXPECT_EQ(pages::FindCommandUnit(*frame), unit->Pane(0));
  ASSERT_TRUE(pages::RunFrameUnitCommand(*frame, pages::kCommandInsertBelow));
  pages::CZQSplitViewBase* left = unit->Pane(0);
  ASSERT_TRUE(left->IsSplit());
  EXPECT_EQ(left->SplitKind(), pages::UnitSplit::kRows);
  ASSERT_TRUE(left->Pane(1)->InsertContent(kNotedIndex, false));
  dynamic_cast<CNotedPageView*>(left->Pane(1)->CurrentView())->note = "左下";
  EXPECT_EQ(unit->LeafUnits().size(), 3u);
  unit->Splitter()->SetRatio(0.3);
  unit->Splitter()->RecalcLayoutEx(0);

  pages::CZQDoc* document = pages::CZQDoc::OfFrame(frame);
  EXPECT_TRUE(document->IsModified());
  const std::string path = folder + "多单元.qte";
  pages::CZQDoc* reopened = SaveAndReopen(*document, path);
  ASSERT_NE(reopened, nullptr);
  auto* loaded = dynamic_cast<pages::CZQSplitViewBase*>(reopened->Views().front());
  ASSERT_NE(loaded, nullptr);
  ASSERT_TRUE(loaded->IsSplit());
  EXPECT_EQ(loaded->SplitKind(), pages::UnitSplit::kColumns);
  EXPECT_NEAR(loaded->Splitter()->Ratio(), 0.3, 0.02);
  ASSERT_TRUE(loaded->Pane(0)->IsSplit());
  EXPECT_EQ(loaded->Pane(0)->SplitKind(), pages::UnitSplit::kRows);
  EXPECT_EQ(loaded->Pane(0)->Pane(0)->TabCount(), 0);
  EXPECT_EQ(NoteOf(loaded->Pane(0)->Pane(1)), "左下");
  EXPECT_EQ(NoteOf(loaded->Pane(1)), "原有内容");
  EXPECT_EQ(loaded->Pane(1)->TabCaption(0), "走势图");
  // Every unit that shows content is one of the frame's views.
  childframe::CZQChildFrame* loadedFrame = reopened->Frame();
  for (pages::CZQSplitViewBase* leaf : loaded->LeafUnits()) {
    loadedFrame->SetActiveView(leaf);
    EXPECT_EQ(platform::Window::FromHandle(loadedFrame->ActiveView()), leaf);
  }

  // A page file whose split names no known kind is refused and the page stays as it was. The kind
  // byte follows the view count and version, the unit's base part, its flags, the part byte and
  // its empty tab list.
  platform::Archive basePart;
  ASSERT_TRUE(loaded->views::CZQBaseView::Serialize(basePart));
  const std::size_t kindAt = 4 + basePart.Bytes().size() + 4 + 1 + 2 + 2;
  std::string bytes = testsupport::ReadFile(path);
  ASSERT_GT(bytes.size(), kindAt);
  ASSERT_EQ(bytes[kindAt], 2) << "the kind byte of a split into columns";
  bytes[kindAt] = 7;
  const std::string bad = testsupport::WriteFile("坏.qte", bytes);
  EXPECT_FALSE(reopened->OnOpenDocument(bad));
  ASSERT_TRUE(loaded->IsSplit());
  EXPECT_EQ(NoteOf(loaded->Pane(1)), "原有内容");
  EXPECT_EQ(NoteOf(loaded->Pane(0)->Pane(1)), "左下");
}

// The units read from a page file bear the numbers they were saved under, which the page's stored
// unit links name: a page in a unit gives its unit's number, and the units that come new with the
// page (the top unit, an empty one) take numbers none of them bears.
TEST_F(SplitPageTest, UnitsReadFromTheirPageFileKeepTheNumbersTheyWereSavedUnder) {
  constexpr std::int32_t kPageEntry = 40534;
  pages::InsertContentItem item = *pages::FindInsertContentItem(kPageEntry);
  item.viewClass = pages::CViewCutPage::kRuntimeClass.className;
  pages::AddInsertContentItem(item);
  pages::CZQSplitViewBase* unit = OpenSplitPage();
  ASSERT_NE(unit, nullptr);
  ASSERT_TRUE(unit->RunUnitCommand(pages::kCommandInsertRight));
  ASSERT_TRUE(unit->Pane(1)->RunUnitCommand(pages::kCommandInsertBelow));
  // The left unit shows a page, the right one is split: a page above, an empty unit below.
  pages::CZQSplitViewBase* left = unit->Pane(0);
  pages::CZQSplitViewBase* above = unit->Pane(1)->Pane(0);
  ASSERT_TRUE(left->InsertContent(kPageEntry, false));
  ASSERT_TRUE(above->InsertContent(kPageEntry, false));
  QApplication::processEvents();
  const std::int16_t leftNumber = left->GetUnitNumber();
  const std::int16_t aboveNumber = above->GetUnitNumber();
  ASSERT_NE(leftNumber, aboveNumber);

  const std::string path = folder + "单元号.qte";
  // Read back in this program, where the counter has gone on, and twice (a page read while
  // another one with the same numbers is open).
  for (int round = 0; round < 2; ++round) {
    pages::CZQDoc* reopened = SaveAndReopen(*pages::CZQDoc::OfFrame(pages::OpenPageFrames().front()), path);
    ASSERT_NE(reopened, nullptr);
    auto* loaded = dynamic_cast<pages::CZQSplitViewBase*>(reopened->Views().front());
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->IsSplit() && loaded->Pane(1)->IsSplit());
    reopened->Frame()->show();
    QApplication::processEvents();
    EXPECT_EQ(loaded->Pane(0)->GetUnitNumber(), leftNumber) << round;
    EXPECT_EQ(loaded->Pane(1)->Pane(0)->GetUnitNumber(), aboveNumber) << round;
    // No two units of the page bear one number.
    std::vector<std::int16_t> numbers{loaded->GetUnitNumber()};
    for (pages::CZQSplitViewBase* below : loaded->findChildren<pages::CZQSplitViewBase*>()) {
      numbers.push_back(below->GetUnitNumber());
    }
    ASSERT_EQ(numbers.size(), 5u);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << round;
    // A unit inserted into the read page takes a number of its own too.
    ASSERT_TRUE(loaded->Pane(0)->RunUnitCommand(pages::kCommandInsertLeft));
    QApplication::processEvents();
    const std::int16_t fresh = loaded->Pane(0)->Pane(0)->GetUnitNumber();
    EXPECT_NE(fresh, leftNumber);
    EXPECT_NE(fresh, aboveNumber);
  }
}

TEST_F(SplitPageTest, DeletedUnitLeavesItsPlaceToTheOtherSide) {
  struct Case {
    const char* name;
    bool deleteFirst;
    bool otherSplit;
  };
  const Case cases[] = {{"the second side's content moves up", true, false},
                        {"the first side's content moves up", false, false},
                        {"the other side's own split moves up", true, true}};
  for (const Case& c : cases) {
    pages::CZQSplitViewBase* unit = OpenSplitPage();
    ASSERT_NE(unit, nullptr) << c.name;
    ASSERT_TRUE(unit->RunUnitCommand(pages::kCommandInsertAbove));
    pages::CZQSplitViewBase* gone = unit->Pane(c.deleteFirst ? 0 : 1);
    pages::CZQSplitViewBase* other = unit->Pane(c.deleteFirst ? 1 : 0);
    ASSERT_TRUE(other->InsertContent(kNotedTrend, false));
    dynamic_cast<CNotedPageView*>(other->CurrentView())->note = c.name;
    other->SetViewFlag(pages::kCodeLinkage, false);
    if (c.otherSplit) ASSERT_TRUE(other->RunUnitCommand(pages::kCommandInsertRight));
    EXPECT_FALSE(unit->DeleteUnit()) << "the page's top unit stays";
    ASSERT_TRUE(gone->RunUnitCommand(pages::kCommandDeleteUnit)) << c.name;
    RunDeferredDeletes();
    if (c.otherSplit) {
      ASSERT_TRUE(unit->IsSplit()) << c.name;
      EXPECT_EQ(unit->SplitKind(), pages::UnitSplit::kColumns) << c.name;
      EXPECT_EQ(NoteOf(unit->Pane(0)), c.name);
      EXPECT_EQ(unit->Pane(0)->ParentUnit(), unit);
    } else {
      EXPECT_FALSE(unit->IsSplit()) << c.name;
      EXPECT_EQ(NoteOf(unit), c.name);
      EXPECT_NE(unit->HasViewFlag(pages::kCodeLinkage), 0u) << c.name;
      EXPECT_TRUE(unit->CurrentView()->isVisibleTo(unit)) << c.name;
    }
    EXPECT_EQ(unit->findChildren<pages::CZQSplitViewBase*>().size(), c.otherSplit ? qsizetype{2} : qsizetype{0})
        << c.name;
  }
}

TEST_F(SplitPageTest, EnlargedUnitFillsEveryLevelAndEscBringsTheLayoutBack) {
  pages::CZQSplitViewBase* unit = OpenSplitPage();
  ASSERT_NE(unit, nullptr);
  ASSERT_TRUE(unit->RunUnitCommand(pages::kCommandInsertRight));
  pages::CZQSplitViewBase* left = unit->Pane(0);
  ASSERT_TRUE(left->RunUnitCommand(pages::kCommandInsertBelow));
  pages::CZQSplitViewBase* target = left->Pane(1);
  EXPECT_EQ(target->RestoreEnlargedUnit(), 0) << "nothing is enlarged yet";
  ASSERT_TRUE(target->RunUnitCommand(pages::kCommandEnlargeUnit));
  EXPECT_TRUE(left->Splitter()->IsSideHidden(0));
  EXPECT_TRUE(unit->Splitter()->IsSideHidden(1));
  EXPECT_TRUE(target->isVisibleTo(unit));
  EXPECT_FALSE(unit->Pane(1)->isVisibleTo(unit));
  // Esc (the view's going back) restores the full layout once.
  EXPECT_TRUE(target->GoBack());
  EXPECT_FALSE(left->Splitter()->IsSideHidden(0));
  EXPECT_FALSE(unit->Splitter()->IsSideHidden(1));
  EXPECT_TRUE(unit->Pane(1)->isVisibleTo(unit));
  EXPECT_FALSE(target->GoBack());
  // The same command twice is the full layout again.
  ASSERT_TRUE(target->RunUnitCommand(pages::kCommandEnlargeUnit));
  ASSERT_TRUE(target->RunUnitCommand(pages::kCommandEnlargeUnit));
  EXPECT_FALSE(unit->Splitter()->IsSideHidden(1));
  EXPECT_FALSE(unit->RunUnitCommand(pages::kCommandEnlargeUnit)) << "the top unit has nothing to enlarge over";
}

TEST_F(SplitPageTest, UnitsSplitNoDeeperThanTheirPageFileReadsBack) {
  pages::CZQSplitViewBase* unit = OpenSplitPage();
  ASSERT_NE(unit, nullptr);
  int levels = 0;
  for (pages::CZQSplitViewBase* leaf = unit; leaf->RunUnitCommand(pages::kCommandInsertBelow); leaf = leaf->Pane(1)) {
    ++levels;
    ASSERT_LT(levels, 100);
  }
  EXPECT_EQ(levels, pages::kMaxPageNesting - 3);
  pages::CZQDoc* document = pages::CZQDoc::OfFrame(pages::OpenPageFrames().back());
  pages::CZQDoc* reopened = SaveAndReopen(*document, folder + "深.qte");
  ASSERT_NE(reopened, nullptr);
  auto* loaded = dynamic_cast<pages::CZQSplitViewBase*>(reopened->Views().front());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->LeafUnits().size(), static_cast<std::size_t>(levels + 1));
}

TEST_F(SplitPageTest, SizeLocksFollowTheSplitterAndToggleBack) {
  pages::CZQSplitViewBase* unit = OpenSplitPage();
  ASSERT_NE(unit, nullptr);
  ASSERT_TRUE(unit->RunUnitCommand(pages::kCommandInsertRight));
  controls::ST_SplitterWnd* splitter = unit->Splitter();
  pages::CZQSplitViewBase* left = unit->Pane(0);
  ASSERT_GT(left->width(), 0);
  const int width = left->width();
  ASSERT_TRUE(left->OnLayoutCommand(pages::kCommandLockWidth));
  EXPECT_TRUE(left->IsWidthFixed());
  EXPECT_EQ(splitter->MinSize(0), width);
  // A height lock in a splitter of columns sets the bit only.
  ASSERT_TRUE(left->OnLayoutCommand(pages::kCommandLockHeight));
  EXPECT_TRUE(left->IsHeightFixed());
  EXPECT_EQ(splitter->MinSize(0), width);
  ASSERT_TRUE(left->OnLayoutCommand(pages::kCommandLockWidth));
  ASSERT_TRUE(left->OnLayoutCommand(pages::kCommandLockHeight));
  EXPECT_FALSE(left->IsWidthFixed());
  EXPECT_EQ(splitter->MinSize(0), 0);
  // A unit that is split itself is never locked.
  left->SetViewFlag(pages::kUnitWidthLocked, false);
  ASSERT_TRUE(left->RunUnitCommand(pages::kCommandInsertBelow));
  EXPECT_FALSE(left->IsWidthLocked());
}

TEST_F(SplitPageTest, LinkageSettingsMarkEveryUnitWhileTheDialogRuns) {
  pages::CZQSplitViewBase* unit = OpenSplitPage();
  ASSERT_NE(unit, nullptr);
  ASSERT_TRUE(unit->RunUnitCommand(pages::kCommandInsertRight));
  pages::CZQSplitViewBase* left = unit->Pane(0);
  pages::CZQSplitViewBase* right = unit->Pane(1);
  std::vector<std::uint32_t> seen;
  pages::InstallLinkageDialog([&](QWidget*) {
    for (pages::CZQSplitViewBase* u : {left, right}) seen.push_back(u->ViewFlags() & 0x700);
    return 1;
  });
  ASSERT_TRUE(left->OnLayoutCommand(pages::kCommandLinkSettings));
  pages::InstallLinkageDialog({});
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0x700, 0x500}));
  EXPECT_EQ(left->ViewFlags() & 0x700, 0u);
  EXPECT_EQ(right->ViewFlags() & 0x700, 0u);
}

// An empty unit split in two draws itself afresh: nothing of its own prompt, which stood in its
// middle, is left to show through the divider between the two new units.
TEST_F(SplitPageTest, SplitUnitLeavesNoTraceOfItsPromptOnTheDivider) {
  pages::CZQSplitViewBase* unit = OpenSplitPage();
  ASSERT_NE(unit, nullptr);
  pages::OpenPageFrames().back()->parentWidget()->resize(500, 400);
  QCoreApplication::processEvents();
  ASSERT_GT(unit->width(), 200);
  const QImage before = unit->grab().toImage();
  ASSERT_FALSE(before.isNull());
  ASSERT_TRUE(unit->RunUnitCommand(pages::kCommandInsertLeft));
  QCoreApplication::processEvents();
  ASSERT_TRUE(unit->IsSplit());
  QSplitterHandle* handle = unit->Splitter()->handle(1);
  ASSERT_NE(handle, nullptr);
  const QRect divider(handle->mapTo(unit, QPoint(0, 0)), handle->size());
  ASSERT_GT(divider.width(), 0);
  const QImage picture = unit->grab().toImage();
  // The divider's middle, where the prompt's middle character stood, shows the divider's own grip
  // and otherwise its top's colour only.
  const QImage own = handle->grab().toImage();
  ASSERT_EQ(own.size(), divider.size());
  const QRgb plain = picture.pixel(divider.center().x(), divider.top() + 2);
  const QRgb ownPlain = own.pixel(own.width() / 2, 2);
  int marked = 0;
  for (int y = divider.top() + divider.height() / 4; y < divider.top() + divider.height() * 3 / 4; ++y) {
    for (int x = divider.left(); x <= divider.right(); ++x) {
      if (own.pixel(x - divider.left(), y - divider.top()) != ownPlain) continue;
      marked += picture.pixel(x, y) != plain ? 1 : 0;
    }
  }
  EXPECT_EQ(marked, 0) << "divider " << divider.x() << "," << divider.y() << " " << divider.width() << "x"
                       << divider.height();
}

TEST_F(SplitPageTest, DesignModeCaptionShowsTheUnitNumber) {
  pages::CZQSplitViewBase* unit = OpenSplitPage();
  ASSERT_NE(unit, nullptr);
  ASSERT_TRUE(unit->InsertContent(kNotedTrend, false));
  // A page of a size that shows the caption strip.
  pages::OpenPageFrames().back()->parentWidget()->resize(500, 400);
  QCoreApplication::processEvents();
  ASSERT_GT(unit->height(), 40) << unit->width() << "x" << unit->height();
  const std::string title = unit->GetTitleText();
  unit->SetDesignMode(true);
  EXPECT_EQ(unit->GetTitleText(), "分析单元：" + std::to_string(unit->GetUnitNumber()));
  struct Case {
    bool selected;
    QColor background;
  };
  // Outside the selection the caption takes the configured background ("背景").
  const Case cases[] = {{false, settings::GetSysConfig()->Color(4).GetQColor()},
                        {true, QApplication::palette().color(QPalette::ToolTipBase)}};
  for (const Case& c : cases) {
    if (c.selected) unit->SetViewFlag(pages::kUnitSelected, false);
    const QImage picture = unit->grab().toImage();
    ASSERT_GT(picture.width(), 3) << picture.size().width() << "x" << picture.size().height();
    EXPECT_EQ(QColor(picture.pixel(picture.width() - 3, 2)), c.background) << c.selected;
    // The tab's view starts below the caption strip.
    EXPECT_GT(unit->CurrentView()->geometry().top(), 2);
  }
  unit->ClearViewFlag(pages::kUnitSelected, false);
  unit->SetDesignMode(false);
  EXPECT_EQ(unit->CurrentView()->geometry().top(), 0);
  EXPECT_EQ(unit->GetTitleText(), title);
}

// Runs the step on the dialog of that class once it shows (a modal dialog runs its own loop).
template <class Dialog>
void WhenDialogShows(std::function<void(Dialog&)> step, int triesLeft = 2000) {
  QTimer::singleShot(2, qApp, [step = std::move(step), triesLeft]() mutable {
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* dialog = dynamic_cast<Dialog*>(widget);
      if (dialog != nullptr && dialog->isVisible()) {
        step(*dialog);
        return;
      }
    }
    if (triesLeft > 0) WhenDialogShows<Dialog>(std::move(step), triesLeft - 1);
  });
}

TEST_F(SplitPageTest, LabelCommandsOpenTheirDialogsForTheActivePage) {
  testsupport::WriteFile("Setting/AdvanceFile.cfg",
                         platform::Utf8ToGbk("[底部指标列表标签]\n深圳个股指标-1200=RSI;MACD;KDJ;\n"));
  pages::CZQSplitViewBase* unit = OpenSplitPage();
  ASSERT_NE(unit, nullptr);
  childframe::CZQChildFrame* frame = pages::OpenPageFrames().back();
  settings::CodeRecord record;
  record.kind = 105;
  record.code = foundation::StockCode(0x1203, "000001");
  unit->AssignCodeRecord(record);
  frame->SetActiveView(unit);
  // A day-line page starts the top buttons on the technical strip.
  std::string section;
  WhenDialogShows<pages::CDlgLabelSetting>([&section](pages::CDlgLabelSetting& dialog) {
    section = dialog.Section();
    dialog.EndDialog(controls::kIdCancel);
  });
  EXPECT_TRUE(pages::RunLabelSettingCommand(*frame, pages::kCommandTopLabelSettings));
  EXPECT_EQ(section, pages::kTechButtonSection);
  // The indicator lists start on the category of the page's instrument.
  int category = -1;
  WhenDialogShows<pages::CDlgTechLabelSetting>([&category](pages::CDlgTechLabelSetting& dialog) {
    category = dialog.CategoryIndex();
    dialog.EndDialog(controls::kIdCancel);
  });
  EXPECT_TRUE(pages::RunLabelSettingCommand(*frame, pages::kCommandIndicatorLabelSettings));
  EXPECT_EQ(category, 1);
  EXPECT_FALSE(pages::RunLabelSettingCommand(*frame, 27194));
}

TEST(FlattenMenu, RecordsEveryEntryWithItsParent) {
  QMenu menu;
  menu.addAction(QStringLiteral("甲"))->setData(1);
  menu.addSeparator();
  QAction* disabled = menu.addAction(QStringLiteral("乙"));
  disabled->setData(2);
  disabled->setEnabled(false);
  QMenu* popup = menu.addMenu(QStringLiteral("丙"));
  popup->addAction(QString(40, QChar(0x4E01)))->setData(3);
  QAction* grey = popup->addAction(QStringLiteral("戊"));
  grey->setData(4);
  grey->setEnabled(false);
  struct Expected {
    std::string caption;
    std::int32_t command;
    std::int16_t parent;
    std::uint32_t state;
  };
  const std::string cut = QString(31, QChar(0x4E01)).toStdString();  // 62 of the 63 GBK bytes
  const std::vector<Expected> withSkip = {{"甲", 1, 7, 0},
                                          {"-", 0, 7, pages::kMenuStateSeparator},
                                          {"丙", -1, -1, pages::kMenuStatePopup},
                                          {cut, 3, 4, 0},
                                          {"戊", 4, 4, pages::kMenuStateGrayed}};
  for (bool skip : {true, false}) {
    std::vector<pages::FlatMenuEntry> list;
    const int added = pages::FlattenMenu(list, menu, 7, skip);
    ASSERT_EQ(added, skip ? 5 : 6);
    ASSERT_EQ(list.size(), static_cast<std::size_t>(added));
    std::vector<Expected> expected = withSkip;
    if (!skip) expected.insert(expected.begin() + 2, Expected{"乙", 2, 7, pages::kMenuStateGrayed});
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(list[i].caption, expected[i].caption) << i;
      EXPECT_EQ(list[i].command, expected[i].command) << i;
      EXPECT_EQ(list[i].parent, expected[i].parent) << i;
      EXPECT_EQ(list[i].state, expected[i].state) << i;
    }
  }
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
  // The panel entries carry the right-hand tabs' full titles.
  const struct {
    int kind;
    const char* caption;
  } panels[] = {{40000, "报价"}, {40008, "成本分布"}, {40030, "财务指标"}, {40028, "多空统计表"}, {40049, "ETF"}, {39999, "面板 39999"}};
  for (const auto& p : panels) EXPECT_EQ(pages::RightPanelTitle(p.kind), p.caption) << p.kind;
  pages::DestroyInsertContentMenu();
}

}  // namespace
