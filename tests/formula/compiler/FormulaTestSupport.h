#pragma once
// Shared set-up of the formula core tests: the standard host allocator is installed for the
// whole run (as the application does at start-up), and the series pool is made with it.

#include <gtest/gtest.h>

#include "formula/compiler/HostAllocator.h"

namespace formulatest {

// Installs the standard allocator pair before the first test; tests that need another pair (or
// none) use formula::ScopedHostAllocator.
void EnsureHostAllocator();

}  // namespace formulatest

namespace formulatest {

// An allocator pair that serves blocks through the standard pair and counts those alive.
struct CountingAllocator {
  static const formula::HostAllocatorPair* Pair();
  static long Alive();
};

}  // namespace formulatest
