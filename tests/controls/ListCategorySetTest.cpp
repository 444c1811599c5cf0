#include <gtest/gtest.h>

#include "controls/ListCategorySet.h"
#include "controls/ListCtrl.h"

namespace list_category_set_test {

using controls::CListCategorySet;
using controls::ListRowValue;

// A list whose rows carry the values 100, 101, ...; a row's key is its value's last digit.
void FillList(controls::CListCtrl& list, int rows) {
  list.DeleteAllItems();
  for (int i = 0; i < rows; ++i) {
    list.InsertItem(i, "行" + std::to_string(i));
    list.SetItemData(i, 100 + i);
  }
}

// Files each row under the text of its last digit being even or odd.
void ByParity(void*, CListCategorySet& set, ListRowValue* row) {
  const std::string key = (*row % 2 == 0) ? "偶" : "奇";
  int position = set.FindTextCategory(key);
  if (position < 0) position = set.AddTextCategory(key + "数", key);
  set.AddToCategory(position, *row);
}

std::vector<ListRowValue> Values(const controls::CListCtrl& list) {
  std::vector<ListRowValue> values;
  for (int row = 0; row < list.GetItemCount(); ++row) values.push_back(list.GetItemData(row));
  return values;
}

TEST(ListCategorySet, HeaderRowsShowTheNameAndTheCount) {
  controls::ListCategory category;
  category.name = "奇数";
  const struct {
    int count;
    const char* text;
  } cases[] = {{0, "分类: 奇数 (0 项)"}, {1, "分类: 奇数 (1 项)"}, {2, "分类: 奇数 (2 项)"}};
  for (const auto& c : cases) {
    category.count = c.count;
    EXPECT_EQ(CListCategorySet::HeaderText(category), c.text);
  }
}

TEST(ListCategorySet, RangesIncludeTheirStartAndExcludeTheirEnd) {
  CListCategorySet set;
  const int time = set.AddTimeCategory("上午", 1000, 2000);
  const int number = set.AddNumberCategory("小", 0, 10);
  const int text = set.AddTextCategory("甲", "A");
  const struct {
    std::int64_t time;
    int expected;
  } times[] = {{999, -1}, {1000, time}, {1999, time}, {2000, -1}};
  for (const auto& c : times) EXPECT_EQ(set.FindTimeCategory(c.time), c.expected) << c.time;
  const struct {
    double value;
    int expected;
  } numbers[] = {{-0.5, -1}, {0, number}, {9.99, number}, {10, -1}};
  for (const auto& c : numbers) EXPECT_EQ(set.FindNumberCategory(c.value), c.expected) << c.value;
  EXPECT_EQ(set.FindTextCategory("A"), text);
  EXPECT_EQ(set.FindTextCategory("a"), -1);
  // Each kind finds only its own.
  EXPECT_EQ(set.FindTextCategory("上午"), -1);
}

TEST(ListCategorySet, BuildingShowsOneCollapsedHeaderPerCategory) {
  controls::CListCtrl list;
  FillList(list, 5);
  CListCategorySet set;
  set.SetRowCallback(&ByParity);
  set.BuildCategories(list);
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetItemText(0, 0), "分类: 偶数 (3 项)");
  EXPECT_EQ(list.GetItemText(1, 0), "分类: 奇数 (2 项)");
  EXPECT_EQ(set.CategoryOf(list.GetItemData(0)), 0);
  EXPECT_EQ(set.CategoryOf(list.GetItemData(1)), 1);
  EXPECT_EQ(set.CategoryOf(100), -1);
}

TEST(ListCategorySet, TheBulkCallbackSeesRowNumbers) {
  controls::CListCtrl list;
  FillList(list, 3);
  CListCategorySet set;
  std::vector<ListRowValue> seen;
  int user = 0;
  set.SetUserValue(&user);
  set.SetBulkCallback([&seen, &user](void* value, CListCategorySet& s) {
    EXPECT_EQ(value, &user);
    seen = s.RowValues();
    const int all = s.AddTextCategory("全部", "*");
    for (ListRowValue row : seen) s.AddToCategory(all, row);
  });
  set.BuildCategories(list);
  EXPECT_EQ(seen, (std::vector<ListRowValue>{0, 1, 2}));
  EXPECT_EQ(list.GetItemText(0, 0), "分类: 全部 (3 项)");
}

TEST(ListCategorySet, WithoutCallbacksNoRowIsFiledAndTheListIsEmpty) {
  controls::CListCtrl list;
  FillList(list, 4);
  CListCategorySet set;
  set.BuildCategories(list);
  EXPECT_EQ(list.GetItemCount(), 0);
  set.RestoreRows(list);
  EXPECT_EQ(Values(list), (std::vector<ListRowValue>{100, 101, 102, 103}));
}

TEST(ListCategorySet, ExpandingAndCollapsingShowAndHideTheRows) {
  controls::CListCtrl list;
  FillList(list, 5);
  CListCategorySet set;
  set.SetRowCallback(&ByParity);
  set.BuildCategories(list);
  const ListRowValue even = list.GetItemData(0);
  const ListRowValue odd = list.GetItemData(1);
  set.ExpandCategory(0, 0, list);
  EXPECT_EQ(Values(list), (std::vector<ListRowValue>{even, 100, 102, 104, odd}));
  set.ExpandCategory(1, 4, list);
  EXPECT_EQ(Values(list), (std::vector<ListRowValue>{even, 100, 102, 104, odd, 101, 103}));
  set.CollapseCategory(0, list);
  EXPECT_EQ(Values(list), (std::vector<ListRowValue>{even, odd, 101, 103}));
  // The last category's rows run to the end of the list.
  set.CollapseCategory(1, list);
  EXPECT_EQ(Values(list), (std::vector<ListRowValue>{even, odd}));
}

TEST(ListCategorySet, RowsAddedLaterAreCountedAndFindTheirHeadersAfterTheArrayMoves) {
  controls::CListCtrl list;
  FillList(list, 2);
  CListCategorySet set;
  set.SetRowCallback([](void*, CListCategorySet& s, ListRowValue* row) {
    // Every row of a new hundred makes a category of its own: the array grows and moves.
    const std::string key = std::to_string(*row / 100);
    int position = s.FindTextCategory(key);
    if (position < 0) position = s.AddTextCategory("第" + key + "组", key);
    s.AddToCategory(position, *row);
  });
  set.BuildCategories(list);
  ASSERT_EQ(list.GetItemCount(), 1);
  set.Categories()[0].expanded = true;
  set.FillCategories(list);
  ASSERT_EQ(list.GetItemCount(), 3);

  // Into the expanded category: shown right below its header, the header counts it.
  EXPECT_EQ(set.AddCategorizedRow(list, 150), 1);
  EXPECT_EQ(list.GetItemText(0, 0), "分类: 第1组 (3 项)");
  // New categories, each a new header at the end, collapsed; the old header follows its record.
  for (ListRowValue value : {200, 300, 400, 500, 600, 700, 800, 900}) {
    EXPECT_EQ(set.AddCategorizedRow(list, value), -1) << value;
    EXPECT_EQ(set.CategoryOf(list.GetItemData(0)), 0) << value;
  }
  EXPECT_EQ(set.AddCategorizedRow(list, 210), -1);
  // The first header with its three rows, then the eight new headers in order.
  ASSERT_EQ(list.GetItemCount(), 4 + 8);
  EXPECT_EQ(set.CategoryOf(list.GetItemData(4)), 1);
  EXPECT_EQ(list.GetItemText(4, 0), "分类: 第2组 (2 项)");
  EXPECT_EQ(set.CategoryOf(list.GetItemData(5)), 2);
  for (int row = 4; row < list.GetItemCount(); ++row) EXPECT_GE(set.CategoryOf(list.GetItemData(row)), 0) << row;

  set.RestoreRows(list);
  EXPECT_EQ(Values(list), (std::vector<ListRowValue>{100, 101, 150, 200, 300, 400, 500, 600, 700, 800, 900, 210}));
  for (const auto& category : set.Categories()) EXPECT_EQ(category.count, 0);
}

}  // namespace list_category_set_test
