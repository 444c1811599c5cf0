// The table's columns: where fixed fields go, the field index, column sets of
// "TableColGroup.cfg" and where a choice is kept, the page-file record of the choice, and the
// widths that fill the window.

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>

#include <memory>

#include "grids/controls/CGridColumn.h"
#include "grids/framework/ColumnSets.h"
#include "platform/Archive.h"
#include "platform/PopupMenu.h"
#include "settings/CFontItem.h"
#include "settings/CItemFont.h"
#include "settings/CSysConfig.h"
#include "tests/grids/framework/TableFixture.h"

namespace tabletest {
namespace {

class TableColumnsTest : public TableFixture {
 protected:
  static std::vector<int> Fields(const grids::CZQGridTable& table) {
    std::vector<int> fields;
    for (const auto& column : table.ColumnObjects()) fields.push_back(column->GetFieldId());
    return fields;
  }
};

TEST_F(TableColumnsTest, FixedFieldsTakeTheirPlacesAtTheLeft) {
  const struct {
    std::vector<int> added;
    std::vector<int> order;
  } cases[] = {
      {{10047, 10058}, {10058, 10047}},                  // the code goes before the name
      {{10073, 10047}, {10073, 10047}},                  // the name after the serial number
      {{10058, 10047}, {10058, 10047}},                  // the name after the code
      {{10049, 10073, 10075}, {10073, 10075, 10049}},    // the mark after the serial number
      {{10047, 10075}, {10075, 10047}},                  // the mark at the name's place
      {{10047, 10076, 10058}, {10058, 10047, 10076}},    // the quick buttons after the name
      {{10049, 10047, 11000}, {11000, 10047, 10049}},    // 11000 at the very left
      {{10049, 10051, 10049}, {10049, 10051}},           // a field only once
      {{0, -1, 70000, 10049}, {10049}},                  // no field, no column
  };
  for (const auto& c : cases) {
    grids::CZQGridTable table;
    for (const int f : c.added) table.AddFieldColumn(f);
    EXPECT_EQ(Fields(table), c.order);
  }
}

TEST_F(TableColumnsTest, FixedColumnsAreCountedAsTheirColumnsComeAndGo) {
  grids::CZQGridTable table;
  for (const int f : {10073, 10058, 10047, 10049, 10050}) table.AddFieldColumn(f);
  EXPECT_EQ(table.GetFixedColumnCount(), 3);
  table.DeleteColumnObjects(-1, -1);
  EXPECT_EQ(table.GetColumnObjectCount(), 0);
  EXPECT_EQ(table.GetFixedColumnCount(), 0);
  table.AddFieldColumn(10047);
  table.AddFieldColumn(10058);
  EXPECT_EQ(table.GetFixedColumnCount(), 2);
  // The open and the price columns compare by magnitude when rows are sorted.
  table.AddFieldColumn(10048);
  EXPECT_NE(table.ColumnAt(2)->GetMask() & grids::column_flags::kSortAbsolute, 0);
}

TEST_F(TableColumnsTest, TheFieldIndexKeepsTheFirstColumnOfAField) {
  TestTable& table = MakeTable({10058, 10047, 10049, 10050});
  BuildColumns(table);
  table.ReplaceColumnAt(3, 10051);
  EXPECT_EQ(Fields(table), (std::vector<int>{10058, 10047, 10049, 10051, 10050}));
  EXPECT_EQ(table.GetFieldColumn(10051), 3);
  // Replacing with a field shown elsewhere moves it.
  table.ReplaceColumnAt(0, 10050);
  EXPECT_EQ(Fields(table), (std::vector<int>{10050, 10058, 10047, 10049, 10051}));
  EXPECT_EQ(table.GetFieldColumn(10047), 2);
  table.ReplaceColumnAt(0, 0);
  EXPECT_EQ(table.GetColumnObjectCount(), 5);
}

TEST_F(TableColumnsTest, TheGridsColumnChangesReachTheColumnObjects) {
  TestTable& table = MakeTable({10050, 10058, 10047, 10049, 10051});
  BuildColumns(table);
  ASSERT_EQ(Fields(table), (std::vector<int>{10058, 10047, 10050, 10049, 10051}));
  // A duplicate column of a field: the index keeps the first.
  EXPECT_EQ(table.DuplicateColumn(1, 4, false), 4);
  EXPECT_EQ(table.FindColumnsOfField(10047, nullptr), 2);
  EXPECT_EQ(table.GetFieldColumn(10047), 1);
  EXPECT_EQ(table.GetColumnDescriptor(4)->GetFieldId(), 10047);
  table.DeleteColumn(1, false);
  EXPECT_EQ(table.GetFieldColumn(10047), 3);
  EXPECT_EQ(table.GetColumnCount(), table.GetColumnObjectCount());
  // A field inserted through the grid gets its column object at its place.
  EXPECT_EQ(table.InsertFieldColumn(10053, 1, false), 1);
  EXPECT_EQ(table.GetColumnDescriptor(1)->GetFieldId(), 10053);
  EXPECT_EQ(table.InsertFieldColumn(10053, 1, false), -2);
  EXPECT_EQ(table.GetColumnIndexOfObject(table.ColumnAt(1)), 1);
}

TEST_F(TableColumnsTest, AGridColumnInsertedForAColumnObjectTakesItsHeaderAndCells) {
  TestTable& table = MakeTable({10058, 10047, 10049});
  BuildColumns(table);
  table.SetRowCount(3);
  table.SetCellText(1, 2, "+10.00");
  table.SetFocusCell(2, 2);
  EXPECT_EQ(table.InsertGridColumn(std::make_unique<grids::CGridColumn>(10049), 1, false, nullptr), 1);
  EXPECT_EQ(table.GetFocusCell(), grids::CGridCellId(2, 3));
  EXPECT_EQ(table.GetItemText(1, 1), "+10.00");  // a column of the same field lends its cells
  EXPECT_EQ(table.GetItemText(0, 1), "现价");
  EXPECT_EQ(table.GetColumnObjectCount(), table.GetColumnCount());
  EXPECT_EQ(table.InsertGridColumn(std::make_unique<grids::CGridColumn>(10050), 9, false, nullptr), -1);
  EXPECT_EQ(table.InsertGridColumn(std::make_unique<grids::CGridColumn>(10050), 0, true, nullptr), 0);
  EXPECT_EQ(table.GetColumnCount(), 4);  // the column that followed was replaced
  EXPECT_EQ(table.GetColumnObjectCount(), 4);
}

TEST_F(TableColumnsTest, ASetWithoutChoiceComesFromTheMarket) {
  grids::CZQGridTable table;
  table.SetTableKey("行情");
  const struct {
    foundation::MarketType type;
    std::int32_t kind;
    const char* name;
  } cases[] = {
      {0x4101, 0x100, "期货"}, {0x5100, 0x100, "股票"}, {0x5101, 0x100, "股票"}, {0x5201, 0x100, "期货"},
      {0x2101, 0x100, "港股"}, {0x8101, 0x100, "外汇"}, {0x1104, 0x100, "基金"}, {0x1108, 0x100, "基金"},
      {0x1103, 0x100, "债券"}, {0x1107, 0x100, "债券"}, {0x1101, 0x100, "股票"}, {0x1101, 0x200, "行情"},
      {0x1101, 0x300, "行情"},
  };
  for (const auto& c : cases) {
    settings::CodeRecord market;
    market.code.marketType = c.type;
    market.flags = c.kind;
    table.SetCurrentMarket(market);
    std::string name = "wrong";
    EXPECT_EQ(table.ResolveColumnSetName(name), 0);
    EXPECT_EQ(name, c.name);
  }
  // Without a key nothing is resolved.
  grids::CZQGridTable keyless;
  std::string name = "kept";
  EXPECT_EQ(keyless.ResolveColumnSetName(name), 0);
  EXPECT_EQ(name, "kept");
}

TEST_F(TableColumnsTest, AStoredChoiceWinsAndDefaultCountsAsNone) {
  grids::CZQGridTable table;
  table.SetTableKey("行情");
  settings::CodeRecord market;
  market.code.marketType = 0x4101;
  market.flags = 0x100;
  table.SetCurrentMarket(market);
  platform::WriteProfileString(settings::GetProfileFilePath(), "报表TAB对应的抬头", "行情", "缺省");
  std::string name;
  EXPECT_EQ(table.ResolveColumnSetName(name), 0);
  EXPECT_EQ(name, "期货");
  platform::WriteProfileString(settings::GetProfileFilePath(), "报表TAB对应的抬头", "行情", "我的");
  EXPECT_EQ(table.ResolveColumnSetName(name), 1);
  EXPECT_EQ(name, "我的");
  table.StoreColumnSetName("当前");
  EXPECT_EQ(table.GetColumnSetName(), "当前");
}

TEST_F(TableColumnsTest, ChoosingASetBuildsItsColumnsAndKeepsTheChoice) {
  WriteColumnSets("[股票]\n0=10073\n1=10058\n2=10047\n3=10049\n[期货]\n0=10058\n1=10047\n2=10172\n");
  TestTable& table = MakeTable({});
  table.useSetFile = true;
  table.SetTableKey("行情");
  settings::CodeRecord market;
  market.code.marketType = 0x1101;
  market.flags = 0x100;
  table.SetCurrentMarket(market);
  EXPECT_EQ(table.SetColumnSetName(""), 1);  // resolved by the market
  EXPECT_EQ(Fields(table), (std::vector<int>{10073, 10058, 10047, 10049}));
  EXPECT_EQ(table.GetColumnCount(), 4);
  EXPECT_EQ(table.GetFixedColumnCount(), 3);
  EXPECT_EQ(table.requests, 1);
  EXPECT_EQ(ProfileValue("报表TAB对应的抬头", "行情"), "股票");
  EXPECT_EQ(ProfileValue("1000-报表标签设置", "行情"), "股票");
  EXPECT_EQ(table.SetColumnSetName("期货"), 1);
  EXPECT_EQ(Fields(table), (std::vector<int>{10058, 10047, 10172}));
  EXPECT_EQ(table.GetFixedColumnCount(), 2);
  // A set the file does not have changes nothing.
  EXPECT_EQ(table.SetColumnSetName("没有"), 0);
  EXPECT_EQ(table.GetColumnSetName(), "期货");
  EXPECT_EQ(Fields(table), (std::vector<int>{10058, 10047, 10172}));
  // Inside a page view the profile keeps what it had.
  table.pageView = true;
  EXPECT_EQ(table.SetColumnSetName("股票"), 1);
  EXPECT_EQ(ProfileValue("报表TAB对应的抬头", "行情"), "期货");
}

TEST_F(TableColumnsTest, EntriesThatAreNoFieldAreSkipped) {
  WriteColumnSets("[坏]\n0=0\n1=-1\n2=70000\n3=名称\n4=10047\n5= 10058 \n6=10049;x\n7=\n8=12abc\n");
  EXPECT_EQ(grids::ReadColumnSetFields("坏"), (std::vector<int>{10047, 10058, 10049}));
  EXPECT_TRUE(grids::ReadColumnSetFields("无此").empty());
  EXPECT_TRUE(grids::ReadColumnSetFields("").empty());
  grids::CZQGridTable table;
  EXPECT_EQ(table.AddColumnsOfSet("坏"), 3);
}

TEST_F(TableColumnsTest, ASetIsDescribedByItsFirstThreeCaptions) {
  WriteColumnSets("[长]\n0=10047\n1=10058\n2=10049\n3=10050\n[短]\n0=10047\n1=10058\n[空]\n");
  grids::CZQGridTable table;
  std::string text = "wrong";
  table.DescribeColumnSet(text, "长");
  EXPECT_EQ(text, "名称,代码,现价...");
  table.DescribeColumnSet(text, "短");
  EXPECT_EQ(text, "名称,代码");
  table.DescribeColumnSet(text, "空");
  EXPECT_EQ(text, "");
  table.DescribeColumnSet(text, "无此");
  EXPECT_EQ(text, "");
}

TEST_F(TableColumnsTest, TheSetMenuShowsAtMostTwentySetsWithTheCurrentChecked) {
  std::string file;
  for (int i = 0; i < 23; ++i) file += "[组" + std::to_string(i) + "]\n0=10047\n";
  WriteColumnSets(file);
  grids::CZQGridTable table;
  table.SetTableKey("行情");
  table.StoreColumnSetName("组3");
  QMenu menu;
  table.BuildColumnSetMenu(menu);
  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(actions.size(), 20);
  EXPECT_EQ(platform::CommandIdOf(actions[0]), 27448u);
  EXPECT_EQ(platform::CommandIdOf(actions[19]), 27467u);
  EXPECT_EQ(actions[3]->text(), QStringLiteral("组3:名称"));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(actions[i]->isChecked(), i == 3);
}

TEST_F(TableColumnsTest, ThePageFileKeepsTheChoiceAndRefusesEveryTruncatedRecord) {
  WriteColumnSets("[股票]\n0=10058\n1=10047\n");
  TestTable& table = MakeTable({});
  table.useSetFile = true;
  table.SetTableKey("行情");
  table.StoreColumnSetName("股票");
  platform::Archive out;
  ASSERT_TRUE(table.SerializeColumnSet(out));
  const std::string bytes(reinterpret_cast<const char*>(out.Bytes().data()), out.Bytes().size());

  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    TestTable other;
    other.SetTableKey("原来");
    platform::Archive in(std::string_view(bytes).substr(0, n));
    EXPECT_FALSE(other.SerializeColumnSet(in));
    EXPECT_EQ(other.GetTableKey(), "原来");
    EXPECT_TRUE(other.builtSets.empty());
  }
  TestTable loaded;
  loaded.useSetFile = true;
  platform::Archive in(bytes);
  ASSERT_TRUE(loaded.SerializeColumnSet(in));
  EXPECT_EQ(loaded.GetTableKey(), "行情");
  EXPECT_EQ(loaded.GetColumnSetName(), "股票");
  EXPECT_EQ(Fields(loaded), (std::vector<int>{10058, 10047}));
}

TEST_F(TableColumnsTest, SpareCharactersWidenTheColumnsThatAskedForWidth) {
  using grids::ColumnWidthDemand;
  const std::vector<ColumnWidthDemand> three = {{10049, 6}, {10050, 6}, {10051, 6}};
  const struct {
    std::vector<ColumnWidthDemand> columns;
    int spare;
    bool quick;
    std::vector<int> widths;
  } cases[] = {
      {three, 2, false, {7, 7, 6}},    // one each while they last
      {three, 7, false, {8, 8, 9}},    // two each and the rest to the last
      {three, 6, false, {8, 8, 8}},
      {three, 0, false, {6, 6, 6}},
      {three, -5, false, {6, 6, 6}},   // too narrow: as demanded
      {{{10049, 6}, {10050, 0}, {10051, 6}}, 2, false, {7, -1, 7}},
      {{{10075, 3}, {10076, 3}, {10058, 3}, {10049, 4}}, 8, false, {1, 1, 9, 6}},
      {{{10076, 3}}, 0, true, {6}},
      {{}, 5, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spare);
    EXPECT_EQ(grids::ComputeColumnWidths(c.columns, c.spare, c.quick), c.widths);
  }
}

TEST_F(TableColumnsTest, TheLayoutWritesTheWidthsIntoTheColumnsAndClearsTheDemands) {
  TestTable& table = MakeTable({10058, 10047, 10049, 10050}, 2000, 300);
  BuildColumns(table);
  table.UpdateColumnTextWidth(2, 5);
  EXPECT_EQ(table.ColumnAt(2)->GetWidthOverride(), 6);
  table.UpdateColumnTextWidth(2, 2);
  EXPECT_EQ(table.ColumnAt(2)->GetWidthOverride(), 6);
  table.UpdateColumnTextWidth(0, 3);
  const int before = table.ColumnAt(3)->GetCharWidth();
  table.LayoutColumnWidths();
  EXPECT_EQ(table.ColumnAt(0)->GetCharWidth(), 9);  // the code column
  // A wide window gives spare characters to this grid's column; the field's shared width (seen
  // by every other table of the field) stays at what its text earned.
  EXPECT_EQ(table.ColumnAt(2)->GetCharWidth(), 6);
  EXPECT_EQ(grids::CGridColumn(10049).GetCharWidth(), 6);
  EXPECT_GT(table.GetColumnWidth(2),
            grids::CZQGridCtrl::CharsToPixels(6, grids::CZQGridCtrl::CharWidthOf(table.GetCellFont(1, 2))) + 1);
  EXPECT_EQ(table.ColumnAt(2)->GetWidthOverride(), 0);
  EXPECT_EQ(table.ColumnAt(3)->GetCharWidth(), before);  // no demand, no change
  EXPECT_EQ(table.SetColumnWidthByField(10049, 4, 3, 0), 1);
  EXPECT_EQ(table.GetColumnWidth(2), table.GetCharsCellExtent(1, 2, 4).width() + 3);
  EXPECT_EQ(table.SetColumnWidthByField(10172, 4, 0, 0), -2);
  EXPECT_EQ(table.SetColumnWidthByField(99, 4, 0, 1), 1);  // beyond the columns: the first
}

TEST_F(TableColumnsTest, TheLaidOutColumnsEndInsideTheWindowWhateverTheCellFont) {
  // The cells' font wider than the fixed columns' one, and one as wide: the spare room handed out
  // never pushes the last column past the window's right edge.
  settings::CFontItem& cells = settings::GetSysConfig()->Font(2007);
  std::unique_ptr<settings::CItemFont> saved = std::move(cells.font);
  TestTable& table = MakeTable({10058, 10047, 10048, 10049, 10050, 10051, 10052, 10053}, 900, 300);
  BuildColumns(table);
  for (const int height : {16, 26}) {
    SCOPED_TRACE(height);
    cells.SetItemFont(settings::CSysConfig::MakeFont("System", height, 0));
    for (int col = 1; col < table.GetColumnObjectCount(); ++col) table.UpdateColumnTextWidth(col, 4);
    table.LayoutColumnWidths();
    int used = 0;
    for (int col = 0; col < table.GetColumnCount(); ++col) used += table.GetColumnWidth(col);
    grids::GridRect client;
    table.GetGridClientRect(client);
    EXPECT_LE(used, client.Width());
    EXPECT_GT(used, client.Width() * 3 / 4);  // the room is still handed out
  }
  cells.SetItemFont(std::move(saved));
}

TEST_F(TableColumnsTest, TheTextExportStaysInTheExportFolder) {
  TestTable& table = MakeTable({10058, 10047});
  const struct {
    const char* caption;
    const char* file;
  } cases[] = {
      {"上证A股", "上证A股.TXT"},
      {"../../etc/passwd", "passwd.TXT"},
      {"/tmp/x", "x.TXT"},
      {"a\\b", "b.TXT"},
  };
  for (const auto& c : cases) {
    table.setWindowTitle(QString::fromUtf8(c.caption));
    EXPECT_EQ(table.GetTextExportPath(), table.GetExportDirectory() + c.file) << c.caption;
  }
  for (const char* bad : {"", "..", "dir/"}) {
    table.setWindowTitle(QString::fromUtf8(bad));
    EXPECT_EQ(table.GetTextExportPath(), "") << bad;
    EXPECT_FALSE(table.SaveAsText());
  }
}

}  // namespace
}  // namespace tabletest
