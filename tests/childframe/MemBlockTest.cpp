#include "childframe/MemBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int g_allocations = 0;
int g_releases = 0;

void* CountingAllocate(std::intptr_t value, std::int32_t type) {
  ++g_allocations;
  return foundation::HostAllocate(value, type);
}
void CountingFree(void* block, std::int32_t type) {
  ++g_releases;
  foundation::HostFree(block, type);
}

std::span<const std::byte> B(const char* text) {
  return std::as_bytes(std::span(text, std::strlen(text)));
}

std::string S(const childframe::MemBlock& block) {
  return std::string(reinterpret_cast<const char*>(block.Data()), block.Bytes().size());
}

class MemBlockTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    g_allocations = g_releases = 0;
    m_previous = {foundation::SeriesAllocate(), foundation::SeriesFree()};
    foundation::InstallHostAllocator(GetParam() ? foundation::HostAllocatorPair{CountingAllocate, CountingFree}
                                                : foundation::HostAllocatorPair{});
  }
  void TearDown() override { foundation::InstallHostAllocator(m_previous); }

  foundation::HostAllocatorPair m_previous;
};

TEST_P(MemBlockTest, ResizeAppendAndRelease) {
  {
    childframe::MemBlock block;
    EXPECT_FALSE(block.IsValid());
    EXPECT_TRUE(block.Append({}));  // nothing to append
    EXPECT_FALSE(block.IsValid());
    ASSERT_TRUE(block.Append(B("abc")));
    ASSERT_TRUE(block.Append(B("de")));
    EXPECT_EQ(S(block), "abcde");
    EXPECT_TRUE(block.Resize(5));  // the same length only clears the bytes
    EXPECT_EQ(S(block), std::string(5, '\0'));
    EXPECT_TRUE(block.Resize(8));
    EXPECT_EQ(block.Length(), 8);
    EXPECT_FALSE(block.Resize(0));
    EXPECT_FALSE(block.IsValid());
    EXPECT_EQ(block.Length(), 0);
    ASSERT_TRUE(block.Resize(3));
    childframe::MemBlock moved(std::move(block));
    EXPECT_FALSE(block.IsValid());
    EXPECT_EQ(moved.Length(), 3);
  }
  if (GetParam()) {
    EXPECT_GT(g_allocations, 0);
    EXPECT_EQ(g_allocations, g_releases);  // every host block went back to the host
  } else {
    EXPECT_EQ(g_allocations, 0);
  }
}

TEST_P(MemBlockTest, BlockTakenByTheHostGoesBackAfterTheHooksAreRemoved) {
  childframe::MemBlock block;
  ASSERT_TRUE(block.Resize(16));
  foundation::InstallHostAllocator({});
  block.Release();
  EXPECT_EQ(g_allocations, g_releases);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutHostHooks, MemBlockTest, ::testing::Bool());

}  // namespace
