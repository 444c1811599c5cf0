// Drag groups: one rectangle for every member, scrolling by request kind, look-ups by position,
// painter settings for all members and their order in the view's object list.

#include <gtest/gtest.h>

#include <vector>

#include "charts/figures/CDragObjManager.h"
#include "charts/figures/CZQMinuteFigure.h"
#include "platform/Archive.h"
#include "views/CZQView.h"

namespace {

// A K-line figure that counts its scrolls.
class CScrollFigure : public charts::CZQMinuteFigure {
 public:
  explicit CScrollFigure(const QRect& rect) : charts::CZQMinuteFigure(rect, QMargins()) {}
  bool IsKLineFigure() const override { return true; }
  int ScrollFigure(const void*, int, const std::uint8_t*) override {
    ++scrolls;
    return 0;
  }
  int scrolls = 0;
};

class DragGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (CScrollFigure* figure : {&leader, &follower, &outsider}) {
      figure->SetView(&view);
      cut.AddChild(figure);
    }
    follower.SetGroupFollower(true);
  }

  views::CZQView view;
  charts::CZQBase cut;
  CScrollFigure leader{QRect(0, 0, 100, 50)};
  CScrollFigure follower{QRect(0, 60, 100, 40)};
  CScrollFigure outsider{QRect(0, 200, 10, 10)};
  charts::CDragObjManager group{QRect(), &view, &cut};
};

TEST_F(DragGroupTest, MembersShareTheGroupRectangle) {
  group.AddObject(leader.GetId(), true);
  EXPECT_EQ(group.GetObjectRect(), QRect(0, 0, 100, 50));
  EXPECT_EQ(leader.GetObjectRect(), QRect(0, 0, 100, 50));
  group.AddObject(follower.GetId(), true);
  EXPECT_EQ(group.GetObjectRect(), QRect(0, 0, 100, 100));
  EXPECT_EQ(leader.GetObjectRect(), QRect(0, 0, 100, 100));
  // An empty rectangle keeps the group's and moves every member to it again.
  follower.SetRectInView(QRect(5, 5, 5, 5), &view);
  EXPECT_EQ(group.SetGroupRect(QRect()), 2);
  EXPECT_EQ(follower.GetObjectRect(), QRect(0, 0, 100, 100));
  // Positions: -1 and the count are outside.
  EXPECT_EQ(group.GetObjectAt(-1), nullptr);
  EXPECT_EQ(group.GetObjectAt(2), nullptr);
  EXPECT_EQ(group.GetFirstObject(), &leader);
  EXPECT_EQ(group.GetLastObject(), &follower);
  std::int16_t index = -1;
  EXPECT_TRUE(group.IndexOf(follower.GetId(), index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(group.Contains(outsider.GetId()));
  // Members the cut no longer holds are skipped.
  cut.RemoveChild(&follower);
  EXPECT_EQ(group.GetLastObject(), nullptr);
  group.RemoveObject(follower.GetId(), true);
  EXPECT_EQ(group.MemberIds().size(), 1u);
  // A group saves nothing.
  platform::Archive archive;
  EXPECT_TRUE(group.Serialize(archive));
  EXPECT_TRUE(archive.Bytes().empty());
}

TEST_F(DragGroupTest, AScrollRequestChoosesWhichMembersScroll) {
  group.AddObject(leader.GetId(), false);
  group.AddObject(follower.GetId(), false);
  struct Case {
    const char* name;
    int kind;  // -1: no request
    int leaderScrolls;
    int followerScrolls;
  } cases[] = {{"no request", -1, 1, 1}, {"kind 7", 7, 1, 1}, {"kind 8", 8, 1, 0},
               {"kind 11", 11, 1, 0}, {"kind 9", 9, 0, 0}};
  for (const Case& row : cases) {
    leader.scrolls = follower.scrolls = 0;
    const std::uint8_t request[4] = {static_cast<std::uint8_t>(row.kind), 0, 0, 0};
    group.Scroll(nullptr, 0, row.kind < 0 ? nullptr : request);
    EXPECT_EQ(leader.scrolls, row.leaderScrolls) << row.name;
    EXPECT_EQ(follower.scrolls, row.followerScrolls) << row.name;
  }
}

TEST_F(DragGroupTest, PainterSettingsAndOptionsReachEveryMember) {
  group.AddObject(leader.GetId(), false);
  group.AddObject(follower.GetId(), false);
  group.SetPainterState(0x30);
  group.ClearPainterState(0x10);
  EXPECT_EQ(group.SetPainterValue(2, 9), 2);
  for (CScrollFigure* figure : {&leader, &follower}) {
    EXPECT_EQ(figure->Painter()->State(), 0x20u);
    EXPECT_EQ(figure->Painter()->Mode(), 9);
  }
  EXPECT_EQ(outsider.Painter()->State(), 0u);
  group.ToggleOptionBit();
  EXPECT_EQ(leader.OptionBits(), 0x0008);
  group.ToggleOptionBit();
  EXPECT_EQ(leader.OptionBits(), 0);
  EXPECT_EQ(group.FindByIndicatorFlag(0x1), -1);
}

TEST_F(DragGroupTest, BringingToFrontPutsTheLeadersFirstInReverseOrder) {
  CScrollFigure second{QRect(0, 0, 1, 1)};
  second.SetView(&view);
  cut.AddChild(&second);
  group.AddObject(leader.GetId(), false);
  group.AddObject(follower.GetId(), false);
  group.AddObject(second.GetId(), false);
  for (views::CViewObject* object : std::vector<views::CViewObject*>{&outsider, &follower, &leader, &second}) {
    view.AddObject(object);
  }
  group.BringToFront();
  EXPECT_EQ(view.GetObjectList(), (std::vector<views::CViewObject*>{&second, &leader, &outsider, &follower}));
}

}  // namespace
