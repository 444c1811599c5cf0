#include "frame/ServerSettings.h"

#include "foundation/MarketAccess.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"

namespace frame {

void ApplyServerConfig(std::string_view rightsText) {
  settings::GetSysConfig()->UserRights().FillFromRightsText(rightsText);
  foundation::LoadRestrictedMarkets(rightsText);
}

bool ApplyServerSettings(const std::string& path) {
  const std::optional<std::string> rights = platform::ReadProfileValue(path, "用户权限", "限制查看");
  if (!rights) return false;
  ApplyServerConfig(*rights);
  return true;
}

}  // namespace frame
