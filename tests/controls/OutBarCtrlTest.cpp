// The outlook bar: header geometry, selecting a folder by clicking its header (and not when the
// button is released elsewhere), the context menu's maximise and restore, item clicks and the
// held scroll arrow.

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>

#include "Pictures.h"
#include "controls/OutBarCtrl.h"
#include "platform/PopupMenu.h"

namespace {

using controls::CWobCoolOutBarCtrl;
using controls::OutBarHit;

class OutBarOwner : public platform::Window {
 public:
  std::vector<std::pair<platform::WParam, platform::LParam>> notices;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == controls::kOutBarNotify) notices.emplace_back(wParam, lParam);
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

class DrivenOutBar : public CWobCoolOutBarCtrl {
 public:
  using CWobCoolOutBarCtrl::CWobCoolOutBarCtrl;
  void Click(QPoint point, QPoint release, Qt::MouseButton button = Qt::LeftButton) {
    OnMouseDown(button, point, {});
    OnMouseMove(release, button, {});
    OnMouseUp(button, release, {});
  }
  void Tick(platform::TimerId id) { DispatchMessage(platform::kMsgTimer, id, 0); }
  void Press(QPoint point) { OnMouseDown(Qt::LeftButton, point, {}); }
  void Release(QPoint point) { OnMouseUp(Qt::LeftButton, point, {}); }
};

struct OutBarFixture {
  OutBarFixture() {
    bar = new DrivenOutBar(&owner);
    bar->Create(QRect(0, 0, 150, 300), &owner, 100, 0x1FC);
    bar->SetBackColor(QColor(40, 40, 80));
    bar->AddFolder("功能", 10);
    bar->AddFolder("公式", 11);
    bar->AddFolder("股票", 12);
    owner.resize(150, 300);
  }
  OutBarOwner owner;
  DrivenOutBar* bar;
};

TEST(OutBarCtrlTest, HeadersStackAndAClickedHeaderBecomesTheSelectedFolder) {
  OutBarFixture f;
  EXPECT_EQ(f.bar->HeaderRect(0), QRect(QPoint(0, -1), QPoint(149, 20)));
  EXPECT_EQ(f.bar->HeaderRect(1), QRect(QPoint(0, 256), QPoint(149, 277)));
  EXPECT_EQ(f.bar->HeaderRect(2), QRect(QPoint(0, 278), QPoint(149, 299)));
  EXPECT_EQ(f.bar->InsideRect(), QRect(QPoint(0, 21), QPoint(149, 255)));

  f.bar->Click({40, 285}, {40, 150});
  EXPECT_EQ(f.bar->GetSelFolder(), 0) << "released outside the header: nothing changes";
  EXPECT_TRUE(f.owner.notices.empty());

  f.bar->Click({40, 285}, {40, 286});
  EXPECT_EQ(f.bar->GetSelFolder(), 2);
  EXPECT_EQ(f.owner.notices, (std::vector<std::pair<platform::WParam, platform::LParam>>{{5, 2}}));
  EXPECT_EQ(f.bar->GetFolderData(), 12u);
  EXPECT_EQ(f.bar->HeaderRect(2).top(), 2 * 22 - 1) << "the selected folder's header moves up";
  testpictures::Keep(f.bar->grab().toImage(), "outbar-selected");
}

TEST(OutBarCtrlTest, ContextMenuMaximisesAndRestores) {
  OutBarFixture f;
  bool openEnabled = true;
  platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
    openEnabled = platform::FindCommandAction(menu, controls::kOutBarOpen)->isEnabled();
    return controls::kOutBarMaximize;
  });
  f.bar->Click({40, 10}, {40, 10}, Qt::RightButton);
  EXPECT_FALSE(openEnabled) << "the selected folder cannot be opened";
  EXPECT_TRUE(f.bar->IsMaximized());
  int index = -1;
  EXPECT_EQ(f.bar->HitTest({40, 285}, &index), OutBarHit::None) << "only one header remains";
  testpictures::Keep(f.bar->grab().toImage(), "outbar-maximised");
  f.bar->Click({40, 10}, {40, 10}, Qt::RightButton);
  EXPECT_FALSE(f.bar->IsMaximized());
  platform::SetPopupMenuAnswerer({});
}

TEST(OutBarCtrlTest, ItemsAreClickedAndTheHeldArrowScrollsToTheLastItem) {
  OutBarFixture f;
  for (int i = 0; i < 12; ++i) f.bar->AddItem(0, "指标" + std::to_string(i), -1);
  f.bar->SetSmallIconView(true);
  const QRect item = f.bar->ItemRect(1);
  f.bar->Click(item.center(), item.center());
  EXPECT_EQ(f.owner.notices, (std::vector<std::pair<platform::WParam, platform::LParam>>{{1, 1}}));

  f.bar->grab();  // painting works out which arrows show
  ASSERT_TRUE(f.bar->DownArrowShown());
  EXPECT_FALSE(f.bar->UpArrowShown());
  const QRect inside = f.bar->InsideRect();
  const QPoint down(inside.right() - 10, inside.bottom() - 10);
  int index = -1;
  ASSERT_EQ(f.bar->HitTest(down, &index), OutBarHit::DownArrow);
  f.bar->Press(down);
  for (int tick = 0; tick < 20; ++tick) f.bar->Tick(CWobCoolOutBarCtrl::kArrowTimer);
  f.bar->Release(down);
  const int first = f.bar->FirstVisibleItem();
  EXPECT_GT(first, 0);
  EXPECT_LE(f.bar->ItemRect(11).bottom(), inside.bottom()) << "stops once the last item shows";
  EXPECT_GT(f.bar->ItemRect(11).translated(0, f.bar->ItemRect(first).height() + 10).bottom(), inside.bottom() - 10);
}

}  // namespace
