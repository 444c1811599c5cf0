#include <gtest/gtest.h>

#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <string>
#include <vector>

#include "controls/OrvListCtrlBase.h"
#include "controls/dialogs/DialogTemplate.h"
#include "platform/Window.h"
#include "tests/controls/Pictures.h"
#include "tests/controls/DialogDriver.h"

using controls::COrvListCtrlBase;
using controls::ListRowRecord;
using dialogdriver::PressKey;
namespace lvs_ex = controls::lvs_ex;
namespace lvis = controls::lvis;

namespace {

// What a parent window receives from its list.
struct Report {
  platform::MessageId message;
  platform::WParam wParam;
  std::string text;       // the row text a list notice points to
  ListRowRecord record;   // the row a check report points to
};

class Parent : public platform::Window {
 public:
  std::vector<Report> reports;
  bool textNotices = false;  // whether list notices carry a text address

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    const platform::MessageId drag = platform::RegisterMessage(controls::kCompileDragDataMessage);
    if (message == drag) {
      // Check reports name the parent (or a double click) and point at a row; drag reports (0 while
      // moving, 1 at the drop) point at a screen position.
      const bool rowReport = wParam == reinterpret_cast<std::uintptr_t>(this) || wParam == 0x203;
      Report report{message, wParam == reinterpret_cast<std::uintptr_t>(this) ? 1u : wParam, {}, {}};
      if (rowReport) report.record = *reinterpret_cast<const ListRowRecord*>(lParam);
      reports.push_back(report);
      return 0;
    }
    if (message == controls::kMsgListNotify) {
      Report report{message, wParam, {}, {}};
      if (textNotices && lParam != 0) report.text = *reinterpret_cast<const std::string*>(lParam);
      if (!textNotices) report.record.itemData = lParam;
      reports.push_back(report);
      return 0;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

void Mouse(QWidget* widget, QEvent::Type type, QPoint point) {
  QMouseEvent event(type, point, widget->mapToGlobal(point), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

class ListBase : public testing::Test {
 protected:
  void Fill(int style, int rows = 5) {
    parent.resize(400, 300);
    list.setParent(&parent);
    list.setGeometry(0, 0, 400, 300);
    list.InsertColumn(0, "名称", 120);
    list.InsertColumn(1, "代码", 80);
    for (int row = 0; row < rows; ++row) {
      list.InsertItem(row, "行" + std::to_string(row), 0);
      list.SetItemText(row, 1, std::to_string(600000 + row));
      list.SetItemData(row, 100 + row);
    }
    list.SetListStyle(style);
    parent.show();
    parent.reports.clear();
  }
  QPoint RowPoint(int row, bool onIcon) {
    QRect rect;
    list.ItemRect(row, rect, onIcon ? controls::RowPart::Icon : controls::RowPart::Label);
    return list.viewport()->mapTo(&list, rect.center());
  }
  void Click(QPoint point) {
    QWidget* target = list.viewport();
    const QPoint at = target->mapFrom(&list, point);
    Mouse(target, QEvent::MouseButtonPress, at);
    Mouse(target, QEvent::MouseButtonRelease, at);
  }

  Parent parent;
  COrvListCtrlBase list;
};

TEST_F(ListBase, TheStyleSetsImagesAndExtendedStyles) {
  struct Case {
    int style;
    int customBitmap;
    std::uint32_t extended;
    std::size_t images;
  };
  const Case cases[] = {
      {18, 0, 0, 4},                          // check boxes; extended styles untouched
      {20, 0, lvs_ex::kFullRowSelect, 134},   // the small icons
      {1, 0, lvs_ex::kHeaderDragDrop, 134},
      {21, 28604, lvs_ex::kFullRowSelect, 4},  // the owner's own strip
      {22, 0, lvs_ex::kFullRowSelect, 134},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    COrvListCtrlBase fresh;
    fresh.SetListStyle(c.style);
    EXPECT_FALSE(fresh.HasImageList());  // no window yet: only the style is kept
    fresh.setParent(&parent);
    fresh.SetCustomBitmap(c.customBitmap);
    fresh.SetListStyle(c.style);
    EXPECT_EQ(fresh.GetExtendedStyle(), c.extended);
    EXPECT_EQ(fresh.ImageList().size(), c.images);
  }
}

TEST_F(ListBase, CheckListsTickByClickAndReportEachChange) {
  struct Case {
    int style;
    bool onIcon;
    int ticked;  // image of row 1 afterwards
  };
  const Case cases[] = {{18, false, 1}, {18, true, 1}, {19, true, 1}, {19, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style * 10 + c.onIcon);
    COrvListCtrlBase& l = list;
    l.DeleteAllItems();
    while (l.GetColumnCount() > 0) l.setColumnCount(0);
    Fill(c.style);
    Click(RowPoint(1, c.onIcon));
    int image = -1;
    ASSERT_TRUE(l.GetItemImage(1, image));
    EXPECT_EQ(image, c.ticked);
    // Every click is announced; a tick is reported with the row.
    ASSERT_FALSE(parent.reports.empty());
    EXPECT_EQ(parent.reports.front().message, controls::kMsgListNotify);
    EXPECT_EQ(parent.reports.front().wParam, controls::kListClicked);
    const auto drag = platform::RegisterMessage(controls::kCompileDragDataMessage);
    const long ticks = std::count_if(parent.reports.begin(), parent.reports.end(),
                                     [&](const Report& r) { return r.message == drag; });
    EXPECT_EQ(ticks, c.ticked);
    if (ticks == 1) {
      const Report& tick = *std::find_if(parent.reports.begin(), parent.reports.end(),
                                         [&](const Report& r) { return r.message == drag; });
      EXPECT_EQ(tick.wParam, 1u);  // the parent's own address
      EXPECT_EQ(tick.record.row, 1);
      EXPECT_EQ(tick.record.image, 1);
      EXPECT_EQ(tick.record.itemData, 101);
    }
  }
}

TEST_F(ListBase, KeysTickAndClearEveryRowOfACheckList) {
  Fill(19);
  PressKey(&list, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(parent.reports.size(), 5u);
  std::vector<settings::ObjectPair> pairs;
  EXPECT_EQ(list.GetCheckedItems(pairs), 5);
  EXPECT_EQ(pairs[2].text, "行2");
  EXPECT_EQ(pairs[2].value, 102);
  PressKey(&list, Qt::Key_A, Qt::ShiftModifier);
  EXPECT_EQ(parent.reports.size(), 10u);
  pairs.clear();
  EXPECT_EQ(list.GetCheckedItems(pairs), 0);
  // Space ticks the focused row; without one it does nothing.
  list.SetSelectionMark(3);
  PressKey(&list, Qt::Key_Space);
  EXPECT_EQ(list.GetCheckedItems(pairs), 1);
  EXPECT_EQ(pairs[0].value, 103);
}

TEST_F(ListBase, DoubleClicksAreReportedByStyle) {
  struct Case {
    int style;
    platform::WParam wParam;
    platform::LParam lParam;
  };
  const Case cases[] = {
      {1, 0x203, 10},
      {2, 2, 102},
      {22, 22, 102},
      {23, 23, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    list.DeleteAllItems();
    list.setColumnCount(0);
    Fill(c.style);
    list.SetSelectionMark(2);
    parent.reports.clear();
    QWidget* target = list.viewport();
    const QPoint at = target->mapFrom(&list, RowPoint(2, false));
    QMouseEvent event(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
    ASSERT_FALSE(parent.reports.empty());
    const Report& last = parent.reports.back();
    EXPECT_EQ(last.message, controls::kMsgListNotify);
    EXPECT_EQ(last.wParam, c.wParam);
    EXPECT_EQ(last.record.itemData, c.lParam);
  }
}

TEST_F(ListBase, ANewlySelectedRowIsReportedWithItsText) {
  parent.textNotices = true;
  Fill(16);
  list.SetItemState(3, lvis::kFocused | lvis::kSelected, lvis::kFocused | lvis::kSelected);
  ASSERT_FALSE(parent.reports.empty());
  EXPECT_EQ(parent.reports.back().wParam, 16u);
  EXPECT_EQ(parent.reports.back().text, "行3");

  list.DeleteAllItems();
  list.setColumnCount(0);
  Fill(4);
  list.SetItemState(2, lvis::kFocused | lvis::kSelected, lvis::kFocused | lvis::kSelected);
  ASSERT_FALSE(parent.reports.empty());
  EXPECT_EQ(parent.reports.back().wParam, 4u | (102u << 16));
  EXPECT_EQ(parent.reports.back().text, "行2");
}

// Whether anything but the background is painted in a rectangle of the picture.
bool Painted(const QImage& picture, const QRect& area, QColor background) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (picture.pixelColor(x, y) != background) return true;
    }
  }
  return false;
}

TEST_F(ListBase, OwnerDrawnRowsShowEveryColumnAndCutLongTexts) {
  Fill(1, 0);
  list.InsertColumn(2, "备注", 120);
  list.ModifyStyle(0, controls::item_style::kOwnerDrawFixed);
  list.InsertItem(0, "一个很长很长很长很长很长很长的名称", 0);
  list.SetItemText(0, 2, "第三列");  // the second column stays empty
  list.InsertItem(1, "短", 0);
  list.SetItemText(1, 1, "600001");
  list.SetItemState(1, lvis::kSelected, lvis::kSelected);
  QImage picture(list.viewport()->size(), QImage::Format_RGB32);
  list.viewport()->render(&picture);
  testpictures::Keep(picture, "report-list-owner-drawn");
  const QColor background = list.BackColour();
  QRect row;
  ASSERT_TRUE(list.ItemRect(0, row, controls::RowPart::Bounds));
  // Third column (from 200 on) drawn although the second is empty; the long name stays inside its
  // column.
  EXPECT_TRUE(Painted(picture, QRect(206, row.top(), 100, row.height()), background));
  EXPECT_FALSE(Painted(picture, QRect(122, row.top(), 75, row.height()), background));
}

}  // namespace

namespace {

// A parent that answers the drag reports and keeps where they pointed.
TEST_F(ListBase, RowsDraggedOutOfAStyle8ListAreReportedWhileMovingAndAtTheDrop) {
  Fill(8);
  list.SetItemState(1, lvis::kFocused | lvis::kSelected, lvis::kFocused | lvis::kSelected);
  const platform::MessageId drag = platform::RegisterMessage(controls::kCompileDragDataMessage);
  struct Case {
    bool dropOutside;
    std::vector<platform::WParam> reports;  // wParams of the drag reports, in order
  };
  const Case cases[] = {{true, {0, 1}}, {false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropOutside);
    parent.reports.clear();
    QWidget* viewport = list.viewport();
    const QPoint start = viewport->mapFrom(&list, RowPoint(1, false));
    const QPoint outside = list.mapToGlobal(QPoint(list.width() + 50, 10));
    const QPoint end = c.dropOutside ? outside : viewport->mapToGlobal(start + QPoint(0, 1));
    Mouse(viewport, QEvent::MouseButtonPress, start);
    // The first move with the button held starts the drag; the next ones track it.
    for (const QPoint global : {viewport->mapToGlobal(start + QPoint(3, 0)), end}) {
      QCursor::setPos(global);
      QMouseEvent move(QEvent::MouseMove, viewport->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QCoreApplication::sendEvent(viewport, &move);
    }
    EXPECT_TRUE(list.IsTrackingDrag());
    QMouseEvent release(QEvent::MouseButtonRelease, viewport->mapFromGlobal(end), end, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
    EXPECT_FALSE(list.IsTrackingDrag());
    std::vector<platform::WParam> seen;
    for (const Report& report : parent.reports) {
      if (report.message == drag) seen.push_back(report.wParam);
    }
    EXPECT_EQ(seen, c.reports);
  }
}

}  // namespace
