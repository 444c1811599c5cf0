// Sort keys of report columns and the sorting of positions by them.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "marketdata/SortKeys.h"
#include "platform/ByteWriter.h"

using namespace marketdata;

namespace {

// A sort item with a reference value and type-block words (word n at 32 + 4n).
std::vector<std::byte> Item(std::int32_t reference, std::initializer_list<std::pair<int, std::int32_t>> words) {
  std::vector<std::byte> item(kSortItemBytes);
  platform::ByteWriter writer(item);
  writer.Seek(24);
  writer.WriteI32LE(reference);
  for (const auto& [word, value] : words) {
    writer.Seek(32 + 4 * static_cast<std::size_t>(word));
    writer.WriteI32LE(value);
  }
  return item;
}

TEST(SortKeys, KeysByColumn) {
  constexpr std::int32_t K = kInvalidKeyDescending;
  struct Case {
    const char* name;
    std::uint16_t fieldId;
    std::vector<std::byte> item;
    std::int32_t key;
  };
  const Case cases[] = {
      {"现价 has a field place: the latest price", 10049, Item(900, {{3, 1234}}), 1234},
      {"涨跌", 10050, Item(1000, {{3, 1100}}), 1000000},
      {"涨跌 without a price", 10050, Item(1000, {}), K},
      {"涨幅%", 10057, Item(1000, {{3, 1100}}), 1000},
      {"涨幅% without a price", 10057, Item(1000, {}), K},
      {"现手 without a price is still its value", 10052, Item(55, {}), 55},
      {"振幅", 10070, Item(1000, {{1, 1100}, {2, 950}, {3, 1000}}), 1500},
      {"振幅 without a price", 10070, Item(1000, {{1, 1100}, {2, 950}}), K},
      {"委比 with bids 300 and asks 100", 10071, Item(0, {{3, 1}, {7, 200}, {9, 100}, {17, 100}}), 5000},
      {"委比 with equal sides", 10071, Item(0, {{3, 1}, {7, 100}, {17, 100}}), 0},
      {"委差", 10072, Item(0, {{3, 1}, {7, 50}, {25, 80}}), -30},
      {"均价 without volume", 10069, Item(0, {{3, 1}}), K},
      {"内盘 is always 0", 10065, Item(7, {{3, 9}}), 0},
      {"市盈率 without finance", 10124, Item(0, {{3, 100}}), K},
  };
  for (const Case& c : cases) {
    std::array<std::int32_t, 1> keys{-12345};
    ASSERT_TRUE(ComputeSortKeys(c.fieldId, c.item, 1, keys, K)) << c.name;
    EXPECT_EQ(keys[0], c.key) << c.name;
  }
  std::array<std::int32_t, 1> keys{-12345};
  EXPECT_FALSE(ComputeSortKeys(10047, Item(1, {}), 1, keys, K));
  EXPECT_EQ(keys[0], -12345);
  EXPECT_FALSE(ComputeSortKeys(10049, Item(1, {}), 2, keys, K));
}

TEST(SortKeys, SortingMovesPositionsWithKeys) {
  struct Case {
    std::vector<std::int32_t> keys;
    bool descending;
    std::vector<std::int32_t> sorted;
    std::vector<std::int16_t> positions;
  };
  const Case cases[] = {
      {{5, 9, 5}, true, {9, 5, 5}, {1, 0, 2}},
      {{5, 9, 5}, false, {5, 5, 9}, {0, 2, 1}},
      {{4}, true, {4}, {0}},
      {{1, 2}, true, {2, 1}, {1, 0}},
      {{2, 1}, false, {1, 2}, {1, 0}},
      {{3, 1, 4, 1, 5, 9, 2, 6}, true, {9, 6, 5, 4, 3, 2, 1, 1}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> keys = c.keys;
    std::vector<std::int16_t> positions(keys.size());
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<std::int16_t>(i);
    const int hi = static_cast<int>(keys.size()) - 1;
    if (c.descending) SortPositionsDescending(0, hi, positions, keys);
    else SortPositionsAscending(0, hi, positions, keys);
    EXPECT_EQ(keys, c.sorted);
    if (!c.positions.empty()) {
      EXPECT_EQ(positions, c.positions);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], c.keys[static_cast<std::size_t>(positions[i])]);
  }
  // An empty range changes nothing.
  std::vector<std::int32_t> keys{2, 1};
  std::vector<std::int16_t> positions{0, 1};
  SortPositionsDescending(1, 0, positions, keys);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{2, 1}));
}

// The order the sort leaves equal keys in is what the sorted page shows, so it must stay the one of
// the partition that starts both scans again from the ends after each exchange. That partition,
// written out here, and the sort agree on keys with many ties, sorted and reversed runs and
// random keys, both ways.
void PartitionFromTheEnds(int lo, int hi, std::vector<std::int16_t>& positions, std::vector<std::int32_t>& keys,
                          bool descending) {
  const auto before = [descending](std::int32_t a, std::int32_t b) { return descending ? a > b : a < b; };
  while (lo < hi) {
    const auto exchange = [&](int a, int b) {
      std::swap(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
      std::swap(positions[static_cast<std::size_t>(a)], positions[static_cast<std::size_t>(b)]);
    };
    const auto key = [&](int i) { return keys[static_cast<std::size_t>(i)]; };
    if (hi == lo + 1) {
      if (before(key(hi), key(lo))) exchange(lo, hi);
      return;
    }
    const std::int32_t pivot = key(hi);
    int i = lo;
    int j = hi;
    for (;;) {
      i = lo;
      j = hi;
      while (i < j && !before(pivot, key(i))) ++i;
      while (j > i && !before(key(j), pivot)) --j;
      if (i < j) {
        exchange(i, j);
        continue;
      }
      break;
    }
    exchange(i, hi);
    if (i - lo < hi - i) {
      PartitionFromTheEnds(lo, i - 1, positions, keys, descending);
      lo = i + 1;
    } else {
      PartitionFromTheEnds(i + 1, hi, positions, keys, descending);
      hi = i - 1;
    }
  }
}

TEST(SortKeys, EqualKeysKeepTheOrderOfThePartitionFromTheEnds) {
  std::uint32_t seed = 12345;
  const auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::int32_t>((seed >> 8) & 0xFFFF);
  };
  for (int round = 0; round < 60; ++round) {
    const int count = 1 + round * 17;
    std::vector<std::int32_t> keys(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      switch (round % 4) {
        case 0: keys[static_cast<std::size_t>(i)] = next() % 5; break;        // many ties
        case 1: keys[static_cast<std::size_t>(i)] = i / 3; break;             // sorted runs
        case 2: keys[static_cast<std::size_t>(i)] = count - i / 2; break;     // reversed runs
        default: keys[static_cast<std::size_t>(i)] = next() - 0x8000; break;  // random
      }
    }
    for (const bool descending : {true, false}) {
      std::vector<std::int32_t> expectedKeys = keys;
      std::vector<std::int32_t> sortedKeys = keys;
      std::vector<std::int16_t> expected(keys.size());
      for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::int16_t>(i);
      std::vector<std::int16_t> sorted = expected;
      PartitionFromTheEnds(0, count - 1, expected, expectedKeys, descending);
      if (descending) SortPositionsDescending(0, count - 1, sorted, sortedKeys);
      else SortPositionsAscending(0, count - 1, sorted, sortedKeys);
      EXPECT_EQ(sorted, expected) << "round " << round << (descending ? " descending" : " ascending");
      EXPECT_EQ(sortedKeys, expectedKeys) << "round " << round;
    }
  }
}

}  // namespace
