// The extended list as a window: an owner-drawn three-column list with a selected and a hot row,
// its row height from the font, header clicks, hidden and dragged columns, scrolling, and the flat
// cover over its vertical scroll bar (layout, picture and placement).

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/ListCtrlEx.h"
#include "controls/dialogs/DialogTemplate.h"
#include "platform/PopupMenu.h"
#include "platform/RuntimeClass.h"
#include "tests/controls/Pictures.h"

using controls::CListCtrlEx;
using controls::CListScrollCover;
using controls::ScrollBarPicture;

namespace {

void ListMouse(QWidget* widget, QEvent::Type type, QPoint point, Qt::MouseButtons buttons = Qt::LeftButton) {
  QMouseEvent event(type, point, widget->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

void ClickHeader(QHeaderView* header, int displayed) {
  const QPoint at(header->sectionViewportPosition(displayed) + header->sectionSize(displayed) / 2, header->height() / 2);
  ListMouse(header->viewport(), QEvent::MouseButtonPress, at);
  ListMouse(header->viewport(), QEvent::MouseButtonRelease, at);
}

// The news reader's kind of list: owner-drawn, full row, the selection always shown, a 12-pixel font.
class ArticleList : public testing::Test {
 protected:
  void SetUp() override {
    parent.resize(560, 260);
    list = new CListCtrlEx(&parent);
    list->setGeometry(10, 10, 520, 240);
    list->ModifyStyle(0, controls::item_style::kOwnerDrawFixed);
    list->Kit().SetShowSelectionAlways(true);
    list->SetExtendedStyle(controls::lvs_ex::kFullRowSelect | controls::lvs_ex::kOneClickActivate | controls::lvs_ex::kUnderlineHot);
    QFont font = list->font();
    font.setPixelSize(12);
    list->setFont(font);
    list->SetBackColour(QColor(20, 24, 32));
    list->SetTextColour(QColor(220, 220, 220));
    list->InsertColumn(0, "文章标题", 260);
    list->InsertColumn(1, "发表时间", 150);
    list->InsertColumn(2, "作者", 90);
    for (int row = 0; row < 30; ++row) {
      list->InsertItem(row, "第" + std::to_string(row) + "篇文章的一个相当长的标题，长到要用省略号收尾");
      list->SetItemText(row, 1, "2026-12-17 09:" + std::to_string(10 + row));
      list->SetItemText(row, 2, "作者" + std::to_string(row));
      list->SetItemData(row, 500 + row);
    }
    parent.show();
    QApplication::processEvents();
    list->AttachScrollCover();
    QApplication::processEvents();
  }
  QRect RowRect(int row) { return list->visualItemRect(list->topLevelItem(row)); }

  QWidget parent;
  CListCtrlEx* list = nullptr;
};

TEST_F(ArticleList, RowsAreTwiceTheFontHeightAndFollowANewFont) {
  EXPECT_EQ(list->RowHeight(), 24);
  EXPECT_EQ(RowRect(0).height(), 24);
  QFont font = list->font();
  font.setPixelSize(10);
  list->setFont(font);
  QApplication::processEvents();
  list->doItemsLayout();
  EXPECT_EQ(RowRect(0).height(), 20);
}

TEST_F(ArticleList, PaintsSelectedAndHotRowsWithTheCover) {
  list->topLevelItem(1)->setSelected(true);
  const QRect hotRow = RowRect(3);
  ListMouse(list->viewport(), QEvent::MouseMove, QPoint(40, hotRow.center().y()), Qt::NoButton);
  EXPECT_EQ(list->Kit().HotItem(), 3);
  EXPECT_EQ(list->viewport()->cursor().shape(), Qt::PointingHandCursor);
  const QImage picture = parent.grab().toImage();
  testpictures::Keep(picture, "list-ex-articles");

  const QPoint origin = list->viewport()->mapTo(&parent, QPoint(0, 0));
  const QColor selection = list->palette().color(QPalette::Active, QPalette::Highlight);
  const QRect selected = RowRect(1).translated(origin);
  // Full-row selection: every cell but the label's icon area is in the selection colour.
  for (const int x : {origin.x() + 300, origin.x() + 480}) {
    EXPECT_EQ(QColor(picture.pixel(x, selected.top() + 1)), selection) << x;
  }
  EXPECT_EQ(QColor(picture.pixel(origin.x() + 300, RowRect(2).translated(origin).top() + 1)), QColor(20, 24, 32));
  // The hot row's text is in the hot colour.
  const QRect hot = hotRow.translated(origin);
  bool hotText = false;
  for (int x = hot.left(); x < hot.left() + 200 && !hotText; ++x) {
    for (int y = hot.top(); y <= hot.bottom(); ++y) hotText = hotText || QColor(picture.pixel(x, y)) == list->Kit().HotColour();
  }
  EXPECT_TRUE(hotText);
  // The cover lies on the vertical scroll bar and shows its frame.
  ASSERT_TRUE(list->Cover().HasWindow());
  const QScrollBar* bar = list->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  const QRect barInParent(bar->mapTo(&parent, QPoint(0, 0)), bar->size());
  EXPECT_EQ(list->Cover().Window()->geometry(), barInParent);
  EXPECT_EQ(QColor(picture.pixel(barInParent.topLeft())), QColor(130, 130, 130));
  EXPECT_EQ(QColor(picture.pixel(barInParent.topLeft() + QPoint(1, 1))), QColor(30, 30, 30));
  // Moving off the rows gives the arrow back.
  ListMouse(list->viewport(), QEvent::MouseMove, QPoint(450, hotRow.center().y()), Qt::NoButton);
  EXPECT_EQ(list->Kit().HotItem(), -1);
  EXPECT_EQ(list->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ArticleList, LongTitleEndsWithAnEllipsisInsideItsCell) {
  // Row 0 is the current row and carries the focus frame; row 5 is plain.
  const QRect row = RowRect(5);
  const QImage picture = list->viewport()->grab().toImage();
  // Nothing of the title's text spills into the second column's first pixels.
  const int border = list->header()->sectionViewportPosition(1);
  for (int y = row.top(); y <= row.bottom(); ++y) {
    EXPECT_EQ(QColor(picture.pixel(border + 1, y)), QColor(20, 24, 32)) << y;
  }
}

TEST_F(ArticleList, HeaderClicksHidingAndDragging) {
  QHeaderView* header = list->header();
  std::vector<int> sorts;
  for (int i = 0; i < 3; ++i) {
    ClickHeader(header, 0);
    sorts.push_back(list->Kit().SortColumn());
  }
  EXPECT_EQ(sorts, (std::vector<int>{1, -1, 1}));
  list->Kit().SetColumnHideable(1, true);
  list->Kit().OnCommand(1);
  EXPECT_EQ(list->columnCount(), 2);
  ClickHeader(header, 1);
  EXPECT_EQ(list->Kit().SortColumn(), 3);
  list->SetExtendedStyle(controls::lvs_ex::kFullRowSelect | controls::lvs_ex::kHeaderDragDrop);
  header->moveSection(1, 0);
  EXPECT_EQ(list->Kit().ColumnState(2)->order, 0);
  EXPECT_EQ(list->Kit().ColumnState(0)->order, 1);
  EXPECT_EQ(list->Kit().ColumnState(1)->order, 2);
  list->Kit().OnCommand(1);
  EXPECT_EQ(header->logicalIndex(0), 2);
  EXPECT_EQ(list->headerItem()->text(header->logicalIndex(0)).toStdString(), "作者");
  EXPECT_EQ(list->topLevelItem(4)->text(header->logicalIndex(2)).toStdString(), "2026-12-17 09:14");
}

TEST_F(ArticleList, LineAndPageScrollsRepaintWholeThumbDragsDoNot) {
  QScrollBar* bar = list->verticalScrollBar();
  struct Step {
    QAbstractSlider::SliderAction action;
    int repaints;
  };
  const std::vector<Step> steps = {
      {QAbstractSlider::SliderSingleStepAdd, 1}, {QAbstractSlider::SliderPageStepAdd, 2},
      {QAbstractSlider::SliderSingleStepSub, 3}, {QAbstractSlider::SliderToMaximum, 3},
      {QAbstractSlider::SliderPageStepSub, 4},
  };
  for (const Step& step : steps) {
    bar->triggerAction(step.action);
    EXPECT_EQ(list->FullScrollRepaints(), step.repaints) << step.action;
  }
  bar->setSliderDown(true);
  bar->setSliderPosition(bar->minimum());
  bar->setSliderDown(false);
  EXPECT_EQ(list->FullScrollRepaints(), 4);
  QApplication::processEvents();
  // The cover follows the bar's thumb after scrolling.
  ScrollBarPicture read;
  ASSERT_TRUE(list->Cover().ReadBar(read));
  EXPECT_EQ(read.size, bar->size());
}

TEST(ListExClasses, AreMadeByClassName) {
  for (const char* name : {"CListCtrlEx", "CListViewEx"}) {
    auto object = platform::CreateObjectByName(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_STREQ(object->ClassName(), name);
    delete dynamic_cast<QWidget*>(object.release());
  }
}

TEST(ListExClasses, DestroyingWithRowsFreesThem) {
  auto list = std::make_unique<CListCtrlEx>();
  list->InsertColumn(0, "A", 40);
  for (int row = 0; row < 3; ++row) list->InsertItem(row, "x");
  list.reset();
  SUCCEED();
}

TEST(ListScrollCoverLayout, ButtonsTrackAndThumb) {
  struct Case {
    const char* what;
    QSize size;
    int thumbStart, thumbEnd, arrow;
    QRect up, down, track;
    std::optional<QRect> thumb;
  };
  const std::vector<Case> cases = {
      {"17 x 200", {17, 200}, 40, 90, 17, {0, 0, 17, 17}, {0, 183, 17, 17}, {0, 17, 17, 166}, QRect(0, 40, 17, 50)},
      {"46 high, arrows of 25", {17, 46}, 20, 30, 25, {0, 0, 17, 22}, {0, 24, 17, 22}, {0, 22, 17, 2}, QRect(0, 20, 17, 10)},
      {"45 high: no thumb", {17, 45}, 20, 30, 17, {0, 0, 17, 17}, {0, 28, 17, 17}, {0, 17, 17, 11}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto layout = controls::VerticalCoverLayout({c.size, c.thumbStart, c.thumbEnd, 17}, 17, c.arrow);
    ASSERT_TRUE(layout.has_value()) << c.what;
    EXPECT_EQ(layout->firstButton, c.up) << c.what;
    EXPECT_EQ(layout->secondButton, c.down) << c.what;
    EXPECT_EQ(layout->track, c.track) << c.what;
    EXPECT_EQ(layout->thumb, c.thumb) << c.what;
  }
  const auto lower = controls::VerticalCoverLayout({{17, 200}, 40, 90, 17}, 17, 17);
  EXPECT_EQ(lower->secondButton.top(), 183);
  EXPECT_EQ(lower->secondButton.bottom(), 199);
  EXPECT_EQ(lower->thumb->bottom(), 89);
  // The horizontal bar is the same turned; a narrow one gets narrowed buttons that do not overlap.
  const auto narrow = controls::HorizontalCoverLayout({{40, 17}, 20, 25, 17}, 25, 17);
  ASSERT_TRUE(narrow.has_value());
  EXPECT_EQ(narrow->firstButton, QRect(0, 0, 19, 17));
  EXPECT_EQ(narrow->secondButton, QRect(21, 0, 19, 17));
  EXPECT_FALSE(narrow->thumb.has_value());
}

TEST(ListScrollCoverLayout, ImpossibleBarsDrawNothing) {
  struct Case {
    const char* what;
    ScrollBarPicture bar;
  };
  const std::vector<Case> cases = {
      {"no width", {{0, 200}, 40, 90, 17}},      {"no height", {{17, 0}, 40, 90, 17}},
      {"no line button", {{17, 200}, 40, 90, 0}}, {"negative thumb", {{17, 200}, -1, 90, 17}},
      {"thumb upside down", {{17, 200}, 90, 40, 17}}, {"empty thumb", {{17, 200}, 40, 40, 17}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(controls::VerticalCoverLayout(c.bar, 17, 17).has_value()) << c.what;
    EXPECT_TRUE(controls::PaintScrollCover(c.bar, 1, 17, 17).isNull()) << c.what;
  }
}

TEST(ListScrollCoverPicture, GreysFramesAndGradients) {
  const QImage picture = controls::PaintScrollCover({{17, 200}, 40, 90, 17}, 1, 17, 17);
  ASSERT_FALSE(picture.isNull());
  testpictures::Keep(picture.scaled(68, 800), "list-ex-cover");
  struct Pixel {
    QPoint at;
    int grey;
  };
  const std::vector<Pixel> pixels = {
      {{0, 0}, 130},   {{16, 16}, 130},                  {{1, 1}, 30},    {{15, 15}, 30},
      {{0, 183}, 130}, {{0, 199}, 130},                  {{1, 184}, 30},
      // Buttons dark at the left, light at the right; the track the other way.
      {{2, 3}, controls::CoverGrey(2 * 32 / 17)},       {{14, 3}, controls::CoverGrey(14 * 32 / 17)},
      {{2, 120}, controls::CoverGrey(32 - 2 * 32 / 17)}, {{14, 120}, controls::CoverGrey(32 - 14 * 32 / 17)},
      {{0, 40}, 130},  {{0, 89}, 130},
  };
  for (const Pixel& p : pixels) {
    const QColor colour(picture.pixel(p.at));
    EXPECT_EQ(colour, QColor(p.grey, p.grey, p.grey)) << p.at.x() << "," << p.at.y();
  }
  EXPECT_EQ(controls::CoverGrey(0), 10);
  EXPECT_EQ(controls::CoverGrey(31), 134);
}

TEST(ListScrollCoverAttach, RefusesOtherKindsAndMissingTargets) {
  QWidget parent;
  auto* list = new CListCtrlEx(&parent);
  CListScrollCover cover;
  EXPECT_FALSE(cover.Attach(list, 2));
  EXPECT_FALSE(cover.HasWindow());
  EXPECT_FALSE(cover.Attach(nullptr, 1));
  EXPECT_FALSE(cover.HasWindow());
  CListCtrlEx orphan;
  EXPECT_FALSE(orphan.AttachScrollCover());
  EXPECT_TRUE(cover.Attach(list, 1));
  EXPECT_TRUE(cover.HasWindow());
  EXPECT_EQ(cover.Window()->parentWidget(), &parent);
  // Without a shown bar the cover takes the empty rectangle.
  cover.Reposition();
  EXPECT_TRUE(cover.Window()->geometry().isEmpty());
  EXPECT_TRUE(cover.Window()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace

namespace {

class NoticeSink : public controls::CListEventSink {
 public:
  std::vector<std::string> calls;
  bool OnListKeyDown(controls::CListCtrl*, int) override { return false; }
  void OnListDblClk(controls::CListCtrl*, int, int, int item) override { calls.push_back("dblclk " + std::to_string(item)); }
  void OnListMouseMove(controls::CListCtrl*, int, int) override { calls.push_back("move"); }
  void OnListColumnClick(int, int) override {}
  void OnListContextMenu(controls::CListCtrl*, QPoint) override { calls.push_back("menu"); }
  void OnListChildNotify(int code, int item, int) override { calls.push_back("notify " + std::to_string(code) + " " + std::to_string(item)); }
};

TEST_F(ArticleList, EventSinkHearsThePointerAndRowChanges) {
  NoticeSink sink;
  list->Kit().SetEventSink(&sink);
  const QPoint onRow2(40, RowRect(2).center().y());
  ListMouse(list->viewport(), QEvent::MouseMove, onRow2, Qt::NoButton);
  ListMouse(list->viewport(), QEvent::MouseButtonDblClick, onRow2);
  list->SetSelectionMark(4);
  std::vector<std::string> wanted = {"move", "dblclk 2", "notify " + std::to_string(controls::kListItemChangedNotice) + " 4"};
  ASSERT_GE(sink.calls.size(), 3u);
  EXPECT_EQ(sink.calls.front(), wanted[0]);
  EXPECT_NE(std::find(sink.calls.begin(), sink.calls.end(), wanted[1]), sink.calls.end());
  EXPECT_EQ(sink.calls.back(), wanted[2]);
  list->Kit().SetEventSink(nullptr);
}

TEST_F(ArticleList, TintedSortColumnCellsOfOwnerDrawnRows) {
  list->Kit().TintSortColumn(true, 3);
  const QColor tint = controls::SortTintColour(QColor(20, 24, 32));
  EXPECT_EQ(list->Kit().TintColour(), tint);
  const QImage picture = list->viewport()->grab().toImage();
  const int x = list->header()->sectionViewportPosition(2) + 2;
  EXPECT_EQ(QColor(picture.pixel(x, RowRect(6).top() + 1)), tint);
  EXPECT_EQ(QColor(picture.pixel(x - 10, RowRect(6).top() + 1)), QColor(20, 24, 32));
}

}  // namespace

namespace {

TEST_F(ArticleList, CheckBoxClicksToggleWithoutSelecting) {
  list->SetExtendedStyle(controls::lvs_ex::kFullRowSelect | controls::lvs_ex::kCheckBoxes);
  list->topLevelItem(1)->setSelected(true);
  controls::CListCtrlImpl::RowParts parts;
  ASSERT_TRUE(list->Kit().ItemParts(2, parts));
  ASSERT_FALSE(parts.stateIcon.isEmpty());
  EXPECT_EQ(parts.stateIcon.left(), 4);
  EXPECT_GT(parts.label.left(), parts.stateIcon.right());
  const QImage before = list->viewport()->grab().toImage().copy(parts.stateIcon);
  const QPoint box = parts.stateIcon.center();
  struct Click {
    QEvent::Type type;
    bool checked;
  };
  for (const Click& click : {Click{QEvent::MouseButtonPress, true}, Click{QEvent::MouseButtonRelease, true},
                             Click{QEvent::MouseButtonDblClick, false}, Click{QEvent::MouseButtonPress, true}}) {
    ListMouse(list->viewport(), click.type, box);
    EXPECT_EQ(list->Kit().IsChecked(2), click.checked) << click.type;
  }
  EXPECT_EQ(list->selectedItems().size(), 1);
  EXPECT_TRUE(list->topLevelItem(1)->isSelected());
  const QImage after = list->viewport()->grab().toImage();
  testpictures::Keep(after, "list-ex-checks");
  EXPECT_NE(after.copy(parts.stateIcon), before);
  controls::ListItem read;
  read.mask = controls::lvif::kState;
  read.item = 2;
  read.stateMask = 0xF000;
  ASSERT_TRUE(list->Kit().GetItem(read));
  EXPECT_EQ(read.state, 0x2000u);
  // A press on the label still selects as usual.
  ListMouse(list->viewport(), QEvent::MouseButtonPress, QPoint(parts.label.left() + 30, box.y()));
  ListMouse(list->viewport(), QEvent::MouseButtonRelease, QPoint(parts.label.left() + 30, box.y()));
  EXPECT_TRUE(list->topLevelItem(2)->isSelected());
  EXPECT_TRUE(list->Kit().IsChecked(2));
}

TEST_F(ArticleList, DividerDoubleClicksSizedByTheKitOnlyWithTheIconInFront) {
  struct Case {
    bool iconInFront;
    std::array<int, 3> order;
    int displayed;
    bool sizedByKit;
  };
  const std::vector<Case> cases = {
      {false, {1, 0, 2}, 1, false}, {true, {0, 1, 2}, 0, false}, {true, {1, 0, 2}, 1, true},
      {true, {1, 0, 2}, 0, true},   {true, {1, 0, 2}, 2, false}, {true, {2, 1, 0}, 2, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(list->Kit().SetIconInFirstColumn(c.iconInFront));
    ASSERT_TRUE(list->Kit().SetColumnOrderArray(c.order));
    EXPECT_EQ(list->Kit().OnDividerDoubleClick(c.displayed), c.sizedByKit) << c.displayed << " " << c.iconInFront;
  }
}

}  // namespace

namespace {

TEST_F(ArticleList, HeaderMenuChoiceHidesAndShowsAColumn) {
  list->Kit().SetColumnHideable(1, true);
  std::vector<std::string> seen;
  std::uint32_t choose = 0;
  const auto previous = platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) {
    seen.clear();
    for (const QAction* action : menu.actions()) {
      seen.push_back(action->text().toStdString() + (action->isChecked() ? " checked" : "") + (action->isEnabled() ? "" : " greyed"));
    }
    return choose;
  });
  const int width = list->GetColumnWidth(1);
  auto rightClickHeader = [&] {
    QWidget* strip = list->header()->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 5), strip->mapToGlobal(QPoint(20, 5)));
    QCoreApplication::sendEvent(strip, &event);
  };
  choose = 2;
  rightClickHeader();
  EXPECT_EQ(seen, (std::vector<std::string>{"文章标题 checked greyed", "发表时间 checked", "作者 checked greyed"}));
  EXPECT_EQ(list->columnCount(), 2);
  choose = 0;
  rightClickHeader();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], "发表时间");
  EXPECT_EQ(list->columnCount(), 2);
  choose = 2;
  rightClickHeader();
  EXPECT_EQ(list->columnCount(), 3);
  EXPECT_EQ(list->GetColumnWidth(1), width);
  EXPECT_EQ(list->topLevelItem(7)->text(1).toStdString(), "2026-12-17 09:17");
  platform::SetPopupMenuAnswerer(previous);
}

}  // namespace
