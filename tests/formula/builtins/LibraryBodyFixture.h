#pragma once
// The bodies of the built-in library groups, looked up by name for the body tests.

#include "formula/builtins/LibraryBodies.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {

inline formula::BuiltinBody LibraryBody(const char* name) {
  return RegisteredBody(formula::RegisterLibraryBodies, name);
}

}  // namespace formulatest
