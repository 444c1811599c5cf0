#include "formula/compiler/SeriesBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/SeriesBufferPool.h"
#include "formula/compiler/SeriesSupport.h"
#include "tests/formula/compiler/FormulaTestSupport.h"

namespace formula {
namespace {

TEST(SeriesBuffer, ConstructorsClearEverything) {
  SeriesBuffer context(SeriesFlagStrict | SeriesFlagSingleBar);
  context.barIndex = 7;
  context.firstBar = 5;
  context.endBar = 1000;
  context.dataSource = reinterpret_cast<CZQDataSource*>(0x1000);
  context.request = &context;
  context.Allocate(4, 1.0);
  EXPECT_EQ(context.flags, SeriesFlagStrict | SeriesFlagSingleBar);
  EXPECT_EQ(context.scalar.GetValue(), 0.0);

  const SeriesBuffer copy(&context);
  EXPECT_EQ(copy.firstBar, 5);
  EXPECT_EQ(copy.endBar, 1000);
  EXPECT_EQ(copy.dataSource, context.dataSource);
  EXPECT_EQ(copy.request, &context);
  EXPECT_EQ(copy.flags, 0u);
  EXPECT_EQ(copy.barIndex, 0);
  EXPECT_EQ(copy.values, nullptr);
  EXPECT_EQ(copy.count, 0);
  EXPECT_EQ(copy.poolLink, nullptr);

  const SeriesBuffer empty(static_cast<const SeriesBuffer*>(nullptr));
  EXPECT_EQ(empty.dataSource, nullptr);
  EXPECT_EQ(empty.endBar, 0);
}

TEST(SeriesBuffer, PoolServesUpToTheBufferSize) {
  SeriesBufferPool& pool = SeriesBufferPool::Instance();
  EXPECT_EQ(pool.BufferCount(), kPoolBufferCount);
  EXPECT_EQ(pool.MaxSize(), kPoolBufferSize);
  const std::int32_t freeBefore = pool.FreeCount();
  {
    SeriesBuffer fits;
    fits.Allocate(kPoolBufferSize, 2.0);
    EXPECT_TRUE(fits.IsPoolLent());
    EXPECT_EQ(fits.poolLink->poolLink, &fits);
    EXPECT_EQ(fits.count, kPoolBufferSize);
    EXPECT_EQ(fits.values[kPoolBufferSize - 1].GetValue(), 2.0);
    EXPECT_EQ(pool.FreeCount(), freeBefore - 1);

    SeriesBuffer tooLong;
    tooLong.Allocate(kPoolBufferSize + 1, 3.0);
    EXPECT_FALSE(tooLong.IsPoolLent());
    ASSERT_NE(tooLong.values, nullptr);
    EXPECT_EQ(tooLong.count, kPoolBufferSize + 1);
    EXPECT_EQ(HostValueCount(tooLong.values), kPoolBufferSize + 1);
    EXPECT_EQ(tooLong.values[kPoolBufferSize].GetValue(), 3.0);
  }
  EXPECT_EQ(pool.FreeCount(), freeBefore);
}

TEST(SeriesBuffer, AllLentGivesHostStorage) {
  std::vector<std::unique_ptr<SeriesBuffer>> borrowers;
  SeriesBufferPool& pool = SeriesBufferPool::Instance();
  while (pool.FreeCount() > 0) {
    borrowers.push_back(std::make_unique<SeriesBuffer>());
    borrowers.back()->Allocate(10, InvalidValue);
    ASSERT_TRUE(borrowers.back()->IsPoolLent());
  }
  SeriesBuffer extra;
  extra.Allocate(10, 4.0);
  EXPECT_FALSE(extra.IsPoolLent());
  ASSERT_NE(extra.values, nullptr);
  EXPECT_EQ(extra.values[9].GetValue(), 4.0);
  borrowers.clear();
  EXPECT_EQ(pool.FreeCount(), kPoolBufferCount);
}

TEST(SeriesBuffer, ReleaseReturnsTheBufferWhichIsLentAgain) {
  SeriesBuffer first;
  first.Allocate(100, InvalidValue);
  SeriesBuffer* lent = first.poolLink;
  ASSERT_NE(lent, nullptr);
  // A former borrower's commands must not survive into the next loan.
  ASSERT_NE(first.values[5].AttachCommand(nullptr, true), nullptr);
  first.Release();
  EXPECT_EQ(first.values, nullptr);
  EXPECT_EQ(first.count, 0);
  EXPECT_EQ(first.poolLink, nullptr);
  EXPECT_EQ(lent->poolLink, nullptr);

  SeriesBuffer second;
  second.Allocate(100, 6.0);
  EXPECT_EQ(second.poolLink, lent);
  for (std::int32_t i = 0; i < 100; ++i) {
    EXPECT_EQ(second.values[i].GetValue(), 6.0);
    EXPECT_EQ(second.values[i].GetCommand(), nullptr);
  }
}

// Allocating on a record that still held a loan or a host array lost it: the pool buffer stayed
// lent for good.
TEST(SeriesBuffer, AllocatingAgainGivesBackWhatTheRecordHeld) {
  SeriesBufferPool& pool = SeriesBufferPool::Instance();
  const std::int32_t freeBefore = pool.FreeCount();
  SeriesBuffer record;
  record.Allocate(50, 1.0);
  record.Allocate(60, 2.0);  // the first loan must go back, not stay lent forever
  EXPECT_EQ(pool.FreeCount(), freeBefore - 1);
  record.Allocate(5000, 3.0);
  EXPECT_EQ(pool.FreeCount(), freeBefore);
  record.Allocate(20, 4.0);  // the host array goes back (the leak check would see it otherwise)
  EXPECT_TRUE(record.IsPoolLent());
}

TEST(SeriesBuffer, AllocateFromHostKeepsOrRefillsOwnValues) {
  SeriesBuffer record;
  record.AllocateFromHost(3000, 1.0);
  FormulaValue* array = record.values;
  ASSERT_NE(array, nullptr);
  array[0].SetValue(9.0);
  record.AllocateFromHost(3000, InvalidValue);  // same count, InvalidValue: kept as it is
  EXPECT_EQ(record.values, array);
  EXPECT_EQ(record.values[0].GetValue(), 9.0);
  record.AllocateFromHost(3000, 5.0);  // same count: refilled
  EXPECT_EQ(record.values, array);
  EXPECT_EQ(record.values[0].GetValue(), 5.0);
  record.AllocateFromHost(0, 5.0);
  EXPECT_EQ(record.values, nullptr);
  EXPECT_EQ(record.count, 0);
}

// A same-size allocation refilled borrowed values in place, and storage made after a borrow kept
// the borrowed flag, so it was never freed.
TEST(SeriesBuffer, BorrowedValuesAreNeverFreedNorOverwritten) {
  FormulaValue owner[4] = {1.0, 2.0, 3.0, 4.0};
  SeriesBuffer record;
  record.SetFlags(SeriesFlagBorrowed);
  record.values = owner;
  record.count = 4;
  // A same-size allocation must not refill someone else's series.
  record.AllocateFromHost(4, 0.0);
  EXPECT_EQ(owner[0].GetValue(), 1.0);
  ASSERT_NE(record.values, owner);
  // The record now owns its values, so releasing frees them (no leak report).
  EXPECT_EQ(record.TestFlags(SeriesFlagBorrowed), 0u);
  record.Release();

  record.SetFlags(SeriesFlagBorrowed);
  record.values = owner;
  record.count = 4;
  record.Release();
  EXPECT_EQ(record.values, nullptr);
  EXPECT_EQ(owner[3].GetValue(), 4.0);
  EXPECT_NE(record.TestFlags(SeriesFlagBorrowed), 0u);  // Release leaves the flags
}

// A failed allocation left the requested count on a record without values.
TEST(SeriesBuffer, NoStorageWithoutHostAllocatorForLongSeries) {
  ScopedHostAllocator none(nullptr);
  SeriesBuffer record;
  record.count = -5;
  record.Allocate(kPoolBufferSize + 10, 1.0);
  EXPECT_EQ(record.values, nullptr);
  EXPECT_EQ(record.count, 0);  // no count without values
}

TEST(SeriesBuffer, FlagsAndLeadingFill) {
  SeriesBuffer record;
  record.SetFlags(SeriesFlagDrawing | SeriesFlagStrict);
  EXPECT_EQ(record.TestFlags(SeriesFlagDrawing), SeriesFlagDrawing);
  EXPECT_EQ(record.ClearFlags(SeriesFlagStrict), SeriesFlagDrawing);
  record.AssignFlags(SeriesFlagSingleBar);
  EXPECT_EQ(record.flags, SeriesFlagSingleBar);

  record.Allocate(5, 1.0);
  record.FillLeading(3, 0.0);
  EXPECT_EQ(record.values[2].GetValue(), 0.0);
  EXPECT_EQ(record.values[3].GetValue(), 1.0);
  record.FillLeading(5, 7.0);  // not below the count: nothing
  record.FillLeading(0, 7.0);
  EXPECT_EQ(record.values[4].GetValue(), 1.0);
  EXPECT_EQ(record.values[0].GetValue(), 0.0);
}

TEST(SeriesBuffer, CopyValuesFromCopiesNumbersOnly) {
  SeriesBuffer source;
  source.Allocate(3, 2.5);
  ASSERT_NE(source.values[1].AttachCommand(nullptr, true), nullptr);
  SeriesBuffer target;
  target.CopyValuesFrom(&source);
  ASSERT_EQ(target.count, 3);
  EXPECT_EQ(target.values[1].GetValue(), 2.5);
  EXPECT_EQ(target.values[1].GetCommand(), nullptr);
  target.CopyValuesFrom(nullptr);
  EXPECT_EQ(target.count, 3);
}

TEST(SeriesBuffer, TextsAreCommandsOfKind24) {
  SeriesBuffer record;
  record.AllocateTexts(5, "涨停", false);
  for (std::int32_t i = 0; i < 5; ++i) {
    ASSERT_NE(record.values[i].GetCommand(), nullptr);
    EXPECT_EQ(record.values[i].GetCommand()->kind, kTextCommandKind);
    EXPECT_TRUE(record.HasTextAt(i));
  }
  EXPECT_EQ(record.JoinTexts(), "涨停涨停涨停涨停涨停");

  SeriesBuffer first;
  first.AllocateTexts(5, "A", true);
  EXPECT_TRUE(first.HasTextAt(0));
  EXPECT_FALSE(first.HasTextAt(1));
  first.SetTextAt("B", 3);
  first.SetTextAt("C", 5);   // out of range: nothing
  first.SetTextAt("D", -1);
  EXPECT_EQ(first.GetTextAt(3), "B");
  EXPECT_EQ(first.GetTextAt(5), "");
  EXPECT_FALSE(first.HasTextAt(-1));
  EXPECT_EQ(first.JoinTexts(), "AB");
  // A command without kind 24 is no text value.
  first.values[4].AttachCommand(nullptr, true);
  EXPECT_FALSE(first.HasTextAt(4));
}

// A calculation repeated over as many bars took fresh memory from the system every time: an array
// a record released now serves the next record of the same thread that asks for exactly as many
// values, in the state of a new one.
TEST(SeriesBuffer, ReleasedArraysServeTheSameThreadsNextRecordOfTheSameLength) {
  ThreadSeriesCache::Clear();
  constexpr std::int32_t kLong = kPoolBufferSize + 3200;
  FormulaValue* released = nullptr;
  {
    SeriesBuffer record;
    record.Allocate(kLong, 1.0);
    ASSERT_FALSE(record.IsPoolLent());
    released = record.values;
    ASSERT_NE(record.values[7].AttachCommand(nullptr, true), nullptr);
  }
  EXPECT_EQ(ThreadSeriesCache::KeptBytes(), std::int64_t{kLong} * static_cast<std::int64_t>(sizeof(FormulaValue)));

  SeriesBuffer longer;
  longer.Allocate(kLong + 1, 2.0);
  EXPECT_NE(longer.values, released) << "only an array of the very length asked for is reused";
  EXPECT_EQ(HostValueCount(longer.values), kLong + 1);

  // On another thread the array is not there to take.
  std::thread([released] {
    SeriesBuffer elsewhere;
    elsewhere.Allocate(kLong, 0.0);
    EXPECT_NE(elsewhere.values, released);
  }).join();

  for (const double fill : {InvalidValue, 4.0}) {
    SeriesBuffer again;
    again.AllocateFromHost(kLong, fill);
    ASSERT_EQ(again.values, released);
    ASSERT_EQ(again.count, kLong);
    EXPECT_EQ(HostValueCount(again.values), kLong);
    std::int32_t wrong = 0;
    for (std::int32_t i = 0; i < again.count; ++i) {
      if (again.values[i].GetValue() != fill || again.values[i].GetCommand() != nullptr) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "fill " << fill;
    again.values[0].SetValue(-1.0);
  }
  ThreadSeriesCache::Clear();
  EXPECT_EQ(ThreadSeriesCache::KeptBytes(), 0);
}

// Arrays of an allocator other than the standard one are freed through it, as they always were.
TEST(SeriesBuffer, ArraysOfAnotherAllocatorAreNotKept) {
  ThreadSeriesCache::Clear();
  ScopedHostAllocator counting(formulatest::CountingAllocator::Pair());
  const long before = formulatest::CountingAllocator::Alive();
  {
    SeriesBuffer record;
    record.Allocate(kPoolBufferSize + 10, 1.0);
    ASSERT_NE(record.values, nullptr);
    EXPECT_EQ(formulatest::CountingAllocator::Alive(), before + 1);
  }
  EXPECT_EQ(formulatest::CountingAllocator::Alive(), before);
  EXPECT_EQ(ThreadSeriesCache::KeptBytes(), 0);
}

// The pool was unguarded while workers and the user-interface thread calculate at once.
TEST(SeriesBuffer, PoolLendsToSeveralThreadsAtOnce) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 400;
  std::vector<std::thread> threads;
  std::atomic<int> conflicts{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &conflicts] {
      for (int round = 0; round < kRounds; ++round) {
        SeriesBuffer a;
        SeriesBuffer b;
        a.Allocate(100 + round % 1700, static_cast<double>(t));
        b.Allocate(round % 2 == 0 ? 50 : 2500, static_cast<double>(-t));
        if (a.values == nullptr || b.values == nullptr) {
          ++conflicts;
          continue;
        }
        a.values[0].AttachCommand(nullptr, true);
        for (std::int32_t i = 0; i < a.count; ++i) {
          if (a.values[i].GetValue() != t) ++conflicts;
        }
        for (std::int32_t i = 0; i < b.count; ++i) {
          if (b.values[i].GetValue() != -t) ++conflicts;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(conflicts.load(), 0);
  EXPECT_EQ(SeriesBufferPool::Instance().FreeCount(), kPoolBufferCount);
}

}  // namespace
}  // namespace formula
