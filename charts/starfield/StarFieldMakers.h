#pragma once
// Installs the star-field cut as the maker of the view's owned star-field panel (start-up), and
// removes it again (shutdown, tests).

namespace charts {

void InstallStarFieldMaker();
void RemoveStarFieldMaker();

}  // namespace charts
