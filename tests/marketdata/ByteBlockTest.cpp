#include "marketdata/CByteBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace marketdata {
namespace {

std::vector<std::byte> Counting(int first, int count) {
  std::vector<std::byte> out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<std::byte>(first + i));
  return out;
}

TEST(ByteBlockTest, EachAllocationStartsZeroed) {
  CByteBlock block;
  ASSERT_TRUE(block.Allocate(8));
  std::fill(block.Data(), block.Data() + 8, std::byte{0x77});
  // The block may be large enough already: a new allocation still starts from zeros.
  ASSERT_TRUE(block.Allocate(4));
  EXPECT_EQ(block.Length(), 4);
  for (std::byte b : block.Bytes()) EXPECT_EQ(b, std::byte{0});
  EXPECT_FALSE(block.Allocate(0));
  EXPECT_FALSE(block.HoldsData());
  EXPECT_FALSE(block.Allocate(CByteBlock::kMaxLength + 1));
  EXPECT_EQ(block.Data(), nullptr);
}

TEST(ByteBlockTest, AppendKeepsWhatWasThereAcrossGrowth) {
  CByteBlock block;
  EXPECT_FALSE(block.Append({}));
  std::vector<std::byte> expected;
  for (int round = 0; round < 6; ++round) {
    const std::vector<std::byte> run = Counting(round * 40, 37 + round);
    ASSERT_TRUE(block.Append(run));
    expected.insert(expected.end(), run.begin(), run.end());
    ASSERT_EQ(block.Length(), static_cast<std::int32_t>(expected.size()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.Bytes().begin())) << round;
  }
}

}  // namespace
}  // namespace marketdata
