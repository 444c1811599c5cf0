#include "formula/compiler/SeriesSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "formula/compiler/CExpression.h"

namespace formula {
namespace {

TEST(SeriesSupport, SkipCountRestartsPartialCalculations) {
  struct Case {
    std::int32_t firstBar;
    std::int32_t endBar;
    std::int32_t expected;
  };
  const Case cases[] = {
      {5, 1000, 700}, {5, 301, 1}, {5, 300, -7}, {0, 1000, -7}, {5, 0, -7}, {-1, 1000, -7},
  };
  for (const Case& c : cases) {
    SeriesBuffer target;
    target.firstBar = c.firstBar;
    target.endBar = c.endBar;
    EXPECT_EQ(SeriesSkipCount(&target, -7), c.expected) << c.firstBar << " " << c.endBar;
  }
  EXPECT_EQ(SeriesSkipCount(nullptr, 12), 12);
}

// Data sources are opaque to the core: distinct addresses stand for them.
CZQDataSource* Source(std::uintptr_t n) { return reinterpret_cast<CZQDataSource*>(n * 64); }

CZQDataSource* g_slot1 = nullptr;
CZQDataSource* g_slot2 = nullptr;
CZQDataSource* Linked(CZQDataSource*, std::int32_t slot) { return slot == 1 ? g_slot1 : g_slot2; }

class FormulaWithSource : public CExpression {
 public:
  explicit FormulaWithSource(CZQDataSource* source) : m_source(source) { SetCurrentSource(&m_source); }

 private:
  CZQDataSource* m_source;
};

class ResolveDataSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    SetDefaultDataSource(Source(1));
    InstallLinkedSourceHook(&Linked);
    g_slot1 = nullptr;
    g_slot2 = nullptr;
  }
  void TearDown() override {
    InstallLinkedSourceHook(nullptr);
    SetDefaultDataSource(nullptr);
  }
};

TEST_F(ResolveDataSourceTest, TakesTheFirstThatExists) {
  SeriesBuffer target;
  target.dataSource = Source(2);
  FormulaWithSource formula(Source(3));
  EXPECT_EQ(ResolveDataSource(&formula, nullptr, &target, nullptr), Source(2));
  target.dataSource = nullptr;
  EXPECT_EQ(ResolveDataSource(&formula, nullptr, &target, nullptr), Source(3));
  EXPECT_EQ(ResolveDataSource(nullptr, nullptr, &target, nullptr), Source(1));
  g_slot2 = Source(5);
  EXPECT_EQ(ResolveDataSource(nullptr, nullptr, nullptr, nullptr), Source(5));
  g_slot1 = Source(4);
  EXPECT_EQ(ResolveDataSource(nullptr, nullptr, nullptr, nullptr), Source(4));
  const FormulaWithSource noSource(nullptr);
  EXPECT_EQ(ResolveDataSource(&noSource, nullptr, nullptr, nullptr), Source(4));
  SetDefaultDataSource(nullptr);
  EXPECT_EQ(ResolveDataSource(nullptr, nullptr, nullptr, nullptr), nullptr);
}

// Exchanging the default data source for a calculation on a worker changed it for every thread.
TEST_F(ResolveDataSourceTest, ExchangingTheDefaultStaysOnTheThread) {
  CZQDataSource* previous = ExchangeDefaultDataSource(Source(7));
  EXPECT_EQ(previous, Source(1));
  EXPECT_EQ(GetDefaultDataSource(), Source(7));
  CZQDataSource* seenElsewhere = nullptr;
  std::thread other([&seenElsewhere] { seenElsewhere = GetDefaultDataSource(); });
  other.join();
  EXPECT_EQ(seenElsewhere, Source(1));
  EXPECT_EQ(ExchangeDefaultDataSource(previous), Source(7));
  EXPECT_EQ(GetDefaultDataSource(), Source(1));
  SetDefaultDataSource(Source(8));  // the thread follows the process-wide default again
  EXPECT_EQ(GetDefaultDataSource(), Source(8));
}

TEST(SeriesSupport, FillAndReset) {
  FormulaValue values[3] = {1.0, 2.0, 3.0};
  ASSERT_NE(values[1].AttachCommand(nullptr, true), nullptr);
  FillValues(values, 3, 9.0);
  EXPECT_EQ(values[2].GetValue(), 9.0);
  EXPECT_NE(values[1].GetCommand(), nullptr);
  ResetValues(values, 2, InvalidValue);
  EXPECT_EQ(values[1].GetCommand(), nullptr);
  EXPECT_EQ(values[0].GetValue(), InvalidValue);
  EXPECT_EQ(values[2].GetValue(), 9.0);
  FillValues(nullptr, 3, 1.0);

  std::int32_t ints[2] = {0, 0};
  FillInvalidInts(ints, 2);
  EXPECT_EQ(ints[1], 0x7FFFFFFF);
  float floats[2] = {0, 0};
  FillInvalidFloats(floats, 2);
  EXPECT_EQ(floats[0], 2147483648.0f);

  std::int32_t word = 0;
  SetIfZero(&word, 5);
  SetIfZero(&word, 6);
  EXPECT_EQ(word, 5);
  SetIfZero(nullptr, 1);
}

TEST(SeriesSupport, FirstValidValue) {
  const FormulaValue values[4] = {InvalidValue, InvalidValue, 3.0, 4.0};
  EXPECT_EQ(FirstValidValue(values, 4, 10), 3.0);
  EXPECT_EQ(FirstValidValue(values, 10, 2), InvalidValue);
  EXPECT_EQ(FirstValidValue(nullptr, 4, 4), InvalidValue);
}

TEST(SeriesSupport, ClearIndefiniteOnlyForNegativeIndefinites) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double in;
    bool cleared;
  };
  const Case cases[] = {
      {-kInf, true},
      {-std::numeric_limits<double>::quiet_NaN(), true},
      {kInf, false},
      {std::numeric_limits<double>::quiet_NaN(), false},
      {InvalidValue, false},
      {-1.5, false},
      {-0.0, false},
  };
  for (const Case& c : cases) {
    double value = c.in;
    EXPECT_EQ(ClearIndefinite(value), c.cleared) << c.in;
    if (c.cleared) {
      EXPECT_EQ(value, 0.0);
    } else if (!std::isnan(c.in)) {
      EXPECT_EQ(value, c.in);
    }
  }
}

// Records of `size` bytes whose little-endian key is at their start.
std::vector<std::byte> Records(std::size_t size, std::initializer_list<std::int32_t> keys) {
  std::vector<std::byte> bytes(size * keys.size(), std::byte{0xEE});
  std::size_t at = 0;
  for (std::int32_t key : keys) {
    const auto raw = static_cast<std::uint32_t>(key);
    for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<std::byte>((raw >> (8 * b)) & 0xFF);
    at += size;
  }
  return bytes;
}

TEST(SeriesSupport, FindRecordByKey) {
  const auto forty = Records(40, {10, 20, 30});
  const auto fortySix = Records(46, {-5, 20, 30, 70});
  struct Case {
    std::int32_t first;
    std::int32_t count;
    std::int32_t key;
    std::int32_t expected;
  };
  const Case cases40[] = {
      {0, 3, 20, 1}, {0, 3, 25, -1}, {0, 3, 10, 0}, {0, 3, 30, 2}, {1, 3, 10, -1}, {3, 3, 30, -1},
      {0, 0, 10, -1}, {0, 4, 30, -1},  // a count beyond the bytes given is refused
  };
  for (const Case& c : cases40) {
    EXPECT_EQ(FindRecordByKey40(forty, c.first, c.count, c.key), c.expected) << c.first << " " << c.count << " "
                                                                             << c.key;
  }
  EXPECT_EQ(FindRecordByKey46(fortySix, 0, 4, -5), 0);
  EXPECT_EQ(FindRecordByKey46(fortySix, 0, 4, 70), 3);
  EXPECT_EQ(FindRecordByKey46(fortySix, 0, 4, 71), -1);
  EXPECT_EQ(FindRecordByKey46(std::span<const std::byte>(fortySix).first(45), 0, 1, -5), -1);
}

TEST(SeriesSupport, CheckSevenFloats) {
  struct Case {
    SevenFloatRecord record;
    std::int32_t expected;
  };
  const Case cases[] = {
      {{2, {1.0f, 0.5f, 0, 0, 0, 0, 0}}, 0},
      {{3, {1.0f, 0.5f, 0, 0, 0, 0, 0}}, 1},
      {{2, {1.0f, -0.5f, 0, 0, 0, 0, 0}}, 32},
      {{1, {0, 0, 0, 0, 0, 0, 1e-8f}}, 32},
      {{0, {0, 0, 0, 0, 0, 0, 0}}, 0},
      {{7, {1, 1, 1, 1, 1, 1, 1}}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckSevenFloats(c.record), c.expected) << c.record.count;
}

}  // namespace
}  // namespace formula
