#include "foundation/ServerAdmin.h"

#include "foundation/ProgramPaths.h"
#include "platform/Profile.h"

namespace foundation {

bool IsServerAdminMode() {
  return platform::ReadProfileInt(GetPathByKind(path_kind::kSetting) + "FennoStar.ini", kServerAdminSection,
                                  kServerAdminKey, 0) == 1;
}

void OnServerMonitorAnswer(std::span<const std::byte>) {}

int AllowReconnectAll() { return 1; }

int OnServerFunctionCommand(platform::WindowHandle, int, int) { return 0; }

}  // namespace foundation
