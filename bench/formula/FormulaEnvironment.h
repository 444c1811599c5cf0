#pragma once
// What a benchmark needs before it compiles formulas: the standard host allocator, the built-in
// bodies and their registry, published once per process.

#include "formula/builtins/RuntimeBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"

namespace benchsupport {

inline void EnsureFormulaEnvironment() {
  static const bool ready = [] {
    foundation::InstallHostAllocator(formula::StandardHostAllocator());
    formula::RegisterRuntimeBodies();
    static formula::BuiltinRegistry registry;
    registry.Fill();
    static formula::CFormulaNameMap formulas;
    formula::SetPublishedMaps({&formulas, nullptr, &registry});
    return true;
  }();
  (void)ready;
}

}  // namespace benchsupport
