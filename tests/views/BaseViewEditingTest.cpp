// The base view on screen: drawing its objects through the back buffer, answers handed to the
// objects that own them, selection and dragging with the mouse, line-study tools and keys.

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <string>
#include <vector>

#include "charts/model/CZQBase.h"
#include "childframe/RequestTag.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"
#include "frame/RegisteredMessages.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tests/support/TestFolder.h"
#include "views/CZQBaseView.h"

namespace {

// A filled box that can be moved, and that keeps the answers it takes.
class CBoxObject : public charts::CZQBase {
 public:
  CBoxObject(const QRect& rect, QColor colour) : charts::CZQBase(rect), colour(colour) {
    AddStyle(views::kObjectMovable);
  }
  bool SetRectInView(const QRect& rect, views::CZQView* view) override {
    m_rect = rect;
    return true;
  }
  void Draw(QPainter& painter, const QRect&) override { painter.fillRect(m_rect, colour); }
  void DrawHandles(QPainter& painter, const QRect&) override {
    painter.fillRect(QRect(m_rect.topLeft() - QPoint(3, 3), QSize(6, 6)), Qt::white);
  }
  int OnCursorKey(int key, int, std::uint32_t, views::CZQView*) override {
    return takesKey == key ? 1 : 0;
  }
  void OnCommData(const CommEvent* event, views::CZQView*) override {
    if (AcceptsAnswer(event)) ++taken;
  }

  QColor colour;
  int takesKey = 0;
  int taken = 0;
};

// A base view that notes what it passes on to the page frame.
class CKeyLogView : public views::CZQBaseView {
 public:
  void PassKeyToFrame(std::intptr_t message, int key) override { passed.push_back(key); }
  std::vector<int> passed;
};

class BaseViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(400, 300);
    view.show();
    for (CBoxObject* box : {&red, &green, &blue}) {
      box->SetView(&view);
      view.AddObject(box);
    }
  }

  // Device point of a logical one.
  QPoint Device(QPoint logical) {
    view.LogicalToDevice(logical);
    return logical;
  }
  void Mouse(QEvent::Type type, QPoint device, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(device), QPointF(view.mapToGlobal(device)), button, held, modifiers);
    QApplication::sendEvent(&view, &event);
  }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, modifiers);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton, modifiers);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, modifiers);
  }
  std::vector<views::CViewObject*> Selection() const { return view.GetSelection(); }

  CKeyLogView view;
  CBoxObject red{QRect(20, 20, 100, 60), Qt::red};
  CBoxObject green{QRect(150, 30, 60, 60), Qt::green};
  CBoxObject blue{QRect(260, 200, 80, 50), Qt::blue};
};

TEST_F(BaseViewTest, RendersItsObjectsThroughTheBackBuffer) {
  const QImage picture = view.grab().toImage();
  ASSERT_TRUE(picture.save(QString::fromStdString(testsupport::ProgramFolder() + "view.png")));
  struct Case {
    QPoint logical;
    QColor colour;
  } cases[] = {{{70, 50}, Qt::red},
               {{180, 60}, Qt::green},
               {{300, 225}, Qt::blue},
               {{220, 150}, settings::GetSysConfig()->Color(4).GetQColor()}};  // the chart background
  for (const Case& row : cases) {
    EXPECT_EQ(picture.pixelColor(Device(row.logical)), row.colour) << row.logical.x() << "," << row.logical.y();
  }
  // The back buffer holds the same picture.
  const QRect area = view.GetClientArea();
  EXPECT_EQ(view.GetMemoryBitmap().copy(area), picture.convertToFormat(view.GetMemoryBitmap().format()).copy(area));
}

TEST_F(BaseViewTest, AnswersReachOnlyTheObjectsWhoseTagAndKeyAreCurrent) {
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  struct Case {
    const char* name;
    std::int8_t tag;
    charts::CZQBase* owner;
    std::vector<int> taken;  // red, green, blue
  } cases[] = {
      {"current tag, red's key", tag, &red, {1, 0, 0}},
      {"current tag, green's key", tag, &green, {1, 1, 0}},
      {"superseded tag, blue's key", static_cast<std::int8_t>(tag - 1), &blue, {1, 1, 0}},
      {"current tag, nobody's key", tag, nullptr, {1, 1, 0}},
  };
  for (const Case& row : cases) {
    const std::uint32_t key = row.owner != nullptr ? row.owner->RequestKey() : 0x7FFFFFF0u;
    const std::string answer = roadtest::Packet(0x0402, row.tag, key);
    const CommEvent event = roadtest::AnswerEvent(answer);
    platform::SendMessage(view.Handle(), frame::CommDataMessage(), 0, reinterpret_cast<platform::LParam>(&event));
    EXPECT_EQ((std::vector<int>{red.taken, green.taken, blue.taken}), row.taken) << row.name;
  }
}

TEST_F(BaseViewTest, RubberBandSelectsWhatItCoversAndShiftKeepsTheSelection) {
  view.OnActivateView(true);
  view.grab();
  const QImage before = view.GetMemoryBitmap();
  // Red and green lie under the band; blue does not.
  Mouse(QEvent::MouseButtonPress, Device({5, 5}), Qt::LeftButton);
  Mouse(QEvent::MouseMove, Device({230, 120}), Qt::LeftButton);
  EXPECT_EQ(view.GetDragMode(), views::DragMode::kRubberBand);
  EXPECT_EQ(view.RubberBand(), QRect(Device({5, 5}), Device({230, 120})).normalized());
  view.grab();
  EXPECT_EQ(view.GetMemoryBitmap(), before) << "the band is drawn over the back buffer, not into it";
  Mouse(QEvent::MouseButtonRelease, Device({230, 120}), Qt::LeftButton);
  EXPECT_EQ(Selection(), (std::vector<views::CViewObject*>{&red, &green}));
  EXPECT_TRUE(view.RubberBand().isEmpty());

  struct Case {
    const char* name;
    QPoint from, to;
    Qt::KeyboardModifiers modifiers;
    std::vector<views::CViewObject*> selected;
  } cases[] = {
      {"Shift adds what the band touches", {240, 180}, {390, 290}, Qt::ShiftModifier, {&red, &green, &blue}},
      {"without Shift the band starts afresh", {240, 180}, {390, 290}, {}, {&blue}},
      {"a band over nothing clears", {230, 100}, {250, 120}, {}, {}},
  };
  for (const Case& row : cases) {
    Drag(Device(row.from), Device(row.to), row.modifiers);
    EXPECT_EQ(Selection(), row.selected) << row.name;
  }
}

TEST_F(BaseViewTest, TransientLinesShowOverTheBackBufferAndLeaveNoTrace) {
  const QImage clean = view.grab().toImage();
  const QImage buffer = view.GetMemoryBitmap();
  struct Case {
    const char* name;
    std::vector<QLineF> lines;
    bool shown;
  } cases[] = {
      {"a line being drawn", {QLineF(200, 125, 380, 125)}, true},
      {"moved elsewhere", {QLineF(200, 175, 380, 175)}, true},
      {"cleared", {}, false},
  };
  for (const Case& row : cases) {
    view.SetTransientLines(row.lines);
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(view.GetMemoryBitmap(), buffer) << row.name << ": the back buffer is never drawn on";
    if (row.shown) {
      const QPoint on = Device(row.lines.front().center().toPoint());
      EXPECT_NE(shown.pixelColor(on), clean.pixelColor(on)) << row.name;
      // The line before it is gone.
      EXPECT_EQ(shown.pixelColor(Device({290, 125})) != clean.pixelColor(Device({290, 125})),
                row.lines.front().y1() == 125)
          << row.name;
    } else {
      EXPECT_EQ(shown, clean) << row.name;
    }
  }
}

TEST_F(BaseViewTest, PressingAnObjectSelectsAndDragsIt) {
  view.OnActivateView(true);
  Drag(Device({50, 40}), Device({90, 70}));
  EXPECT_EQ(Selection(), std::vector<views::CViewObject*>{&red});
  QRect moved;
  EXPECT_EQ(red.GetRect(moved).topLeft(), QPoint(60, 50));
  EXPECT_EQ(green.GetObjectRect(), QRect(150, 30, 60, 60));
  EXPECT_EQ(view.GetDragMode(), views::DragMode::kNone);
}

TEST_F(BaseViewTest, AnInactiveViewIgnoresPressesAndShowsTheArrow) {
  view.setCursor(Qt::CrossCursor);
  Mouse(QEvent::MouseMove, Device({50, 40}), Qt::NoButton);
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
  Drag(Device({5, 5}), Device({230, 120}));
  EXPECT_TRUE(Selection().empty());
  EXPECT_EQ(red.GetObjectRect(), QRect(20, 20, 100, 60));
}

TEST_F(BaseViewTest, LineStudyToolsWaitForThePressUnlessTheChartPans) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  view.SetMainObject(&red);
  red.AddStyle(views::kObjectPanState);
  platform::SendMessage(view.Handle(), platform::kMsgCommand, 30084, 0);
  EXPECT_EQ(view.GetDrawTool(), 0);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"在平移状态下不能画线!"});

  red.RemoveStyle(views::kObjectPanState);
  platform::SendMessage(view.Handle(), platform::kMsgCommand, 30084, 0);
  EXPECT_EQ(view.GetDrawTool(), 30084);
  EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
  // The press and release with the tool set end it; no band is dragged meanwhile.
  view.OnActivateView(true);
  Mouse(QEvent::MouseButtonPress, Device({230, 150}), Qt::LeftButton);
  EXPECT_EQ(view.GetDragMode(), views::DragMode::kNone);
  Mouse(QEvent::MouseButtonRelease, Device({240, 160}), Qt::LeftButton);
  EXPECT_EQ(view.GetDrawTool(), 0);
  EXPECT_EQ(boxes.Texts().size(), 1u);
}

TEST_F(BaseViewTest, KeysGoToTheObjectsFirstAndCharactersToThePageFrame) {
  red.takesKey = '#';
  green.takesKey = '.';
  struct Case {
    char32_t character;
    bool passed;
  } cases[] = {{'a', true}, {'+', false}, {'\r', false}, {'.', true}, {'!', true}, {'#', false}};
  for (const Case& row : cases) {
    view.passed.clear();
    view.OnViewChar(row.character);
    EXPECT_EQ(view.passed.size(), row.passed ? 1u : 0u) << static_cast<char>(row.character);
  }
  // F10: to the objects first, then to the frame as a key.
  view.passed.clear();
  EXPECT_TRUE(view.OnSysKeyDown(121, 0));
  EXPECT_EQ(view.passed, std::vector<int>{121});
  blue.takesKey = 121;
  view.passed.clear();
  view.OnSysKeyDown(121, 0);
  EXPECT_TRUE(view.passed.empty());
  EXPECT_EQ(view.OnViewKey(0x26, 1, 0), 0);
}

}  // namespace
