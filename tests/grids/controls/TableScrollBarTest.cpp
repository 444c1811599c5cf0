// The table scroll bar: its part geometry, the repeat of a held arrow or page press under a driven
// clock with its end tests, the thumb drag with its clamps, the double click, the scroll state the
// grid sets and reads, the painting, and the requests it hands its target grid.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <vector>

#include "grids/controls/CTableScrollBar.h"
#include "tests/support/ClockedScrollBar.h"

namespace {

using controls::ScrollInfo;
using grids::CTableScrollBar;
namespace table_bar = grids::table_bar;

// A bar whose timers run on the test's clock, whose pointer the test places and whose requests
// the test records; each request moves the position as a list of single steps would.
class ClockedBar : public testsupport::ClockedScrollBar<CTableScrollBar> {
 public:
  struct Request {
    int time;
    int code;
    int position;
  };
  using ClockedScrollBar::ClockedScrollBar;
  QPoint pointer;
  std::vector<Request> requests;

  void DoubleClick(QPoint point) { OnMouseDoubleClick(Qt::LeftButton, point, {}); }
  void SetState(int min, int max, unsigned page, int pos) {
    ScrollInfo info;
    info.mask = controls::scroll_mask::kRange | controls::scroll_mask::kPage | controls::scroll_mask::kPos;
    info.min = min;
    info.max = max;
    info.page = page;
    info.pos = pos;
    SetScrollInfo(info, false);
  }

 protected:
  QPoint PointerPosition() const override { return pointer; }
  void Notify(int code, int position) override {
    requests.push_back({now, code, position});
    ScrollInfo info = State();
    const int last = HighestPosition();
    if (code == table_bar::kFirstArrow) info.pos = std::max(info.pos - 1, info.min);
    if (code == table_bar::kSecondArrow) info.pos = std::min(info.pos + 1, last);
    if (code == table_bar::kPageForward) info.pos = std::min(info.pos + static_cast<int>(info.page), last);
    if (code == table_bar::kPageBack) info.pos = std::max(info.pos - static_cast<int>(info.page), info.min);
    info.mask = controls::scroll_mask::kPos;
    SetScrollInfo(info, false);
  }
};

class TableScrollBarTest : public ::testing::Test {
 protected:
  // A vertical bar 13 wide and 216 high: arrow boxes of 16, a track of 184.
  ClockedBar& Vertical() {
    m_bar = std::make_unique<ClockedBar>(Qt::Vertical, nullptr);
    m_bar->resize(13, 216);
    return *m_bar;
  }
  std::unique_ptr<ClockedBar> m_bar;
};

TEST_F(TableScrollBarTest, PartsFollowTheScrollState) {
  ClockedBar& bar = Vertical();
  // Without a range the thumb has no length and sits at the end of the track.
  bar.SetState(0, -1, 0, 0);
  CTableScrollBar::Parts none = bar.ComputeParts();
  EXPECT_EQ(none.arrowBox, 16);
  EXPECT_EQ(none.thumbLength, 0);
  EXPECT_EQ(none.thumbOffset, 184);
  // Range 0..91 (92), page 23, position 46: thumb 46 long, 92 from the first box.
  bar.SetState(0, 91, 23, 46);
  const CTableScrollBar::Parts p = bar.ComputeParts();
  EXPECT_EQ(p.thumbLength, 46);
  EXPECT_EQ(p.thumbOffset, 92);
  EXPECT_EQ(p.rest, 184 - 92 - 46);
  EXPECT_EQ(p.firstArrow, QRect(0, 0, 13, 16));
  EXPECT_EQ(p.secondArrow, QRect(0, 200, 13, 16));
  EXPECT_EQ(p.thumb, QRect(0, 16 + 92, 13, 46));
  EXPECT_EQ(p.pageBack, QRect(0, 16, 13, 92));
  EXPECT_EQ(p.pageForward, QRect(0, 16 + 92 + 46, 13, 200 - 154));
  const std::vector<std::pair<QPoint, int>> hits = {
      {{5, 0}, table_bar::kFirstArrow},   {{5, 15}, table_bar::kFirstArrow}, {{5, 16}, table_bar::kPageBack},
      {{5, 108}, table_bar::kThumb},      {{5, 153}, table_bar::kThumb},     {{5, 154}, table_bar::kPageForward},
      {{5, 200}, table_bar::kSecondArrow}, {{5, 216}, -1},                   {{13, 50}, -1}};
  for (const auto& [point, part] : hits) EXPECT_EQ(p.HitTest(point), part) << point.y();
  // A horizontal bar lays the same parts out along x.
  CTableScrollBar horizontal(Qt::Horizontal, nullptr);
  horizontal.resize(216, 13);
  ScrollInfo info;
  info.mask = controls::scroll_mask::kRange | controls::scroll_mask::kPage | controls::scroll_mask::kPos;
  info.max = 91;
  info.page = 23;
  info.pos = 46;
  horizontal.SetScrollInfo(info, false);
  EXPECT_EQ(horizontal.ComputeParts().thumb, QRect(108, 0, 46, 13));
}

TEST_F(TableScrollBarTest, ScrollStateReadsBackAsSet) {
  ClockedBar& bar = Vertical();
  bar.SetState(0, 500, 40, 12);
  ScrollInfo back;
  back.mask = controls::scroll_mask::kRange | controls::scroll_mask::kPage | controls::scroll_mask::kPos;
  bar.GetScrollInfo(back);
  EXPECT_EQ(back.min, 0);
  EXPECT_EQ(back.max, 500);
  EXPECT_EQ(back.page, 40u);
  EXPECT_EQ(back.pos, 12);
  // Only the masked parts change.
  ScrollInfo pos;
  pos.mask = controls::scroll_mask::kPos;
  pos.pos = 30;
  pos.max = 9;
  bar.SetScrollInfo(pos, false);
  EXPECT_EQ(bar.State().pos, 30);
  EXPECT_EQ(bar.State().max, 500);
}

TEST_F(TableScrollBarTest, HeldArrowRepeatsUntilTheEndOfTheRange) {
  struct Case {
    const char* name;
    int startPos;
    QPoint point;
    int code;
    int expectedRequests;
  };
  // Range 0..9, page 5: the highest position is 5. Down from 0 takes five requests that move and
  // stops on the fifth; up from 3 takes three.
  const Case cases[] = {{"second arrow", 0, {5, 205}, table_bar::kSecondArrow, 5},
                        {"first arrow", 3, {5, 5}, table_bar::kFirstArrow, 3}};
  for (const Case& c : cases) {
    ClockedBar& bar = Vertical();
    bar.SetState(0, 9, 5, c.startPos);
    bar.Press(c.point);
    ASSERT_EQ(bar.requests.size(), 1u) << c.name;
    EXPECT_EQ(bar.requests[0].time, 0);
    bar.Advance(499);
    EXPECT_EQ(bar.requests.size(), 1u) << c.name << ": nothing before 500 ms";
    bar.Advance(500);
    ASSERT_EQ(bar.requests.size(), 2u) << c.name;
    EXPECT_EQ(bar.requests[1].time, 500);
    bar.Advance(5000);
    ASSERT_EQ(static_cast<int>(bar.requests.size()), c.expectedRequests) << c.name;
    for (std::size_t i = 2; i < bar.requests.size(); ++i) {
      EXPECT_EQ(bar.requests[i].time, 500 + 100 * static_cast<int>(i - 1)) << c.name;
      EXPECT_EQ(bar.requests[i].code, c.code);
    }
    EXPECT_TRUE(bar.timers.empty()) << c.name << ": the repetition stopped at the end";
    bar.Release(c.point);
    EXPECT_EQ(bar.PressedPart(), -1);
  }
}

TEST_F(TableScrollBarTest, ReleaseStopsAndPointerOffThePartPauses) {
  ClockedBar& bar = Vertical();
  bar.SetState(0, 1000, 10, 0);
  bar.Press({5, 205});
  bar.Advance(700);
  EXPECT_EQ(bar.requests.size(), 4u);  // 0, 500, 600, 700
  bar.Move({40, 205});
  EXPECT_TRUE(bar.IsPointerOutside());
  bar.Advance(1000);
  EXPECT_EQ(bar.requests.size(), 4u) << "paused off the part";
  bar.Move({5, 205});
  bar.Advance(1100);
  EXPECT_EQ(bar.requests.size(), 5u) << "resumed";
  bar.Release({5, 205});
  EXPECT_TRUE(bar.timers.empty());
  bar.Advance(3000);
  EXPECT_EQ(bar.requests.size(), 5u);
  // Released before the first repetition: the 500 ms timer goes.
  bar.requests.clear();
  bar.Press({5, 205});
  bar.Release({5, 205});
  EXPECT_TRUE(bar.timers.empty());
  bar.Advance(5000);
  EXPECT_EQ(bar.requests.size(), 1u);
  // A double click is the one press it began with.
  bar.requests.clear();
  bar.Press({5, 205});
  bar.Release({5, 205});
  bar.DoubleClick({5, 205});
  bar.Release({5, 205});
  EXPECT_EQ(bar.requests.size(), 1u);
}

TEST_F(TableScrollBarTest, HeldPageAreaStopsWhenTheThumbReachesThePointer) {
  ClockedBar& bar = Vertical();
  // Range 0..99, page 10: thumb 18 long; the pointer low in the page-forward area.
  bar.SetState(0, 99, 10, 0);
  bar.pointer = QPoint(5, 150);
  bar.Press(bar.pointer);
  bar.Advance(5000);
  const CTableScrollBar::Parts p = bar.ComputeParts();
  EXPECT_FALSE(p.pageForward.contains(bar.pointer));
  EXPECT_TRUE(bar.timers.empty());
  EXPECT_EQ(bar.requests.back().code, table_bar::kPageForward);
  EXPECT_LT(bar.requests.size(), 10u);
}

TEST_F(TableScrollBarTest, ThumbDragTracksAndClamps) {
  ClockedBar& bar = Vertical();
  // Range 0..91, page 23: thumb 46 at offset 0; free track 138 for 69 positions.
  bar.SetState(0, 91, 23, 0);
  bar.Press({5, 20});
  EXPECT_TRUE(bar.IsDragging());
  EXPECT_TRUE(bar.requests.empty()) << "a press on the thumb sends nothing";
  bar.Move({5, 21});  // half a position: no change, nothing sent
  EXPECT_TRUE(bar.requests.empty());
  bar.Move({5, 40});
  ASSERT_EQ(bar.requests.size(), 1u);
  EXPECT_EQ(bar.requests[0].code, table_bar::kThumb);
  EXPECT_EQ(bar.requests[0].position, 10);
  EXPECT_EQ(bar.State().pos, 10);
  EXPECT_EQ(bar.TrackPos(), 10);
  bar.Move({5, 2000});
  EXPECT_EQ(bar.requests.back().position, 69) << "clamped to max - min - page + 1";
  bar.Move({5, -2000});
  EXPECT_EQ(bar.requests.back().position, 0) << "clamped to the minimum";
  const std::size_t sent = bar.requests.size();
  bar.Release({5, -2000});
  EXPECT_EQ(bar.requests.size(), sent) << "the end of a drag sends nothing";
  EXPECT_FALSE(bar.IsDragging());
  // No free track: the drag moves nothing.
  bar.SetState(0, 9, 10, 0);
  bar.requests.clear();
  bar.Press({5, 20});
  bar.Move({5, 120});
  EXPECT_TRUE(bar.requests.empty());
  bar.Release({5, 120});
}

TEST_F(TableScrollBarTest, PaintsGradientsAndNothingWhenEmpty) {
  ClockedBar& bar = Vertical();
  bar.SetState(0, 91, 23, 46);
  QImage picture(13, 216, QImage::Format_RGB32);
  picture.fill(Qt::magenta);
  {
    QPainter painter(&picture);
    bar.render(&painter);
  }
  // The arrow box's frame is the outer frame colour; inside, columns darken to the left.
  EXPECT_EQ(QColor(picture.pixel(0, 8)), QColor(130, 130, 130));
  EXPECT_EQ(QColor(picture.pixel(1, 8)), QColor(30, 30, 30));
  EXPECT_LT(qGray(picture.pixel(3, 3)), qGray(picture.pixel(10, 3)));
  // The track is reversed: light at the left.
  EXPECT_GT(qGray(picture.pixel(3, 30)), qGray(picture.pixel(10, 30)));
  EXPECT_EQ(CTableScrollBar::Grey(0), QColor(10, 10, 10));
  EXPECT_EQ(CTableScrollBar::Grey(31), QColor(134, 134, 134));
  // A bar of no width paints nothing.
  bar.resize(0, 216);
  QImage empty(4, 4, QImage::Format_RGB32);
  empty.fill(Qt::magenta);
  {
    QPainter painter(&empty);
    bar.render(&painter);
  }
  EXPECT_EQ(QColor(empty.pixel(1, 1)), QColor(Qt::magenta));
}

}  // namespace
