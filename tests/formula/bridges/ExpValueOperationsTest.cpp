#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/FormulaValue.h"
#include "formula/bridges/ConditionList.h"
#include "formula/bridges/ExpValueOperations.h"
#include "platform/Archive.h"

namespace formulatest {
namespace {

using namespace formula;

std::string Stored(CExpValue& node) {
  platform::Archive out;
  EXPECT_TRUE(SerializeNode(out, node));
  return std::string(reinterpret_cast<const char*>(out.Bytes().data()), out.Bytes().size());
}

std::unique_ptr<CExpression> MakeFormula(const std::string& name) {
  auto formula = std::make_unique<CExpression>();
  formula->SetName(name);
  formula->SetText("MA5:MA(CLOSE,5);");
  formula->SetDescription("均线");
  return formula;
}

TEST(ExpValueOperationsTest, ArchiveFormsOfEveryKind) {
  // A node without a formula is the one byte 0, and reads back to an empty node.
  CExpValue empty;
  EXPECT_EQ(Stored(empty), std::string(1, '\0'));
  CExpValue emptyLoaded;
  platform::Archive emptyIn(std::string(1, '\0'));
  ASSERT_TRUE(SerializeNode(emptyIn, emptyLoaded));
  EXPECT_EQ(emptyLoaded.GetFormula(), nullptr);

  // A formula node: kind 1 and the formula; loading makes the formula.
  CExpValue node;
  node.SetTarget(MakeFormula("MYMA"));
  const std::string bytes = Stored(node);
  ASSERT_GT(bytes.size(), 1u);
  EXPECT_EQ(bytes[0], '\x01');
  CExpValue loaded;
  platform::Archive in(bytes);
  ASSERT_TRUE(SerializeNode(in, loaded));
  ASSERT_NE(loaded.GetFormula(), nullptr);
  EXPECT_EQ(loaded.GetFormula()->GetName(), "MYMA");
  EXPECT_EQ(loaded.GetFormula()->GetDescription(), "均线");
  EXPECT_EQ(Stored(loaded), bytes);

  // A formula that is not to be stored is written as an empty node.
  node.GetFormula()->SetStyle(kFormulaStyleNotStored);
  EXPECT_EQ(Stored(node), std::string(1, '\0'));

  // A list node: kind 2 and the list.
  CExpValue listNode;
  listNode.SetStyle(kValueStyleReference);
  EXPECT_EQ(Stored(listNode), std::string(1, '\0'));
  auto list = std::make_unique<ConditionList>();
  list->SetName("L");
  list->AddGroup(std::make_unique<ConditionGroup>());
  listNode.SetTarget(std::move(list));
  const std::string listBytes = Stored(listNode);
  EXPECT_EQ(listBytes[0], '\x02');
  CExpValue listLoaded;
  listLoaded.SetStyle(kValueStyleReference);
  platform::Archive listIn(listBytes);
  ASSERT_TRUE(SerializeNode(listIn, listLoaded));
  ASSERT_NE(GetNodeList(listLoaded), nullptr);
  EXPECT_EQ(GetNodeList(listLoaded)->GetGroups().size(), 1u);
  EXPECT_EQ(GetNodeName(listLoaded), "5L");
  EXPECT_EQ(GetNodeValueAt(listLoaded, 0), -1.0);

  // Damaged input: a cut formula, an unknown kind, a kind that does not fit the node.
  struct Case {
    const char* label;
    bool listNode;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut formula", false, bytes.substr(0, bytes.size() / 2)},
      {"no kind byte", false, ""},
      {"kind 3", false, "\x03"},
      {"list kind on a formula node", false, listBytes},
      {"formula kind on a list node", true, bytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CExpValue target;
    if (c.listNode) target.SetStyle(kValueStyleReference);
    platform::Archive damaged(c.bytes);
    EXPECT_FALSE(SerializeNode(damaged, target));
    EXPECT_EQ(target.GetTarget(), nullptr);
  }
}

TEST(ExpValueOperationsTest, FormulaOperationsOnFormulaAndListNodes) {
  CExpValue node;
  EXPECT_EQ(GetNodeValueAt(node, 0), InvalidValue);
  EXPECT_EQ(CompileNode(node, "X:1;"), 0);
  EXPECT_EQ(CopyNodeFormula(node, nullptr), 0);
  EXPECT_EQ(node.GetFormula(), nullptr);
  const auto source = MakeFormula("SRC");
  EXPECT_EQ(CopyNodeFormula(node, source.get()), 1);
  ASSERT_NE(node.GetFormula(), nullptr);
  EXPECT_EQ(node.GetFormula()->GetText(), source->GetText());

  CExpValue listNode;
  listNode.SetStyle(kValueStyleReference);
  EXPECT_EQ(CopyNodeFormula(listNode, source.get()), static_cast<std::int32_t>(kValueStyleReference));
  EXPECT_EQ(InitNodeFormula(listNode, nullptr), static_cast<std::int32_t>(kValueStyleReference));
  EXPECT_EQ(listNode.GetTarget(), nullptr);
  EXPECT_EQ(CompileNode(listNode, "X:1;"), 0);

  ClearNode(node);
  EXPECT_EQ(node.GetFormula(), nullptr);
}

TEST(ExpValueOperationsTest, RenameInsideASet) {
  CFormulaNameMap set;
  CExpValue node;
  node.SetTarget(MakeFormula("OLD"));
  CExpValue other;
  other.SetTarget(MakeFormula("TAKEN"));
  set.Add(FormulaKey("OLD", 0), &node);
  set.Add(FormulaKey("TAKEN", 0), &other);

  EXPECT_EQ(RenameNodeFormula(node, "x", nullptr), kRenameRefused);
  EXPECT_EQ(RenameNodeFormula(node, "", &set), kRenameRefused);
  EXPECT_EQ(RenameNodeFormula(node, "old", &set), kRenameSameName);
  EXPECT_EQ(RenameNodeFormula(node, "taken", &set), kRenameNameTaken);
  EXPECT_EQ(node.GetFormula()->GetName(), "OLD");
  EXPECT_EQ(RenameNodeFormula(node, "new", &set), kRenameDone);
  EXPECT_EQ(node.GetFormula()->GetName(), "NEW");
  EXPECT_EQ(set.Lookup("NEW"), &node);
  EXPECT_FALSE(set.Contains("OLD"));

  CExpValue stranger;
  stranger.SetTarget(MakeFormula("ELSEWHERE"));
  EXPECT_EQ(RenameNodeFormula(stranger, "FRESH", &set), kRenameNotInSet);
  EXPECT_EQ(stranger.GetFormula()->GetName(), "ELSEWHERE");

  // The set does not own its nodes.
  set.RemoveKey("NEW");
  set.RemoveKey("TAKEN");
}

}  // namespace
}  // namespace formulatest
