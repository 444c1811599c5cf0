// The rectangle tracker: which part a point hits, where its handles stand, how the rectangle
// follows a drag by each part (inverted or stopped at the other edge, given back on a cancel), and
// the cursors it sets from the shared table.

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include "controls/RectTracker.h"

namespace {

using controls::CRectTracker;
using controls::TrackerRect;

constexpr TrackerRect kBox{100, 100, 200, 180};

CRectTracker Tracker(std::uint32_t style = CRectTracker::kSolidLine | CRectTracker::kResizeInside) {
  CRectTracker tracker(kBox, style);
  tracker.m_nHandleSize = 6;
  return tracker;
}

TEST(RectTracker, TellsWhichPartAPointHits) {
  const CRectTracker inside = Tracker();
  const CRectTracker outside = Tracker(CRectTracker::kSolidLine | CRectTracker::kResizeOutside);
  struct Case {
    const CRectTracker* tracker;
    QPoint point;
    int hit;
  };
  const Case cases[] = {
      {&inside, {101, 101}, CRectTracker::kHitTopLeft},     {&inside, {199, 100}, CRectTracker::kHitTopRight},
      {&inside, {197, 177}, CRectTracker::kHitBottomRight}, {&inside, {100, 179}, CRectTracker::kHitBottomLeft},
      {&inside, {150, 101}, CRectTracker::kHitTop},         {&inside, {197, 140}, CRectTracker::kHitRight},
      {&inside, {150, 178}, CRectTracker::kHitBottom},      {&inside, {101, 140}, CRectTracker::kHitLeft},
      {&inside, {150, 140}, CRectTracker::kHitMiddle},      {&inside, {99, 99}, CRectTracker::kHitNothing},
      {&inside, {200, 180}, CRectTracker::kHitNothing},     {&outside, {96, 96}, CRectTracker::kHitTopLeft},
      {&outside, {203, 183}, CRectTracker::kHitBottomRight}, {&outside, {101, 101}, CRectTracker::kHitMiddle},
  };
  for (const Case& c : cases) EXPECT_EQ(c.tracker->HitTest(c.point), c.hit) << c.point.x() << "," << c.point.y();
  EXPECT_EQ(outside.GetTrueRect(), QRect(94, 94, 112, 92));
  EXPECT_EQ(inside.GetTrueRect(), QRect(100, 100, 100, 80));

  // No rectangle yet (all edges -1): nothing to hit, not even a handle at the corner.
  CRectTracker none(TrackerRect{-1, -1, -1, -1}, 9);
  EXPECT_EQ(none.HitTest(QPoint(0, 0)), CRectTracker::kHitNothing);
  // An inverted rectangle is hit as its normalised form.
  CRectTracker inverted(TrackerRect{200, 180, 100, 100}, 9);
  inverted.m_nHandleSize = 6;
  EXPECT_EQ(inverted.HitTest(QPoint(101, 101)), CRectTracker::kHitTopLeft);
  EXPECT_EQ(inverted.NormalizeHit(CRectTracker::kHitTopLeft), CRectTracker::kHitBottomRight);
}

TEST(RectTracker, ASmallRectangleKeepsOnlyItsCornerHandles) {
  CRectTracker tracker(TrackerRect{0, 0, 15, 40}, 9);
  tracker.m_nHandleSize = 6;
  EXPECT_EQ(tracker.GetHandleMask(), 0x0Fu | (1u << CRectTracker::kHitLeft) | (1u << CRectTracker::kHitRight));
  tracker.m_rect = {0, 0, 15, 15};
  EXPECT_EQ(tracker.GetHandleMask(), 0x0Fu);
  EXPECT_EQ(tracker.HitTest(QPoint(7, 1)), CRectTracker::kHitMiddle) << "no top handle to hit";
}

TEST(RectTracker, TheRectangleFollowsADragByEachPart) {
  struct Case {
    QPoint press;
    TrackerRect after;  // after a move of (+10, +20)
  };
  const Case cases[] = {
      {{101, 101}, {110, 120, 200, 180}}, {{198, 101}, {100, 120, 210, 180}}, {{198, 178}, {100, 100, 210, 200}},
      {{101, 178}, {110, 100, 200, 200}}, {{150, 101}, {100, 120, 200, 180}}, {{198, 140}, {100, 100, 210, 180}},
      {{150, 178}, {100, 100, 200, 200}}, {{101, 140}, {110, 100, 200, 180}}, {{150, 140}, {110, 120, 210, 200}},
  };
  for (const Case& c : cases) {
    CRectTracker tracker = Tracker();
    ASSERT_TRUE(tracker.BeginTrack(nullptr, c.press, true));
    EXPECT_TRUE(tracker.IsTracking());
    tracker.TrackMove(c.press + QPoint(10, 20));
    EXPECT_EQ(tracker.m_rect, c.after) << "handle " << tracker.TrackedHandle();
    EXPECT_TRUE(tracker.EndTrack());
    EXPECT_FALSE(tracker.IsTracking());
  }
}

TEST(RectTracker, ADraggedEdgeInvertsOrStopsAndACancelGivesTheRectangleBack) {
  CRectTracker tracker = Tracker();
  ASSERT_TRUE(tracker.BeginTrack(nullptr, QPoint(101, 140), true));
  tracker.TrackMove(QPoint(251, 140));
  EXPECT_EQ(tracker.m_rect, (TrackerRect{250, 100, 200, 180})) << "the left edge passed the right one";
  EXPECT_TRUE(tracker.EndTrack());

  tracker.m_rect = kBox;
  ASSERT_TRUE(tracker.BeginTrack(nullptr, QPoint(101, 140), false));
  tracker.TrackMove(QPoint(251, 140));
  EXPECT_EQ(tracker.m_rect, (TrackerRect{200, 100, 200, 180})) << "stopped at the right edge";
  EXPECT_FALSE(tracker.EndTrack(true)) << "given back unchanged";
  EXPECT_EQ(tracker.m_rect, kBox);

  // A press on nothing starts nothing, and a move then changes nothing.
  EXPECT_FALSE(tracker.BeginTrack(nullptr, QPoint(10, 10), true));
  EXPECT_FALSE(tracker.TrackMove(QPoint(20, 20)));
  EXPECT_EQ(tracker.m_rect, kBox);
}

TEST(RectTracker, SetsTheCursorOfThePartFromTheSharedTable) {
  QWidget window;
  window.resize(300, 300);
  const CRectTracker tracker = Tracker();
  auto& table = CRectTracker::CursorTable();
  const QCursor keptMiddle = table[CRectTracker::kHitMiddle];
  table[CRectTracker::kHitMiddle] = QCursor(Qt::WhatsThisCursor);
  EXPECT_TRUE(tracker.SetCursor(&window, QPoint(150, 140)));
  EXPECT_EQ(window.cursor().shape(), Qt::WhatsThisCursor);
  EXPECT_TRUE(tracker.SetCursor(&window, QPoint(101, 101)));
  EXPECT_EQ(window.cursor().shape(), table[CRectTracker::kHitTopLeft].shape());
  window.setCursor(Qt::ArrowCursor);
  EXPECT_FALSE(tracker.SetCursor(&window, QPoint(10, 10)));
  EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
  table[CRectTracker::kHitMiddle] = keptMiddle;
}

}  // namespace
