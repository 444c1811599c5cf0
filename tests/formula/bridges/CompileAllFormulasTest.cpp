#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formula/bridges/CompileAllFormulas.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "platform/Archive.h"
#include "tests/support/TestFolder.h"

namespace formulatest {
namespace {

using namespace formula;

// A formula set that frees its nodes, as its owner does.
struct FormulaSet {
  ~FormulaSet() { FreeNameMapValues(&map, false); }
  void Add(const std::string& name, const std::string& text, std::uint32_t style = 0) {
    auto node = std::make_unique<CExpValue>();
    auto formula = std::make_unique<CExpression>();
    formula->SetName(name);
    formula->SetText(text);
    formula->SetDescription("说明 " + name);
    formula->SetStyle(style);
    node->SetTarget(std::move(formula));
    map.Add(name, node.release());
  }
  CExpression* FormulaOf(const std::string& name) const {
    auto* node = dynamic_cast<CExpValue*>(map.Lookup(name));
    return node != nullptr ? node->GetFormula() : nullptr;
  }
  CFormulaNameMap map;
};

std::int32_t CountOf(const std::string& bytes) {
  std::int32_t count = -1;
  if (bytes.size() >= 4) std::memcpy(&count, bytes.data(), 4);
  return count;
}

TEST(CompileAllFormulasTest, StoreLoadStoreGivesTheSameBytes) {
  FormulaSet set;
  set.Add("MA2", "M:MA(CLOSE,2);", kFormulaStyleUserSet);
  set.Add("KDJ2", "K:LLV(LOW,9);");
  set.Add("成交量", "VOL;");
  const std::string path = testsupport::ProgramFolder() + "Setting/CompileFile.exp";
  ASSERT_EQ(CompileAllFormulas(1, &set.map, nullptr, nullptr), 1);
  const std::string bytes = testsupport::ReadFile(path);
  EXPECT_EQ(CountOf(bytes), 3);
  EXPECT_EQ(bytes.substr(4, 4), std::string("\x03MA2", 4));

  FormulaSet loaded;
  std::vector<std::string> names;
  ASSERT_EQ(CompileAllFormulas(0, &loaded.map, &names, nullptr), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"MA2", "KDJ2", "成交量"}));
  ASSERT_NE(loaded.FormulaOf("成交量"), nullptr);
  EXPECT_EQ(loaded.FormulaOf("成交量")->GetName(), "成交量");
  EXPECT_EQ(loaded.FormulaOf("KDJ2")->GetText(), "K:LLV(LOW,9);");
  EXPECT_EQ(loaded.FormulaOf("MA2")->GetDescription(), "说明 MA2");

  const std::string other = testsupport::ProgramFolder() + "again.exp";
  ASSERT_EQ(CompileAllFormulas(1, &loaded.map, nullptr, &other), 1);
  EXPECT_EQ(testsupport::ReadFile(other), bytes);
}

TEST(CompileAllFormulasTest, LoadingReplacesEntriesAndCallsBack) {
  FormulaSet set;
  set.Add("A", "1;", kFormulaStyleUserSet);
  set.Add("B", "2;");
  const std::string path = testsupport::ProgramFolder() + "set.exp";
  std::vector<std::int32_t> storedCodes;
  const FormulaSetEntryHook writer = [&](CExpValue* node, platform::Archive& archive, std::int32_t code) {
    storedCodes.push_back(code);
    archive.WriteString("extra " + node->GetFormula()->GetName());
  };
  ASSERT_EQ(CompileAllFormulas(1, &set.map, nullptr, &path, {}, writer), 1);
  EXPECT_EQ(storedCodes, (std::vector<std::int32_t>{kFormulaSetStored, kFormulaSetStored}));

  FormulaSet target;
  target.Add("B", "old;");
  target.Add("C", "3;");
  std::vector<std::string> notified;
  std::vector<std::string> extras;
  const FormulaSetNotify notify = [&](CExpValue* node, std::int32_t, std::int32_t, std::int32_t code) {
    EXPECT_EQ(code, kFormulaSetLoaded);
    notified.push_back(node->GetFormula()->GetName());
  };
  const FormulaSetEntryHook reader = [&](CExpValue*, platform::Archive& archive, std::int32_t code) {
    EXPECT_EQ(code, kFormulaSetLoaded);
    std::string extra;
    archive.ReadString(extra);
    extras.push_back(extra);
  };
  std::vector<std::string> names{"before"};
  ASSERT_EQ(CompileAllFormulas(0, &target.map, &names, &path, notify, reader), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"before", "A", "B"}));
  EXPECT_EQ(notified, (std::vector<std::string>{"A"}));  // only formulas of the user's list
  EXPECT_EQ(extras, (std::vector<std::string>{"extra A", "extra B"}));
  EXPECT_EQ(target.map.GetCount(), 3);
  EXPECT_EQ(target.FormulaOf("B")->GetText(), "2;");
  EXPECT_EQ(target.FormulaOf("C")->GetText(), "3;");
}

TEST(CompileAllFormulasTest, FailuresAreReportedAndLeaveTheTargetWhole) {
  const std::string path = testsupport::ProgramFolder() + "set.exp";
  FormulaSet empty;
  EXPECT_EQ(CompileAllFormulas(1, &empty.map, nullptr, &path), 0);
  EXPECT_FALSE(testsupport::FileExists(path));

  // Fault pinned: a target that could not be written was reported as stored.
  FormulaSet set;
  set.Add("A", "1;");
  testsupport::WriteFile("blocker", "x");
  const std::string blocked = testsupport::ProgramFolder() + "blocker/set.exp";
  EXPECT_EQ(CompileAllFormulas(1, &set.map, nullptr, &blocked), 0);

  // Loading a missing file changes nothing.
  FormulaSet target;
  target.Add("KEEP", "1;");
  const std::string missing = testsupport::ProgramFolder() + "missing.exp";
  EXPECT_EQ(CompileAllFormulas(0, &target.map, nullptr, &missing), 0);
  EXPECT_EQ(target.map.GetCount(), 1);

  set.Add("B", "2;");
  ASSERT_EQ(CompileAllFormulas(1, &set.map, nullptr, &path), 1);
  const std::string bytes = testsupport::ReadFile(path);
  auto withCount = [&](std::int32_t count) {
    std::string changed = bytes;
    std::memcpy(changed.data(), &count, 4);
    return changed;
  };
  struct Case {
    const char* label;
    std::string bytes;
    std::int32_t entriesLoaded;
  };
  const Case cases[] = {
      {"no count", bytes.substr(0, 3), 0},
      {"negative count", withCount(-1), 0},
      {"count beyond the file", withCount(0x7FFFFFFF), 0},
      {"one entry more than present", withCount(3), 2},
      {"cut in the second entry", bytes.substr(0, bytes.size() - 3), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testsupport::WriteFile("damaged.exp", c.bytes);
    const std::string damaged = testsupport::ProgramFolder() + "damaged.exp";
    FormulaSet into;
    std::vector<std::string> names;
    EXPECT_EQ(CompileAllFormulas(0, &into.map, &names, &damaged), 0);
    EXPECT_EQ(into.map.GetCount(), c.entriesLoaded);
  }
}

// Fault pinned: the loader counted entries in 16 bits and stopped at 32767.
TEST(CompileAllFormulasTest, MoreThanASixteenBitCountOfEntries) {
  FormulaSet set;
  for (int i = 0; i < 33000; ++i) set.Add("F" + std::to_string(i), "");
  const std::string path = testsupport::ProgramFolder() + "big.exp";
  ASSERT_EQ(CompileAllFormulas(1, &set.map, nullptr, &path), 1);
  FormulaSet loaded;
  ASSERT_EQ(CompileAllFormulas(0, &loaded.map, nullptr, &path), 1);
  EXPECT_EQ(loaded.map.GetCount(), 33000);
  EXPECT_NE(loaded.FormulaOf("F32999"), nullptr);
}

}  // namespace
}  // namespace formulatest
