#include "platform/RuntimeClass.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A small family: Shape has a record, Outline derives without one, Square has its own again;
// Label is a second root.
class Shape : public platform::CObject {
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};
class Outline : public Shape {};
class Square : public Outline {
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  int side = 4;
};
class Label : public platform::CObject {
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};

const platform::CRuntimeClass Shape::kRuntimeClass =
    platform::MakeRuntimeClass<Shape>("TestShape", &platform::CObject::kRuntimeClass);
const platform::CRuntimeClass Square::kRuntimeClass =
    platform::MakeRuntimeClass<Square>("TestSquare", &Shape::kRuntimeClass, 2);
const platform::CRuntimeClass Label::kRuntimeClass =
    platform::MakeRuntimeClass<Label>("TestLabel", &platform::CObject::kRuntimeClass);
[[maybe_unused]] const bool kShapes = platform::RegisterRuntimeClass(&Shape::kRuntimeClass) &&
                                      platform::RegisterRuntimeClass(&Square::kRuntimeClass) &&
                                      platform::RegisterRuntimeClass(&Label::kRuntimeClass);

TEST(RuntimeClass, AClassWithoutItsOwnRecordAnswersWithItsParents) {
  const Outline outline;
  const Square square;
  EXPECT_EQ(outline.GetRuntimeClass(), &Shape::kRuntimeClass);
  EXPECT_STREQ(outline.ClassName(), "TestShape");
  EXPECT_STREQ(square.ClassName(), "TestSquare");
  EXPECT_EQ(square.GetRuntimeClass()->schema, 2u);
  EXPECT_EQ(square.GetRuntimeClass()->objectSize, sizeof(Square));

  struct Case {
    const char* name;
    const platform::CObject* object;
    const platform::CRuntimeClass* record;
    bool kind;
  } cases[] = {
      {"square is a shape", &square, &Shape::kRuntimeClass, true},
      {"square is a square", &square, &Square::kRuntimeClass, true},
      {"square is an object", &square, &platform::CObject::kRuntimeClass, true},
      {"outline is a shape", &outline, &Shape::kRuntimeClass, true},
      {"outline is not a square", &outline, &Square::kRuntimeClass, false},
      {"square is not a label", &square, &Label::kRuntimeClass, false},
      {"nothing is of no class", &square, nullptr, false},
  };
  for (const Case& row : cases) EXPECT_EQ(row.object->IsKindOf(row.record), row.kind) << row.name;
}

TEST(RuntimeClass, ObjectsAreMadeByTheirClassNameAndOnlyBelowTheAskedRoot) {
  std::unique_ptr<platform::CObject> square = platform::CreateObjectByName("TestSquare");
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->GetRuntimeClass(), &Square::kRuntimeClass);
  EXPECT_EQ(static_cast<Square*>(square.get())->side, 4);

  EXPECT_NE(platform::CreateObjectByName("TestSquare", &Shape::kRuntimeClass), nullptr);
  EXPECT_EQ(platform::CreateObjectByName("TestLabel", &Shape::kRuntimeClass), nullptr);
  EXPECT_EQ(platform::CreateObjectByName("TestSquare", nullptr), nullptr);
  for (const char* unknown : {"", "testsquare", "TestSquare ", "CObject"}) {
    EXPECT_EQ(platform::CreateObjectByName(unknown), nullptr) << unknown;
  }
}

TEST(RuntimeClass, ANameIsTakenOnceAndBadRecordsAreRefused) {
  static const platform::CRuntimeClass impostor =
      platform::MakeRuntimeClass<Label>("TestSquare", &platform::CObject::kRuntimeClass);
  static const platform::CRuntimeClass nameless{nullptr, 0, 0, nullptr, nullptr};
  static const platform::CRuntimeClass empty{"", 0, 0, nullptr, nullptr};
  EXPECT_FALSE(platform::RegisterRuntimeClass(&impostor));
  EXPECT_FALSE(platform::RegisterRuntimeClass(&nameless));
  EXPECT_FALSE(platform::RegisterRuntimeClass(&empty));
  EXPECT_FALSE(platform::RegisterRuntimeClass(nullptr));
  EXPECT_EQ(platform::FindRuntimeClass("TestSquare"), &Square::kRuntimeClass);
  const auto all = platform::RegisteredRuntimeClasses();
  EXPECT_EQ(std::count(all.begin(), all.end(), &Square::kRuntimeClass), 1);
}

}  // namespace
