#include "frame/FormulaHost.h"

#include "settings/CMainHost.h"
#include "frame/RegisteredMessages.h"

namespace frame {

std::intptr_t FormulaHostCallback(std::int32_t command, std::intptr_t argument) {
  const platform::WindowHandle main = settings::MainWindowHandle();
  if (main == 0) return 0;
  return platform::SendMessage(main, CompileDataMessage(), static_cast<platform::WParam>(command),
                               static_cast<platform::LParam>(argument));
}

}  // namespace frame
