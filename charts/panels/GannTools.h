#pragma once
// The Gann page's tools: the cut makes its square and hexagon through the maker installed here, and
// the page frames' one shared square (settings::GetGannSquareTool) is made and freed as a square.

namespace charts {

// Installs the maker of the Gann square (kind 112) and hexagon (kind 113) and of the shared square
// at start-up.
void InstallGannTools();

}  // namespace charts
