// The tick list of a data source: whole records only, opened before use, cleared with the blocks.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "formula/compiler/CZQDataSource.h"

namespace formula {
namespace {

std::array<std::byte, kTickRecordBytes> TickOf(std::uint8_t mark) {
  std::array<std::byte, kTickRecordBytes> tick{};
  tick.fill(std::byte{mark});
  return tick;
}

TEST(DataSourceTicks, ListTakesWholeRecordsOnceOpened) {
  CZQDataSource source;
  std::array<std::byte, kTickRecordBytes> last{};
  EXPECT_FALSE(source.HasTickList());
  EXPECT_FALSE(source.PutTick(TickOf(1), true)) << "no list yet";
  source.OpenTickList();
  EXPECT_TRUE(source.HasTickList());
  EXPECT_EQ(source.GetTickCount(), 0);
  EXPECT_FALSE(source.GetLastTick(last));
  // Replacing on an empty list adds the first record; a record of another size is refused.
  EXPECT_TRUE(source.PutTick(TickOf(1), false));
  EXPECT_FALSE(source.PutTick(std::vector<std::byte>(kTickRecordBytes - 1), true));
  EXPECT_TRUE(source.PutTick(TickOf(2), true));
  EXPECT_TRUE(source.PutTick(TickOf(3), false));
  EXPECT_EQ(source.GetTickCount(), 2);
  ASSERT_TRUE(source.GetLastTick(last));
  EXPECT_EQ(last, TickOf(3));
  EXPECT_EQ(source.FindSeriesRecord(kTickListId).size(), 2 * kTickRecordBytes);
  // A raw block of the list's id with a rest: the rest is dropped by the next record.
  std::vector<std::byte> raw(kTickRecordBytes + 7, std::byte{9});
  ASSERT_TRUE(source.SetSeriesRecord(kTickListId, raw.data(), static_cast<std::int32_t>(raw.size())));
  EXPECT_EQ(source.GetTickCount(), 1);
  EXPECT_TRUE(source.PutTick(TickOf(4), true));
  EXPECT_EQ(source.FindSeriesRecord(kTickListId).size(), 2 * kTickRecordBytes);
  // Clearing the blocks closes the list.
  source.SetSeriesRecord(0, nullptr, 0);
  EXPECT_FALSE(source.HasTickList());
}

}  // namespace
}  // namespace formula
