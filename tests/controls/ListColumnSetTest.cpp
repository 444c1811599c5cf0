#include <gtest/gtest.h>

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidgetItem>

#include <random>

#include "controls/ListColumnSet.h"
#include "controls/ListCtrl.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

namespace list_column_set_test {

using controls::CListColumnSet;
namespace kind = controls::column_kind;

class FixedChoices : public controls::ListLookupSource {
 public:
  std::vector<std::vector<std::string>> Records() const override { return {{"1", "甲"}, {"2", "乙"}}; }
};

// A list of five definitions (ids = positions), the anchor first, showing 0, 1, 2.
CListColumnSet MakeSet() {
  CListColumnSet set;
  set.AddColumn(0, std::nullopt, std::nullopt, 0, 20, 0, -1, std::nullopt);
  set.AddColumn(1, "代码", "code", 0, 60, kind::kEdit, -1, std::nullopt);
  set.AddColumn(2, "名称", std::nullopt, 1, 80, kind::kNumeric | kind::kFixedWidth, -1, "名字");
  set.AddColumn(3, "状态", std::nullopt, 2, 30, kind::kImage | kind::kHeaderFlag20, -1, "状态图");
  set.AddColumn(4, "金额", std::nullopt, 1, 70, kind::kCurrency | kind::kDropDown | kind::kHeaderFlag80, -1,
                std::nullopt);
  set.SetVisibleColumns({0, 1, 2});
  return set;
}

std::string StorePath() { return testsupport::ProgramFolder() + "Setting/Gfx-Column.ini"; }

TEST(ListColumnSet, TheStoreLivesInTheSettingsFolder) {
  const CListColumnSet set;
  EXPECT_EQ(set.StorePath(), StorePath());
}

TEST(ListColumnSet, FindsColumnsAndVisiblePlaces) {
  CListColumnSet set = MakeSet();
  EXPECT_EQ(set.FindColumn(3), 3);
  EXPECT_EQ(set.FindColumn(9), -1);
  EXPECT_EQ(set.VisibleIndexOf(2), 2);
  EXPECT_EQ(set.VisibleIndexOf(3), -1);
  EXPECT_TRUE(set.IsColumnVisible(1));
  EXPECT_FALSE(set.IsColumnVisible(4));
  // A count below 1 empties the order and says so.
  EXPECT_FALSE(set.SetVisibleColumns(0, nullptr));
  EXPECT_TRUE(set.VisibleOrder().empty());
  const int ids[] = {0, 4};
  EXPECT_TRUE(set.SetVisibleColumns(2, ids));
  EXPECT_EQ(set.VisibleOrder(), (std::vector<int>{0, 4}));
}

TEST(ListColumnSet, BindingADropListTurnsAnEditColumnIntoADropList) {
  CListColumnSet set = MakeSet();
  const FixedChoices source;
  ASSERT_TRUE(set.BindDropList(1, &source, 0, 1));
  const controls::ListColumnDef& column = set.Columns()[1];
  EXPECT_NE(column.flags & kind::kDropList, 0u);
  EXPECT_EQ(column.flags & kind::kEdit, 0u);
  EXPECT_EQ(column.lookup, &source);
  EXPECT_EQ(column.lookupKeyField, 0);
  EXPECT_EQ(column.lookupTextField, 1);
  EXPECT_FALSE(set.BindDropList(17, &source, 0, 1));
}

TEST(ListColumnSet, ACopyIsDeepAndKeepsTheBindings) {
  CListColumnSet set = MakeSet();
  const FixedChoices source;
  set.BindDropList(4, &source, 0, 1);
  CListColumnSet copy = set;
  copy.Columns()[1].text = "改了";
  copy.Columns()[4].lookup = nullptr;
  copy.SetVisibleColumns({0});
  EXPECT_EQ(set.Columns()[1].text, "代码");
  EXPECT_EQ(set.Columns()[4].lookup, &source);
  EXPECT_EQ(set.VisibleOrder(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(CListColumnSet(set).Columns()[4].lookup, &source);
}

TEST(ListColumnSet, BuildingColumnsSetsTheMasksAndTheHeader) {
  CListColumnSet set = MakeSet();
  set.SetVisibleColumns({0, 2, 3, 4});
  controls::CListCtrl list;
  list.InsertColumn(0, "旧", 40);
  list.InsertItem(0, "行");
  list.SetItemData(0, 77);
  controls::ReportListMasks masks;
  masks.edit = 0xFFFF0000u;     // cleared
  masks.header20 = 0x80000000u; // only added to
  ASSERT_TRUE(set.InsertColumns(&list, masks));
  ASSERT_EQ(list.GetColumnCount(), 4);
  EXPECT_EQ(list.headerItem()->text(1).toStdString(), "名称");
  EXPECT_EQ(list.GetColumnWidth(1), 80);
  EXPECT_EQ(list.headerItem()->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(list.headerItem()->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(masks.edit, 0u);
  EXPECT_EQ(masks.numeric, 1u << 2);
  EXPECT_EQ(masks.fixedWidth, 1u << 2);
  EXPECT_EQ(masks.image, 1u << 3);
  EXPECT_EQ(masks.header20, 0x80000000u | (1u << 3));
  EXPECT_EQ(masks.currency, 1u << 4);
  EXPECT_EQ(masks.dropDown, 1u << 4);
  EXPECT_EQ(masks.header80, 1u << 4);
  EXPECT_EQ(masks.dropList, 0u);
  // The rows stay with their values; the old cells go.
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemData(0), 77);
  EXPECT_EQ(list.GetItemText(0, 0), "");
}

TEST(ListColumnSet, TheHeaderLayoutComesBackAfterAMoveAndAResize) {
  CListColumnSet set = MakeSet();
  controls::CListCtrl list;
  controls::ReportListMasks masks;
  ASSERT_TRUE(set.InsertColumns(&list, masks));
  list.header()->moveSection(2, 1);  // 名称 before 代码
  list.setColumnWidth(1, 99);        // 代码
  ASSERT_TRUE(set.ReadHeaderLayout(&list));
  EXPECT_EQ(set.VisibleOrder(), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(set.Columns()[1].width, 99);
  EXPECT_EQ(set.Columns()[2].width, 80);
  EXPECT_FALSE(set.ReadHeaderLayout(nullptr));
  EXPECT_FALSE(set.InsertColumns(nullptr, masks));
}

TEST(ListColumnSet, SavingAndLoadingGiveTheSameSet) {
  CListColumnSet saved = MakeSet();
  saved.SetVisibleColumns({0, 3, 1});
  saved.Columns()[3].width = 44;
  saved.Columns()[3].text2 = "第二";
  ASSERT_TRUE(saved.SaveColumns("成交"));
  const std::string file = platform::GbkToUtf8(testsupport::ReadFile(StorePath()));
  EXPECT_NE(file.find("[GfxLists\\成交]"), std::string::npos) << file;
  EXPECT_NE(file.find("DefColId 1=3"), std::string::npos) << file;
  EXPECT_NE(file.find("ColDef_textdt_3=第二"), std::string::npos) << file;

  CListColumnSet loaded = MakeSet();
  loaded.LoadColumns("成交");
  EXPECT_EQ(loaded.VisibleOrder(), (std::vector<int>{0, 3, 1}));
  EXPECT_EQ(loaded.Columns()[3].width, 44);
  EXPECT_EQ(loaded.Columns()[3].text2, "第二");
  EXPECT_EQ(loaded.Columns()[3].descr, "状态图");
  EXPECT_EQ(loaded.Columns()[3].flags, kind::kImage | kind::kHeaderFlag20);
}

TEST(ListColumnSet, ASecondSaveOfAShorterSetLeavesNothingBehind) {
  CListColumnSet set = MakeSet();
  set.SetVisibleColumns({0, 1, 2, 3, 4});
  ASSERT_TRUE(set.SaveColumns("表"));
  set.SetVisibleColumns({0, 1});
  ASSERT_TRUE(set.SaveColumns("表"));
  EXPECT_EQ(platform::ReadProfileString(StorePath(), "GfxLists\\表", "DefColId 4", "none"), "none");
  EXPECT_EQ(platform::ReadProfileInt(StorePath(), "GfxLists\\表", "NumDef", 0), 2);
}

TEST(ListColumnSet, StoredSectionsThatSayLittleKeepWhatTheyDoNotSay) {
  const struct {
    const char* name;
    const char* section;
    std::vector<int> visible;
    int widthOfColumn1;
  } cases[] = {
      {"no section", "", {0, 1, 2}, 60},
      {"NumDef 0", "NumDef=0\n", {0, 1, 2}, 60},
      {"NumDef without DefColId keys", "NumDef=2\nDefNum=2\n", {}, 60},
      {"no DefNum: the order only", "NumDef=2\nDefColId 0=0\nDefColId 1=1\nColDef_id_1=1\nColDef_width_1=5\n", {0, 1}, 60},
      {"DefNum: the attributes too", "NumDef=2\nDefColId 0=0\nDefColId 1=1\nDefNum=2\nColDef_id_1=1\nColDef_width_1=5\n",
       {0, 1}, 5},
      {"negative ids are dropped", "NumDef=3\nDefColId 0=0\nDefColId 1=-4\nDefColId 2=2\n", {0, 2}, 60},
  };
  for (const auto& c : cases) {
    testsupport::WriteFile("Setting/Gfx-Column.ini", platform::Utf8ToGbk(std::string("[GfxLists\\表]\n") + c.section));
    platform::ClearProfileCache();
    CListColumnSet set = MakeSet();
    set.LoadColumns("表");
    EXPECT_EQ(set.VisibleOrder(), c.visible) << c.name;
    EXPECT_EQ(set.Columns()[1].width, c.widthOfColumn1) << c.name;
    controls::CListCtrl list;
    controls::ReportListMasks masks;
    set.InsertColumns(&list, masks);
    EXPECT_EQ(list.GetColumnCount(), static_cast<int>(c.visible.size())) << c.name;
  }
}

TEST(ListColumnSet, DeletingTheStoredColumnsBringsTheDefaultsBack) {
  CListColumnSet set = MakeSet();
  set.SetListName("表");
  set.SetVisibleColumns({0, 4});
  ASSERT_TRUE(set.SaveColumns("表"));
  ASSERT_TRUE(set.SaveColumns("别的"));
  ASSERT_TRUE(set.DeleteStoredColumns());
  CListColumnSet fresh = MakeSet();
  fresh.LoadColumns("表");
  EXPECT_EQ(fresh.VisibleOrder(), (std::vector<int>{0, 1, 2}));
  // Other lists keep theirs.
  fresh.LoadColumns("别的");
  EXPECT_EQ(fresh.VisibleOrder(), (std::vector<int>{0, 4}));
}

TEST(ListColumnSet, AnUnnamedSetIsNeverStored) {
  CListColumnSet set = MakeSet();
  controls::CListCtrl list;
  controls::ReportListMasks masks;
  set.InsertColumns(&list, masks);
  EXPECT_FALSE(set.SaveColumnsIfNamed(&list));
  EXPECT_FALSE(testsupport::FileExists(StorePath()));
  set.SetListName("表");
  list.setColumnWidth(2, 123);
  EXPECT_TRUE(set.SaveColumnsIfNamed(&list));
  EXPECT_EQ(platform::ReadProfileInt(StorePath(), "GfxLists\\表", "ColDef_width_2", 0), 123);
}

// A damaged store must neither hang, crash nor build columns of nothing.
TEST(ListColumnSet, DamagedStoresAreReadWithinBounds) {
  const struct {
    const char* name;
    std::string section;
  } cases[] = {
      {"NumDef 2^31", "NumDef=2147483648\nDefColId 0=1\nDefNum=2147483647\nColDef_id_1=1\nColDef_width_1=9\n"},
      {"NumDef huge negative", "NumDef=-2147483648\nDefColId 0=1\n"},
      {"ids outside the definitions", "NumDef=3\nDefColId 0=7\nDefColId 1=99999\nDefColId 2=1\nDefNum=3\nColDef_id_1=1\n"},
      {"non-numbers", "NumDef=abc\nDefColId 0=x\nDefNum=??\nColDef_id_1=y\nColDef_width_1=z\n"},
      {"repeated ids", "NumDef=4\nDefColId 0=1\nDefColId 1=1\nDefColId 2=1\nDefColId 3=2\n"},
      {"stored id pointing elsewhere", "NumDef=1\nDefColId 0=1\nDefNum=1\nColDef_id_1=40\n"},
  };
  for (const auto& c : cases) {
    testsupport::WriteFile("Setting/Gfx-Column.ini", platform::Utf8ToGbk("[GfxLists\\表]\n" + c.section));
    platform::ClearProfileCache();
    CListColumnSet set = MakeSet();
    set.LoadColumns("表");
    EXPECT_LE(set.VisibleOrder().size(), 32u) << c.name;
    for (int id : set.VisibleOrder()) EXPECT_GE(set.FindColumn(id), 0) << c.name << " id " << id;
    controls::CListCtrl list;
    controls::ReportListMasks masks;
    EXPECT_TRUE(set.InsertColumns(&list, masks)) << c.name;
    EXPECT_EQ(list.GetColumnCount(), static_cast<int>(set.VisibleOrder().size())) << c.name;
  }
  std::mt19937 random(151);
  for (int round = 0; round < 200; ++round) {
    std::string bytes = platform::Utf8ToGbk("[GfxLists\\表]\n");
    const int length = static_cast<int>(random() % 300);
    for (int i = 0; i < length; ++i) bytes += static_cast<char>(random() % 256);
    testsupport::WriteFile("Setting/Gfx-Column.ini", bytes);
    CListColumnSet set = MakeSet();
    set.LoadColumns("表");
    for (int id : set.VisibleOrder()) EXPECT_GE(set.FindColumn(id), 0);
  }
}

}  // namespace list_column_set_test
