#pragma once
// Start-up of the core built-ins (quote, time, reference, statistics, maths, drawing, signal and
// market bodies): registers them with the registry's body table (call before BuiltinRegistry::Fill)
// and lets the bodies read data sources through the sources' own operations. RegisterLibraryBodies
// (LibraryBodies.h) registers the rest of this library, RegisterBridgeBodies (formula/bridges) the
// bodies that reach outside the formula.

namespace formula {

void RegisterRuntimeBodies();
// The bar fields OPEN, HIGH, LOW, CLOSE, VOL and AMOUNT (the one-letter names share them).
void RegisterQuoteFieldBodies();
// Installs the data-source readers of the bodies as the sources' GetBarCount and GetSeries.
void InstallSourceReaders();

}  // namespace formula
