#include "childframe/CombinedAnswer.h"

#include <gtest/gtest.h>

#include "tests/childframe/RoadTestSupport.h"

namespace {

using roadtest::Bytes;

TEST(SplitCombinedAnswer, KeepsThePartsThatFitAndChecksTheTable) {
  const std::string a = roadtest::Packet(0x0201, 1, 1);
  const std::string b = roadtest::Packet(0x0202, 1, 2, 0, "xyz");
  const std::string both = roadtest::Combined({a, b});
  struct Case {
    const char* name;
    std::string answer;
    bool ok;
    std::vector<std::string> parts;
  } cases[] = {
      {"two parts", both, true, {a, b}},
      {"count 0", roadtest::Combined({}), true, {}},
      {"second part cut", both.substr(0, both.size() - 1), true, {a}},
      {"first part cut", both.substr(0, 22 + a.size() - 1), true, {}},
      {"table cut", both.substr(0, 21), false, {}},
      {"head only", both.substr(0, 17), false, {}},
      {"not combined", a, false, {}},
  };
  for (const Case& row : cases) {
    std::vector<std::span<const std::byte>> parts(1);
    EXPECT_EQ(childframe::SplitCombinedAnswer(Bytes(row.answer), parts), row.ok) << row.name;
    ASSERT_EQ(parts.size(), row.parts.size()) << row.name;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(roadtest::Text(parts[i]), row.parts[i]) << row.name << " part " << i;
    }
  }
}

TEST(SplitCombinedAnswer, CountLargerThanTheBytesGivesNoPart) {
  std::string lying = roadtest::Combined({roadtest::Packet(0x0201)});
  lying[16] = '\xFF';
  lying[17] = '\xFF';
  std::vector<std::span<const std::byte>> parts;
  EXPECT_FALSE(childframe::SplitCombinedAnswer(Bytes(lying), parts));
  EXPECT_TRUE(parts.empty());
}

}  // namespace
