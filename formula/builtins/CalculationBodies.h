#pragma once
// Registration of the calculation bodies of this library (moving averages, dispersion, reference
// and window functions, logic, mathematics, regression, texts and the look-ahead reference) under
// their built-in names. Called at start-up, before the built-in registry is filled.

namespace formula {

void RegisterCalculationBodies();

}  // namespace formula
