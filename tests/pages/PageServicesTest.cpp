// Enlarging units over their page, the multi-chart grids, the finance-graphics page of the current
// instrument and the Gann parameter dialogs of a page view.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeClass.h"
#include "settings/CSysConfig.h"
#include "tests/pages/PageTestViews.h"

namespace {

// A page whose current instrument the test sets.
class StockPage : public pages::CViewCutPage {
 public:
  const foundation::CStockRecord* GetCurrentStock() override { return stock; }
  const foundation::CStockRecord* stock = nullptr;
};

// The multi-chart page's cells as the tests make them.
class TestMultiPage : public pages::CViewCutPage {
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};
const platform::CRuntimeClass TestMultiPage::kRuntimeClass =
    platform::MakeRuntimeClass<TestMultiPage>(pages::kMultiChartPageClass, &pages::CViewCutPage::kRuntimeClass);

// A finance-graphics page that keeps what it was shown.
class TestFinancePage : public StockPage {
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsFinanceGraphicsPage() const override { return true; }
  void ShowFinanceStock(const foundation::CStockRecord* stock, bool clearItems) override {
    shown.push_back(stock->GetCodeText() + (clearItems ? " cleared" : " kept"));
  }
  std::vector<std::string> shown;
};
const platform::CRuntimeClass TestFinancePage::kRuntimeClass =
    platform::MakeRuntimeClass<TestFinancePage>(pages::kFinanceGraphicsPageClass, &pages::CViewCutPage::kRuntimeClass);

foundation::CStockRecord Share() {
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600000"));
  stock.SetName("浦发银行");
  return stock;
}

class PageServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    pages::RegisterSplitPageViews();
    host.Manager().AddDocTemplate({pages::kGridMultiStock, "多图组合", pages::kMultiChartPageClass});
    host.Manager().AddDocTemplate({pages::kFinanceGraphicsPage, "财务图示", pages::kFinanceGraphicsPageClass});
  }
  void TearDown() override { pages::InstallGannDialog({}); }

  childframe::CZQChildFrame* Frame(pages::CViewCutPage* page, QSize size = {600, 400}) {
    auto* frame = new childframe::CZQChildFrame;
    m_frames.emplace_back(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    frame->AddView(page);
    frame->SetActiveView(page);
    frame->resize(size);
    frame->show();
    return frame;
  }
  // A page of the current instrument in a frame of its own.
  pages::CViewCutPage* SharePage(childframe::CZQChildFrame*& frame) {
    auto* page = new StockPage;
    frame = Frame(page);
    settings::CodeRecord record;
    record.kind = 105;
    record.code = share.Code();
    page->AssignCodeRecord(record);
    page->stock = &share;
    return page;
  }
  static bool HasRoom(const QWidget* pane, Qt::Orientation orientation) {
    return (orientation == Qt::Vertical ? pane->height() : pane->width()) > 0;
  }

  pagetests::PageHost host;
  std::vector<std::unique_ptr<childframe::CZQChildFrame>> m_frames;
  foundation::CStockRecord share = Share();
};

TEST_F(PageServicesTest, MaximizePaneGivesTheRoomToOneSide) {
  struct Case {
    const char* name;
    int mode;
    int pane;
    bool full;
    int emptySide;
  };
  const Case cases[] = {
      {"first row, full", pages::kSplitRows, 0, true, 1},
      {"first row, not full", pages::kSplitRows, 0, false, 0},
      {"second row, full", pages::kSplitRows, 1, true, 0},
      {"second row, not full: the first row takes the height", pages::kSplitRows, 1, false, 1},
      {"first column, full", pages::kSplitColumns, 0, true, 1},
      {"second column, full", pages::kSplitColumns, 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* page = new pages::CViewCutPage;
    Frame(page, {600, 401});
    EXPECT_FALSE(page->MaximizePane(page, true));  // no splitter yet
    ASSERT_TRUE(page->SplitPage(c.mode));
    EXPECT_FALSE(page->MaximizePane(page, true));  // the page is no pane of its own splitter
    QWidget* panes[] = {page->FirstPane(), page->SecondPane()};
    ASSERT_TRUE(page->MaximizePane(panes[c.pane], c.full));
    const QList<int> sizes = page->Splitter()->sizes();
    EXPECT_EQ(sizes[c.emptySide], 0);
    EXPECT_GT(sizes[1 - c.emptySide], 0);
    EXPECT_EQ(page->Splitter()->MinSize(0), 0);
    EXPECT_EQ(page->Splitter()->MinSize(1), 0);
    // The room stays where it went when the page is resized.
    page->window()->resize(700, 500);
    EXPECT_EQ(page->Splitter()->sizes()[c.emptySide], 0);
  }
}

// An empty unit asks for a right click in its middle; once split in two it draws nothing of its
// own, or the prompt would show through the divider between its parts.
TEST_F(PageServicesTest, OnlyAnEmptyUnitThatIsNotSplitDrawsThePrompt) {
  auto* page = new pages::CViewCutPage;
  Frame(page, {600, 400});
  ASSERT_TRUE(page->SplitPage(pages::kSplitRows));
  auto* top = qobject_cast<pages::CZQSplitViewBase*>(page->SecondPane());
  ASSERT_NE(top, nullptr);
  const auto drawsSomething = [](pages::CZQSplitViewBase* unit) {
    QImage image(unit->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    unit->OnPreDraw(painter);
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != qRgb(0, 0, 0)) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(drawsSomething(top));
  ASSERT_TRUE(top->InsertUnit(pages::UnitSplit::kColumns, false));
  EXPECT_FALSE(drawsSomething(top));
  EXPECT_TRUE(drawsSomething(top->Pane(0)));
  EXPECT_TRUE(drawsSomething(top->Pane(1)));
}

TEST_F(PageServicesTest, MaximizeUnitEnlargesTheUnitAtEveryLevel) {
  auto* page = new pages::CViewCutPage;
  Frame(page, {600, 400});
  ASSERT_TRUE(page->SplitPage(pages::kSplitRows));
  auto* top = qobject_cast<pages::CZQSplitViewBase*>(page->SecondPane());
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->InsertUnit(pages::UnitSplit::kColumns, false));
  pages::CZQSplitViewBase* left = top->Pane(0);
  pages::CZQSplitViewBase* right = top->Pane(1);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);

  EXPECT_FALSE(pages::CViewCutPage::MaximizeUnit(page));  // the page stands in no splitter
  ASSERT_TRUE(pages::CViewCutPage::MaximizeUnit(right));
  EXPECT_EQ(page->Splitter()->sizes()[0], 0);
  EXPECT_EQ(top->Splitter()->sizes()[0], 0);
  EXPECT_TRUE(HasRoom(right, Qt::Horizontal) && HasRoom(right, Qt::Vertical));
  EXPECT_FALSE(HasRoom(left, Qt::Horizontal));
  EXPECT_FALSE(HasRoom(page->FirstPane(), Qt::Vertical));

  // A unit enlarged by hiding its sides gets them back before it takes the room again.
  ASSERT_TRUE(left->ToggleEnlarged());
  ASSERT_TRUE(top->Splitter()->IsSideHidden(1));
  ASSERT_TRUE(pages::CViewCutPage::MaximizeUnit(right));
  EXPECT_FALSE(top->Splitter()->IsSideHidden(1));
  EXPECT_EQ(top->Splitter()->sizes()[0], 0);
  EXPECT_GT(top->Splitter()->sizes()[1], 0);

  // The frame's command enlarges the unit that holds the focus.
  childframe::CZQChildFrame* frame = page->GetPageFrame();
  ASSERT_NE(frame, nullptr);
  left->setFocus();
  frame->SetActiveView(left);
  ASSERT_EQ(pages::FindCommandUnit(*frame), left);
  ASSERT_TRUE(pages::RunPageViewCommand(*frame, pages::kCommandMaximizeUnit));
  EXPECT_GT(top->Splitter()->sizes()[0], 0);
  EXPECT_EQ(top->Splitter()->sizes()[1], 0);
}

TEST_F(PageServicesTest, MultiChartGridsWaitForTheirPageThenOpenWithTheInstrument) {
  childframe::CZQChildFrame* frame = nullptr;
  pages::CViewCutPage* page = SharePage(frame);
  EXPECT_EQ(page->GetTopPageView(), page);

  const std::size_t pagesBefore = pages::OpenPageFrames().size();
  {
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    EXPECT_FALSE(pages::RunMultiChartCommand(*frame, 29856));
    EXPECT_FALSE(pages::RunMultiChartCommand(*frame, 29857));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"「多股票组合」暂不可用", "「多周期组合」暂不可用"}));
  }
  EXPECT_EQ(pages::OpenPageFrames().size(), pagesBefore);
  EXPECT_FALSE(pages::RunMultiChartCommand(*frame, 30000));

  platform::RegisterRuntimeClass(&TestMultiPage::kRuntimeClass);
  settings::CSysConfig* config = settings::GetSysConfig();
  settings::CSysOptionItem* option = config->GetOptionItem(pages::kOptionMultiGrid);
  if (option == nullptr) {
    auto item = std::make_unique<settings::CSysOptionItem>();
    item->Set(0, "多图(行*列)", pages::kOptionMultiGrid, settings::OptionKind::kValue, "");
    option = config->GetOptionList().Add(std::move(item));
  }
  option->value = "1*3";

  struct Case {
    std::uint32_t command;
    int rows, columns;
  };
  for (const Case& c : {Case{29857, 2, 4}, Case{29856, 1, 3}}) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(pages::RunMultiChartCommand(*frame, c.command));
    childframe::CZQChildFrame* opened = childframe::GetActiveChildFrame();
    ASSERT_NE(opened, nullptr);
    pages::CViewCutPage* grid = pages::FramePageView(*opened);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(std::string(grid->ClassName()), pages::kMultiChartPageClass);
    EXPECT_EQ(grid->GridShape().rows, c.rows);
    EXPECT_EQ(grid->GridShape().columns, c.columns);
    auto* cell = qobject_cast<views::CZQBaseView*>(grid->GridCell(c.rows - 1, c.columns - 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetCodeRecord()->code, share.Code());
    EXPECT_EQ(cell->GetCodeRecord()->kind, 105);
  }
  // The view operation opens the multi-stock grid with the record it is given.
  settings::CodeRecord other;
  other.kind = 96;
  other.code = foundation::StockCode(0x1201, "000001");
  option->value = "2*2";
  ASSERT_TRUE(page->OpenMultiStockPage(&other));
  pages::CViewCutPage* grid = pages::FramePageView(*childframe::GetActiveChildFrame());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GridShape().rows, 2);
  auto* cell = qobject_cast<views::CZQBaseView*>(grid->GridCell(1, 1));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetCodeRecord()->code, other.code);
}

TEST_F(PageServicesTest, FinanceGraphicsTakeTheCurrentInstrument) {
  childframe::CZQChildFrame* frame = nullptr;
  SharePage(frame);
  {
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    EXPECT_FALSE(pages::RunFinanceGraphicsCommand(*frame, pages::kCommandFinanceGraphics));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"「财务图示」暂不可用"});
  }
  // A page without an instrument has nothing to show.
  auto* empty = new pages::CViewCutPage;
  childframe::CZQChildFrame* emptyFrame = Frame(empty);
  EXPECT_FALSE(pages::RunFinanceGraphicsCommand(*emptyFrame, pages::kCommandFinanceGraphics));

  platform::RegisterRuntimeClass(&TestFinancePage::kRuntimeClass);
  ASSERT_TRUE(pages::RunFinanceGraphicsCommand(*frame, pages::kCommandFinanceGraphics));
  childframe::CZQChildFrame* opened = childframe::GetActiveChildFrame();
  ASSERT_NE(opened, nullptr);
  ASSERT_NE(opened, frame);
  auto* finance = dynamic_cast<TestFinancePage*>(pages::FramePageView(*opened));
  ASSERT_NE(finance, nullptr);
  EXPECT_EQ(finance->shown, std::vector<std::string>{"600000 cleared"});
  // On the finance page itself the page takes its own instrument and keeps its items.
  finance->stock = &share;
  EXPECT_TRUE(pages::RunFinanceGraphicsCommand(*opened, pages::kCommandFinanceGraphics));
  EXPECT_EQ(finance->shown.back(), "600000 kept");
  EXPECT_FALSE(pages::RunFinanceGraphicsCommand(*opened, 30649));
}

TEST_F(PageServicesTest, GannDialogsRunByKindAndAnswerOnlyTheirOk) {
  pages::CViewCutPage page;
  double parameter = 3.5;
  {
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    EXPECT_EQ(page.OpenGannDialog(pages::kGannSquareDialog, &parameter), 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"「江恩参数设置」暂不可用"});
  }
  std::vector<int> kinds;
  bool confirm = true;
  pages::InstallGannDialog([&](QWidget* parent, int kind, void* record) {
    EXPECT_EQ(parent, &page);
    EXPECT_EQ(record, &parameter);
    kinds.push_back(kind);
    return confirm;
  });
  struct Case {
    int kind;
    bool confirm;
    int answer;
  };
  for (const Case& c : {Case{112, true, 1}, Case{113, true, 1}, Case{113, false, 0}, Case{114, true, 0}}) {
    confirm = c.confirm;
    EXPECT_EQ(page.OpenGannDialog(c.kind, &parameter), c.answer) << c.kind;
  }
  EXPECT_EQ(kinds, (std::vector<int>{112, 113, 113}));
}

}  // namespace
