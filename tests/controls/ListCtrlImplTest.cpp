// The extended list's engine: logical, displayed and ordered columns, hiding and showing without
// losing texts, the translated requests, sort column upkeep, texts into callers' buffers, the sort
// tint, the header menu and the saved arrangement with its bad inputs.

#include <gtest/gtest.h>

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QWidget>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "controls/ListCtrlEx.h"
#include "controls/OrvMenu.h"
#include "controls/dialogs/DialogTemplate.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "tests/support/TestFolder.h"

using controls::CListCtrlEx;
using controls::CListCtrlImpl;
using controls::ListColumn;
using controls::ListItem;
using controls::ListText;
namespace lvcf = controls::lvcf;
namespace lvif = controls::lvif;

namespace {

// A list of named columns with a row per given text set; cells read "<column><row>".
class KitList : public testing::Test {
 protected:
  void Build(const std::vector<std::string>& columns, int rows, int width = 60) {
    parent.resize(600, 300);
    list = new CListCtrlEx(&parent);
    list->setGeometry(0, 0, 600, 300);
    for (std::size_t c = 0; c < columns.size(); ++c) list->InsertColumn(static_cast<int>(c), columns[c], width + 10 * static_cast<int>(c));
    for (int row = 0; row < rows; ++row) {
      list->InsertItem(row, columns[0] + std::to_string(row));
      for (std::size_t c = 1; c < columns.size(); ++c) list->SetItemText(row, static_cast<int>(c), columns[c] + std::to_string(row));
      list->SetItemData(row, 1000 + row);
    }
  }
  CListCtrlImpl& Kit() { return list->Kit(); }
  // The texts of the control's header from left to right.
  std::vector<std::string> HeaderTexts() {
    std::vector<std::string> texts;
    for (int position = 0; position < list->columnCount(); ++position) {
      texts.push_back(list->headerItem()->text(list->header()->logicalIndex(position)).toStdString());
    }
    return texts;
  }
  // What each displayed cell of a row shows, from left to right.
  std::vector<std::string> RowTexts(int row) {
    std::vector<std::string> texts;
    for (int position = 0; position < list->columnCount(); ++position) {
      texts.push_back(list->topLevelItem(row)->text(list->header()->logicalIndex(position)).toStdString());
    }
    return texts;
  }
  std::vector<int> Orders() {
    std::vector<int> orders;
    for (int c = 0; c < Kit().GetColumnCount(); ++c) orders.push_back(Kit().ColumnState(c)->order);
    return orders;
  }

  QWidget parent;
  CListCtrlEx* list = nullptr;
};

using StateList = KitList;

TEST_F(KitList, IndexConversionsSkipHiddenColumns) {
  Build({"A", "B", "C", "D", "E"}, 1);
  for (int c : {1, 3}) {
    Kit().SetColumnHideable(c, true);
    Kit().ShowColumn(c, false);
  }
  struct Case {
    int logical, displayed;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}}) {
    EXPECT_EQ(Kit().LogicalToDisplayed(c.logical), c.displayed) << c.logical;
  }
  struct Back {
    int displayed, logical;
  };
  for (const Back& c : std::vector<Back>{{0, 0}, {1, 2}, {2, 4}, {3, -1}, {-1, -1}}) {
    EXPECT_EQ(Kit().DisplayedToLogical(c.displayed), c.logical) << c.displayed;
  }
  // Orders are the logical ones here: A0 B1 C2 D3 E4 with B and D hidden.
  struct Order {
    int order, displayedOrder;
  };
  for (const Order& c : std::vector<Order>{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}) {
    EXPECT_EQ(Kit().OrderToDisplayedOrder(c.order), c.displayedOrder) << c.order;
  }
  for (const Order& c : std::vector<Order>{{0, 0}, {2, 1}, {4, 2}}) {
    EXPECT_EQ(Kit().DisplayedOrderToOrder(c.displayedOrder), c.order) << c.displayedOrder;
  }
  EXPECT_EQ(Kit().DisplayedOrderToOrder(3), -1);
  EXPECT_EQ(HeaderTexts(), (std::vector<std::string>{"A", "C", "E"}));
}

TEST_F(KitList, HiddenColumnKeepsTextsAndWidthAndComesBackInPlace) {
  Build({"A", "B", "C"}, 3);
  Kit().SetColumnHideable(1, true);
  list->SetColumnWidth(1, 77);
  Kit().ShowColumn(1, false);
  EXPECT_EQ(list->columnCount(), 2);
  EXPECT_EQ(HeaderTexts(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(RowTexts(2), (std::vector<std::string>{"A2", "C2"}));
  std::array<char, 16> buffer{};
  EXPECT_EQ(Kit().GetItemText(1, 2, buffer), 2);
  EXPECT_STREQ(buffer.data(), "C1");
  EXPECT_EQ(Kit().GetItemText(1, 1, buffer), 2);
  EXPECT_STREQ(buffer.data(), "B1");
  // A width read from a hidden column is 0; a width set on it is kept for the showing.
  EXPECT_EQ(list->GetColumnWidth(1), 0);
  EXPECT_TRUE(list->SetColumnWidth(1, 88));
  EXPECT_EQ(list->columnCount(), 2);
  // A text set while hidden shows with the column.
  EXPECT_TRUE(list->SetItemText(0, 1, "新B0"));
  Kit().ShowColumn(1, true);
  EXPECT_EQ(HeaderTexts(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"A0", "新B0", "C0"}));
  EXPECT_EQ(RowTexts(2), (std::vector<std::string>{"A2", "B2", "C2"}));
  EXPECT_EQ(list->GetColumnWidth(1), 88);
}

TEST_F(KitList, HidingColumnZeroKeepsEveryTextInItsColumn) {
  Build({"A", "B", "C"}, 2);
  Kit().SetColumnHideable(0, true);
  Kit().ShowColumn(0, false);
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"B1", "C1"}));
  Kit().ShowColumn(0, true);
  EXPECT_EQ(HeaderTexts(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"A0", "B0", "C0"}));
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"A1", "B1", "C1"}));
}

TEST_F(KitList, HideableFlagCountsAndUnhidingShowsFirst) {
  Build({"A", "B"}, 1);
  Kit().SetColumnHideable(1, true);
  Kit().SetColumnHideable(1, true);
  Kit().SetColumnHideable(7, true);
  Kit().SetColumnHideable(-1, true);
  EXPECT_EQ(Kit().HideableCount(), 1);
  Kit().ShowColumn(1, false);
  Kit().SetColumnHideable(1, false);
  EXPECT_EQ(Kit().HideableCount(), 0);
  EXPECT_TRUE(Kit().ColumnState(1)->visible);
  // A column that is not hideable is never hidden.
  Kit().ShowColumn(0, false);
  EXPECT_TRUE(Kit().ColumnState(0)->visible);
}

TEST_F(KitList, SortColumnFollowsInsertedAndDeletedColumns) {
  struct Case {
    const char* what;
    int sort;
    bool insert;
    int column;
    int expected;
  };
  const std::vector<Case> cases = {
      {"insert at 0 before ascending 2", 3, true, 0, 4},     {"insert at 0 before descending 2", -3, true, 0, -4},
      {"insert right of the sort column", 3, true, 3, 3},    {"insert at the sort column", 2, true, 1, 3},
      {"delete the sort column", 3, false, 2, 0},            {"delete right of the sort column", 2, false, 2, 2},
      {"delete left of descending 3", -3, false, 0, -2},     {"delete outside", 2, false, 9, 2},
  };
  for (const Case& c : cases) {
    Build({"A", "B", "C"}, 1);
    Kit().SetSortColumn(c.sort);
    if (c.insert) {
      ListColumn column;
      column.mask = lvcf::kText | lvcf::kWidth;
      column.text = "N";
      column.width = 30;
      Kit().InsertColumn(c.column, column);
    } else {
      Kit().DeleteColumn(c.column);
    }
    EXPECT_EQ(Kit().SortColumn(), c.expected) << c.what;
    delete list;
  }
}

TEST_F(KitList, InsertedAndDeletedColumnsKeepOtherCellsInPlace) {
  Build({"A", "B", "C"}, 2);
  ListColumn column;
  column.mask = lvcf::kText | lvcf::kWidth;
  column.text = "N";
  column.width = 30;
  EXPECT_EQ(Kit().InsertColumn(1, column), 1);
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"A1", "", "B1", "C1"}));
  EXPECT_EQ(Kit().GetItemText(1, 3), "C1");
  EXPECT_EQ(Kit().DeleteColumn(0), 1);
  EXPECT_EQ(HeaderTexts(), (std::vector<std::string>{"N", "B", "C"}));
  EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"", "B0", "C0"}));
  EXPECT_EQ(Orders(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Kit().InsertColumn(5, column), -1);
  EXPECT_EQ(Kit().InsertColumn(-1, column), -1);
  EXPECT_EQ(Kit().DeleteColumn(3), 0);
}

TEST_F(KitList, RequestsWithIndexesOutsideFail) {
  Build({"A", "B"}, 2);
  ListItem item;
  item.mask = lvif::kText;
  item.text.text = "x";
  struct Case {
    int item, subItem;
  };
  for (const Case& c : std::vector<Case>{{-1, 0}, {0, -1}, {0, 2}, {5, 0}, {std::numeric_limits<int>::min(), 0}}) {
    item.item = c.item;
    item.subItem = c.subItem;
    EXPECT_FALSE(Kit().SetItem(item)) << c.item << "," << c.subItem;
    EXPECT_FALSE(Kit().SetItemText(c.item, c.subItem, {"x", false}));
    EXPECT_FALSE(Kit().GetItem(item));
    std::array<char, 4> buffer{'z', 'z', 'z', 'z'};
    EXPECT_EQ(Kit().GetItemText(c.item, c.subItem, buffer), 0);
    EXPECT_EQ(buffer[0], 0);
  }
  ListColumn column;
  column.mask = lvcf::kWidth;
  EXPECT_FALSE(Kit().GetColumn(2, column));
  EXPECT_FALSE(Kit().SetColumn(-1, column));
  EXPECT_EQ(Kit().GetColumnWidth(2), 0);
  EXPECT_FALSE(Kit().SetColumnWidth(2, 10));
  item.item = -1;
  EXPECT_EQ(Kit().InsertItem(item), -1);
  EXPECT_FALSE(Kit().DeleteItem(-1));
  EXPECT_FALSE(Kit().DeleteItem(2));
  EXPECT_EQ(list->GetItemText(0, 1), "B0");
}

TEST_F(KitList, ColumnRecordOfHiddenColumnComesFromItsTemplate) {
  Build({"A", "B", "C"}, 1);
  ListColumn change;
  change.mask = lvcf::kText | lvcf::kFormat;
  change.text = "乙";
  change.format = controls::lvcfmt::kRight;
  ASSERT_TRUE(Kit().SetColumn(1, change));
  Kit().SetColumnHideable(1, true);
  Kit().SetColumnWidth(1, 66);
  Kit().ShowColumn(1, false);
  ListColumn read;
  read.mask = lvcf::kText | lvcf::kFormat | lvcf::kWidth | lvcf::kOrder | lvcf::kSubItem | lvcf::kImage;
  read.width = -5;
  std::array<char, 8> buffer{};
  ASSERT_TRUE(Kit().GetColumn(1, read, buffer));
  EXPECT_EQ(*read.text, "乙");
  EXPECT_EQ(platform::GbkToUtf8(buffer.data()), "乙");
  EXPECT_EQ(read.format, controls::lvcfmt::kRight);
  EXPECT_EQ(read.width, 66);
  EXPECT_EQ(read.order, 1);
  EXPECT_EQ(read.subItem, 1);
  EXPECT_EQ(read.image, -1);
}

TEST_F(KitList, OrderArrayAndMoveRule) {
  Build({"A", "B", "C", "D"}, 1);
  const std::array<int, 4> wanted = {3, 0, 2, 1};
  ASSERT_TRUE(Kit().SetColumnOrderArray(wanted));
  EXPECT_EQ(HeaderTexts(), (std::vector<std::string>{"D", "A", "C", "B"}));
  std::array<int, 6> read{};
  read.fill(-9);
  EXPECT_EQ(Kit().GetColumnOrderArray(read), 4);
  EXPECT_EQ(std::vector<int>(read.begin(), read.begin() + 4), (std::vector<int>{3, 0, 2, 1}));
  EXPECT_EQ(read[4], -9);
  std::array<int, 2> two{};
  EXPECT_EQ(Kit().GetColumnOrderArray(two), 2);
  EXPECT_EQ(Kit().GetColumnOrderArray({}), 0);
  // Entries outside the columns fail and change nothing.
  for (const std::vector<int>& bad : std::vector<std::vector<int>>{{}, {0, 4}, {-1, 0}, {0, 1, 2, 1 << 30}}) {
    EXPECT_FALSE(Kit().SetColumnOrderArray(bad));
    EXPECT_EQ(Orders(), (std::vector<int>{1, 3, 2, 0}));
  }
  // A longer array is cut to the columns.
  const std::array<int, 6> longer = {0, 1, 2, 3, 77, -4};
  EXPECT_TRUE(Kit().SetColumnOrderArray(longer));
  EXPECT_EQ(HeaderTexts(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(KitList, HeaderDragMovesHiddenColumnsToo) {
  Build({"A", "B", "C", "D"}, 1);
  list->SetExtendedStyle(controls::lvs_ex::kHeaderDragDrop);
  Kit().SetColumnHideable(1, true);
  Kit().ShowColumn(1, false);
  // The user drags D (displayed 2) to the front.
  list->header()->moveSection(2, 0);
  EXPECT_EQ(Orders(), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(HeaderTexts(), (std::vector<std::string>{"D", "A", "C"}));
  Kit().ShowColumn(1, true);
  EXPECT_EQ(HeaderTexts(), (std::vector<std::string>{"D", "A", "B", "C"}));
  EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"D0", "A0", "B0", "C0"}));
}

TEST_F(KitList, FindByOwnerDataWithWrap) {
  Build({"A"}, 5);
  struct Case {
    int start;
    std::intptr_t data;
    bool wrap;
    int found;
  };
  const std::vector<Case> cases = {
      {-1, 1000, false, 0}, {0, 1000, false, -1}, {0, 1000, true, 0},  {2, 1001, true, 1},
      {2, 1001, false, -1}, {-1, 1004, true, 4},  {-1, 77, true, -1},  {4, 1003, true, 3},
      {9, 1002, true, 2},   {-5, 1002, true, 2},  {-5, 1009, true, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kit().FindItemByData(c.start, c.data, c.wrap), c.found) << c.start << " " << c.data << " " << c.wrap;
  }
}

TEST_F(KitList, SortThroughOwnersComparisonOfItsData) {
  Build({"A", "B"}, 4);
  std::vector<std::intptr_t> seen;
  Kit().SortItems(
      [&](std::intptr_t a, std::intptr_t b, std::intptr_t parameter) {
        seen.push_back(parameter);
        return a == b ? 0 : (a > b ? -1 : 1);
      },
      42);
  EXPECT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 42);
  EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"A3", "B3"}));
  EXPECT_EQ(list->GetItemData(3), 1000);
}

TEST_F(KitList, ItemRecordsAndCallbackTexts) {
  Build({"A", "B"}, 0);
  Kit().SetDisplayTextSource([](std::intptr_t data, int column) { return "cb" + std::to_string(data) + "/" + std::to_string(column); });
  ListItem item;
  item.mask = lvif::kText | lvif::kParam;
  item.item = 0;
  item.text = ListText{{}, true};
  item.param = 7;
  ASSERT_EQ(Kit().InsertItem(item), 0);
  EXPECT_TRUE(Kit().SetItemText(0, 1, ListText{{}, true}));
  EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"cb7/0", "cb7/1"}));
  ListItem read;
  read.mask = lvif::kParam | lvif::kText;
  read.param = -1;
  ASSERT_TRUE(Kit().GetItem(read));
  EXPECT_EQ(read.param, 7);
  EXPECT_EQ(read.text.text, "cb7/0");
  // A hidden cell whose text the owner supplies reads as empty.
  Kit().SetColumnHideable(1, true);
  Kit().ShowColumn(1, false);
  EXPECT_EQ(Kit().GetItemText(0, 1), "");
}

TEST(ListTextBuffer, CopiesWithoutSplittingGbkCharacters) {
  struct Case {
    std::string text;
    std::size_t size;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"abc", 4, "abc"},          {"abc", 3, "ab"},          {"abc", 1, ""},
      {"中文", 5, "中文"},        {"中文", 4, "中"},         {"中文", 3, "中"},
      {"中文", 2, ""},            {"a中", 3, "a"},           {"a中b", 4, "a中"},
      {"", 1, ""},
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(c.size, 'z');
    const int written = controls::CopyTextToBuffer(c.text, buffer);
    const std::string gbk = platform::Utf8ToGbk(c.expected);
    EXPECT_EQ(written, static_cast<int>(gbk.size())) << c.text << " " << c.size;
    EXPECT_EQ(std::string(buffer.data()), gbk) << c.text << " " << c.size;
  }
  EXPECT_EQ(controls::CopyTextToBuffer("abc", {}), 0);
}

TEST(ListSortTint, FollowsTheBackground) {
  struct Case {
    QColor background, tint;
  };
  const std::vector<Case> cases = {
      {QColor(255, 255, 255), QColor(247, 247, 247)}, {QColor(200, 220, 240), QColor(220, 242, 255)},
      {QColor(241, 241, 241), QColor(233, 233, 233)}, {QColor(240, 255, 255), QColor(255, 255, 255)},
      {QColor(0, 0, 0), QColor(0, 0, 0)},             {QColor(231, 232, 10), QColor(254, 255, 11)},
  };
  for (const Case& c : cases) EXPECT_EQ(controls::SortTintColour(c.background), c.tint) << c.background.name().toStdString();
}

TEST_F(KitList, HeaderClicksToggleTheSortColumn) {
  Build({"A", "B", "C"}, 2);
  std::vector<int> clicked;
  QObject::connect(list, &CListCtrlEx::columnClicked, [&](int column) { clicked.push_back(column); });
  std::vector<int> sorts;
  for (int displayed : {0, 0, 0, 2, 2, 1}) {
    Q_EMIT list->header()->sectionClicked(displayed);
    sorts.push_back(Kit().SortColumn());
  }
  EXPECT_EQ(sorts, (std::vector<int>{1, -1, 1, 3, -3, 2}));
  Kit().SetColumnHideable(1, true);
  Kit().ShowColumn(1, false);
  clicked.clear();
  Q_EMIT list->header()->sectionClicked(1);
  EXPECT_EQ(clicked, std::vector<int>{2});
  EXPECT_EQ(Kit().SortColumn(), 3);
}

TEST_F(KitList, HeaderMenuListsColumnsCheckedAndGreyed) {
  Build({"A", "B", "C"}, 1);
  controls::COrvMenu none;
  EXPECT_FALSE(Kit().BuildHeaderMenu(none));
  Kit().SetColumnHideable(1, true);
  Kit().SetColumnHideable(2, true);
  Kit().ShowColumn(2, false);
  controls::COrvMenu menu;
  ASSERT_TRUE(Kit().BuildHeaderMenu(menu));
  ASSERT_EQ(menu.GetMenuItemCount(), 3);
  struct Item {
    const char* text;
    bool checked, greyed;
  };
  const Item items[] = {{"A", true, true}, {"B", true, false}, {"C", false, false}};
  for (int position = 0; position < 3; ++position) {
    std::string text;
    menu.GetMenuString(position, text, controls::mf::kByPosition);
    EXPECT_EQ(text, items[position].text);
    EXPECT_EQ(menu.GetMenuItemID(position), position + 1);
    const int checked = menu.CheckMenuItem(position, controls::mf::kByPosition | (items[position].checked ? controls::mf::kChecked : 0));
    EXPECT_EQ(checked, items[position].checked ? int(controls::mf::kChecked) : 0) << text;
    const int greyed = menu.EnableMenuItem(position, controls::mf::kByPosition | (items[position].greyed ? controls::mf::kGrayed : 0));
    EXPECT_EQ(greyed, items[position].greyed ? int(controls::mf::kGrayed) : 0) << text;
  }
  // Choosing an item toggles its column; other ids do nothing.
  EXPECT_TRUE(Kit().OnCommand(2));
  EXPECT_TRUE(Kit().ColumnState(2)->visible);
  EXPECT_TRUE(Kit().OnCommand(1));
  EXPECT_FALSE(Kit().ColumnState(1)->visible);
  EXPECT_FALSE(Kit().OnCommand(3));
  EXPECT_FALSE(Kit().OnCommand(-1));
}

TEST_F(KitList, SortMarksShowOnTheSortColumnsHeader) {
  Build({"A", "B", "C"}, 1);
  Kit().ShowSortMarks(true, -2);
  EXPECT_TRUE(list->header()->isSortIndicatorShown());
  EXPECT_EQ(list->header()->sortIndicatorSection(), 1);
  EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
  Kit().SetColumnHideable(0, true);
  Kit().ShowColumn(0, false);
  EXPECT_EQ(list->header()->sortIndicatorSection(), 0);
  Kit().ShowSortMarks(false);
  EXPECT_FALSE(list->header()->isSortIndicatorShown());
}

// ---- Saved arrangement ----

std::vector<std::uint8_t> Blob(std::int32_t count, std::int32_t sort, const std::vector<std::array<std::int32_t, 3>>& columns) {
  std::vector<std::uint8_t> blob;
  auto put = [&](std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) blob.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
  };
  put(count);
  put(sort);
  for (const auto& column : columns) {
    blob.push_back(static_cast<std::uint8_t>(column[0]));
    put(column[1]);
    put(column[2]);
  }
  return blob;
}

TEST_F(StateList, SavesFourColumnsAsEightyEightLetters) {
  settings::SetProfileFilePath(testsupport::ProgramFolder() + "Setting/ListState.ini");
  Build({"A", "B", "C", "D"}, 1);
  Kit().SetColumnHideable(2, true);
  Kit().ShowColumn(2, false);
  Kit().SetSortColumn(-2);
  ASSERT_TRUE(Kit().SaveState("列表", "Articles"));
  const std::string path = settings::GetProfileFilePath();
  const auto letters = platform::ReadProfileValue(path, "列表", "Articles0");
  ASSERT_TRUE(letters.has_value());
  EXPECT_EQ(letters->size(), 88u);
  const auto bytes = controls::DecodeProfileBytes(*letters);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, Blob(4, -2, {{1, 60, 0}, {1, 70, 1}, {0, 80, 2}, {1, 90, 3}}));
  EXPECT_TRUE(platform::ReadProfileValue(path, "列表", "Articles-Style0").has_value());

  // The arrangement comes back in a fresh list.
  delete list;
  Build({"A", "B", "C", "D"}, 1);
  Kit().SetColumnHideable(2, true);
  Kit().ShowSortMarks(true);
  ASSERT_TRUE(Kit().RestoreState("列表", "Articles"));
  EXPECT_FALSE(Kit().ColumnState(2)->visible);
  EXPECT_EQ(Kit().ColumnState(2)->savedWidth, 80);
  EXPECT_EQ(Kit().SortColumn(), -2);
  EXPECT_EQ(list->header()->sortIndicatorSection(), 1);
  EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
  Kit().ShowColumn(2, true);
  EXPECT_EQ(list->GetColumnWidth(2), 80);
}

TEST_F(StateList, NotHideableColumnIsSavedShown) {
  Build({"A", "B"}, 1);
  const auto blob = Kit().StateBlob();
  ASSERT_EQ(blob.size(), 26u);
  EXPECT_EQ(blob[8], 1);
  EXPECT_EQ(blob[17], 1);
  // Restoring a blob that says hidden never hides a column that is not hideable.
  EXPECT_TRUE(Kit().ApplyStateBlob(Blob(2, 0, {{0, 50, 0}, {1, 40, 1}})));
  EXPECT_TRUE(Kit().ColumnState(0)->visible);
  EXPECT_EQ(list->GetColumnWidth(0), 50);
}

TEST_F(StateList, BlobsOfOtherShapesChangeNothing) {
  settings::SetProfileFilePath(testsupport::ProgramFolder() + "Setting/ListState2.ini");
  Build({"A", "B", "C", "D"}, 1);
  const std::vector<int> orders = Orders();
  const auto five = Blob(5, 1, {{1, 5, 4}, {1, 5, 3}, {1, 5, 2}, {1, 5, 1}, {1, 5, 0}});
  const std::string path = settings::GetProfileFilePath();
  platform::WriteProfileString(path, "s", "k0", controls::EncodeProfileBytes(five));
  platform::WriteProfileString(path, "s", "k-Style0", "0");
  list->ModifyStyle(0, controls::item_style::kSortAscending);
  EXPECT_TRUE(Kit().RestoreState("s", "k"));
  EXPECT_EQ(Orders(), orders);
  EXPECT_EQ(Kit().SortColumn(), 0);
  EXPECT_EQ(list->GetColumnWidth(0), 60);
  EXPECT_EQ(list->Style() & controls::item_style::kSortAscending, 0u) << "the style entry is still applied";
  // A missing entry restores nothing and says so.
  EXPECT_FALSE(Kit().RestoreState("s", "missing"));
}

TEST_F(StateList, BadBlobsAndLettersAreRefused) {
  Build({"A", "B", "C", "D"}, 1);
  const std::vector<int> orders = Orders();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> blob;
    bool result;
  };
  const std::vector<Case> cases = {
      {"count 2^31", Blob(std::numeric_limits<std::int32_t>::min(), 0, {{1, 5, 0}, {1, 5, 1}, {1, 5, 2}, {1, 5, 3}}), true},
      {"count -1", Blob(-1, 0, {{1, 5, 0}, {1, 5, 1}, {1, 5, 2}, {1, 5, 3}}), true},
      {"sort beyond", Blob(4, 5, {{1, 5, 0}, {1, 5, 1}, {1, 5, 2}, {1, 5, 3}}), false},
      {"sort most negative", Blob(4, std::numeric_limits<std::int32_t>::min(), {{1, 5, 0}, {1, 5, 1}, {1, 5, 2}, {1, 5, 3}}), false},
      {"order = n", Blob(4, 0, {{1, 5, 0}, {1, 5, 1}, {1, 5, 4}, {1, 5, 3}}), false},
      {"order negative", Blob(4, 0, {{1, 5, -1}, {1, 5, 1}, {1, 5, 2}, {1, 5, 3}}), false},
      {"order repeated", Blob(4, 0, {{1, 5, 1}, {1, 5, 1}, {1, 5, 2}, {1, 5, 3}}), false},
      {"empty", {}, true},
      {"head only", Blob(0, 0, {}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kit().ApplyStateBlob(c.blob), c.result) << c.what;
    EXPECT_EQ(Orders(), orders) << c.what;
  }
  // Every prefix of a good blob is refused or ignored without harm.
  const auto good = Blob(4, -1, {{1, 30, 3}, {1, 31, 2}, {1, 32, 1}, {1, 33, 0}});
  for (std::size_t length = 0; length < good.size(); ++length) {
    EXPECT_TRUE(Kit().ApplyStateBlob(std::span(good).first(length))) << length;
    EXPECT_EQ(Orders(), orders) << length;
  }
  EXPECT_TRUE(Kit().ApplyStateBlob(good));
  EXPECT_EQ(Orders(), (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(Kit().SortColumn(), -1);
}

TEST(ListStateLetters, DecodeOnlyPairsOfLettersAToP) {
  struct Case {
    std::string letters;
    std::optional<std::vector<std::uint8_t>> bytes;
  };
  const std::vector<Case> cases = {
      {"", std::vector<std::uint8_t>{}},
      {"A", std::nullopt},
      {"AB", std::vector<std::uint8_t>{0x10}},
      {"PP", std::vector<std::uint8_t>{0xFF}},
      {"BAC", std::nullopt},
      {"AQ", std::nullopt},
      {"@A", std::nullopt},
      {"aa", std::nullopt},
      {"AB\xC0", std::nullopt},
      {"ABPA", std::vector<std::uint8_t>{0x10, 0x0F}},
  };
  for (const Case& c : cases) EXPECT_EQ(controls::DecodeProfileBytes(c.letters), c.bytes) << c.letters;
  // Every byte survives the letters.
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(controls::DecodeProfileBytes(controls::EncodeProfileBytes(all)), all);
  // Letters of every length up to a few blobs decode or refuse, never more than half their length.
  std::string letters;
  for (int length = 0; length < 120; ++length) {
    const auto bytes = controls::DecodeProfileBytes(letters);
    EXPECT_EQ(bytes.has_value(), length % 2 == 0) << length;
    letters.push_back(static_cast<char>('A' + length % 16));
  }
}

}  // namespace

namespace {

// Records what the engine tells an attached owner.
class RecordingSink : public controls::CListEventSink {
 public:
  std::vector<std::string> calls;
  bool keyResult = false;
  bool OnListKeyDown(controls::CListCtrl*, int key) override {
    calls.push_back("key " + std::to_string(key));
    return keyResult;
  }
  void OnListDblClk(controls::CListCtrl*, int, int, int item) override { calls.push_back("dblclk " + std::to_string(item)); }
  void OnListMouseMove(controls::CListCtrl*, int, int) override { calls.push_back("move"); }
  void OnListColumnClick(int column, int sortColumn) override {
    calls.push_back("column " + std::to_string(column) + " sort " + std::to_string(sortColumn));
  }
  void OnListContextMenu(controls::CListCtrl*, QPoint) override { calls.push_back("menu"); }
  void OnListChildNotify(int, int, int) override { calls.push_back("notify"); }
};

TEST_F(KitList, EventSinkHearsClicksAndKeys) {
  Build({"A", "B", "C"}, 2);
  RecordingSink sink;
  Kit().SetEventSink(&sink);
  Q_EMIT list->header()->sectionClicked(2);
  Q_EMIT list->header()->sectionClicked(2);
  EXPECT_FALSE(Kit().OnKeyDown(Qt::Key_Down, false, false));
  sink.keyResult = true;
  EXPECT_TRUE(Kit().OnKeyDown(Qt::Key_Up, false, false));
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"column 2 sort 3", "column 2 sort -3", "key " + std::to_string(Qt::Key_Down),
                                                  "key " + std::to_string(Qt::Key_Up)}));
}

TEST_F(KitList, ExtendedStyleKeepsTheOwnersBits) {
  Build({"A"}, 1);
  namespace ex = controls::lvs_ex;
  struct Case {
    std::uint32_t mask, styles, kept;
  };
  const std::vector<Case> cases = {
      {0, ex::kFullRowSelect | ex::kCheckBoxes, ex::kFullRowSelect | ex::kCheckBoxes},
      {ex::kCheckBoxes, 0, ex::kFullRowSelect},
      {ex::kUnderlineHot, ex::kUnderlineHot | ex::kCheckBoxes, ex::kFullRowSelect | ex::kUnderlineHot},
      {0, 0, 0},
  };
  std::uint32_t previous = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(Kit().SetExtendedStyle(c.mask, c.styles), previous);
    EXPECT_EQ(Kit().GetExtendedStyle(), c.kept);
    previous = c.kept;
  }
}

TEST_F(KitList, TintFollowsTheBackgroundAndTheSortColumn) {
  Build({"A", "B", "C"}, 2);
  list->SetBackColour(QColor(200, 220, 240));
  EXPECT_FALSE(Kit().CellTint(0).has_value());
  Kit().TintSortColumn(true, 2);
  EXPECT_TRUE(Kit().SortColumnTinted());
  EXPECT_EQ(Kit().SortColumn(), 2);
  EXPECT_EQ(Kit().TintColour(), QColor(220, 242, 255));
  const QRect band = Kit().TintBand();
  EXPECT_EQ(band.left(), list->header()->sectionViewportPosition(1));
  EXPECT_EQ(band.width(), list->header()->sectionSize(1));
  // The control paints the cells of this list: only the sort column's cells are tinted.
  EXPECT_EQ(list->topLevelItem(0)->data(1, Qt::BackgroundRole).value<QColor>(), QColor(220, 242, 255));
  EXPECT_FALSE(list->topLevelItem(0)->data(0, Qt::BackgroundRole).isValid());
  list->SetBackColour(QColor(255, 255, 255));
  EXPECT_EQ(Kit().TintColour(), QColor(247, 247, 247));
  // A hidden sort column has no band.
  Kit().SetColumnHideable(1, true);
  Kit().ShowColumn(1, false);
  EXPECT_TRUE(Kit().TintBand().isEmpty());
  Kit().TintSortColumn(false);
  EXPECT_FALSE(Kit().SortColumnTinted());
}

TEST_F(KitList, IconInFirstColumnOnlyForOwnerDrawnLists) {
  Build({"A", "B", "C"}, 3);
  EXPECT_FALSE(Kit().SetIconInFirstColumn(true));
  EXPECT_FALSE(Kit().IconInFirstColumn());
  list->ModifyStyle(0, controls::item_style::kOwnerDrawFixed);
  EXPECT_TRUE(Kit().SetIconInFirstColumn(true));
  // With column 0 moved away from the front, Ctrl and keypad plus size every column.
  const std::array<int, 3> order = {1, 0, 2};
  ASSERT_TRUE(Kit().SetColumnOrderArray(order));
  EXPECT_TRUE(Kit().OnKeyDown(Qt::Key_Control, true, false));
  for (int c = 0; c < 3; ++c) list->SetColumnWidth(c, 3);
  EXPECT_TRUE(Kit().OnKeyDown(Qt::Key_Plus, true, true));
  for (int c = 0; c < 3; ++c) EXPECT_GT(list->GetColumnWidth(c), 3) << c;
  Kit().OnKeyUp(Qt::Key_Control);
  // Back in front, the keys are the control's.
  const std::array<int, 3> front = {0, 1, 2};
  ASSERT_TRUE(Kit().SetColumnOrderArray(front));
  EXPECT_FALSE(Kit().OnKeyDown(Qt::Key_Control, true, false));
  EXPECT_FALSE(Kit().OnKeyDown(Qt::Key_Plus, true, true));
}

TEST_F(KitList, HitTestFindsTheRowsParts) {
  Build({"A", "B"}, 3);
  list->ModifyStyle(0, controls::item_style::kOwnerDrawFixed);
  parent.show();
  const QRect row = list->visualItemRect(list->topLevelItem(1));
  using Part = CListCtrlImpl::HitPart;
  struct Case {
    QPoint at;
    int item;
    Part part;
  };
  const std::vector<Case> cases = {
      {{20, row.center().y()}, 1, Part::OnLabel},
      {{list->header()->sectionViewportPosition(1) + 5, row.center().y()}, 1, Part::OnItem},
      {{20, list->viewport()->height() - 2}, -1, Part::Nowhere},
  };
  for (const Case& c : cases) {
    Part part = Part::OnStateIcon;
    EXPECT_EQ(Kit().HitTest(c.at, part), c.item) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(part, c.part) << c.at.x() << "," << c.at.y();
  }
}

}  // namespace

namespace {

TEST_F(KitList, RowsAddedWhileEveryColumnIsHiddenShowLater) {
  Build({"A", "B"}, 1);
  for (int c : {0, 1}) {
    Kit().SetColumnHideable(c, true);
    Kit().ShowColumn(c, false);
  }
  EXPECT_EQ(list->columnCount(), 0);
  EXPECT_EQ(list->InsertItem(1, "A1"), 1);
  EXPECT_TRUE(list->SetItemText(1, 1, "B1"));
  EXPECT_EQ(Kit().GetItemText(1, 1), "B1");
  Kit().ShowColumn(1, true);
  Kit().ShowColumn(0, true);
  EXPECT_EQ(HeaderTexts(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"A1", "B1"}));
  EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"A0", "B0"}));
}

}  // namespace

namespace {

TEST_F(KitList, SetColumnOrderMovesByTheMoveRule) {
  Build({"A", "B", "C", "D"}, 1);
  struct Case {
    int column, order;
    std::vector<int> orders;
    std::vector<std::string> header;
  };
  const std::vector<Case> cases = {
      {3, 1, {0, 2, 3, 1}, {"A", "D", "B", "C"}},
      {0, 3, {3, 1, 2, 0}, {"D", "B", "C", "A"}},
      {1, 0, {3, 0, 2, 1}, {"B", "D", "C", "A"}},
      {2, 99, {2, 0, 3, 1}, {"B", "D", "A", "C"}},
      {2, -7, {3, 1, 0, 2}, {"C", "B", "D", "A"}},
  };
  for (const Case& c : cases) {
    ListColumn column;
    column.mask = lvcf::kOrder;
    column.order = c.order;
    ASSERT_TRUE(Kit().SetColumn(c.column, column));
    EXPECT_EQ(Orders(), c.orders) << c.column << " to " << c.order;
    EXPECT_EQ(HeaderTexts(), c.header) << c.column << " to " << c.order;
  }
}

}  // namespace
