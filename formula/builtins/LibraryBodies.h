#pragma once
// Registration of the remaining bodies of this library (filters, order, rounding, turning points,
// cost, selection, dates, texts, arrays and icons, order statistics, trading) under their
// built-in names (RANGE shares the body of BETWEEN through the registry). Called at start-up,
// before the built-in registry is filled.

namespace formula {

void RegisterLibraryBodies();

}  // namespace formula
