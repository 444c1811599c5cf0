// The divider between stacked panes: a drag moves the edges of the panes on both sides, kept
// inside the panes; a divider without panes or without movement changes nothing.

#include <gtest/gtest.h>

#include <memory>

#include "charts/cuts/CCutBase.h"
#include "charts/cuts/CDrawHorzSplitter.h"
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
