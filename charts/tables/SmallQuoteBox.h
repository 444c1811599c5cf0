#pragma once
// Makes the small quote box the floating box of every cut: the cuts make it for the kind they ask
// and hand it the values of the cursor position.

namespace charts {

void InstallSmallQuoteBox();
// Removes the maker again (at shutdown).
void RemoveSmallQuoteBox();

}  // namespace charts
