#include "foundation/CByteBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace foundation {
namespace {

bool AllZero(std::span<const std::byte> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::byte b) { return b == std::byte{0}; });
}

TEST(ByteBufferTest, AllocReservesZeroFillsAndReusesALargeEnoughBlock) {
  CByteBuffer buffer;
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(buffer.Capacity(), 0);

  ASSERT_EQ(buffer.Alloc(10, 360), 1);
  EXPECT_EQ(buffer.Size(), 10);
  EXPECT_EQ(buffer.Capacity(), 370);
  EXPECT_TRUE(AllZero(std::span<const std::byte>(buffer.Data(), 370)));

  // A larger size within the capacity keeps the block and what was written into it.
  std::fill_n(buffer.Data(), 370, std::byte{0x5A});
  const std::byte* block = buffer.Data();
  ASSERT_EQ(buffer.Alloc(300), 1);
  EXPECT_EQ(buffer.Data(), block);
  EXPECT_EQ(buffer.Size(), 300);
  EXPECT_EQ(buffer.Capacity(), 370);
  EXPECT_EQ(buffer.Data()[369], std::byte{0x5A});
  EXPECT_EQ(buffer.Bytes().size(), 300u);

  // Past the capacity a new zero-filled block takes its place.
  ASSERT_EQ(buffer.Alloc(371, -5), 1);
  EXPECT_EQ(buffer.Capacity(), 371);
  EXPECT_TRUE(AllZero(buffer.Bytes()));

  for (std::int64_t size : {0, -1}) {
    ASSERT_EQ(buffer.Alloc(20), 1);
    EXPECT_EQ(buffer.Alloc(size, 100), 0) << size;
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_EQ(buffer.Capacity(), 0);
  }
}

TEST(ByteBufferTest, RefusesCapacitiesPastTheThirtyTwoBitRange) {
  CByteBuffer buffer;
  ASSERT_EQ(buffer.Alloc(8), 1);
  // Nothing is allocated for a size and reserve that add up past the range; the buffer is empty.
  EXPECT_EQ(buffer.Alloc(CByteBuffer::kMaxCapacity, 1), 0);
  EXPECT_EQ(buffer.Capacity(), 0);
  EXPECT_EQ(buffer.Alloc(CByteBuffer::kMaxCapacity + 1), 0);
  EXPECT_EQ(buffer.Alloc(16, CByteBuffer::kMaxCapacity), 0);
  EXPECT_EQ(buffer.Size(), 0);
}

TEST(ByteBufferTest, FreeAndTheSecondBlock) {
  CByteBuffer buffer;
  ASSERT_EQ(buffer.Alloc(4, 4), 1);
  buffer.SetSecondBlock({std::byte{1}, std::byte{2}, std::byte{3}});
  EXPECT_EQ(buffer.SecondCount(), 3);
  buffer.Free();
  EXPECT_EQ(buffer.Size(), 0);
  EXPECT_EQ(buffer.Capacity(), 0);
  // The data block's release leaves the second block; its own release empties it.
  EXPECT_EQ(buffer.SecondCount(), 3);
  EXPECT_EQ(buffer.SecondBlock()[2], std::byte{3});
  buffer.FreeSecondBlock();
  EXPECT_EQ(buffer.SecondCount(), 0);
  EXPECT_TRUE(buffer.SecondBlock().empty());
}

}  // namespace
}  // namespace foundation
