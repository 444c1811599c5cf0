#include "tests/formula/compiler/FormulaTestSupport.h"

#include <atomic>

#include "formula/compiler/SeriesBuffer.h"

namespace formulatest {
namespace {

class HostAllocatorEnvironment : public testing::Environment {
 public:
  void SetUp() override { EnsureHostAllocator(); }
};

[[maybe_unused]] testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new HostAllocatorEnvironment);

}  // namespace

void EnsureHostAllocator() {
  foundation::InstallHostAllocator(formula::StandardHostAllocator());
  // The pool is made on the first allocation, with the allocator in place.
  formula::SeriesBuffer warmUp;
  warmUp.Allocate(1, formula::InvalidValue);
}

}  // namespace formulatest

namespace formulatest {
namespace {

std::atomic<long> g_alive{0};

void* CountingAllocate(std::intptr_t argument, std::int32_t type) {
  void* block = formula::StandardHostAllocate(argument, type);
  if (block != nullptr) ++g_alive;
  return block;
}

void CountingFree(void* block, std::int32_t type) {
  if (block != nullptr && type >= 3 && type <= 6) --g_alive;
  formula::StandardHostFree(block, type);
}

const formula::HostAllocatorPair kCountingPair{&CountingAllocate, &CountingFree};

}  // namespace

const formula::HostAllocatorPair* CountingAllocator::Pair() { return &kCountingPair; }
long CountingAllocator::Alive() { return g_alive.load(); }

}  // namespace formulatest
