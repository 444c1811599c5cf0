#pragma once
// The formula tests of the library: the host allocator and every built-in published once for the
// process, so that formula texts compile.

#include <mutex>

#include "formula/builtins/LibraryBodies.h"
#include "formula/builtins/RuntimeBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "foundation/HostAllocator.h"

namespace builtinstest {

inline void PublishBuiltinsOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    foundation::InstallHostAllocator(formula::StandardHostAllocator());
    formula::RegisterRuntimeBodies();
    formula::RegisterLibraryBodies();
    static formula::BuiltinRegistry registry;
    registry.Fill();
    formula::SetPublishedMaps({nullptr, nullptr, &registry});
  });
}

}  // namespace builtinstest
