// The column-property table: the built-in groups and entries, look-ups by id and by group, the
// entries made on demand, the user's column file read at the build and written whole at the close,
// and damaged column files.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/RunLog.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "platform/Profile.h"
#include "tests/grids/controls/ColumnTableFixture.h"

namespace {

using namespace columntest;
using grids::CColumnProperty;
using grids::FindColumnProperty;
using grids::FieldId;

class ColumnPropertyTableTest : public ColumnTableFixture {};

TEST_F(ColumnPropertyTableTest, BuildsTheTwelveGroupsInOrderWith547Entries) {
  grids::InitColumnPropertyTable();
  const struct {
    const char* name;
    int kind;
    int flags;
    std::size_t entries;
    FieldId first;
    FieldId last;
  } groups[] = {
      {"股票行情字段", 1, 1, 36, 10047, 10082},   {"明细表", 1, 1, 50, 11000, 11094},
      {"股票扩展行情", 1, 1, 78, 10102, 10236},   {"股本数据", 1, 1, 9, 11151, 11159},
      {"DDE决策系统", 1, 1, 12, 11768, 11757},    {"level2", 1, 1, 30, 11779, 11808},
      {"财务数据", 1, 1, 28, 11172, 11199},       {"期货行情", 1, 1, 32, 10152, 10191},
      {"资讯/EMAIL字段", 4, 1, 23, 11726, 11748}, {"联动分析", 1, 1, 49, 11223, 11271},
      {"自定义", 3, 1, 200, 11324, 11523},        {"内部使用", 2, 3, 0, 0, 0},
  };
  const auto& table = grids::GetColumnPropertyTable().Groups();
  ASSERT_EQ(table.size(), std::size(groups));
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(groups[i].name);
    EXPECT_EQ(table[i].name, groups[i].name);
    EXPECT_EQ(table[i].group->GetKind(), groups[i].kind);
    EXPECT_EQ(table[i].group->GetAttributes() >> 16, static_cast<unsigned>(groups[i].flags));
    EXPECT_EQ(table[i].group->GetCount(), groups[i].entries);
    EXPECT_EQ(grids::GetColumnGroupByName(groups[i].name), table[i].group.get());
    if (groups[i].entries == 0) continue;
    // The column-choice order: the group's first and last entry as listed.
    const std::vector<FieldId> order = table[i].group->GetListedIds();
    EXPECT_EQ(order.front(), groups[i].first);
    EXPECT_EQ(order.back(), groups[i].last);
  }
  EXPECT_EQ(EntryCount(), 547u);
}

// One row per entry worth a look: caption, cell mask, cell format, flags, header format, caption
// colour, width; -1 where a value is still unset.
TEST_F(ColumnPropertyTableTest, BuiltInEntriesHaveTheirCaptionsAndExceptions) {
  grids::InitColumnPropertyTable();
  const struct {
    FieldId id;
    const char* caption;
    int cellMask, cellFormat, flags, headerFormat, colour, width;
  } cases[] = {
      {10047, "名称", 117, 0x27, -1, -1, -1, 8},
      {10058, "代码", 117, 0x27, -1, -1, -1, 8},
      {10048, "开盘", 117, 0x26, -1, -1, -1, 8},
      {10075, "雷", 117, 0x26, -1, -1, 2, 8},
      {10076, "10076", 117, 0x26, -1, -1, -1, 8},
      {10077, "10077", 117, 0x26, -1, -1, 2, 8},
      {11068, "内 盘", 117, 0x27, -1, 0, -1, 25},
      {11070, "外 盘", 117, 0x27, -1, 2, -1, 25},
      {11069, "分手比%", 117, 0x26, -1, 2, -1, 11},
      {11066, "成交价", 117, 0x26, -1, 2, -1, 9},
      {11097, "逐笔", 117, 0x26, -1, 2, -1, 9},
      {11082, "成交", 117, 0x26, -1, -1, -1, 9},
      {11087, "卖买5", 117, 0x26, -1, -1, -1, 9},
      {11090, "日期", 117, 0x26, -1, -1, -1, 8},
      {11091, "送股", 117, 0x26, -1, -1, -1, 8},
      // The two columns of the right-hand finance table keep their ids as captions.
      {11080, "11080", 117, 0x24, -1, -1, -1, 8},
      {11081, "11081", 117, 0x26, -1, -1, -1, 8},
      {10126, "10126", 117, 0x26, -1, -1, -1, 8},
      {10128, "买入箭头&-1", 117, 0x27, -1, -1, -1, 8},
      {10204, "DDX&6", 117, 0x26, -1, -1, -1, 8},
      {11779, " ", 117, 0x27, -1, -1, -1, 8},
      {11788, "委托价格", 117, 0x27, -1, -1, -1, 8},
      {11789, "撤单量", 117, 0x26, -1, -1, -1, 8},
      {11801, "23", 117, 0x26, -1, -1, -1, 8},
      {11400, "11400", 117, 0x26, 0x175, 0x26, -1, 8},
      {11757, "当日DDX", 117, 0x26, -1, -1, -1, 8},
      // Not a second "60日DDY": the duplicate caption of the DDE group is mended.
      {11762, "60日DDZ", 117, 0x26, -1, -1, -1, 8},
      {11271, "删除...", 117, 0x26, -1, -1, -1, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const CColumnProperty* entry = FindColumnProperty(c.id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->caption, c.caption);
    EXPECT_EQ(entry->cellMask, c.cellMask);
    EXPECT_EQ(entry->cellFormat, c.cellFormat);
    EXPECT_EQ(entry->flags, c.flags);
    EXPECT_EQ(entry->headerFormat, c.headerFormat);
    EXPECT_EQ(entry->captionColour, c.colour);
    EXPECT_EQ(entry->width, c.width);
    EXPECT_EQ(entry->storedWidth, c.width);
    EXPECT_EQ(grids::GetColumnCaption(c.id), c.caption);
  }
}

TEST_F(ColumnPropertyTableTest, SubColumnGroupsSpanTheirColumns) {
  grids::InitColumnPropertyTable();
  const struct {
    FieldId head;
    const char* caption;
    std::vector<FieldId> subs;
  } cases[] = {
      {10129, "飘红天数", {10128}},
      {10134, "增仓天数", {10133, 10132}},
      {10146, "5日增仓", {10145, 10144}},
      {10208, "中线DDE", {10207}},
      {10227, "锐进分类持仓及变动分析", {10226, 10225, 10224, 10223, 10222, 10221, 10220, 10219, 10218, 10217, 10216}},
      {10236, "主力成交金额（百万）", {10235, 10234}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    const CColumnProperty* head = FindColumnProperty(c.head);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->groupCaption, c.caption);
    std::vector<CColumnProperty*> expected;
    for (FieldId id : c.subs) expected.push_back(FindColumnProperty(id));
    EXPECT_EQ(head->subColumns, expected);
  }
  // A sub-column heads nothing itself; 10209 belongs to no group.
  EXPECT_TRUE(FindColumnProperty(10128)->groupCaption.empty());
  EXPECT_TRUE(FindColumnProperty(10209)->subColumns.empty());

  // A head without entry changes nothing; sub ids without entry are skipped; 0 ends the list.
  grids::SetSubColumns("无头", 10083, {10047, -1});
  EXPECT_FALSE(grids::IsColumnDefined(10083));
  grids::SetSubColumns("组", 10048, {10083, 10049, 0, 10050});
  const CColumnProperty* head = FindColumnProperty(10048);
  EXPECT_EQ(head->groupCaption, "组");
  ASSERT_EQ(head->subColumns.size(), 1u);
  EXPECT_EQ(head->subColumns[0], FindColumnProperty(10049));
}

TEST_F(ColumnPropertyTableTest, LooksIdsUpByRangeAndMakesEntriesOnlyInTheInternalGroup) {
  const struct {
    FieldId id;
    const char* group;
  } ranges[] = {
      {10000, "股票行情字段"}, {10099, "股票行情字段"}, {10100, ""},          {10101, "股票扩展行情"},
      {10150, "股票扩展行情"}, {10151, ""},             {10152, "期货行情"},   {10201, "期货行情"},
      {10202, ""},             {10203, "股票扩展行情"}, {10502, "股票扩展行情"}, {11150, "明细表"},
      {11171, ""},             {11222, ""},             {11323, ""},           {11324, "自定义"},
      {11524, ""},             {11525, "内部使用"},     {11724, "内部使用"},   {11725, ""},
      {11726, "资讯/EMAIL字段"}, {11756, ""},           {11757, "DDE决策系统"}, {11768, "DDE决策系统"},
      {11777, ""},             {11778, "level2"},       {11828, ""},           {11830, "单笔撤单字段"},
      {11845, "累计撤单字段"}, {11860, "买卖队列字段"}, {11861, ""},           {65535, ""},
  };
  for (const auto& r : ranges) EXPECT_EQ(grids::GetColumnGroupName(r.id), r.group) << r.id;

  // Before the build nothing is found, nothing is made.
  EXPECT_EQ(FindColumnProperty(10047), nullptr);
  EXPECT_EQ(FindColumnProperty(11600), nullptr);
  EXPECT_EQ(grids::GetColumnCaption(10047), "无");

  grids::InitColumnPropertyTable();
  // In a group's range without a built-in entry, or in a range no group has: nothing, nothing made.
  for (FieldId id : {FieldId{10083}, FieldId{11830}, FieldId{11100}}) {
    EXPECT_EQ(FindColumnProperty(id), nullptr) << id;
    EXPECT_FALSE(grids::IsColumnDefined(id)) << id;
    EXPECT_EQ(grids::GetColumnCaption(id), "无") << id;
    EXPECT_EQ(grids::GetColumnPropertyFlags(id), nullptr);
    EXPECT_EQ(grids::GetColumnHeaderFormat(id), nullptr);
  }
  EXPECT_EQ(EntryCount(), 547u);

  // The internal group makes a missing entry once, 12 characters wide.
  EXPECT_FALSE(grids::IsColumnDefined(11600));
  CColumnProperty* made = FindColumnProperty(11600);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(grids::IsColumnDefined(11600));
  EXPECT_EQ(made->caption, "11600");
  EXPECT_EQ(made->width, 12);
  EXPECT_EQ(made->cellMask, 117);
  EXPECT_EQ(made->cellFormat, 0x26);
  EXPECT_EQ(FindColumnProperty(11600), made);
  EXPECT_EQ(EntryCount(), 548u);
  EXPECT_EQ(grids::GetColumnPropertyFlags(11600), &made->flags);
  EXPECT_EQ(grids::GetColumnHeaderFormat(11600), &made->headerFormat);
  EXPECT_EQ(grids::GetColumnCellMask(11600), &made->cellMask);
  EXPECT_EQ(grids::GetColumnCellFormat(11600), &made->cellFormat);
}

TEST_F(ColumnPropertyTableTest, DefaultCellWordsAreSeparateAndChangeNoEntry) {
  grids::InitColumnPropertyTable();
  std::int32_t* mask = grids::GetColumnCellMask(10083);
  std::int32_t* format = grids::GetColumnCellFormat(11830);
  ASSERT_NE(mask, format);
  EXPECT_EQ(*mask, 117);
  EXPECT_EQ(*format, 0x26);
  *mask = 1;
  *format = 2;
  // Set anew at the next call; no entry took the values.
  EXPECT_EQ(*grids::GetColumnCellMask(10084), 117);
  EXPECT_EQ(*grids::GetColumnCellFormat(10084), 0x26);
  EXPECT_EQ(FindColumnProperty(10047)->cellMask, 117);
  EXPECT_EQ(grids::GetColumnCellFormat(10047), &FindColumnProperty(10047)->cellFormat);
}

TEST_F(ColumnPropertyTableTest, ASecondBuildChangesNothing) {
  grids::InitColumnPropertyTable();
  CColumnProperty* name = FindColumnProperty(10047);
  name->caption = "改过";
  name->width = 20;
  const std::string before = Dump();
  grids::InitColumnPropertyTable();
  EXPECT_EQ(FindColumnProperty(10047), name);
  EXPECT_EQ(FirstDifference(Dump(), before), "");
}

TEST_F(ColumnPropertyTableTest, GroupsKeepKindFlagsAndOrderAndTheEntriesTheyReplace) {
  std::unique_ptr<grids::CColumnPropertyGroup> group = grids::NewColumnGroup();
  EXPECT_EQ(group->GetAttributes(), 0x10000u);
  EXPECT_EQ(group->GetKind(), 0);
  EXPECT_NE(group->HasFlag(grids::kGroupPersistent), 0);
  group->SetKind(3);
  group->SetFlags(2, 0);
  EXPECT_EQ(group->GetAttributes(), 0x30300u);
  group->SetFlags(4, 1);
  EXPECT_EQ(group->GetAttributes(), 0x60300u);
  EXPECT_EQ(group->HasFlag(grids::kGroupPersistent), 0);
  group->SetKind(0x1FF);
  EXPECT_EQ(group->GetKind(), 0xFF);

  CColumnProperty* first = group->AddPropertyPlain(5, std::make_unique<CColumnProperty>(5, -1, -1, -1, -1, -1, 8));
  group->AddPropertyPlain(7, std::make_unique<CColumnProperty>(7, -1, -1, -1, -1, -1, 8));
  CColumnProperty* second = group->AddPropertyPlain(5, std::make_unique<CColumnProperty>("新", 1, 2, 3, 4, 9));
  EXPECT_EQ(group->Lookup(5), second);
  // The replaced entry is still there for a column that points at it.
  EXPECT_EQ(first->caption, "5");
  EXPECT_EQ(group->GetOrder(), (std::vector<FieldId>{5, 7, 5}));
  EXPECT_EQ(group->GetListedIds(), (std::vector<FieldId>{5, 7}));
  EXPECT_TRUE(group->RemoveKey(7));
  EXPECT_FALSE(group->RemoveKey(7));
  EXPECT_EQ(group->GetListedIds(), (std::vector<FieldId>{5}));

  // The constructor with a caption: no caption colour, -1 for mask and format mean the defaults.
  EXPECT_EQ(second->caption, "新");
  EXPECT_EQ(second->captionColour, -1);
  const CColumnProperty defaults("指标", -1, -1, 0x175, 0x26, 10);
  EXPECT_EQ(defaults.cellMask, 117);
  EXPECT_EQ(defaults.cellFormat, 0x26);
  EXPECT_EQ(defaults.storedWidth, 10);

  // Registration needs a name and a group.
  EXPECT_EQ(grids::RegisterColumnGroup("", grids::NewColumnGroup()), nullptr);
  EXPECT_EQ(grids::RegisterColumnGroup("组", nullptr), nullptr);
  EXPECT_FALSE(grids::GetColumnPropertyTable().IsBuilt());
}

// The user's lines under the built-in sections: a full line gives every value, a shorter one only
// lets the string-table caption stand, the internal group never takes a caption.
TEST_F(ColumnPropertyTableTest, TakesTheUsersValuesFromTheColumnFile) {
  WriteColumnFile(
      "[股票行情字段]\r\n10047=我的名称;117;39;-1;-1;-1;10\r\n10048=别名;1;2;3;4;5\r\n"
      "10049=现价2;100;33;65909;21;4;12;更多;字段\r\n"
      "[内部使用]\r\n11600=自己的;117;38;-1;-1;-1;9\r\n11601=短行;9\r\n"
      "[自定义]\r\n11324=MACD.DIF;117;38;373;38;-1;10\r\n"
      "[level2]\r\n11779=\"  队列 ;117;39;-1;-1;-1;6\"\r\n"
      "[明细表]\r\n11080=字段名;1;1;1;1;1;30\r\n");
  grids::InitColumnPropertyTable();
  const CColumnProperty* name = FindColumnProperty(10047);
  EXPECT_EQ(name->caption, "我的名称");
  EXPECT_EQ(name->cellMask, 117);
  EXPECT_EQ(name->cellFormat, 39);
  EXPECT_EQ(name->flags, -1);
  EXPECT_EQ(name->width, 10);
  EXPECT_EQ(name->storedWidth, 10);

  const CColumnProperty* open = FindColumnProperty(10048);
  EXPECT_EQ(open->caption, "开盘");
  EXPECT_EQ(open->cellMask, 117);
  EXPECT_EQ(open->cellFormat, 0x26);
  EXPECT_EQ(open->width, 8);

  // Pieces after the seventh are ignored.
  const CColumnProperty* price = FindColumnProperty(10049);
  EXPECT_EQ(price->caption, "现价2");
  EXPECT_EQ(price->flags, 65909);
  EXPECT_EQ(price->captionColour, 4);
  EXPECT_EQ(price->width, 12);

  const CColumnProperty* own = FindColumnProperty(11600);
  EXPECT_EQ(own->caption, "11600");
  EXPECT_EQ(own->cellFormat, 38);
  EXPECT_EQ(own->width, 9);
  EXPECT_EQ(own->storedWidth, 9);
  const CColumnProperty* shortLine = FindColumnProperty(11601);
  EXPECT_EQ(shortLine->caption, "11601");
  EXPECT_EQ(shortLine->width, 12);

  const CColumnProperty* custom = FindColumnProperty(11324);
  EXPECT_EQ(custom->caption, "MACD.DIF");
  EXPECT_EQ(custom->flags, 373);
  EXPECT_EQ(custom->width, 10);

  // A quoted value keeps its blanks.
  EXPECT_EQ(FindColumnProperty(11779)->caption, "  队列 ");
  EXPECT_EQ(FindColumnProperty(11779)->width, 6);
  // The finance table's columns never read the file.
  EXPECT_EQ(FindColumnProperty(11080)->caption, "11080");
  EXPECT_EQ(FindColumnProperty(11080)->width, 8);
}

// Every number of a line as the file gives it: blanks before it, text after it, no digits, out of
// range; the width keeps the low 8 bits of its number.
TEST_F(ColumnPropertyTableTest, ReadsTheNumbersOfALineAsTheyStand) {
  const struct {
    const char* piece;
    std::int32_t number;
    std::int8_t width;
  } cases[] = {
      {"12", 12, 12},          {"  12abc", 12, 12},      {"\t-3", -3, -3},
      {"+7", 7, 7},            {"", 0, 0},                {"abc", 0, 0},
      {"-", 0, 0},             {"0x10", 0, 0},            {"300", 300, 44},
      {"255", 255, -1},        {"-129", -129, 127},       {"2147483647", 2147483647, -1},
      {"99999999999", 2147483647, -1},                    {"-99999999999", -2147483647 - 1, 0},
      {"1 2", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.piece);
    CColumnProperty entry(10047, -1, -1, -1, -1, -1, 8);
    const std::string p = c.piece;
    ASSERT_TRUE(grids::ApplyColPropertyLine("甲;" + p + ";" + p + ";" + p + ";" + p + ";" + p + ";" + p, entry, false));
    EXPECT_EQ(entry.caption, "甲");
    EXPECT_EQ(entry.cellMask, c.number);
    EXPECT_EQ(entry.cellFormat, c.number);
    EXPECT_EQ(entry.flags, c.number);
    EXPECT_EQ(entry.headerFormat, c.number);
    EXPECT_EQ(entry.captionColour, c.number);
    EXPECT_EQ(entry.width, c.width);
    EXPECT_EQ(entry.storedWidth, c.width);
  }
  CColumnProperty entry(10047, -1, -1, -1, -1, -1, 8);
  EXPECT_FALSE(grids::ApplyColPropertyLine("乙;1;2;3;4;5", entry, false));
  EXPECT_TRUE(grids::ApplyColPropertyLine("乙;1;2;3;4;5;6", entry, true));
  EXPECT_EQ(entry.caption, "10047");
  EXPECT_EQ(entry.width, 6);
}

TEST_F(ColumnPropertyTableTest, WritesOneLineWholeAndKeepsTheFilesOtherLines) {
  WriteColumnFile("; 用户的说明\r\n[其他]\r\n甲=1\r\n[股票行情字段]\r\n10048=开盘;117;38;-1;-1;-1;8\r\n");
  grids::InitColumnPropertyTable();
  CColumnProperty* name = FindColumnProperty(10047);
  name->width = -3;
  EXPECT_TRUE(grids::WriteColProperty(10047));
  EXPECT_EQ(name->storedWidth, -3);
  EXPECT_EQ(platform::ReadProfileString(ColumnFilePath(), "股票行情字段", "10047", ""), "名称;117;39;-1;-1;-1;-3");
  const std::string file = ReadColumnFile();
  EXPECT_NE(file.find("; 用户的说明\r\n[其他]\r\n甲=1\r\n"), std::string::npos) << file;
  // A later look-up of the build reads what was written.
  EXPECT_EQ(grids::ReadColPropertyValue(10047, "股票行情字段"), "名称;117;39;-1;-1;-1;-3");

  // An entry, a section and a file of the caller's.
  CColumnProperty custom("自己的", -1, -1, 0x175, 0x26, 10);
  const std::string other = testsupport::ProgramFolder() + "Setting/Other.cfg";
  EXPECT_TRUE(grids::WriteColProperty(11400, &custom, "自定义", other));
  EXPECT_EQ(platform::ReadProfileString(other, "自定义", "11400", ""), "自己的;117;38;373;38;-1;10");
  EXPECT_FALSE(grids::ReadColPropertyValue(11400, "自定义").has_value());
  // No entry, or no section for it: nothing is written.
  EXPECT_FALSE(grids::WriteColProperty(10083));
  CColumnProperty lost(1, -1, -1, -1, -1, -1, 8);
  EXPECT_FALSE(grids::WriteColProperty(1, &lost));
}

// A caption with ";" or a line break would split or end its line: the line reads back whole.
TEST_F(ColumnPropertyTableTest, CaptionsThatWouldBreakTheirLineReadBackWhole) {
  grids::InitColumnPropertyTable();
  FindColumnProperty(10047)->caption = "名;称";
  FindColumnProperty(10048)->caption = "开\r\n盘";
  FindColumnProperty(10049)->caption = " 现价";
  FindColumnProperty(10049)->width = 11;
  grids::DestroyColumnPropertyTable();
  grids::InitColumnPropertyTable();
  EXPECT_EQ(FindColumnProperty(10047)->caption, "名；称");
  EXPECT_EQ(FindColumnProperty(10047)->cellFormat, 0x27);
  EXPECT_EQ(FindColumnProperty(10048)->caption, "开  盘");
  EXPECT_EQ(FindColumnProperty(10049)->caption, " 现价");
  EXPECT_EQ(FindColumnProperty(10049)->width, 11);
}

// The close writes every entry of the persistent groups; the next build is the same table.
TEST_F(ColumnPropertyTableTest, TheCloseWritesEveryEntryAndTheNextBuildIsTheSame) {
  grids::InitColumnPropertyTable();
  FindColumnProperty(10047)->width = 14;
  FindColumnProperty(11400)->caption = "MACD";
  FindColumnProperty(11650);
  // Saving keeps the table; the stored width becomes the width.
  EXPECT_EQ(FindColumnProperty(10047)->storedWidth, 8);
  ASSERT_TRUE(grids::SaveColumnPropertyTable());
  EXPECT_EQ(FindColumnProperty(10047)->storedWidth, 14);
  const std::string built = Dump();
  grids::DestroyColumnPropertyTable();
  EXPECT_FALSE(grids::GetColumnPropertyTable().IsBuilt());
  EXPECT_EQ(FindColumnProperty(10047), nullptr);

  std::size_t keys = 0;
  for (const std::string& section : platform::ReadProfileSectionNames(ColumnFilePath())) {
    keys += platform::ReadProfileKeyNames(ColumnFilePath(), section).size();
  }
  EXPECT_EQ(keys, 548u);
  EXPECT_EQ(platform::ReadProfileString(ColumnFilePath(), "DDE决策系统", "11757", ""), "当日DDX;117;38;-1;-1;-1;8");
  EXPECT_EQ(platform::ReadProfileString(ColumnFilePath(), "自定义", "11400", ""), "MACD;117;38;373;38;-1;8");
  EXPECT_EQ(platform::ReadProfileString(ColumnFilePath(), "level2", "11779", ""), " ;117;39;-1;-1;-1;8");

  grids::InitColumnPropertyTable();
  FindColumnProperty(11650);
  EXPECT_EQ(FirstDifference(Dump(), built), "");
}

TEST_F(ColumnPropertyTableTest, RemovingACustomColumnDeletesItsLine) {
  grids::InitColumnPropertyTable();
  ASSERT_TRUE(grids::SaveColumnPropertyTable());
  CColumnProperty* entry = FindColumnProperty(11324);
  ASSERT_NE(entry, nullptr);
  grids::RemoveColumnProperty(11324);
  EXPECT_EQ(FindColumnProperty(11324), nullptr);
  EXPECT_FALSE(grids::IsColumnDefined(11324));
  EXPECT_FALSE(platform::ReadProfileValue(ColumnFilePath(), "自定义", "11324").has_value());
  EXPECT_TRUE(platform::ReadProfileValue(ColumnFilePath(), "自定义", "11325").has_value());
  // A column that still points at the entry reads it safely.
  EXPECT_EQ(entry->caption, "11324");
  // It stays in the group's order, which lists skip.
  const grids::CColumnPropertyGroup* custom = grids::GetColumnGroupByName("自定义");
  EXPECT_EQ(custom->GetOrder().front(), 11324);
  EXPECT_EQ(custom->GetListedIds().front(), 11325);
  // Ids without an entry, or without a group: nothing happens.
  grids::RemoveColumnProperty(10083);
  grids::RemoveColumnProperty(11830);
  EXPECT_EQ(EntryCount(), 546u);
}

TEST_F(ColumnPropertyTableTest, AColumnFileThatCannotBeWrittenIsNamedInTheRunLog) {
  grids::InitColumnPropertyTable();
  // A folder where the file should be.
  testsupport::WriteFile("Setting/ColProperty.cfg/x", "");
  EXPECT_FALSE(grids::SaveColumnPropertyTable());
  grids::DestroyColumnPropertyTable();
  const std::string log = platform::GbkToUtf8(testsupport::ReadFile(testsupport::ProgramFolder() + "Setting/runlog.dat"));
  EXPECT_NE(log.find("列属性文件 " + ColumnFilePath() + " 未能写入"), std::string::npos) << log;
}

// A column file cut anywhere: lines read whole give their values, lines cut off or missing leave
// the built-in values, and the table always has its 547 entries.
TEST_F(ColumnPropertyTableTest, AColumnFileCutAnywhereGivesBuiltInValuesOrTheLinesFields) {
  const std::string file =
      "[股票行情字段]\r\n10047=甲;117;39;-1;-1;-1;20\r\n10058=乙;117;39;-1;-1;-1;21\r\n"
      "[明细表]\r\n11068=丙;117;39;-1;0;-1;22\r\n[自定义]\r\n11324=丁;117;38;373;38;-1;23\r\n";
  const std::string gbk = platform::Utf8ToGbk(file);
  const struct {
    FieldId id;
    const char* caption;
    int width;
  } lines[] = {{10047, "甲", 20}, {10058, "乙", 21}, {11068, "丙", 22}, {11324, "丁", 23}};
  const CColumnProperty builtIns[] = {{10047, -1, 0x27, -1, -1, -1, 8},
                                      {10058, -1, 0x27, -1, -1, -1, 8},
                                      {11068, -1, 0x27, -1, 0, -1, 25},
                                      {11324, -1, -1, 0x175, 0x26, -1, 8}};
  for (std::size_t cut = 0; cut <= gbk.size(); ++cut) {
    SCOPED_TRACE(cut);
    testsupport::WriteFile("Setting/ColProperty.cfg", gbk.substr(0, cut));
    grids::InitColumnPropertyTable();
    ASSERT_EQ(EntryCount(), 547u);
    for (std::size_t i = 0; i < std::size(lines); ++i) {
      const CColumnProperty* entry = FindColumnProperty(lines[i].id);
      const std::string whole = platform::Utf8ToGbk(std::to_string(lines[i].id) + "=" + lines[i].caption);
      const std::size_t at = gbk.find(whole);
      const std::size_t end = gbk.find("\r\n", at);
      if (cut >= end) {
        EXPECT_EQ(entry->caption, lines[i].caption);
        EXPECT_EQ(entry->width, lines[i].width);
      } else if (cut < gbk.rfind(";", end)) {
        // Fewer than seven pieces (or none): the built-in values.
        const CColumnProperty& builtIn = builtIns[i];
        EXPECT_EQ(entry->cellFormat, builtIn.cellFormat);
        EXPECT_EQ(entry->headerFormat, builtIn.headerFormat);
        EXPECT_EQ(entry->flags, builtIn.flags);
        EXPECT_EQ(entry->width, builtIn.width);
      }
    }
    grids::GetColumnPropertyTable().Clear();
    grids::FreeRetiredColumnEntries();
  }
}

// Lines of a megabyte, numbers far out of range and bytes that are not text still build the table.
TEST_F(ColumnPropertyTableTest, HugeAndMalformedLinesStillBuildTheTable) {
  std::string file = "[股票行情字段]\r\n10047=" + std::string(1 << 20, 'x') + ";1;2;3;4;5;6\r\n";
  file += "10048=;;;;;;\r\n10049=a;99999999999999999999;-99999999999999999999;1e9;0x7fffffff;-0;1000\r\n";
  file += "10050=\xff\xfe;1;1;1;1;1;1\r\n[";
  testsupport::WriteFile("Setting/ColProperty.cfg", platform::Utf8ToGbk(file.substr(0, 30)) + file.substr(30));
  grids::InitColumnPropertyTable();
  EXPECT_EQ(EntryCount(), 547u);
  EXPECT_EQ(FindColumnProperty(10047)->caption.size(), std::size_t{1} << 20);
  EXPECT_EQ(FindColumnProperty(10047)->width, 6);
  const CColumnProperty* empty = FindColumnProperty(10048);
  EXPECT_EQ(empty->caption, "");
  EXPECT_EQ(empty->cellMask, 0);
  EXPECT_EQ(empty->width, 0);
  const CColumnProperty* big = FindColumnProperty(10049);
  EXPECT_EQ(big->cellMask, 2147483647);
  EXPECT_EQ(big->cellFormat, -2147483647 - 1);
  EXPECT_EQ(big->flags, 1);
  EXPECT_EQ(big->headerFormat, 0);
  EXPECT_EQ(big->width, static_cast<std::int8_t>(1000 & 0xFF));
  EXPECT_FALSE(FindColumnProperty(10050)->caption.empty());
}

TEST_F(ColumnPropertyTableTest, TheStringTableHoldsTheColumnCaptions) {
  EXPECT_EQ(settings::LoadProgramString(10047), "名称");
  EXPECT_EQ(settings::LoadProgramString(11068), "内 盘");
  EXPECT_EQ(settings::LoadProgramString(11779), " ");
  EXPECT_EQ(settings::LoadProgramString(10128), "买入箭头&-1");
  EXPECT_FALSE(settings::LoadProgramString(10076).has_value());
  EXPECT_FALSE(settings::LoadProgramString(11400).has_value());
  EXPECT_EQ(settings::LoadStringText(10047), "名称");
}

}  // namespace
