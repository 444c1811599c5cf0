// The named splitter: hiding and showing a side with the pane ids it leaves, showing one pane
// alone, keeping the ratio over a resize, fixed and minimum sizes, and the relay to the panes.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include "controls/SplitterWnd.h"
#include "platform/Window.h"

namespace {

using controls::ST_SplitterWnd;

class FixedPane : public QWidget, public controls::SplitPane {
 public:
  bool IsWidthFixed() const override { return true; }
};

class CommPane : public platform::Window {
 public:
  std::vector<std::pair<platform::WParam, platform::LParam>> received;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == platform::RegisterMessage("ORV Comm Data")) received.emplace_back(wParam, lParam);
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

struct Splitter {
  explicit Splitter(QWidget* first = new QWidget, QWidget* second = new QWidget) : a(first), b(second) {
    splitter.AddPane(a);
    splitter.AddPane(b);
    splitter.resize(400, 300);
    splitter.show();
    QApplication::processEvents();
  }
  int Handle() const { return splitter.handleWidth(); }
  ST_SplitterWnd splitter{0, 1};
  QWidget* a;
  QWidget* b;
};

TEST(SplitterWndTest, HidingAColumnRenumbersThePanesAndShowingRestoresIdsAndSizes) {
  Splitter s;
  s.splitter.setSizes({150, 400 - 150 - s.Handle()});
  const QList<int> before = s.splitter.sizes();
  EXPECT_EQ(ST_SplitterWnd::PaneId(s.a), 59648);
  EXPECT_EQ(ST_SplitterWnd::PaneId(s.b), 59649);

  s.splitter.HideColumn(0);
  EXPECT_TRUE(s.splitter.IsSideHidden(0));
  EXPECT_FALSE(s.a->isVisible());
  EXPECT_EQ(s.splitter.GetPaneAt(0, 0), s.b) << "the remaining pane takes the ids of column 0";
  EXPECT_EQ(s.splitter.GetPaneAt(0, 1), nullptr);
  EXPECT_EQ(ST_SplitterWnd::PaneId(s.a), 59650) << "parked past the columns shown";
  s.splitter.HideColumn(1);
  EXPECT_TRUE(s.splitter.IsSideHidden(0)) << "a second hide changes nothing";
  EXPECT_TRUE(s.b->isVisible());

  s.splitter.ShowColumn();
  QApplication::processEvents();
  EXPECT_FALSE(s.splitter.IsSideHidden(0));
  EXPECT_EQ(s.splitter.GetPaneAt(0, 0), s.a);
  EXPECT_EQ(s.splitter.GetPaneAt(0, 1), s.b);
  EXPECT_EQ(s.splitter.sizes(), before);

  s.splitter.ShowOnlyPane(s.b);
  EXPECT_FALSE(s.a->isVisible());
  s.splitter.ShowOnlyPane(s.b);
  EXPECT_TRUE(s.a->isVisible());
  s.splitter.ToggleSide(1);
  EXPECT_TRUE(s.splitter.IsSideHidden(1));
  s.splitter.ToggleSide(0);
  EXPECT_TRUE(s.splitter.IsSideHidden(1)) << "toggling the other side does nothing while one is hidden";
  s.splitter.ToggleSide(1);
  EXPECT_FALSE(s.splitter.IsSideHidden(1));
}

TEST(SplitterWndTest, StyleFiveKeepsTheRatioOverAResizeAndAFixedPaneKeepsItsMinimum) {
  Splitter s;
  s.splitter.SetSplitterStyle(controls::kRatioSplitterStyle);
  s.splitter.ResetPaneSizes();
  s.splitter.SetRatio(0.25);
  s.splitter.RecalcLayoutEx(0);
  const struct {
    int width;
  } widths[] = {{400}, {800}, {203}};
  for (const auto& w : widths) {
    s.splitter.resize(w.width, 300);
    QApplication::processEvents();
    const int extent = w.width - s.Handle();
    const int first = static_cast<int>(extent * 0.25 + 0.5);
    EXPECT_EQ(s.splitter.sizes(), (QList<int>{first, extent - first})) << w.width;
  }
  s.splitter.setSizes({300, 800 - 300 - s.Handle()});
  s.splitter.UpdateSplitRatio();
  EXPECT_NEAR(s.splitter.Ratio(), 300.0 / (800 - s.Handle()), 1e-9);

  Splitter fixed(new FixedPane, new QWidget);
  fixed.splitter.SetSplitterStyle(controls::kRatioSplitterStyle);
  int size = 120;
  EXPECT_EQ(fixed.splitter.SetPaneMinSize(fixed.a, size, controls::kPaneMinSizeFlag, true), 1);
  int other = 0;
  fixed.splitter.SetPaneMinSize(fixed.b, other, 0, true);
  for (int width : {500, 900}) {
    fixed.splitter.resize(width, 300);
    QApplication::processEvents();
    EXPECT_EQ(fixed.splitter.sizes().at(0), 120) << width;
  }
  QWidget stranger;
  EXPECT_EQ(fixed.splitter.SetPaneMinSize(&stranger, size, controls::kPaneMinSizeFlag, true), 0);
}

TEST(SplitterWndTest, CommDataReachesEveryPaneThatIsAWindow) {
  auto* left = new CommPane;
  auto* right = new CommPane;
  Splitter s(left, right);
  EXPECT_EQ(s.splitter.RelayCommData(platform::RegisterMessage("ORV Comm Data"), 7, 9), 0);
  EXPECT_EQ(left->received.size(), 1u);
  EXPECT_EQ(right->received, (std::vector<std::pair<platform::WParam, platform::LParam>>{{7, 9}}));
}

}  // namespace
