#include "foundation/HostAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/NoteSlotPool.h"

namespace foundation {

namespace {

// A stand-in for the formula runtime's value: a number and an owned attachment, aligned as a
// pointer-holding value is.
struct FakeValue {
  double number;
  std::string* attachment;
};

std::atomic<int> g_liveValues{0};
std::atomic<int> g_liveRecords{0};

struct FakeRecord {
  std::uint8_t flags[4];
  double number;
  std::string* text;
};

void ConstructValues(void* first, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    new (static_cast<FakeValue*>(first) + i) FakeValue{-1.0e300, new std::string("attached")};
    ++g_liveValues;
  }
}
void DestroyValues(void* first, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    auto* value = static_cast<FakeValue*>(first) + i;
    delete value->attachment;
    value->~FakeValue();
    --g_liveValues;
  }
}
void* CopyRecord(const void* source) {
  auto* record = new FakeRecord{};
  if (source != nullptr) {
    const auto* from = static_cast<const FakeRecord*>(source);
    std::memcpy(record->flags, from->flags, sizeof record->flags);
    record->number = from->number;
    record->text = from->text != nullptr ? new std::string(*from->text) : nullptr;
  }
  ++g_liveRecords;
  return record;
}
void FreeRecord(void* record) {
  auto* r = static_cast<FakeRecord*>(record);
  delete r->text;
  delete r;
  --g_liveRecords;
}

class HostAllocatorTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    HostFormulaTypes types;
    types.copyRecord = CopyRecord;
    types.freeRecord = FreeRecord;
    types.valueSize = sizeof(FakeValue);
    types.valueAlignment = alignof(FakeValue);
    types.constructValues = ConstructValues;
    types.destroyValues = DestroyValues;
    InstallHostFormulaTypes(types);  // once per process; a second install is refused
  }
};

TEST_F(HostAllocatorTest, ZeroedBytes) {
  EXPECT_EQ(HostAllocate(0, kHostBytes), nullptr);
  EXPECT_EQ(HostAllocate(-5, kHostBytes), nullptr);
  auto* bytes = static_cast<unsigned char*>(HostAllocate(100, kHostBytes));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(bytes[i], 0) << i;
  HostFree(bytes, kHostBytes);
}

TEST_F(HostAllocatorTest, BlocksAndGroupsJoinThePointerArray) {
  EXPECT_EQ(HostAllocate(0, kHostBlock256), nullptr);
  EXPECT_EQ(HostAllocate(0, kHostRecordGroup), nullptr);

  HostPointerArray array;
  void* block = HostAllocate(reinterpret_cast<std::intptr_t>(&array), kHostBlock256);
  ASSERT_NE(block, nullptr);
  std::memset(block, 0x5A, 256);  // all 256 bytes are writable
  auto* group = static_cast<RecordGroup*>(
      HostAllocate(reinterpret_cast<std::intptr_t>(&array), kHostRecordGroup));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->value, 0u);
  EXPECT_TRUE(group->items.empty());
  group->items.push_back(block);
  EXPECT_EQ(array, (HostPointerArray{block, group}));

  HostFree(group, kHostRecordGroup);  // with its array, not the items
  HostFree(block, kHostBlock256);
}

TEST_F(HostAllocatorTest, ValueArraysCarryTheirCountAndAreAligned) {
  EXPECT_EQ(HostAllocate(0, kHostValueArray), nullptr);
  EXPECT_EQ(HostAllocate(-1, kHostValueArray), nullptr);
  EXPECT_EQ(HostValueCount(nullptr), 0);

  const int before = g_liveValues;
  auto* values = static_cast<FakeValue*>(HostAllocate(3, kHostValueArray));
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values) % alignof(FakeValue), 0u);
  std::int32_t stored = 0;
  std::memcpy(&stored, reinterpret_cast<const char*>(values) - 4, 4);
  EXPECT_EQ(stored, 3);
  EXPECT_EQ(HostValueCount(values), 3);
  EXPECT_EQ(g_liveValues, before + 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(values[i].number, -1.0e300);
    EXPECT_EQ(*values[i].attachment, "attached");
  }
  HostFree(values, kHostValueArray);
  EXPECT_EQ(g_liveValues, before);
}

TEST_F(HostAllocatorTest, RecordsAreDeepCopies) {
  std::string text = "说明";
  FakeRecord source{{1, 2, 3, 4}, 2.5, &text};
  auto* copy = static_cast<FakeRecord*>(
      HostAllocate(reinterpret_cast<std::intptr_t>(&source), kHostFormulaRecord));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->number, 2.5);
  EXPECT_EQ(copy->flags[3], 4);
  ASSERT_NE(copy->text, nullptr);
  EXPECT_NE(copy->text, &text);
  EXPECT_EQ(*copy->text, "说明");
  HostFree(copy, kHostFormulaRecord);

  auto* empty = static_cast<FakeRecord*>(HostAllocate(0, kHostFormulaRecord));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->number, 0.0);
  EXPECT_EQ(empty->text, nullptr);
  HostFree(empty, kHostFormulaRecord);
  EXPECT_EQ(g_liveRecords, 0);
}

TEST_F(HostAllocatorTest, Strings) {
  auto* empty = static_cast<std::string*>(HostAllocate(12345, kHostEmptyString));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(*empty, "");
  HostFree(empty, kHostEmptyString);

  const std::string source = "浦发银行";
  auto* copy = static_cast<std::string*>(
      HostAllocate(reinterpret_cast<std::intptr_t>(&source), kHostStringCopy));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(*copy, source);
  HostFree(copy, kHostStringCopy);

  auto* fromNull = static_cast<std::string*>(HostAllocate(0, kHostStringCopy));
  ASSERT_NE(fromNull, nullptr);
  EXPECT_EQ(*fromNull, "");
  HostFree(fromNull, kHostStringCopy);
}

TEST_F(HostAllocatorTest, UnknownTypesMakeAndFreeNothing) {
  for (std::int32_t type : {-1, 7, 100, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(HostAllocate(16, type), nullptr);
    int local = 0;
    HostFree(&local, type);  // ignored: freeing a stack address would crash
  }
  HostFree(nullptr, kHostValueArray);
  HostFree(nullptr, kHostStringCopy);
}

TEST_F(HostAllocatorTest, FormulaTypesAreInstalledOnceAndMustBeComplete) {
  HostFormulaTypes other;
  other.valueSize = 8;
  other.valueAlignment = 8;
  other.constructValues = [](void*, std::int32_t) {};
  other.destroyValues = [](void*, std::int32_t) {};
  EXPECT_FALSE(InstallHostFormulaTypes(other));  // already installed
  HostFormulaTypes incomplete = other;
  incomplete.destroyValues = nullptr;
  EXPECT_FALSE(InstallHostFormulaTypes(incomplete));
  incomplete = other;
  incomplete.valueAlignment = 3;
  EXPECT_FALSE(InstallHostFormulaTypes(incomplete));
}

TEST_F(HostAllocatorTest, MadeOnOneThreadAndFreedOnAnother) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  std::vector<std::vector<void*>> made(kThreads);
  std::vector<std::thread> makers;
  for (int t = 0; t < kThreads; ++t) {
    makers.emplace_back([&made, t] {
      for (int i = 0; i < kRounds; ++i) made[t].push_back(HostAllocate(1 + i % 5, kHostValueArray));
    });
  }
  for (auto& thread : makers) thread.join();
  std::vector<std::thread> freers;
  for (int t = 0; t < kThreads; ++t) {
    freers.emplace_back([&made, t] {
      for (void* values : made[(t + 1) % kThreads]) HostFree(values, kHostValueArray);
    });
  }
  for (auto& thread : freers) thread.join();
  EXPECT_EQ(g_liveValues, 0);
}

TEST(SeriesAllocatorTest, InstalledPairIsVisibleEverywhere) {
  InstallHostAllocator({});
  EXPECT_EQ(SeriesAllocate(), nullptr);
  EXPECT_EQ(SeriesFree(), nullptr);
  InstallHostAllocator({&HostAllocate, &HostFree});
  HostAllocateFunction seen = nullptr;
  std::thread([&seen] { seen = SeriesAllocate(); }).join();
  EXPECT_EQ(seen, &HostAllocate);
  EXPECT_EQ(SeriesFree(), &HostFree);
  InstallHostAllocator({});
}

TEST(NoteSlotPoolTest, ChainsOfFourSlots) {
  NoteSlotPool pool;
  NoteSlot* first = pool.AddChain();
  NoteSlot* second = pool.AddChain();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(pool.ChainCount(), 2u);
  for (int i = 0; i < NoteSlotPool::kSlotsPerChain; ++i) {
    SCOPED_TRACE(i);
    NoteSlot* slot = NoteSlotPool::GetSlot(first, i);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->note, nullptr);
    EXPECT_NE(slot, NoteSlotPool::GetSlot(second, i));
  }
  EXPECT_EQ(NoteSlotPool::GetSlot(first, 0), first);
  EXPECT_EQ(NoteSlotPool::GetSlot(first, 4), nullptr);
  EXPECT_EQ(NoteSlotPool::GetSlot(first, -1), nullptr);
  EXPECT_EQ(NoteSlotPool::GetSlot(nullptr, 0), nullptr);

  int exRights = 7;
  NoteSlotPool::GetSlot(first, 1)->note = &exRights;
  EXPECT_EQ(NoteSlotPool::GetSlot(first, 1)->note, &exRights);

  pool.FreeAll();  // the note itself is not owned
  EXPECT_EQ(pool.ChainCount(), 0u);
  EXPECT_EQ(exRights, 7);
  pool.AddChain();  // the pool is usable again; its destructor frees the chain
}

}  // namespace

}  // namespace foundation
