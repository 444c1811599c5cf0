#include "formula/compiler/SmallRecords.h"

#include <gtest/gtest.h>

#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/FormulaError.h"

namespace formula {
namespace {

ExprNode* Leaf(double constant) {
  auto* node = new ExprNode();
  node->op = kOpConstant;
  node->constant = constant;
  return node;
}

TEST(FormulaArgList, IndexingAndInsertion) {
  FormulaArgList list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetAt(0), nullptr);
  ExprNode a;
  ExprNode b;
  ExprNode c;
  list.Add(&a);
  list.Add(nullptr);
  list.Add(&c);
  EXPECT_EQ(list.GetCount(), 2);
  list.InsertAt(1, &b);
  list.InsertAt(0, nullptr);
  list.InsertAt(-1, &a);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetAt(0), &a);
  EXPECT_EQ(list.GetAt(1), &b);
  EXPECT_EQ(list.GetAt(2), &c);
  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_EQ(list.GetAt(3), nullptr);
  list.InsertAt(99, &a);
  EXPECT_EQ(list.GetAt(3), &a);
  EXPECT_EQ(list.GetText(), "");
  list.SetText("x=1\r\n");
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetText(), "");
}

TEST(FormulaArgList, DeleteNodesFreesWholeTrees) {
  FormulaArgList list;
  ExprNode* sum = new ExprNode();
  sum->op = '+';
  sum->left = Leaf(1.0);
  sum->right = new ExprNode();
  sum->right->left = Leaf(2.0);
  list.Add(sum);
  list.Add(Leaf(3.0));
  list.DeleteNodes();  // the leak check sees any node left behind
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(ExprNode, OwnedAttachmentGoesWithTheNode) {
  struct Counted : NodeAttachment {
    explicit Counted(int* alive) : m_alive(alive) { ++*m_alive; }
    ~Counted() override { --*m_alive; }
    int* m_alive;
  };
  int alive = 0;
  auto* owner = new ExprNode();
  owner->op = 170;
  owner->flags = kNodeOwnsCallHolder;
  owner->attachment = new Counted(&alive);
  ExprNode borrower;
  borrower.attachment = owner->attachment;  // a copy shares it without owning it
  FreeParseTree(owner);
  EXPECT_EQ(alive, 0);
  borrower.attachment = nullptr;
  FreeParseTree(nullptr);
}

TEST(ExprNode, StringLiterals) {
  ExprNode literal;
  literal.op = kOpString;
  literal.flags = kNodeHasText | kNodeStringLiteral;
  literal.text = "上证指数";
  EXPECT_TRUE(IsTextConstantNode(&literal));
  EXPECT_EQ(GetNodeText(&literal), "上证指数");
  literal.flags = kNodeHasText;  // a name, not a literal
  EXPECT_FALSE(IsStringLiteral(&literal));
  EXPECT_EQ(GetLiteralText(&literal), "");
  literal.flags = kNodeHasText | kNodeStringLiteral;
  literal.op = kOpConstant;
  EXPECT_FALSE(IsStringLiteral(&literal));
  EXPECT_FALSE(IsStringLiteral(nullptr));
}

TEST(FormulaError, KeepsCodeSpanAndTexts) {
  const FormulaError error(-1014, 3, 10, "+");
  EXPECT_EQ(error.GetCode(), -1014);
  EXPECT_EQ(error.GetStart(), 3);
  EXPECT_EQ(error.GetEnd(), 10);
  EXPECT_EQ(error.GetText(), "+");
  EXPECT_EQ(error.GetDetail(), "");
  const FormulaError empty;
  EXPECT_EQ(empty.GetCode(), 0);
  EXPECT_EQ(empty.GetText2(), "");
}

TEST(SmallRecords, KeyedValue) {
  KeyedValue record;
  EXPECT_EQ(record.key, -1);
  EXPECT_EQ(record.value.GetValue(), -1.0);
  for (std::int32_t key : {-1, 0, 5}) EXPECT_FALSE(record.IsValidFor(key));
  record.key = 5;
  record.value.SetValue(2.0);
  EXPECT_TRUE(record.IsValidFor(5));
  EXPECT_FALSE(record.IsValidFor(6));
  record.value.SetValue(InvalidValue);
  EXPECT_FALSE(record.IsValidFor(5));
  record.value.SetValue(LowestValue);
  EXPECT_FALSE(record.IsValidFor(5));
  record.Reset();
  EXPECT_FALSE(record.IsValidFor(-1));
}

TEST(SmallRecords, PaneFlagsTextTripleAndLineInfo) {
  TextTriple triple;
  EXPECT_EQ(triple.flags, 0);
  EXPECT_EQ(triple.colour.id, -1);
  SetPaneFlags(triple.flags, 0x4000 | 0x1);
  ClearPaneFlags(triple.flags, 0x1);
  EXPECT_EQ(TestPaneFlags(triple.flags, 0x4001), 0x4000);
  AssignPaneFlags(triple.flags, 0x2);
  EXPECT_EQ(triple.flags, 0x2);

  const LineInfoRecord info;
  EXPECT_TRUE(info.text.empty());
  for (std::uint32_t word : info.words) EXPECT_EQ(word, 0u);

  const auto codes = DefinitionOperatorCodes();
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0], 168);
  EXPECT_EQ(codes[1], 169);
}

}  // namespace
}  // namespace formula
