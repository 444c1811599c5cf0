#include "pages/HtmlMainMenu.h"

#include <string>

#include "foundation/ProgramPaths.h"
#include "frame/AppProfile.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"
#include "platform/RuntimeClass.h"

namespace pages {

bool UseHtmlMainMenu() {
  if (platform::FindRuntimeClass(kHtmlMainMenuViewClass) == nullptr) return false;
  const std::string address = platform::ReadProfileString(frame::AppProfilePath(), "首页超文本", "首页超文本", "");
  if (!address.empty()) return true;
  return platform::IsRegularFile(foundation::GetPathByKind(foundation::path_kind::kSelfMenu) + "webmenu.htm");
}

}  // namespace pages
