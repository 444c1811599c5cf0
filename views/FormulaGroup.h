#pragma once
// One pane of an indicator pane list: the name of the pane's own formula and the names drawn over
// it (a name may carry a parameter after ":"). Pages read these lists from their stored tab groups
// and templates; the K-line cut lays its panes out from them.

#include <string>
#include <vector>

namespace views {

struct FormulaGroup {
  std::string name;
  std::vector<std::string> overlays;
};

}  // namespace views
