// The numbered lists of the information client: combo and report-list filling, the publishing
// protocol's text answers read into maps and tables, and the contact field checks.

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>

#include "controls/ListCtrl.h"
#include "info/service/ContactChecks.h"
#include "info/service/ZiXunLists.h"
#include "settings/InfoUserRights.h"

namespace info {
namespace {

std::vector<std::string> ComboTexts(const QComboBox& combo) {
  std::vector<std::string> texts;
  for (int i = 0; i < combo.count(); ++i) texts.push_back(combo.itemText(i).toStdString());
  return texts;
}

class ZiXunLists : public ::testing::Test {
 protected:
  void TearDown() override {
    settings::GetInfoUserRights().Reset();
    GetZiXunGradeGlobals() = {};
  }
};

TEST_F(ZiXunLists, ComboFillsInPositionOrderAndSelects) {
  struct Case {
    const char* name;
    ZiXunListMap map;
    bool reversed;
    int position;
    std::string applicable;
    std::vector<std::string> texts;
    std::string selected;
  };
  const ZiXunListMap abc = {{10, {0, "A", 0, ""}}, {20, {1, "B", 0, ""}}, {30, {2, "C", 0, ""}}};
  const Case cases[] = {
      {"a gap at position 2 is skipped", {{5, {3, "D", 0, ""}}, {6, {0, "A", 0, ""}}, {7, {1, "B", 0, ""}}}, false, 1,
       "", {"A", "B", "D"}, "B"},
      {"not reversed, position outside", abc, false, 3, "", {"A", "B", "C"}, ""},
      {"reversed with the given position", abc, true, 0, "", {"C", "B", "A"}, "A"},
      {"reversed, the applicable grade in any case", abc, true, 0, "b\r\n20", {"C", "B", "A"}, "B"},
      {"reversed, an applicable grade nobody has", abc, true, 0, "Z\r\n9", {"C", "B", "A"}, ""},
  };
  for (const Case& c : cases) {
    settings::GetInfoUserRights().applicableRank = c.applicable;
    QComboBox combo;
    EXPECT_EQ(FillComboFromMap(c.map, &combo, c.position, c.reversed), 1) << c.name;
    EXPECT_EQ(ComboTexts(combo), c.texts) << c.name;
    EXPECT_EQ(combo.currentText().toStdString(), c.selected) << c.name;
  }
  QComboBox combo;
  EXPECT_EQ(FillComboFromMap({}, &combo, 0, false), 0) << "an empty map";
  EXPECT_EQ(FillComboFromMap(abc, nullptr, 0, false), 0) << "no combo";
  combo.addItem("old");
  ASSERT_EQ(FillComboFromMap(abc, &combo, 0, false), 1);
  EXPECT_EQ(combo.itemData(2).toULongLong(), 30u) << "the item data is the key";
  EXPECT_EQ(combo.count(), 3) << "the old items go";
}

TEST_F(ZiXunLists, ReportListIsReplacedWhole) {
  controls::CListCtrl list;
  FillReportList(&list, {{"等级", "费用"}, {"A", "1元"}, {"B", "2元"}}, {50, 60}, 1, true);
  ASSERT_EQ(list.GetColumnCount(), 2);
  EXPECT_EQ(list.GetColumnWidth(0), 50);
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetItemText(1, 1), "2元");
  EXPECT_NE(list.GetItemState(1, controls::lvis::kSelected), 0u);
  EXPECT_NE(list.GetExtendedStyle() & controls::lvs_ex::kFullRowSelect, 0u);
  // Again with three columns and no widths: all columns and items replaced, 80 pixels each; a
  // selection equal to the number of data rows selects nothing.
  FillReportList(&list, {{"a", "b", "c"}, {"1", "2", "3"}}, {}, 1, false);
  ASSERT_EQ(list.GetColumnCount(), 3);
  EXPECT_EQ(list.GetColumnWidth(1), 80);
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemText(0, 2), "3");
  EXPECT_EQ(list.GetItemState(0, controls::lvis::kSelected), 0u);
  FillReportList(&list, {{}}, {}, 0, false);
  EXPECT_EQ(list.GetItemCount(), 1) << "no captions: nothing changes";
}

TEST_F(ZiXunLists, ActionTextGivesTheActionLineAndPairs) {
  std::string line;
  std::vector<std::string> names{"old"};
  std::vector<std::string> values{"old"};
  EXPECT_EQ(ParseActionText(std::string("grade=a|x\x02" "b|y\x02", 13), line, names, values), 1);
  EXPECT_EQ(line, "Action=grade\r\n");
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(values, (std::vector<std::string>{"x", "y"}));
  line.clear();
  EXPECT_EQ(ParseActionText("grade=", line, names, values), 0);
  EXPECT_EQ(line, "Action=grade\r\n");
  EXPECT_EQ(ParseActionText("", line, names, values), 0);
}

// A grade record of ten fields: name|min|max|year fee|half-year fee|quarter fee|index|ts|x|agreement.
std::string GradeListRecord(const std::string& name, const std::string& ts) {
  return name + "|1|9|300|200|100|日均资产|" + ts + "|x|第一条\x03第二条";
}

TEST_F(ZiXunLists, GradeListBuildsBothTablesAndDropsTheTop) {
  ZiXunListMap grades;
  ZiXunTextRows a;
  ZiXunTextRows b;
  const std::vector<std::string> keys = {"1", "2", "3"};
  const std::vector<std::string> records = {GradeListRecord("A", "5"), GradeListRecord("B", ""), GradeListRecord("C", "7")};
  ASSERT_EQ(ParseGradeList(grades, a, b, keys, records, false), 1);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0], (std::vector<std::string>{"等级", "指标类型", "最小值"}));
  EXPECT_EQ(a[1], (std::vector<std::string>{"A", "1-9元", "日均资产"}));
  EXPECT_EQ(b[0], (std::vector<std::string>{"等级", "一月", "季度", "半年"}));
  EXPECT_EQ(b[3], (std::vector<std::string>{"C", "100元", "200元", "300元"}));
  EXPECT_EQ(grades.at(1).value, 5);
  EXPECT_EQ(grades.at(1).text, "第一条\r\n第二条");
  EXPECT_EQ(grades.at(2).text, "") << "without field 7 only the position and name";
  EXPECT_EQ(grades.at(3).position, 2);

  struct Drop {
    const char* name;
    std::int32_t current;
    bool dropped;
  };
  for (const Drop& d : {Drop{"the current grade is the highest", 3, false}, Drop{"second highest", 2, false},
                        Drop{"below the two highest", 1, true}, Drop{"not among the keys", 99, true}}) {
    GetZiXunGradeGlobals().currentGrade = d.current;
    ASSERT_EQ(ParseGradeList(grades, a, b, keys, records, true), 1) << d.name;
    EXPECT_EQ(grades.count(3), d.dropped ? 0u : 1u) << d.name;
    EXPECT_EQ(a.size(), d.dropped ? 3u : 4u) << d.name;
    EXPECT_EQ(b.size(), a.size()) << d.name;
  }

  EXPECT_EQ(ParseGradeList(grades, a, b, {"1"}, {"A|1|2|3|4|5|6|7|8"}, false), 0) << "a record of nine fields";
  EXPECT_EQ(ParseGradeList(grades, a, b, {"1", "2"}, {GradeListRecord("A", "1"), "B|1|2"}, false), 0)
      << "a later short record";
  EXPECT_EQ(ParseGradeList(grades, a, b, {"1", "2"}, {GradeListRecord("A", "1")}, false), 0) << "unequal arrays";
  EXPECT_EQ(ParseGradeList(grades, a, b, {}, {}, false), 0);
}

TEST_F(ZiXunLists, ColumnListSkipsHiddenColumns) {
  std::unordered_map<std::uint32_t, std::uint32_t> parents{{99, 99}};
  ZiXunListMap columns;
  ZiXunListMap groups{{7, {0, "kept", 0, ""}}};
  const std::vector<std::string> keys = {"1", "1", "2", "2", "2", "3"};
  const std::vector<std::string> records = {"要闻|11|早报,0|内容", "要闻|12|公告,1|x", "研究|21|晨会||",
                                            "研究|21|again|y",    "研究|22|,0|z",     "short|31"};
  ASSERT_EQ(ParseColumnList(parents, columns, groups, keys, records), 1);
  EXPECT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns.at(11).name, "早报");
  EXPECT_EQ(columns.at(11).value, 1);
  EXPECT_EQ(columns.at(11).text, "内容");
  EXPECT_EQ(columns.count(12), 0u) << "a second part of 1 hides the column";
  EXPECT_EQ(columns.at(21).name, "晨会") << "the first record of a column counts";
  EXPECT_EQ(columns.at(21).value, 0);
  EXPECT_EQ(parents.at(21), 2u);
  EXPECT_EQ(parents.count(99), 0u) << "the parent map is emptied";
  EXPECT_EQ(groups.size(), 3u) << "the group map keeps its entries";
  EXPECT_EQ(groups.at(2).position, 2);
  EXPECT_EQ(ParseColumnList(parents, columns, groups, {"1"}, {}), 0);
}

TEST_F(ZiXunLists, ComboFromListReadsTheKeys) {
  ZiXunListMap map;
  QComboBox combo;
  ASSERT_EQ(FillComboFromList(map, {"4", "2"}, {"甲|x", "乙"}, &combo, false), 1);
  EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"甲", "乙"}));
  EXPECT_EQ(map.at(2).position, 1);
  EXPECT_EQ(FillComboFromList(map, {"4", "x"}, {"甲", "乙"}, &combo, false), 0) << "a key that is no number";
  EXPECT_EQ(FillComboFromList(map, {"4"}, {"甲", "乙"}, &combo, false), 0);
}

TEST(ContactChecks, EmailAndTelephone) {
  struct Mail {
    const char* text;
    int limit;
    bool ok;
  };
  for (const Mail& m : {Mail{"ab@cd.cn", 0, true}, Mail{"ab@cd", 0, false}, Mail{"ab@@cd.cn", 0, false},
                        Mail{"a@b.cn", 0, false}, Mail{"ab@c", 0, false}, Mail{"ab@c.", 0, true}, Mail{"ab@cd.cn", 9, true},
                        Mail{"ab@cd.cn", 8, false}, Mail{"", 0, false}, Mail{"abcd.cn", 0, false},
                        Mail{"ab@cd.cn@x", 0, false}}) {
    EXPECT_EQ(IsEmailAddress(m.text, m.limit), m.ok) << m.text << " " << m.limit;
  }
  struct Phone {
    const char* text;
    int minimum;
    bool prefixOff;
    bool ok;
  };
  for (const Phone& p : {Phone{"138-0013 8000", 11, false, true}, Phone{"16800138000", 11, false, false},
                         Phone{"12800138000", 11, false, false}, Phone{"16800138000", 11, true, true},
                         Phone{"+8613800138000", 7, true, false}, Phone{"+8613800138000", 11, false, false},
                         Phone{"0571-8888a888", 7, true, false}, Phone{"1234", 7, true, false},
                         Phone{"12-3 4", 6, true, true}, Phone{"-------", 7, true, false},
                         Phone{"       ", 0, true, false}, Phone{"", 0, true, false}}) {
    EXPECT_EQ(IsMobileNumber(p.text, p.minimum, p.prefixOff), p.ok) << "'" << p.text << "' " << p.minimum;
  }
}

TEST(InfoUserRecord, ApplicableGradeIsReadWithinBounds) {
  std::string list;
  for (int i = 0; i < 10000; ++i) list += "1|" + std::to_string(i) + "|g" + std::to_string(i) + "\x02";
  list += "3|77|最高";
  std::string name;
  std::string number;
  ASSERT_TRUE(settings::ReadApplicableRank(list, name, number));
  EXPECT_EQ(name, "最高");
  EXPECT_EQ(number, "77");
  name = "kept";
  EXPECT_FALSE(settings::ReadApplicableRank("3|1\x02" "3|1|2|4\x02||", name, number));
  EXPECT_EQ(name, "kept");
  settings::CInfoUserRights rights;
  rights.applicableRank = "高级\r\n12";
  EXPECT_EQ(rights.ApplicableRankName(), "高级");
  EXPECT_EQ(rights.ApplicableRankNo(), 12);
  rights.applicableRank = "only";
  EXPECT_EQ(rights.ApplicableRankNo(), 0);
}

}  // namespace
}  // namespace info
