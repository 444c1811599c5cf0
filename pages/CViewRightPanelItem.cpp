// The right-hand page's answer to the chart page beside it that asks for the cost-distribution
// picture.

#include "pages/CViewCutPage.h"
#include "pages/CViewRight.h"

namespace pages {

int CViewRight::SelectPanelItem(int data) {
  if (data != static_cast<int>(kCommandCostDistribution)) return -1;
  SelectRightPicture(data);
  return data;
}

}  // namespace pages
