// The built-in column definitions: 12 groups with 547 entries, built in this order, each entry
// taking the user's values from the column file as it is added.

#include "grids/controls/BuiltinColumns.h"

#include <memory>
#include <string_view>

#include "grids/controls/CColumnProperty.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridItem.h"

namespace grids {
namespace {

constexpr std::int32_t kCentred = 0x27;
constexpr std::int32_t kLeftCell = 0x24;

// The values of one entry; -1 is "usual" (117, 0x26, computed flags, computed header format,
// caption colour item 127), the usual width 8.
struct EntryValues {
  std::int32_t cellFormat = -1;
  std::int32_t headerFormat = -1;
  std::int32_t captionColour = -1;
  std::int8_t width = 8;
  std::int32_t flags = -1;
};

class GroupBuilder {
 public:
  GroupBuilder(std::string_view name, int kind, unsigned buckets, int flags = 0) : m_name(name) {
    std::unique_ptr<CColumnPropertyGroup> group = NewColumnGroup();
    group->InitHashTable(buckets);
    group->SetKind(kind);
    if (flags != 0) group->SetFlags(flags, 0);
    m_group = RegisterColumnGroup(name, std::move(group));
  }

  void Add(FieldId id, const EntryValues& values = {}) {
    m_group->AddProperty(id,
                         std::make_unique<CColumnProperty>(id, -1, values.cellFormat, values.flags, values.headerFormat,
                                                           values.captionColour, values.width),
                         m_name);
  }
  void AddRange(FieldId first, FieldId last, const EntryValues& values = {}) {
    for (int id = first; id <= last; ++id) Add(static_cast<FieldId>(id), values);
  }
  void AddPlain(FieldId id, std::int32_t cellFormat) {
    m_group->AddPropertyPlain(id, std::make_unique<CColumnProperty>(id, -1, cellFormat, -1, -1, -1, 8));
  }

 private:
  std::string_view m_name;
  CColumnPropertyGroup* m_group = nullptr;
};

void BuildQuoteFields() {
  GroupBuilder group("股票行情字段", kGroupOrdinary, 100);
  group.Add(10047, {.cellFormat = kCentred});
  group.Add(10058, {.cellFormat = kCentred});
  group.AddRange(10048, 10057);
  group.AddRange(10059, 10074);
  group.Add(10075, {.captionColour = 2});
  group.Add(10076);
  group.Add(10077, {.captionColour = 2});
  group.AddRange(10078, 10082);
}

void BuildDetailFields() {
  GroupBuilder group("明细表", kGroupOrdinary, 150);
  group.AddRange(11000, 11008);
  group.AddRange(11020, 11028);
  group.AddRange(11040, 11050);
  group.AddRange(11082, 11087, {.width = 9});
  group.Add(11066, {.headerFormat = 2, .width = 9});
  group.Add(11067, {.headerFormat = 2, .width = 9});
  group.Add(11069, {.headerFormat = 2, .width = 11});
  group.Add(11068, {.cellFormat = kCentred, .headerFormat = 0, .width = 25});
  group.Add(11070, {.cellFormat = kCentred, .headerFormat = 2, .width = 25});
  group.AddRange(11095, 11097, {.headerFormat = 2, .width = 9});
  // The field value and field name columns of the right-hand finance table, which sets their cells
  // by field id: as they are, captions their ids. The value column is right-aligned like every
  // number and its cells carry their text (the usual mask).
  group.AddPlain(11081, -1);
  group.AddPlain(11080, kLeftCell);
  group.AddRange(11090, 11094);
}

void BuildExtendedFields() {
  GroupBuilder group("股票扩展行情", kGroupOrdinary, 50);
  group.AddRange(10102, 10127);
  group.AddRange(10128, 10146, {.cellFormat = kCentred});
  SetSubColumns("飘红天数", 10129, {10128, -1});
  SetSubColumns("飘绿天数", 10131, {10130, -1});
  SetSubColumns("增仓天数", 10134, {10133, 10132, -1});
  SetSubColumns("减仓天数", 10137, {10136, 10135, -1});
  SetSubColumns("当日增仓", 10140, {10139, 10138, -1});
  SetSubColumns("3日增仓", 10143, {10142, 10141, -1});
  SetSubColumns("5日增仓", 10146, {10145, 10144, -1});
  group.AddRange(10204, 10215);
  group.AddRange(10216, 10227);
  group.AddRange(10228, 10236);
  SetSubColumns("当日DDE", 10206, {10205, 10204, -1});
  SetSubColumns("中线DDE", 10208, {10207, -1});
  SetSubColumns("DDX飘红天数", 10211, {10210, -1});
  SetSubColumns("主力买卖", 10215, {10214, 10213, 10212, -1});
  SetSubColumns("锐进分类持仓及变动分析", 10227,
                {10226, 10225, 10224, 10223, 10222, 10221, 10220, 10219, 10218, 10217, 10216, -1});
  SetSubColumns("主力挂单（笔）", 10230, {10229, 10228, -1});
  SetSubColumns("主力成交量（手）", 10233, {10232, 10231, -1});
  SetSubColumns("主力成交金额（百万）", 10236, {10235, 10234, -1});
}

void BuildCapitalFields() {
  GroupBuilder group("股本数据", kGroupOrdinary, 20);
  group.AddRange(11151, 11159);
}

void BuildDdeFields() {
  GroupBuilder group("DDE决策系统", kGroupOrdinary, 20);
  for (int id = 11768; id >= 11757; --id) group.Add(static_cast<FieldId>(id));
}

void BuildLevel2Fields() {
  GroupBuilder group("level2", kGroupOrdinary, 50);
  group.AddRange(11779, 11788, {.cellFormat = kCentred});
  group.AddRange(11789, 11808);
}

void BuildFinanceFields() {
  GroupBuilder group("财务数据", kGroupOrdinary, 50);
  group.AddRange(11172, 11199);
}

void BuildFuturesFields() {
  GroupBuilder group("期货行情", kGroupOrdinary, 50);
  group.AddRange(10152, 10161);
  group.AddRange(10170, 10191);
}

void BuildInfoFields() {
  GroupBuilder group("资讯/EMAIL字段", kGroupInfo, 30);
  group.AddRange(11726, 11748);
}

void BuildLinkedFields() {
  GroupBuilder group("联动分析", kGroupOrdinary, 100);
  group.AddRange(11223, 11271);
}

void BuildCustomFields() {
  // Header mask 0x75 with the text attribute "自动" and no value type.
  GroupBuilder group("自定义", kGroupCustom, 200);
  group.AddRange(11324, 11523, {.headerFormat = 0x26, .flags = 0x175});
}

}  // namespace

void BuildBuiltinColumns() {
  BuildQuoteFields();
  BuildDetailFields();
  BuildExtendedFields();
  BuildCapitalFields();
  BuildDdeFields();
  BuildLevel2Fields();
  BuildFinanceFields();
  BuildFuturesFields();
  BuildInfoFields();
  BuildLinkedFields();
  BuildCustomFields();
  // Entries of the internal group are made on demand (FindColumnProperty); it never takes the
  // column file's captions.
  GroupBuilder internal("内部使用", kGroupInternal, 200, kGroupKeepsCaptions);
}

}  // namespace grids
