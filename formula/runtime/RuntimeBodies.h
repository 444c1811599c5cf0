#pragma once
// Start-up of the runtime's built-ins: registers every body of this library with the registry's
// body table (call before BuiltinRegistry::Fill) and lets the bodies read data sources through
// the sources' own operations.

namespace formula {

void RegisterRuntimeBodies();
// The bar fields OPEN, HIGH, LOW, CLOSE, VOL and AMOUNT (the one-letter names share them).
void RegisterQuoteFieldBodies();
// Installs the data-source readers of the bodies as the sources' GetBarCount and GetSeries.
void InstallSourceReaders();

}  // namespace formula
