#include "grids/controls/CGridInPlaceEdit.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include "platform/VirtualKeys.h"
#include "platform/Window.h"

namespace {

// The grid: keeps the notices its edits send.
class Grid : public platform::Window {
 public:
  std::vector<grids::GridEditEndNotice> notices;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == grids::kMsgGridNotify) {
      notices.push_back(*reinterpret_cast<const grids::GridEditEndNotice*>(lParam));
      EXPECT_EQ(static_cast<int>(wParam), notices.back().controlId);
      return 0;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(target, &press);
}

class GridEdit : public testing::Test {
 protected:
  void SetUp() override {
    grid.resize(300, 100);
    grid.show();
  }
  grids::CGridInPlaceEdit* Start(int firstKey, const char* text = "12") {
    return grids::CreateInPlaceEdit(&grid, QRect(50, 10, 60, 20), 77, 3, 4, text, firstKey);
  }
  Grid grid;
};

TEST_F(GridEdit, TheFirstKeyDecidesWhatTheEditHolds) {
  struct Row {
    int key;
    const char* text;
    int cursor;
    bool selected;
  };
  const Row rows[] = {
      {'5', "5", 1, false},
      {grids::kStartByClick, "12", 2, false},
      {platform::vk::kReturn, "12", 2, false},
      {platform::vk::kBack, "1", 1, false},
      {platform::vk::kSpace, "12", 2, true},
      {platform::vk::kDown, "12", 2, true},
  };
  for (const Row& row : rows) {
    grids::CGridInPlaceEdit* edit = Start(row.key);
    EXPECT_EQ(edit->text(), QString::fromUtf8(row.text)) << row.key;
    EXPECT_EQ(edit->cursorPosition(), row.cursor) << row.key;
    EXPECT_EQ(edit->hasSelectedText(), row.selected) << row.key;
    EXPECT_EQ(edit->ExitsOnArrows(), row.key != grids::kStartByClick);
    edit->EndEdit();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(GridEdit, ArrowsEndAKeyStartedEditButMoveTheCaretOfAClickedOne) {
  QPointer<grids::CGridInPlaceEdit> clicked = Start(grids::kStartByClick);
  Press(clicked, Qt::Key_Left);
  EXPECT_EQ(clicked->cursorPosition(), 1);
  EXPECT_TRUE(grid.notices.empty());
  Press(clicked, Qt::Key_Right, Qt::ControlModifier);
  ASSERT_EQ(grid.notices.size(), 1u);
  EXPECT_EQ(grid.notices[0].data, static_cast<std::uintptr_t>(platform::vk::kRight));

  grids::CGridInPlaceEdit* typed = Start('7');
  Press(typed, Qt::Key_Up);
  ASSERT_EQ(grid.notices.size(), 2u);
  const grids::GridEditEndNotice& notice = grid.notices[1];
  EXPECT_EQ(notice.data, static_cast<std::uintptr_t>(platform::vk::kUp));
  EXPECT_EQ(notice.text, "7");
  EXPECT_EQ(notice.code, grids::kEndLabelEditCode);
  EXPECT_EQ(notice.mask, 0x01 | 0x04);
  EXPECT_EQ(notice.row, 3);
  EXPECT_EQ(notice.column, 4);
  EXPECT_EQ(notice.controlId, 77);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(clicked.isNull()) << "an ended edit deletes itself";
}

TEST_F(GridEdit, EscapeRestoresTheTextAndTheFocusLossEndsWithNoKey) {
  grids::CGridInPlaceEdit* edit = Start('9');
  Press(edit, Qt::Key_Escape);
  ASSERT_EQ(grid.notices.size(), 1u);
  EXPECT_EQ(grid.notices[0].text, "12");
  EXPECT_EQ(grid.notices[0].data, 27u);

  grids::CGridInPlaceEdit* second = Start(grids::kStartByClick);
  QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(second, &out);
  QCoreApplication::sendEvent(second, &out);
  ASSERT_EQ(grid.notices.size(), 2u) << "one notice per edit";
  EXPECT_EQ(grid.notices[1].data, 0u);
  EXPECT_EQ(grid.notices[1].text, "12");

  grids::CGridInPlaceEdit* third = Start('1');
  Press(third, Qt::Key_Tab);
  Press(Start('1'), Qt::Key_Return);
  ASSERT_EQ(grid.notices.size(), 4u);
  EXPECT_EQ(grid.notices[2].data, 9u);
  EXPECT_EQ(grid.notices[3].data, 13u);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(GridEdit, GrowsWithItsTextUpToTheGridsEdge) {
  grids::CGridInPlaceEdit* edit = Start(grids::kStartByClick, "");
  const int before = edit->width();
  for (int i = 0; i < 80; ++i) Press(edit, Qt::Key_W, Qt::NoModifier, QStringLiteral("W"));
  EXPECT_GT(edit->width(), before);
  EXPECT_EQ(edit->x() + edit->width(), grid.width()) << "no further than the grid's right edge";
  edit->EndEdit();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
