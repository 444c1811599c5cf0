#include "foundation/CurrentSite.h"

#include "foundation/CommManager.h"
#include "foundation/SiteSettings.h"
#include "foundation/OutsideRecords.h"

namespace foundation {

int CountEnabledKinds() {
  CSiteSettings sites;
  SitePublicBlock block;
  if (sites.LoadPublic(block, CCommManager::CommIniPath()) == 0) return 1;
  block.DefaultKindChoice();
  const int count = block.KindChoiceSum();
  return count < 1 ? 1 : (count > 6 ? 6 : count);
}

bool FillCurrentSite(CommSiteOverride& site, int kind) {
  if (kind == -1) kind = CountEnabledKinds();
  CommParams params;
  CSiteSettings sites;
  if (sites.LoadSiteForKind(params, kind, nullptr, CCommManager::CommIniPath()) == 0) return false;
  site.text1 = params.siteText1;
  site.text2 = params.siteText2;
  site.address = params.address;
  site.port = params.port;
  return true;
}

}  // namespace foundation
