#include <gtest/gtest.h>

#include "formula/builtins/signals/FilterBodies.h"
#include "formula/builtins/LibraryBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CFunExpresion.h"

namespace formulatest {
namespace {

using namespace formula;

TEST(LibraryBodiesTest, EveryNameGetsItsBodyAndRangeSharesBetween) {
  RegisterLibraryBodies();
  BuiltinRegistry registry;
  registry.Fill();
  for (const char* name : {"ALTFILTER", "FILTERX", "HOD", "LOD", "MD", "SETVAL", "TMA", "TR", "BETWEEN", "RANGE",
                           "LONGCROSS", "VALUEWHEN", "CEILING", "FLOOR", "FRACPART", "INTPART", "RAND", "ROUND"}) {
    SCOPED_TRACE(name);
    const CFunExpresion* entry = registry.Find(name);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->GetBody(), nullptr);
  }
  EXPECT_EQ(registry.Find("RANGE")->GetBody(), &BuiltinBETWEEN);
}

}  // namespace
}  // namespace formulatest
