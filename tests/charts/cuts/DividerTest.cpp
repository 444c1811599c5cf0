// The dividers between panes: a drag moves the edges of the panes on both sides, kept inside the
// panes; a divider without panes or without movement changes nothing. Driven through a view, the
// drag shows only a line until it ends, and Esc ends it at the last line shown.

#include <gtest/gtest.h>

#include <memory>

#include "charts/cuts/CCutBase.h"
#include "charts/cuts/CDrawHorzSplitter.h"
#include "charts/cuts/CDrawVertSplitter.h"
#include "CutFixture.h"
#include "platform/Archive.h"

namespace {

using charts::CDrawHorzSplitter;

// A cut of two panes, rows 0 .. 199 and 205 .. 399, with the divider on rows 200 .. 204.
struct DividedCut {
  DividedCut() : cut(QRect(0, 0, 400, 400)) {
    auto top = std::make_unique<charts::CZQDrawObj>(QRect(0, 0, 400, 200));
    upper = top.get();
    cut.AddPane(std::move(top));
    auto bottom = std::make_unique<charts::CZQDrawObj>(QRect(0, 205, 400, 195));
    lower = bottom.get();
    cut.AddPane(std::move(bottom));
    auto made = std::make_unique<CDrawHorzSplitter>(QRect(0, 200, 400, charts::kDividerHeight), nullptr, &cut);
    made->AddUpperPane(upper->GetId());
    made->AddLowerPane(lower->GetId());
    divider = made.get();
    cut.AddDrawObject(std::move(made));
  }
  charts::CCutBase cut;
  charts::CZQDrawObj* upper = nullptr;
  charts::CZQDrawObj* lower = nullptr;
  CDrawHorzSplitter* divider = nullptr;
};

int EndOf(const QRect& r) { return r.y() + r.height(); }
int RightOf(const QRect& r) { return r.x() + r.width(); }

// Panes side by side, columns 100 .. 299 and 305 .. 399, with the divider on columns 300 .. 304.
struct SideBySideCut {
  SideBySideCut() : cut(QRect(100, 0, 300, 400)) {
    auto made_left = std::make_unique<charts::CZQDrawObj>(QRect(100, 0, 200, 400));
    left = made_left.get();
    cut.AddPane(std::move(made_left));
    auto made_right = std::make_unique<charts::CZQDrawObj>(QRect(305, 0, 95, 400));
    right = made_right.get();
    cut.AddPane(std::move(made_right));
    auto made = std::make_unique<charts::CDrawVertSplitter>(QRect(300, 0, charts::kDividerHeight, 400), nullptr, &cut);
    made->AddLeftPane(left->GetId());
    made->AddRightPane(right->GetId());
    made->RestoreId(charts::kFirstVertDividerId, charts::kVertDividerKind);
    divider = made.get();
    cut.AddDrawObject(std::move(made));
  }
  charts::CCutBase cut;
  charts::CZQDrawObj* left = nullptr;
  charts::CZQDrawObj* right = nullptr;
  charts::CDrawVertSplitter* divider = nullptr;
};

TEST(DividerTest, AVerticalDividerMovesThePanesBesideIt) {
  struct Case {
    const char* name;
    int to;  // the pointer's x after a press at column 302
    int dividerLeft, leftEnd, rightLeft;
  };
  const Case cases[] = {
      {"left by 20", 282, 280, 279, 285},
      {"right by 30", 332, 330, 329, 335},
      {"held 10 columns inside the right pane's end", 900, 387, 386, 392},
      {"held 10 columns inside the left pane's start", -100, 108, 107, 113},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SideBySideCut d;
    QRect limits;
    ASSERT_TRUE(d.divider->GetClipRect(limits, QPoint()));
    EXPECT_EQ(limits, QRect(110, 0, 280, 400));
    ASSERT_EQ(d.cut.HitTest(QPoint(302, 100), nullptr, true, 0), charts::kWholeHandle);
    EXPECT_EQ(d.cut.GetHandleCursor(charts::kWholeHandle), Qt::SizeHorCursor);
    d.cut.MoveHandleTo(charts::kWholeHandle, QPoint(c.to, 150), nullptr, 512);
    d.cut.MoveHandleTo(charts::kWholeHandle, QPoint(c.to, 150), nullptr, 514);
    EXPECT_EQ(d.divider->GetObjectRect(), QRect(c.dividerLeft, 0, charts::kDividerHeight, 400));
    EXPECT_EQ(RightOf(d.left->GetObjectRect()), c.leftEnd);
    EXPECT_EQ(d.left->GetObjectRect().left(), 100);
    EXPECT_EQ(d.right->GetObjectRect().left(), c.rightLeft);
    EXPECT_EQ(RightOf(d.right->GetObjectRect()), 400);
  }
  // Narrow panes hold the pointer inside the divider's own band; a band of no width between them
  // leaves no room at all.
  SideBySideCut d;
  d.left->SetRectInView(QRect(295, 0, 5, 400), nullptr);
  d.right->SetRectInView(QRect(305, 0, 5, 400), nullptr);
  QRect limits;
  ASSERT_TRUE(d.divider->GetClipRect(limits, QPoint()));
  EXPECT_EQ(limits, QRect(300, 0, charts::kDividerHeight, 400));
  d.divider->SetRectInView(QRect(300, 0, 0, 400), nullptr);
  EXPECT_FALSE(d.divider->GetClipRect(limits, QPoint()));
  EXPECT_EQ(d.cut.HitTest(QPoint(300, 100), nullptr, true, 0), 0);
  EXPECT_FALSE(d.divider->IsDragging());
}

// The cut of the view fixture with its price pane on rows 0 .. 199, its volume pane from row 205
// and a divider between them.
class DividerViewTest : public ::testing::Test, public cutfixture::CutViewFixture {
 protected:
  DividerViewTest() {
    cut.Panes()[0]->SetRectInView(QRect(0, 0, 600, 200), nullptr);
    cut.Panes()[1]->SetRectInView(QRect(0, 205, 600, 195), nullptr);
    auto made = std::make_unique<CDrawHorzSplitter>(QRect(), &view, &cut);
    made->AddUpperPane(cut.Panes()[0]->GetId());
    made->AddLowerPane(cut.Panes()[1]->GetId());
    made->SetRectInView(QRect(0, 200, 600, charts::kDividerHeight), nullptr);
    divider = made.get();
    cut.AddDrawObject(std::move(made));
  }
  void Key(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  }
  QRect Upper() const { return cut.Panes()[0]->GetObjectRect(); }
  QRect Lower() const { return cut.Panes()[1]->GetObjectRect(); }

  CDrawHorzSplitter* divider = nullptr;
};

TEST_F(DividerViewTest, MouseEventsDragALineAndMoveThePanesAtTheEnd) {
  struct Case {
    const char* name;
    int shownRow;  // where the drag line is when the drag ends
    int endKey;    // 0: the button's release; otherwise a key pressed before it
    bool rightPress;
  };
  const Case cases[] = {
      {"the release puts it under the pointer", 232, 0, false},
      {"Esc keeps the last line shown", 182, Qt::Key_Escape, false},
      {"a right press ends it the same way", 242, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cut.Panes()[0]->SetRectInView(QRect(0, 0, 600, 200), nullptr);
    cut.Panes()[1]->SetRectInView(QRect(0, 205, 600, 195), nullptr);
    divider->SetRectInView(QRect(0, 200, 600, charts::kDividerHeight), nullptr);
    const QPoint press = Device({300, 202});
    const int pressRow = Logical(press).y();
    Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    ASSERT_TRUE(divider->IsDragging());
    const QPoint shown = Device({300, c.shownRow});
    Mouse(QEvent::MouseMove, shown, Qt::LeftButton);
    // Only the line moves while the drag runs; other keys are swallowed.
    ASSERT_EQ(view.TransientLines().size(), 1U);
    EXPECT_EQ(view.TransientLines()[0].y1(), Logical(shown).y());
    EXPECT_EQ(EndOf(Upper()), 200);
    Key(Qt::Key_Down);
    EXPECT_TRUE(divider->IsDragging());
    if (c.endKey != 0) Key(c.endKey);
    if (c.rightPress) Mouse(QEvent::MouseButtonPress, shown, Qt::RightButton);
    // After Esc or the right press the pointer goes on moving: the divider stays where it ended.
    Mouse(QEvent::MouseMove, Device({300, 300}), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Device({300, 300}), Qt::LeftButton);
    const int moved = 200 + Logical(shown).y() - pressRow;
    EXPECT_FALSE(divider->IsDragging());
    EXPECT_TRUE(view.TransientLines().empty());
    EXPECT_EQ(divider->GetObjectRect().top(), c.endKey != 0 || c.rightPress ? moved : 200 + Logical(Device({300, 300})).y() - pressRow);
    EXPECT_EQ(EndOf(Upper()), divider->GetObjectRect().top());
    EXPECT_EQ(Lower().top(), divider->GetObjectRect().top() + 1);
    EXPECT_EQ(EndOf(Lower()), 400);
  }
}

TEST_F(DividerViewTest, ThePointerOverADividerShowsItsDrawnCursor) {
  // The first move selects the cut, the next one asks it for the cursor.
  Mouse(QEvent::MouseMove, Device({300, 201}), Qt::NoButton);
  Mouse(QEvent::MouseMove, Device({300, 202}), Qt::NoButton);
  EXPECT_FALSE(view.cursor().pixmap().isNull());
  EXPECT_EQ(view.cursor().hotSpot(), QPoint(15, 16));
  // A press and a release in place change nothing.
  Mouse(QEvent::MouseButtonPress, Device({300, 202}), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, Device({300, 202}), Qt::LeftButton);
  EXPECT_EQ(divider->GetObjectRect().top(), 200);
  EXPECT_EQ(EndOf(Upper()), 200);
  EXPECT_EQ(Lower().top(), 205);
}

TEST(DividerTest, ADragMovesThePanesEdgesWithinTheirLimits) {
  struct Case {
    const char* name;
    int to;  // the pointer's y after a press at row 202
    int dividerTop, upperEnd, lowerTop;
  };
  const Case cases[] = {
      {"down by 10", 212, 210, 210, 211},
      {"up by 20", 182, 180, 180, 181},
      {"held 10 rows above the lower pane's end", 900, 387, 387, 388},
      {"held 10 rows below the upper pane's top", -100, 8, 8, 9},
      {"no movement changes nothing", 202, 200, 200, 205},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DividedCut d;
    ASSERT_EQ(d.cut.HitTest(QPoint(100, 202), nullptr, true, 0), charts::kWholeHandle);
    EXPECT_TRUE(d.divider->IsDragging());
    EXPECT_EQ(d.cut.GetHandleCursor(charts::kWholeHandle), Qt::SizeVerCursor);
    d.cut.MoveHandleTo(charts::kWholeHandle, QPoint(100, (202 + c.to) / 2), nullptr, 512);
    d.cut.MoveHandleTo(charts::kWholeHandle, QPoint(100, c.to), nullptr, 512);
    d.cut.MoveHandleTo(charts::kWholeHandle, QPoint(100, c.to), nullptr, 514);
    EXPECT_FALSE(d.divider->IsDragging());
    EXPECT_EQ(d.divider->GetObjectRect().top(), c.dividerTop);
    EXPECT_EQ(EndOf(d.upper->GetObjectRect()), c.upperEnd);
    EXPECT_EQ(d.lower->GetObjectRect().top(), c.lowerTop);
    EXPECT_EQ(EndOf(d.lower->GetObjectRect()), 400);
    EXPECT_EQ(d.upper->GetObjectRect().top(), 0);
  }
}

TEST(DividerTest, PanesAndIdsDecideWhetherADividerTakesTheMouse) {
  DividedCut d;
  EXPECT_EQ(d.divider->GetFirstPane(true), static_cast<std::int64_t>(d.upper->GetId()));
  EXPECT_TRUE(d.divider->IsLinkedPane(d.lower->GetId(), false));
  EXPECT_FALSE(d.divider->IsLinkedPane(d.lower->GetId(), true));
  QRect limits;
  ASSERT_TRUE(d.divider->GetClipRect(limits, QPoint()));
  EXPECT_EQ(limits, QRect(0, 10, 400, 380));
  // A hover over the band shows the sizing cursor without starting a drag; the press below it
  // goes to the panes.
  EXPECT_EQ(d.cut.HitTest(QPoint(50, 203), nullptr, false, 0), charts::kWholeHandle);
  EXPECT_FALSE(d.divider->IsDragging());
  EXPECT_EQ(d.cut.HitTest(QPoint(50, 260), nullptr, false, 0), 0);
  EXPECT_EQ(d.cut.GetHandleCursor(charts::kWholeHandle), Qt::ArrowCursor);

  // Without panes the divider is ignored.
  d.divider->ResetLinks();
  d.divider->SetRectInView(QRect(0, 200, 400, charts::kDividerHeight), nullptr);
  EXPECT_EQ(d.divider->GetFirstPane(true), -1);
  EXPECT_EQ(d.divider->GetFirstPane(false), -1);
  EXPECT_FALSE(d.divider->HasState(1));
  EXPECT_EQ(d.divider->OnSetCursor(0, QPoint(50, 202)), 0);
  EXPECT_EQ(d.cut.HitTest(QPoint(50, 202), nullptr, true, 0), 0);
  EXPECT_FALSE(d.divider->IsDragging());

  // Ids the cut does not hold are skipped: the divider moves alone within its own band.
  d.divider->AddUpperPane(0x7FFFFF);
  d.divider->ApplyLinks(nullptr);
  EXPECT_EQ(EndOf(d.upper->GetObjectRect()), 200);
  ASSERT_TRUE(d.divider->GetClipRect(limits, QPoint()));
  EXPECT_EQ(limits, QRect(0, 200, 400, charts::kDividerHeight));

  // Nothing of a divider goes into a page file.
  platform::Archive archive;
  EXPECT_TRUE(d.divider->Serialize(archive));
  EXPECT_TRUE(archive.Bytes().empty());
}

}  // namespace
