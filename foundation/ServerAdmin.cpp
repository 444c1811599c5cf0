#include "foundation/ServerAdmin.h"

namespace foundation {

void OnServerMonitorAnswer(std::span<const std::byte>) {}

int AllowReconnectAll() { return 1; }

int OnServerFunctionCommand(platform::WindowHandle, int, int) { return 0; }

}  // namespace foundation
