// The skinned scroll bar: its geometry, the repeat of a held arrow or track under a driven clock,
// dragging the thumb, the notices to the owner and the picture from the skin.

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include "Pictures.h"
#include "controls/SkinScrollBar.h"
#include "tests/support/ClockedScrollBar.h"

namespace {

using controls::CSkinScrollBar;
using controls::ScrollInfo;
namespace scroll_code = controls::scroll_code;

// The owner: records each notice with the clock's time and moves the position as a list would.
class ScrollOwner : public platform::Window {
 public:
  struct Notice {
    int time;
    int code;
    int position;
  };
  CSkinScrollBar* bar = nullptr;
  const int* clock = nullptr;
  std::vector<Notice> notices;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message != controls::kMsgVScroll) return platform::Window::OnMessage(message, wParam, lParam);
    const int code = static_cast<int>(wParam & 0xFFFF);
    const int position = static_cast<int>((wParam >> 16) & 0xFFFF);
    notices.push_back({*clock, code, position});
    ScrollInfo info = bar->State();
    const int page = static_cast<int>(info.page);
    const int last = info.max - page + 1;
    if (code == scroll_code::kLineDown) info.pos = std::min(info.pos + 1, info.max);
    if (code == scroll_code::kLineUp) info.pos = std::max(info.pos - 1, info.min);
    if (code == scroll_code::kPageDown) info.pos = std::min(info.pos + page, last);
    if (code == scroll_code::kThumbPosition) info.pos = position;
    info.mask = controls::scroll_mask::kPos;
    bar->SetScrollInfo(info, true);
    return 0;
  }
};

// A bar whose repeat timers run on the test's clock.
using ClockedBar = testsupport::ClockedScrollBar<CSkinScrollBar>;

// A skin of 9 x 3 cells of 10 pixels, each cell its own colour.
QImage Skin() {
  QImage skin(90, 30, QImage::Format_RGB32);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 9; ++column) {
      QPainter painter(&skin);
      painter.fillRect(column * 10, row * 10, 10, 10, QColor(column * 25, row * 100, 50));
    }
  }
  return skin;
}

class SkinScrollBarTest : public testing::Test {
 protected:
  void SetUp() override {
    bar = new ClockedBar(Qt::Vertical, &owner);
    owner.bar = bar;
    owner.clock = &bar->now;
    const QRect wanted = bar->SetBitmap(Skin());
    EXPECT_EQ(wanted.width(), 10);
    bar->setGeometry(0, 0, 10, 120);
    owner.resize(20, 130);
    ScrollInfo info;
    info.min = 0;
    info.max = 9;
    info.page = 2;
    info.pos = 0;
    bar->SetScrollInfo(info, false);
  }
  std::vector<int> Times(int code) const {
    std::vector<int> times;
    for (const auto& notice : owner.notices) {
      if (notice.code == code) times.push_back(notice.time);
    }
    return times;
  }
  ScrollOwner owner;
  ClockedBar* bar = nullptr;
};

TEST_F(SkinScrollBarTest, GeometryPlacesArrowsTrackAndThumb) {
  // Track 100, span 10, page 2: thumb 20, range 8.
  controls::ScrollGeometry g = bar->Geometry();
  EXPECT_EQ(g.arrow, 10);
  EXPECT_EQ(g.thumb, 20);
  EXPECT_EQ(g.thumbStart, 10);
  const struct {
    int along;
    int part;
  } hits[] = {{-1, -1}, {0, 0}, {9, 0}, {10, 5}, {29, 5}, {30, 3}, {109, 3}, {110, 1}, {119, 1}, {120, -1}};
  for (const auto& hit : hits) EXPECT_EQ(g.HitTest(hit.along), hit.part) << hit.along;

  ScrollInfo whole;
  whole.min = 0;
  whole.max = 9;
  whole.page = 10;
  bar->SetScrollInfo(whole, false);
  g = bar->Geometry();
  EXPECT_EQ(g.thumb, 0) << "a page as large as the range draws no thumb";
  EXPECT_EQ(g.thumbStart, 10 + 50);
}

TEST_F(SkinScrollBarTest, HeldArrowRepeatsAfterFiveHundredThenEveryHundredUntilTheEnd) {
  bar->Press({5, 115});
  bar->Advance(2000);
  // Positions 0 -> 9: nine line-downs, at 0, 500, then every 100 ms.
  EXPECT_EQ(Times(scroll_code::kLineDown), (std::vector<int>{0, 500, 600, 700, 800, 900, 1000, 1100, 1200}));
  EXPECT_EQ(bar->State().pos, 9);
  EXPECT_TRUE(bar->timers.empty()) << "the repeat stops at the maximum";
  bar->Release({5, 115});

  owner.notices.clear();
  bar->Press({5, 115});
  bar->Advance(bar->now + 300);
  bar->Release({5, 115});
  EXPECT_TRUE(bar->timers.empty()) << "releasing before the first repeat stops its timer";
}

TEST_F(SkinScrollBarTest, HeldTrackPagesUntilTheThumbReachesTheCursor) {
  bar->Press({5, 80});
  bar->Advance(3000);
  // Each page moves 2: the thumb (20 long, 12.5 px per step) is under y 80 from position 6 on.
  EXPECT_EQ(Times(scroll_code::kPageDown), (std::vector<int>{0, 500, 600}));
  EXPECT_EQ(bar->State().pos, 6);
  EXPECT_TRUE(bar->timers.empty());
  bar->Release({5, 80});
}

TEST_F(SkinScrollBarTest, DraggingTheThumbTracksAndStopsAtTheRange) {
  bar->Press({5, 15});
  bar->Move({5, 15 + 25});
  bar->Move({5, 400});
  bar->Release({5, 400});
  ASSERT_EQ(owner.notices.size(), 3u);
  EXPECT_EQ(owner.notices[0].code, scroll_code::kThumbTrack);
  EXPECT_EQ(owner.notices[0].position, 2);
  EXPECT_EQ(owner.notices[1].position, 8) << "limited to the range";
  EXPECT_EQ(owner.notices[2].code, scroll_code::kThumbPosition);
  EXPECT_EQ(owner.notices[2].position, 8);
  EXPECT_EQ(bar->State().pos, 8);
  EXPECT_EQ(bar->State().trackPos, -1);
}

TEST_F(SkinScrollBarTest, PaintsFromTheSkinCellsAndNothingWithoutASkin) {
  const QImage picture = bar->grab().toImage();
  testpictures::Keep(picture, "skin-scrollbar");
  EXPECT_EQ(QColor(picture.pixel(5, 5)), QColor(0, 0, 50)) << "up arrow, row 0";
  EXPECT_EQ(QColor(picture.pixel(5, 115)), QColor(25, 0, 50)) << "down arrow";
  EXPECT_EQ(QColor(picture.pixel(5, 20)), QColor(50, 0, 50)) << "thumb";
  EXPECT_EQ(QColor(picture.pixel(5, 60)), QColor(75, 0, 50)) << "track";

  ClockedBar bare(Qt::Vertical, &owner);
  bare.setGeometry(0, 0, 10, 50);
  const QImage none = bare.grab().toImage();
  EXPECT_EQ(QColor(none.pixel(5, 25)), QColor(Qt::black));
}

}  // namespace
