#include "pages/CViewCutPage.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHBoxLayout>

#include <memory>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "pages/CViewRight.h"
#include "platform/RuntimeClass.h"
#include "tests/pages/NotingTable.h"
#include "views/CViewObject.h"

namespace {

constexpr int kPageUp = 33;
constexpr int kPageDown = 34;

// A chart object that keeps the keys it is offered and answers point queries with its value.
class KeyObject : public views::CViewObject {
 public:
  views::CZQView* GetView() const override { return nullptr; }
  bool IsVisible() const override { return true; }
  int OnCursorKey(int key, int, std::uint32_t, views::CZQView*) override {
    keys.push_back(key);
    return 1;
  }
  std::uint32_t GetStyle() const override { return style; }
  int GetPointInfo(std::uint32_t, int x, int y, void* record) override {
    *static_cast<int*>(record) = x * 1000 + y;
    return 1;
  }
  std::vector<int> keys;
  std::uint32_t style = 0;
};

// A grid window of the grid class (its record is not registered: only its name counts).
class TestGrid : public platform::Window, public platform::CObject {
 public:
  using platform::Window::Window;
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};
const platform::CRuntimeClass TestGrid::kRuntimeClass{pages::kGridClassName, sizeof(TestGrid), 0,
                                                       &platform::CObject::kRuntimeClass, nullptr};

// A page whose window under the wheel is set by the test and whose main object keeps its keys.
class WheelPage : public pages::CViewCutPage {
 public:
  explicit WheelPage(int kind = 96) {
    settings::CodeRecord record;
    record.kind = kind;
    AssignCodeRecord(record);
    AddObject(&object);
    SetMainObject(&object);
  }
  ~WheelPage() override {
    SetMainObject(nullptr);
    RemoveObject(&object);
  }
  QWidget* under = nullptr;
  KeyObject object;

 protected:
  QWidget* WindowAt(QPoint) const override { return under; }
};

void RunPosted() {
  for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
}

class PageWheelTest : public testing::Test {
 protected:
  // A page frame holding the pages side by side, the first one active.
  childframe::CZQChildFrame& Frame(std::initializer_list<pages::CViewCutPage*> pages) {
    auto* layout = new QHBoxLayout(&frame);
    for (pages::CViewCutPage* page : pages) {
      layout->addWidget(page);
      frame.AddView(page);
    }
    frame.SetActiveView(*pages.begin());
    frame.resize(600, 300);
    return frame;
  }
  void TearDown() override { pages::InstallTabStrip({}); }

  childframe::CZQChildFrame frame;
};

// Which page a wheel pages, and how often: the page under the point (its own page, not the frame's
// active one), a page behind the mark only itself, Page Up per notch away from the user.
TEST_F(PageWheelTest, TheWheelPagesThePageUnderThePointOncePerNotch) {
  auto* first = new WheelPage;
  auto* second = new WheelPage;
  Frame({first, second});
  struct Case {
    const char* what;
    std::uint32_t flags;
    int delta;
    QWidget* under;
    int answer;
    std::vector<int> firstKeys, secondKeys;
  };
  const Case cases[] = {
      {"over the other page", 0, -240, second, 1, {}, {kPageDown, kPageDown}},
      {"over a window inside the other page", 0, 120, nullptr, 1, {}, {kPageUp}},
      {"over itself", 0, 360, first, 0, {kPageUp, kPageUp, kPageUp}, {}},
      {"marked: its own", pages::kWheelMark, -120, second, 0, {kPageDown}, {}},
      {"under a notch", 0, 60, first, 0, {}, {}},
  };
  auto* inner = new platform::Window(second);
  for (const Case& c : cases) {
    first->object.keys.clear();
    second->object.keys.clear();
    first->under = c.under != nullptr ? c.under : inner;
    const int answer = first->OnPageWheel(c.flags, c.delta, QPoint(10, 10));
    RunPosted();
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_EQ(first->object.keys, c.firstKeys) << c.what;
    EXPECT_EQ(second->object.keys, c.secondKeys) << c.what;
  }
  // The same through the page's wheel message, point and delta packed as the message carries them.
  first->object.keys.clear();
  second->object.keys.clear();
  first->under = second;
  platform::SendMessage(first->Handle(), pages::kMsgPageWheel, pages::PackWheelWParam(0, -120),
                        pages::PackWheelPoint(QPoint(-5, 700)));
  RunPosted();
  EXPECT_TRUE(first->object.keys.empty());
  EXPECT_EQ(second->object.keys, std::vector<int>{kPageDown});
}

// Pages that do not page on the wheel: the history replay window, a page showing a past day, pages
// that are no chart; a table in table mode moves its rows instead.
TEST_F(PageWheelTest, HistoryPagesDoNotPageAndTablesMoveTheirRows) {
  struct Case {
    const char* what;
    int kind;
    int viewMode;
    std::uint32_t style;
    bool outside;
    std::size_t keys;
  };
  for (const Case& c : {Case{"intraday page", 96, 1, 0, true, 1}, Case{"K-line page", 105, 1, 0, true, 1},
                        Case{"Gann chart", 116, 1, 0, true, 1}, Case{"history replay window", 96, 2, 0, false, 0},
                        Case{"a past day", 96, 1, pages::kStyleHistoryPage, false, 0},
                        Case{"star field", 114, 1, 0, true, 0}, Case{"sector page", 130, 1, 0, true, 0}}) {
    WheelPage page(c.kind);
    page.SetViewMode(c.viewMode);
    page.object.style = c.style;
    page.under = &page;
    EXPECT_EQ(page.IsOutsideHistoryWindow(), c.outside) << c.what;
    page.OnPageWheel(0, 120, QPoint());
    RunPosted();
    EXPECT_EQ(page.object.keys.size(), c.keys) << c.what;
  }

  pages::CViewCutPage page;
  pagetests::NotingTable table(&page);
  page.SetTableWindow(&table);
  ASSERT_TRUE(page.IsTableMode());
  page.OnPageWheel(0, -240, QPoint());
  RunPosted();
  EXPECT_EQ(table.window->keys, (std::vector<int>{Qt::Key_Down, Qt::Key_Down}));
  page.SetTableWindow(nullptr);
}

// A grid of a right-hand page hands the wheel to that page, which hands it to its chart page.
TEST_F(PageWheelTest, AGridOfTheRightHandPageReachesItsLinkedChartPage) {
  auto* first = new WheelPage;
  auto* chart = new WheelPage;
  auto* right = new pages::CViewRight;
  Frame({first, chart, right});
  right->SetLinkedPage(chart);
  auto* picture = new platform::Window(right);
  auto* grid = new TestGrid(picture);
  first->under = grid;
  EXPECT_EQ(first->OnPageWheel(0, -120, QPoint(1, 1)), 1);
  RunPosted();
  EXPECT_TRUE(first->object.keys.empty());
  EXPECT_EQ(chart->object.keys, std::vector<int>{kPageDown});
  // A window that is no grid hands it to the same page through its parents.
  chart->object.keys.clear();
  first->under = picture;
  first->OnPageWheel(0, 120, QPoint(1, 1));
  RunPosted();
  EXPECT_EQ(chart->object.keys, std::vector<int>{kPageUp});
  right->SetLinkedPage(nullptr);
}

TEST_F(PageWheelTest, PointInformationComesFromTheMainObjectElseTheTable) {
  WheelPage chart;
  int value = 0;
  EXPECT_EQ(chart.ForwardTableMessage(0, 3, 4, nullptr), 0);
  EXPECT_EQ(chart.ForwardTableMessage(0, 3, 4, &value), 1);
  EXPECT_EQ(value, 3004);

  pages::CViewCutPage page;
  EXPECT_EQ(page.ForwardTableMessage(0, 3, 4, &value), 0);
  pagetests::NotingTable table(&page);
  page.SetTableWindow(&table);
  EXPECT_EQ(page.ForwardTableMessage(0, 3, 4, &value), 1);
  EXPECT_EQ(value, -3004);
  page.SetTableWindow(nullptr);
}

// A chart that paged itself to another instrument takes the page's record with it; a page that
// shows no chart keeps its own.
TEST_F(PageWheelTest, TheRecordOfAChartPageFollowsTheInstrumentItsChartShows) {
  foundation::CStockRecord next;
  next.SetCode(foundation::StockCode(0x1101, "600001"));
  next.SetName("测试股");
  for (auto [kind, follows] : {std::pair{96, true}, std::pair{105, true}, std::pair{130, false}}) {
    WheelPage page(kind);
    settings::CodeRecord record = *page.GetCodeRecord();
    record.code = foundation::StockCode(0x1101, "600000");
    page.AssignCodeRecord(record);
    views::CZQView& view = page;
    view.OnStockShown(next);
    EXPECT_EQ(page.GetCodeRecord()->code.GetCodeText(), follows ? "600001" : "600000") << kind;
  }
}

TEST_F(PageWheelTest, TheTabStripFollowsViewFlag16AndIsMadeOnce) {
  pages::CViewCutPage page;
  // Without the tab controls the page keeps only the flag.
  EXPECT_EQ(page.ShowTabStrip(0, nullptr), nullptr);
  EXPECT_EQ(page.HasViewFlag(views::kViewFlagOwnTabBar), 0u);
  EXPECT_EQ(page.ShowTabStrip(0x10, nullptr), nullptr);
  EXPECT_NE(page.HasViewFlag(views::kViewFlagOwnTabBar), 0u);

  int made = 0;
  pages::InstallTabStrip([&](pages::CViewCutPage& owner) -> QWidget* {
    ++made;
    auto* strip = new QWidget(&owner);
    strip->hide();
    return strip;
  });
  views::CZQView& view = page;
  QWidget* strip = view.ShowTabStrip(0x10, nullptr);
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->isVisibleTo(&page));
  EXPECT_TRUE(strip->isEnabled());
  EXPECT_EQ(page.ShowTabStrip(0, nullptr), strip);
  EXPECT_FALSE(strip->isVisibleTo(&page));
  EXPECT_FALSE(strip->isEnabled());
  EXPECT_EQ(page.HasViewFlag(views::kViewFlagOwnTabBar), 0u);
  EXPECT_EQ(made, 1);
  // A strip handed in is shown instead of the page's own.
  QWidget other(&page);
  EXPECT_EQ(page.ShowTabStrip(0x10, &other), &other);
  EXPECT_FALSE(strip->isVisibleTo(&page));
}

}  // namespace
