#include "formula/compiler/BuiltinRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "formula/compiler/CFunExpresion.h"
#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/SeriesBuffer.h"
#include "tests/support/TestFolder.h"

namespace formula {
namespace {

FormulaValue* CloseBody(FormulaValue* result, CExpression*, FormulaArgList*, SeriesBuffer*, std::int32_t*) {
  result->SetValue(10.5);
  return result;
}

FormulaValue* FailingBody(FormulaValue* result, CExpression*, FormulaArgList* args, SeriesBuffer*,
                          std::int32_t* status) {
  if (args == nullptr) *status = kBodyStatusFailed;
  return result;
}

class BuiltinRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinBody("CLOSE", &CloseBody);
    RegisterBuiltinBody("exist", &FailingBody);
    m_registry.Fill();
  }

  CFunExpresion* Entry(const std::string& name) {
    CFunExpresion* entry = m_registry.Find(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry;
  }

  BuiltinRegistry m_registry;
};

TEST_F(BuiltinRegistryTest, HoldsEveryNameWithItsCategory) {
  EXPECT_EQ(m_registry.GetCount(), 307);
  EXPECT_EQ(m_registry.Ordered().size(), 307u);
  std::map<std::int32_t, int> perCategory;
  for (const auto& [name, object] : m_registry.Entries()) {
    const auto* entry = dynamic_cast<const CFunExpresion*>(object);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->GetName(), name);
    EXPECT_NE(entry->HasStyle(kValueStyleBuiltin), 0u) << name;
    ++perCategory[entry->GetKind()];
  }
  // Category 14 lists 25 registrations for 24 names: STKINBLOCK is registered twice.
  const std::map<std::int32_t, int> expected = {
      {0, 51}, {1, 21}, {4, 14},  {5, 23},  {6, 8},  {7, 17},  {8, 8},  {9, 8},  {11, 19},
      {12, 8}, {13, 3}, {14, 24}, {17, 29}, {20, 18}, {21, 3}, {23, 21}, {25, 6}, {26, 26},
  };
  EXPECT_EQ(perCategory, expected);
}

TEST_F(BuiltinRegistryTest, EntriesAsRegistered) {
  struct Case {
    const char* name;
    std::int32_t paramCount;
    std::uint16_t id;
    std::int32_t kind;
  };
  const Case cases[] = {
      {"NETVALUE", 0, 65535, 0}, {"C", 0, 210, 1},        {"CLOSE", 0, 210, 1},     {"ASKPRICE", 1, 205, 1},
      {"SECOND", 0, 0, 4},       {"DMA", 2, 240, 5},      {"SMA", 3, 248, 5},       {"TR", 0, 0, 5},
      {"IF", 3, 256, 6},         {"RANGE", 3, 0, 6},      {"LN", 1, 283, 7},        {"ROUND", 1, 0, 7},
      {"SGN", 1, 274, 8},        {"VARP", 2, 301, 9},     {"ZIG", 2, 313, 11},      {"ZIGA", 2, 65535, 11},
      {"INDEXV", 0, 323, 12},    {"DYNAINFO", 1, 329, 13}, {"STRMID", 3, 0, 14},    {"STICK", 0, 358, 17},
      {"DRAWLINE", 5, 395, 17},  {"DASHDOTDO", 0, 0, 17}, {"RGB", 3, 383, 20},      {"ALIGN", 0, 0, 20},
      {"UBOUND", 1, 0, 21},      {"FILTER", 2, 0, 23},    {"NOTMAXMIN", 0, 372, 25}, {"DASHDOTDOT", 0, 388, 25},
      {"STROUT", 1, 65535, 26},  {"OKLINE", 1, 65535, 26}, {"NULL", 0, 65535, 26},  {"CM", 6, 65535, 0},
      {"WMA", 2, 0, 0},          {"KAVEN", 4, 65535, 0},  {"EXPLAINEX", 5, 65535, 0},
  };
  for (const Case& c : cases) {
    const CFunExpresion* entry = Entry(c.name);
    if (entry == nullptr) continue;
    EXPECT_EQ(entry->GetParamCount(), c.paramCount) << c.name;
    EXPECT_EQ(entry->GetId(), c.id) << c.name;
    EXPECT_EQ(entry->GetKind(), c.kind) << c.name;
  }
  EXPECT_NE(m_registry.Find("okline"), nullptr);  // found in any letter case
  EXPECT_EQ(m_registry.Find("MACD"), nullptr);
}

TEST_F(BuiltinRegistryTest, VariableArgumentBuiltins) {
  const std::set<std::string> variable = {
      "PROFFIN", "PROFFINON", "STROUT",    "DATETOSTR", "BLOCKCALC", "PKLINE",    "DRAWGBK", "DATATYPE",
      "DLLINPUT", "SCRIPT",   "OKLINE",    "TBUYHOLD",  "TBUYK",     "TBUYP",     "TBUYPRICE", "TCANCEL",
      "TMPL",     "TOPENPROFIT", "TSELLHOLD", "TSELLK", "TSELLP",    "TSELLPRICE",
      // The sector statistics take the sector (its name, or the member list the caller attaches).
      "BK_ZHANGDIEFUDU", "BK_Q_ZHANGDIEFUDU", "BK_VOL", "BK_AMOUNT", "BK_DEAL", "BK_HUANSHOULV", "BK_SHIYING",
      "BK_LINGZHANG", "BK_LINGDIE", "BK_NUM",
  };
  for (const auto& [name, object] : m_registry.Entries()) {
    const auto* entry = dynamic_cast<const CFunExpresion*>(object);
    EXPECT_EQ(entry->HasStyle(kValueStyleVariableArgs) != 0, variable.count(name) == 1) << name;
  }
  const CFunExpresion* proffin = Entry("PROFFIN");
  EXPECT_TRUE(proffin->AcceptsArgumentCount(2));
  EXPECT_TRUE(proffin->AcceptsArgumentCount(5));
  EXPECT_FALSE(proffin->AcceptsArgumentCount(1));
  const CFunExpresion* ma = Entry("MA");
  EXPECT_TRUE(ma->AcceptsArgumentCount(2));
  EXPECT_FALSE(ma->AcceptsArgumentCount(3));
}

TEST_F(BuiltinRegistryTest, OrderAndSharedBodies) {
  const auto& ordered = m_registry.Ordered();
  ASSERT_EQ(ordered.size(), 307u);
  EXPECT_EQ(ordered[0].key, "NETVALUE");
  EXPECT_EQ(ordered[1].key, "ADVANCE");
  EXPECT_EQ(ordered[2].key, "AMOUNT");
  EXPECT_EQ(ordered[192].key, "DASHDOTDO");  // the last two of the first table
  EXPECT_EQ(ordered[193].key, "WMA");
  EXPECT_EQ(ordered[194].key, "EXIST");
  EXPECT_EQ(ordered.back().key, "TTOTALPROFIT");
  // The second STKINBLOCK replaced the first and moved to the end of what was registered then.
  std::size_t at = 0;
  while (at < ordered.size() && ordered[at].key != "STKINBLOCK") ++at;
  ASSERT_LT(at, ordered.size());
  EXPECT_EQ(ordered[at - 1].key, "STKFROMBLK");
  EXPECT_EQ(ordered[at].object, m_registry.Lookup("STKINBLOCK"));

  EXPECT_EQ(Entry("C")->GetBody(), &CloseBody);
  EXPECT_EQ(Entry("CLOSE")->GetBody(), &CloseBody);
  EXPECT_EQ(Entry("ANY")->GetBody(), &FailingBody);
  EXPECT_EQ(BuiltinBodyName("c"), "CLOSE");
  EXPECT_EQ(BuiltinBodyName("STKTYPE"), "CATEGORY");
  EXPECT_EQ(BuiltinBodyName("RANGE"), "BETWEEN");
  EXPECT_EQ(BuiltinBodyName("ALL"), "EVERY");
  for (const char* name : {"ALIGN", "PXUP", "PXDN", "DASHDOTDO"}) {
    EXPECT_EQ(Entry(name)->GetBody(), nullptr) << name;
    EXPECT_EQ(BuiltinBodyName(name), "") << name;
  }
}

TEST_F(BuiltinRegistryTest, ReplacingANameDestroysTheOldEntry) {
  const std::size_t before = m_registry.Ordered().size();
  BuiltinDefinition definition;
  definition.name = "ma";
  definition.paramCount = 3;
  m_registry.Add("MA", new CFunExpresion(definition));
  EXPECT_EQ(m_registry.Ordered().size(), before);
  EXPECT_EQ(m_registry.Ordered().back().key, "MA");
  EXPECT_EQ(m_registry.Find("MA")->GetParamCount(), 3);
}

TEST_F(BuiltinRegistryTest, CallAndValueFollowTheStatusConvention) {
  double out = -1.0;
  EXPECT_EQ(Entry("C")->Call(nullptr, nullptr, nullptr, &out), kBodyStatusUnset);
  EXPECT_EQ(out, 10.5);
  out = -1.0;
  EXPECT_EQ(Entry("EXIST")->Call(nullptr, nullptr, nullptr, &out), kBodyStatusFailed);
  EXPECT_EQ(out, InvalidValue);
  out = -1.0;
  EXPECT_EQ(Entry("ALIGN")->Call(nullptr, nullptr, nullptr, &out), 0);
  EXPECT_EQ(out, -1.0);
  SeriesBuffer series;
  EXPECT_EQ(Entry("CLOSE")->GetValue(&series), 10.5);
  EXPECT_EQ(Entry("EXIST")->GetValue(nullptr), InvalidValue);
}

bool KnowsAlign(double* out, const std::string& name, SeriesBuffer* series) {
  if (name != "ALIGN") return false;
  series->barIndex = 99;  // the kind goes into the record's first word
  *out = 2.0;
  return true;
}

TEST_F(BuiltinRegistryTest, BodilessValuesComeFromTheKeywordReader) {
  SeriesBuffer series;
  EXPECT_EQ(Entry("ALIGN")->GetValue(&series), 0.0);  // no reader installed
  InstallKeywordEvaluator(&KnowsAlign);
  EXPECT_EQ(Entry("ALIGN")->GetValue(&series), 2.0);
  EXPECT_EQ(series.barIndex, 99);
  EXPECT_EQ(Entry("ALIGN")->GetValue(nullptr), 0.0);
  EXPECT_EQ(Entry("DASHDOTDO")->GetValue(&series), 0.0);
  InstallKeywordEvaluator(nullptr);
}

TEST(CFunExpresion, CategoryFromId) {
  struct Case {
    std::uint16_t id;
    std::int32_t category;
  };
  const Case cases[] = {
      {240, 5}, {222, 0}, {65535, 0}, {0, 0},    {203, 1},  {221, 1},   {223, 0},  {102, 27}, {200, 27},
      {201, 0}, {358, 25}, {391, 25}, {392, 0},  {394, 17}, {422, 17},  {423, 0},  {355, 13}, {101, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CategoryFromId(c.id), c.category) << c.id;
}

TEST(CFunExpresion, ConstructionRules) {
  BuiltinDefinition definition;
  definition.id = 0;
  definition.name = "okLine";
  definition.kind = 26;
  const CFunExpresion other(definition);
  EXPECT_EQ(other.GetId(), kNoBuiltinId);
  EXPECT_EQ(other.GetName(), "OKLINE");
  definition.id = 240;
  definition.kind = -1;
  EXPECT_EQ(CFunExpresion(definition).GetKind(), 5);
  definition.name = "";
  EXPECT_EQ(CFunExpresion(definition).GetName(), "");
  const CFunExpresion empty;
  EXPECT_EQ(empty.GetId(), 0);
  EXPECT_EQ(empty.GetKind(), 0);
  EXPECT_EQ(empty.GetBody(), nullptr);
  EXPECT_NE(empty.HasStyle(kValueStyleBuiltin), 0u);
}

// The name text was used as a printf format when a built-in was renamed.
TEST(CFunExpresion, SetNameTakesTheTextLiterally) {
  CFunExpresion entry;
  const std::string name = "%s%n%x";
  EXPECT_EQ(entry.SetName(&name), 0);
  EXPECT_EQ(entry.GetName(), "%s%n%x");
  EXPECT_EQ(entry.SetName(nullptr), 0);
  EXPECT_EQ(entry.GetName(), "%s%n%x");
  EXPECT_EQ(entry.SetParamCount(4), 0);
  EXPECT_EQ(entry.GetParamCount(), 4);
  EXPECT_EQ(entry.GetNumber(), 0.0);
  entry.SetTarget(std::make_unique<CFunExpresion>());  // a built-in keeps no target
  EXPECT_EQ(entry.GetTarget(), nullptr);
}

TEST(FunctionCategories, TableInOrder) {
  const auto table = FunctionCategoryTable();
  ASSERT_EQ(table.size(), 19u);
  EXPECT_STREQ(table[0].name, "所有");
  EXPECT_EQ(table[0].id, 0);
  EXPECT_STREQ(table[6].name, "算术\t");
  EXPECT_EQ(table[6].id, 8);
  EXPECT_STREQ(table[15].name, "控制语句\t");
  EXPECT_EQ(table[15].id, 21);
  EXPECT_STREQ(table[18].name, "其他");
  EXPECT_EQ(table[18].id, 26);
  std::set<std::int32_t> ids;
  for (const CNameIdPair& row : table) ids.insert(row.id);
  EXPECT_EQ(ids, (std::set<std::int32_t>{0, 1, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 17, 19, 20, 21, 23, 25, 26}));
}

// Help texts come from the settings folder's "FunctionHelp.cfg".
class FunctionHelpTest : public BuiltinRegistryTest {
 protected:
  void SetUp() override {
    BuiltinRegistryTest::SetUp();
    const std::string fixture = std::string(FORMULA_TEST_DATA_DIR) + "/FunctionHelp.cfg";
    ASSERT_TRUE(testsupport::FileExists(fixture)) << fixture;
    testsupport::WriteFile("Setting/FunctionHelp.cfg", testsupport::ReadFile(fixture));
  }
};

TEST_F(FunctionHelpTest, TextsLoadFromTheFile) {
  EXPECT_EQ(Entry("MA")->GetDescription(), "简单移动平均");
  EXPECT_EQ(Entry("MA")->GetHelpText(), "MA(X,N) 求X的N日简单移动平均值");
  EXPECT_EQ(Entry("EMA")->GetCallTemplate(), "EMA(CLOSE,12)");
  EXPECT_EQ(Entry("MA")->GetCallTemplate(), "");
  EXPECT_EQ(Entry("LONGCROSS")->GetHelpText(), "");
  EXPECT_EQ(Entry("HHV")->GetDescription(), "");
  // A value is cut at 1023 bytes as stored, between whole characters.
  const std::string help = Entry("WMA")->GetHelpText();
  EXPECT_EQ(help.size(), 511u * 3);
  EXPECT_EQ(help.substr(0, 6), "长长");
}

TEST_F(FunctionHelpTest, CallTemplates) {
  struct Case {
    const char* name;
    const char* text;
    std::int32_t caret;
  };
  const Case cases[] = {
      {"MA", "MA( , )", 4},
      {"CLOSE", "CLOSE", 6},
      {"EMA", "EMA(CLOSE,12)", 4},
      {"ABS", "ABS(  )", 5},
      {"DRAWLINE", "DRAWLINE( , , , , )", 10},
  };
  for (const Case& c : cases) {
    std::string out = "junk";
    EXPECT_EQ(Entry(c.name)->BuildCallText(out), c.caret) << c.name;
    EXPECT_EQ(out, c.text) << c.name;
  }
  std::string out = "junk";
  EXPECT_EQ(CFunExpresion().BuildCallText(out), 0);
  EXPECT_EQ(out, "");
}

TEST_F(FunctionHelpTest, MatchSearchesNameDescriptionAndHelp) {
  std::vector<std::string> byName;
  for (const auto& entry : m_registry.Ordered()) {
    std::string out;
    if (dynamic_cast<CFunExpresion*>(entry.object)->Match("CROSS", out, kMatchName)) byName.push_back(entry.key);
  }
  EXPECT_EQ(byName, (std::vector<std::string>{"CROSS", "CROSSDOT", "LONGCROSS"}));

  std::string out = "junk";
  ASSERT_TRUE(Entry("CROSS")->Match("cross", out, kMatchName));  // the search text's case does not matter
  EXPECT_EQ(out, "CROSS-两条线交叉-CROSS(A,B) 表示当A从下方向上穿过B时返回1，否则返回0");
  out = "junk";
  EXPECT_TRUE(Entry("CROSS")->Find("交叉", &out, kMatchDescription));
  EXPECT_EQ(out, "两条线交叉");
  EXPECT_TRUE(Entry("CROSS")->Match("下方", out, kMatchHelp));
  out = "junk";
  EXPECT_FALSE(Entry("CROSS")->Match("ZZZ", out, kMatchName | kMatchDescription));
  EXPECT_EQ(out, "两条线交叉");
}

TEST(FunctionHelp, MissingFileGivesEmptyTexts) {
  BuiltinDefinition definition;
  definition.name = "MA";
  definition.paramCount = 2;
  CFunExpresion entry(definition);
  EXPECT_FALSE(std::filesystem::exists(testsupport::ProgramFolder() + "Setting/FunctionHelp.cfg"));
  EXPECT_EQ(entry.GetHelpText(), "");
  EXPECT_EQ(entry.GetDescription(), "");
  std::string out;
  EXPECT_EQ(entry.BuildCallText(out), 4);
  EXPECT_EQ(out, "MA( , )");
}

}  // namespace
}  // namespace formula
