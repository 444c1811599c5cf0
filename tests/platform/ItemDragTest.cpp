// Dragging an item between windows without a nested loop: the window under the point is told the
// item is over it, has left it or is dropped on it; a window that does not take the item gets no
// drop, and the window where the drag began is never its own target.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <string>
#include <vector>

#include "platform/ItemDrag.h"
#include "platform/Window.h"

namespace {

// A window that notes the phases it is told and takes items while `takes` is set.
class TargetWindow : public platform::Window {
 public:
  std::vector<std::string> phases;
  bool takes = true;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message != platform::ItemDragMessage()) return platform::Window::OnMessage(message, wParam, lParam);
    static const char* kNames[] = {"over", "leave", "drop"};
    const auto* item = reinterpret_cast<const platform::DraggedItem*>(lParam);
    phases.push_back(std::string(kNames[wParam]) + " " + item->name);
    return takes ? 1 : 0;
  }
};

class ItemDragTest : public testing::Test {
 protected:
  void SetUp() override {
    for (TargetWindow* window : {&first, &second}) {
      window->resize(200, 100);
      window->show();
    }
    first.move(0, 0);
    second.move(300, 0);
    QApplication::processEvents();
    item.kind = platform::kDraggedFormula;
    item.name = "KDJ";
  }
  void TearDown() override { platform::ItemDrag::Cancel(); }
  static QPoint Inside(const QWidget& window) { return window.mapToGlobal(QPoint(100, 50)); }

  TargetWindow first;
  TargetWindow second;
  platform::DraggedItem item;
};

TEST_F(ItemDragTest, TheWindowUnderThePointIsToldAndTheLastTakerGetsTheDrop) {
  platform::ItemDrag::Begin(nullptr, item);
  EXPECT_TRUE(platform::ItemDrag::Move(Inside(first)));
  EXPECT_TRUE(platform::ItemDrag::Move(Inside(second)));
  EXPECT_EQ(platform::ItemDrag::Target(), &second);
  EXPECT_EQ(platform::ItemDrag::Release(Inside(second)), 1);
  EXPECT_FALSE(platform::ItemDrag::Active());
  EXPECT_EQ(first.phases, (std::vector<std::string>{"over KDJ", "leave KDJ"}));
  EXPECT_EQ(second.phases, (std::vector<std::string>{"over KDJ", "over KDJ", "leave KDJ", "drop KDJ"}));
}

TEST_F(ItemDragTest, RefusedCancelledAndOwnItemsAreNotDropped) {
  struct Case {
    const char* what;
    bool secondTakes;
    bool fromSecond;
    bool cancel;
    std::vector<std::string> phases;
  };
  const Case cases[] = {
      {"a window that does not take the item", false, false, false, {"over KDJ", "over KDJ"}},
      {"a drag given up with Esc", true, false, true, {"over KDJ", "leave KDJ"}},
      {"the window the drag began in", true, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    second.phases.clear();
    second.takes = c.secondTakes;
    platform::ItemDrag::Begin(c.fromSecond ? &second : nullptr, item);
    platform::ItemDrag::Move(Inside(second));
    if (c.cancel) {
      platform::ItemDrag::Cancel();
    } else {
      EXPECT_EQ(platform::ItemDrag::Release(Inside(second)), 0);
    }
    EXPECT_FALSE(platform::ItemDrag::Active());
    EXPECT_EQ(second.phases, c.phases);
  }
  // Nothing under the point: no window is told.
  platform::ItemDrag::Begin(nullptr, item);
  EXPECT_FALSE(platform::ItemDrag::Move(QPoint(-5000, -5000)));
  EXPECT_EQ(platform::ItemDrag::Release(QPoint(-5000, -5000)), 0);
}

}  // namespace
