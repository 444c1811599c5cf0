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

int EndOf(const QRect& r) { return r.y() + r.height(); }

// Two panes and the divider between them: stacked, rows 0 .. 199 and 205 .. 399 with the divider
// on rows 200 .. 204; or side by side, columns 100 .. 299 and 305 .. 399 with the divider on
// columns 300 .. 304.
struct DividedCut {
  explicit DividedCut(bool verticalIn)
      : vertical(verticalIn), cut(verticalIn ? QRect(100, 0, 300, 400) : QRect(0, 0, 400, 400)) {
    const int start = vertical ? 100 : 0;
    const int at = vertical ? 300 : 200;
    auto before = std::make_unique<charts::CZQDrawObj>(Band(start, at - start));
    first = before.get();
    cut.AddPane(std::move(before));
    auto after = std::make_unique<charts::CZQDrawObj>(Band(at + charts::kDividerHeight, 400 - at - charts::kDividerHeight));
    second = after.get();
    cut.AddPane(std::move(after));
    if (vertical) {
      auto made = std::make_unique<charts::CDrawVertSplitter>(Band(at, charts::kDividerHeight), nullptr, &cut);
      made->AddLeftPane(first->GetId());
      made->AddRightPane(second->GetId());
      made->RestoreId(charts::kFirstVertDividerId, charts::kVertDividerKind);
      divider = made.get();
      cut.AddDrawObject(std::move(made));
    } else {
      auto made = std::make_unique<CDrawHorzSplitter>(Band(at, charts::kDividerHeight), nullptr, &cut);
      made->AddUpperPane(first->GetId());
      made->AddLowerPane(second->GetId());
      horizontal = made.get();
      divider = made.get();
      cut.AddDrawObject(std::move(made));
    }
  }
  // A band across the cut from `start` along the drag direction.
  QRect Band(int start, int length) const {
    return vertical ? QRect(start, 0, length, 400) : QRect(0, start, 400, length);
  }
  int Start(const QRect& r) const { return vertical ? r.x() : r.y(); }
  int End(const QRect& r) const { return vertical ? r.x() + r.width() : r.y() + r.height(); }
  QPoint Along(int at) const { return vertical ? QPoint(at, 150) : QPoint(100, at); }

  bool vertical;
  charts::CCutBase cut;
  charts::CZQDrawObj* first = nullptr;
  charts::CZQDrawObj* second = nullptr;
  charts::CPaneDivider* divider = nullptr;
  CDrawHorzSplitter* horizontal = nullptr;
};

TEST(DividerTest, ADragMovesThePanesEdgesWithinTheirLimits) {
  struct Case {
    const char* name;
    bool vertical;
    int to;  // where the pointer goes after a press two pixels into the divider
    int dividerStart, firstEnd, secondStart;
  };
  const Case cases[] = {
      {"down by 10", false, 212, 210, 210, 211},
      {"up by 20", false, 182, 180, 180, 181},
      {"held 10 rows above the lower pane's end", false, 900, 387, 387, 388},
      {"held 10 rows below the upper pane's top", false, -100, 8, 8, 9},
      {"no movement changes nothing", false, 202, 200, 200, 205},
      {"left by 20", true, 282, 280, 279, 285},
      {"right by 30", true, 332, 330, 329, 335},
      {"held 10 columns inside the right pane's end", true, 900, 387, 386, 392},
      {"held 10 columns inside the left pane's start", true, -100, 108, 107, 113},
      {"no movement changes nothing either way", true, 302, 300, 300, 305},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DividedCut d(c.vertical);
    QRect limits;
    ASSERT_TRUE(d.divider->GetClipRect(limits, QPoint()));
    EXPECT_EQ(limits, c.vertical ? QRect(110, 0, 280, 400) : QRect(0, 10, 400, 380));
    const int press = d.Start(d.divider->GetObjectRect()) + 2;
    ASSERT_EQ(d.cut.HitTest(d.Along(press), nullptr, true, 0), charts::kWholeHandle);
    EXPECT_TRUE(d.divider->IsDragging());
    EXPECT_EQ(d.cut.GetHandleCursor(charts::kWholeHandle), c.vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    d.cut.MoveHandleTo(charts::kWholeHandle, d.Along((press + c.to) / 2), nullptr, 512);
    d.cut.MoveHandleTo(charts::kWholeHandle, d.Along(c.to), nullptr, 512);
    d.cut.MoveHandleTo(charts::kWholeHandle, d.Along(c.to), nullptr, 514);
    EXPECT_FALSE(d.divider->IsDragging());
    EXPECT_EQ(d.divider->GetObjectRect(), d.Band(c.dividerStart, charts::kDividerHeight));
    EXPECT_EQ(d.End(d.first->GetObjectRect()), c.firstEnd);
    EXPECT_EQ(d.Start(d.first->GetObjectRect()), c.vertical ? 100 : 0);
    EXPECT_EQ(d.Start(d.second->GetObjectRect()), c.secondStart);
    EXPECT_EQ(d.End(d.second->GetObjectRect()), 400);
  }
  // Narrow panes hold the pointer inside the divider's own band; a band of no width between them
  // leaves no room at all.
  DividedCut d(true);
  d.first->SetRectInView(QRect(295, 0, 5, 400), nullptr);
  d.second->SetRectInView(QRect(305, 0, 5, 400), nullptr);
  QRect limits;
  ASSERT_TRUE(d.divider->GetClipRect(limits, QPoint()));
  EXPECT_EQ(limits, QRect(300, 0, charts::kDividerHeight, 400));
  d.divider->SetRectInView(QRect(300, 0, 0, 400), nullptr);
  EXPECT_FALSE(d.divider->GetClipRect(limits, QPoint()));
  EXPECT_EQ(d.cut.HitTest(QPoint(300, 100), nullptr, true, 0), 0);
  EXPECT_FALSE(d.divider->IsDragging());
}

TEST(DividerTest, PanesAndIdsDecideWhetherADividerTakesTheMouse) {
  DividedCut d(false);
  EXPECT_EQ(d.divider->GetFirstPane(true), static_cast<std::int64_t>(d.first->GetId()));
  EXPECT_TRUE(d.divider->IsLinkedPane(d.second->GetId(), false));
  EXPECT_FALSE(d.divider->IsLinkedPane(d.second->GetId(), true));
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
  d.horizontal->AddUpperPane(0x7FFFFF);
  d.divider->ApplyLinks(nullptr);
  EXPECT_EQ(EndOf(d.first->GetObjectRect()), 200);
  ASSERT_TRUE(d.divider->GetClipRect(limits, QPoint()));
  EXPECT_EQ(limits, QRect(0, 200, 400, charts::kDividerHeight));

  // Nothing of a divider goes into a page file.
  platform::Archive archive;
  EXPECT_TRUE(d.divider->Serialize(archive));
  EXPECT_TRUE(archive.Bytes().empty());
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

}  // namespace
