#pragma once
// The Gann page's tools: the cut makes its square and hexagon through the maker installed here.

namespace charts {

// Installs the maker of the Gann square (kind 112) and hexagon (kind 113) at start-up.
void InstallGannTools();

}  // namespace charts
