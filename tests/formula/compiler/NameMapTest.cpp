#include "formula/compiler/CFormulaNameMap.h"

#include <gtest/gtest.h>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/FormulaText.h"

namespace formula {
namespace {

// Counts how many of its kind are alive, so tests can see what a map destroyed.
class Tracked : public FormulaObject {
 public:
  explicit Tracked(int* alive) : m_alive(alive) { ++*m_alive; }
  ~Tracked() override { --*m_alive; }
  const char* GetRuntimeClassName() const override { return "Tracked"; }

 private:
  int* m_alive;
};

CExpression* Formula(const std::string& name, std::uint8_t kind) {
  auto* formula = new CExpression();
  formula->SetName(name);
  formula->SetKindByte(kind);
  return formula;
}

TEST(CFormulaNameMap, AddReplacesAndDestroysTheOldObject) {
  int alive = 0;
  CFormulaNameMap map;
  auto* first = new Tracked(&alive);
  map.Add("A", first);
  map.Add("B", new Tracked(&alive));
  map.Add("A", new Tracked(&alive));
  EXPECT_EQ(alive, 2);
  EXPECT_EQ(map.GetCount(), 2);
  ASSERT_EQ(map.Ordered().size(), 2u);
  EXPECT_EQ(map.Ordered()[0].key, "B");
  EXPECT_EQ(map.Ordered()[1].key, "A");
  EXPECT_EQ(map.GetOrderedAt(1), map.Lookup("A"));
  EXPECT_EQ(map.GetOrderedAt(2), nullptr);
  EXPECT_EQ(map.GetOrderedAt(-1), nullptr);
  EXPECT_EQ(FreeNameMapValues(&map, false), &map);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_TRUE(map.Ordered().empty());
  auto* heap = new CFormulaNameMap();
  heap->Add("X", new Tracked(&alive));
  EXPECT_EQ(FreeNameMapValues(heap, true), nullptr);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(FreeNameMapValues(nullptr, true), nullptr);
}

TEST(CFormulaNameMap, LookupsByKind) {
  CFormulaNameMap map;
  CExpression* explorer = Formula("MACD", kFormulaKindExplorer);
  CExpression* plain = Formula("KDJ", 0);
  ASSERT_EQ(AddFormula(&map, "MACD", explorer), explorer);
  ASSERT_EQ(AddFormula(&map, "KDJ", plain), plain);
  EXPECT_EQ(map.Lookup("3MACD"), explorer);
  EXPECT_EQ(LookupFormulaByKind(&map, "MACD", kFormulaKindExplorer), explorer);
  EXPECT_EQ(LookupFormulaByKind(&map, "MACD", kFormulaKindTech), nullptr);
  EXPECT_EQ(LookupFormulaAnyKind(&map, "MACD"), explorer);  // 1MACD and 2MACD absent
  EXPECT_EQ(LookupFormulaAnyKind(&map, "KDJ"), plain);      // bare name last
  EXPECT_EQ(LookupFormulaAnyKind(&map, ""), nullptr);
  EXPECT_EQ(LookupFormulaAnyKind(nullptr, "MACD"), nullptr);

  CExpression* tech = Formula("MACD", kFormulaKindTech);
  ASSERT_EQ(AddFormula(&map, "MACD", tech), tech);
  EXPECT_EQ(LookupFormulaAnyKind(&map, "MACD"), tech);
  CExpression duplicate;
  duplicate.SetName("MACD");
  duplicate.SetKindByte(kFormulaKindTech);
  EXPECT_EQ(AddFormula(&map, "MACD", &duplicate), nullptr);  // the key exists: unchanged
  EXPECT_EQ(map.Lookup("1MACD"), tech);
  EXPECT_EQ(AddFormula(&map, "X", nullptr), nullptr);

  RemoveFormula(&map, "MACD", tech);
  EXPECT_EQ(map.Lookup("1MACD"), nullptr);
  RemoveFormulaByKind(&map, "MACD", kFormulaKindExplorer);
  EXPECT_EQ(map.Lookup("3MACD"), nullptr);
  RemoveFormula(&map, "KDJ", nullptr);
  EXPECT_EQ(map.GetCount(), 0);
  delete tech;
  delete explorer;
  delete plain;
}

TEST(CFormulaNameMap, SlotCreatesAnEmptyEntry) {
  CFormulaNameMap map;
  FormulaObject*& slot = GetNameMapSlot(&map, "1MA");
  EXPECT_EQ(slot, nullptr);
  EXPECT_TRUE(map.Contains("1MA"));
  int alive = 0;
  slot = new Tracked(&alive);
  EXPECT_EQ(LookupNamedObject(&map, "1MA"), slot);
  map.DeleteAll();
  EXPECT_EQ(alive, 0);
}

TEST(NameNormalisation, FormulaNamesAndKinds) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"  macd ", "MACD"},
      {"\u3000ＭＡ１２\u3000", "MA12"},
      {"ｋｄｊ", "KDJ"},
      {"均线ma", "均线MA"},
      {"", ""},
      {"  ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseFormulaName(c.in), c.out) << c.in;
  EXPECT_EQ(KindToChar(1), '1');
  EXPECT_EQ(KindToChar(4), '2');
  EXPECT_EQ(KindToChar(2), '3');
  EXPECT_EQ(KindToChar(8), '4');
  EXPECT_EQ(KindToChar(17), '5');
  EXPECT_EQ(KindToChar(16), '6');
  EXPECT_EQ(KindToChar(0), '\0');
  EXPECT_EQ(KindToChar('Q'), 'Q');
}

TEST(MakeUniqueName, FirstFreeCopyName) {
  CFormulaNameMap map;
  int alive = 0;
  map.Add("1MACD", new Tracked(&alive));
  map.Add("1MACD(1)", new Tracked(&alive));
  map.Add("KDJ", new Tracked(&alive));
  EXPECT_EQ(MakeUniqueName("1MACD", "MACD", &map), "MACD(2)");
  EXPECT_EQ(MakeUniqueName("1RSI", "RSI", &map), "");
  EXPECT_EQ(MakeUniqueName("", "KDJ", &map), "KDJ(1)");
  EXPECT_EQ(MakeUniqueName("", "MACD", &map), "");  // the bare name is free
  EXPECT_EQ(MakeUniqueName("1MACD", "MACD", nullptr), "MACD");
  map.DeleteAll();
}

}  // namespace
}  // namespace formula
