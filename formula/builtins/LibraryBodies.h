#pragma once
// Registration of the filter, order and rounding bodies of the function library under their
// built-in names (RANGE shares the body of BETWEEN through the registry). Called at start-up,
// before the built-in registry is filled.

namespace formula {

void RegisterLibraryBodies();

}  // namespace formula
