#include "formula/compiler/CNumericValue.h"

#include <gtest/gtest.h>

#include "formula/compiler/CValue.h"
#include "platform/Archive.h"

namespace formula {
namespace {

TEST(CValue, ChildrenAndTargets) {
  CValue root;
  EXPECT_EQ(root.GetStyle(), 0u);
  EXPECT_EQ(root.GetChild(0), nullptr);
  EXPECT_EQ(root.GetLastChild(), nullptr);
  root.AddChild(std::make_unique<CValue>());
  auto middle = std::make_unique<CValue>();
  CValue* middlePointer = middle.get();
  auto target = std::make_unique<CNumericValue>();
  const FormulaObject* targetPointer = target.get();
  middle->SetTarget(std::move(target));
  auto deepest = std::make_unique<CValue>();
  CValue* deepestPointer = deepest.get();
  middle->AddChild(std::move(deepest));
  root.AddChild(std::move(middle));

  EXPECT_EQ(root.GetChildCount(), 2);
  EXPECT_EQ(root.GetChild(-1), nullptr);
  EXPECT_EQ(root.GetChild(2), nullptr);
  EXPECT_EQ(root.GetLastChild(), middlePointer);
  EXPECT_TRUE(middlePointer->IsTarget(targetPointer));
  EXPECT_FALSE(root.IsTarget(targetPointer));
  EXPECT_FALSE(root.IsTarget(nullptr));
  EXPECT_EQ(CValue::FindTargetOwner(&root, targetPointer), deepestPointer);
  EXPECT_EQ(CValue::FindTargetOwner(&root, &root), nullptr);
  EXPECT_EQ(middlePointer->GetTarget(), nullptr);  // the base answers no target
  root.DeleteChildren();
  EXPECT_EQ(root.GetChildCount(), 0);
}

TEST(CValue, DefaultsAndStyle) {
  CValue value;
  EXPECT_EQ(value.GetValue(nullptr), 0.0);
  EXPECT_EQ(value.Calculate(nullptr, 0, 10, nullptr, nullptr), 0);
  EXPECT_EQ(value.GetName(), "");
  EXPECT_EQ(value.GetHelpText(), "");
  std::string out = "x";
  EXPECT_FALSE(value.Find("A", &out, 0x200));
  EXPECT_EQ(value.AddStyle(kValueStyleDrawnLine | kValueStyleUnnamedLine), &value);
  EXPECT_EQ(value.HasStyle(kValueStyleUnnamedLine), kValueStyleUnnamedLine);
  EXPECT_EQ(value.HasStyle(kValueStyleNumeric), 0u);
}

TEST(CValue, CreatedByClassName) {
  for (const char* name : {"CValue", "CNumericValue", "CFunExpresion"}) {
    const auto value = CreateValueByClassName(name);
    ASSERT_NE(value, nullptr) << name;
    EXPECT_STREQ(value->GetRuntimeClassName(), name);
  }
  EXPECT_EQ(CreateValueByClassName("CExpValueX"), nullptr);
  EXPECT_NE(CreateValueByClassName("CNumericValue")->HasStyle(kValueStyleNumeric), 0u);
}

TEST(CNumericValue, DeclarationNumbers) {
  struct Case {
    std::vector<std::string> numbers;
    double value, minimum, maximum, step;
  };
  const Case cases[] = {
      {{"12", "2", "100", "1"}, 12, 2, 100, 1},
      {{" 0.5", "-3", "1e2", ""}, 0.5, -3, 100, 0},
      {{"１２", "２．５"}, 12, 2.5, 0, 0},
      {{"abc", "7x"}, 0, 7, 0, 0},
      {{}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto node = MakeParameter("N", c.numbers);
    EXPECT_EQ(node->GetValue(), c.value);
    EXPECT_EQ(node->GetParamC(), c.minimum);
    EXPECT_EQ(node->GetParamB(), c.maximum);
    EXPECT_EQ(node->GetParamD(), c.step);
    EXPECT_EQ(node->GetLabel(), "N");
  }
}

TEST(CNumericValue, FreshNodeAndCopies) {
  CNumericValue fresh;
  EXPECT_EQ(fresh.GetValue(), 0.0);
  EXPECT_EQ(fresh.GetLabel(), "");
  EXPECT_FALSE(fresh.HasValue());
  EXPECT_NE(fresh.HasStyle(kValueStyleNumeric), 0u);

  const float numbers[3] = {1.0f, 50.0f, 5.0f};
  fresh.SetNumbers(numbers);
  EXPECT_EQ(fresh.GetValue(), 5.0);
  EXPECT_EQ(fresh.GetMaximum(), 50.0);
  EXPECT_EQ(fresh.GetMinimum(), 1.0);

  CNumericValue copy;
  copy.SetValue(-1.0);
  CValue notNumeric;
  copy.CopyNumbers(&notNumeric);
  copy.CopyNumbers(nullptr);
  EXPECT_EQ(copy.GetValue(), -1.0);
  fresh.SetStep(0.5);
  copy.CopyNumbers(&fresh);
  EXPECT_EQ(copy.GetValue(), 5.0);
  EXPECT_EQ(copy.GetMaximum(), 50.0);
  EXPECT_EQ(copy.GetMinimum(), 1.0);
  EXPECT_EQ(copy.GetStep(), 0.5);
}

std::string ArchiveBytes(const platform::Archive& archive) {
  const auto bytes = archive.Bytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(CNumericValue, ArchiveForm) {
  CNumericValue node;
  node.SetValue(12);
  node.SetParamB(100);
  node.SetParamC(2);
  node.SetParamD(1);
  node.SetLabel("周期");
  platform::Archive out;
  node.Serialize(out);
  const std::string bytes = ArchiveBytes(out);
  // value, maximum, minimum, the name ("周期" is 4 GBK bytes), step.
  ASSERT_EQ(bytes.size(), 8u * 3 + 1 + 4 + 8);
  EXPECT_EQ(static_cast<unsigned char>(bytes[24]), 4);

  platform::Archive in(bytes);
  CNumericValue loaded;
  ASSERT_TRUE(loaded.Serialize(in));
  EXPECT_EQ(loaded.GetValue(), 12);
  EXPECT_EQ(loaded.GetParamB(), 100);
  EXPECT_EQ(loaded.GetParamC(), 2);
  EXPECT_EQ(loaded.GetParamD(), 1);
  EXPECT_EQ(loaded.GetLabel(), "周期");
}

// Storing left out numbers that were never set, so the reader, which reads all of them, took the
// following bytes for them.
TEST(CNumericValue, UnsetNumbersAreStoredAsZero) {
  CNumericValue node;
  node.SetValue(3);
  platform::Archive out;
  node.Serialize(out);
  out.WriteLong(77);  // whatever follows the node
  platform::Archive in(ArchiveBytes(out));
  CNumericValue loaded;
  loaded.Serialize(in);
  std::int32_t after = 0;
  ASSERT_TRUE(in.ReadLong(after));
  EXPECT_EQ(after, 77);
  EXPECT_EQ(loaded.GetValue(), 3);
  EXPECT_EQ(loaded.GetParamB(), 0);
}

TEST(CNumericValue, ShortArchiveChangesNothing) {
  CNumericValue node;
  node.SetValue(1);
  node.SetLabel("M");
  platform::Archive out;
  node.Serialize(out);
  const std::string bytes = ArchiveBytes(out);
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    platform::Archive in(bytes.substr(0, length));
    CNumericValue loaded;
    loaded.SetValue(-9);
    EXPECT_FALSE(loaded.Serialize(in)) << length;
    EXPECT_EQ(loaded.GetValue(), -9) << length;
    EXPECT_EQ(loaded.GetLabel(), "") << length;
  }
}

}  // namespace
}  // namespace formula
