#include "shell/FormulaHost.h"

#include "settings/CMainHost.h"
#include "shell/RegisteredMessages.h"

namespace shell {

std::intptr_t FormulaHostCallback(std::int32_t command, std::intptr_t argument) {
  const platform::WindowHandle main = settings::MainWindowHandle();
  if (main == 0) return 0;
  return platform::SendMessage(main, CompileDataMessage(), static_cast<platform::WParam>(command),
                               static_cast<platform::LParam>(argument));
}

}  // namespace shell
