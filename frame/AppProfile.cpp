#include "frame/AppProfile.h"

#include "foundation/ProgramPaths.h"
#include "platform/Profile.h"

namespace frame {

std::string AppProfilePath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + "FennoStar.ini";
}

bool InitApplicationProfile() {
  if (foundation::InitAppDirectory()) return false;
  foundation::InstallAppProfileReader(
      [](std::string_view section, std::string_view key, std::string_view defaultValue) {
        return platform::ReadProfileString(AppProfilePath(), section, key, defaultValue);
      });
  return true;
}

}  // namespace frame
