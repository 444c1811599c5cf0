// The probe's look at the user pages: the start command the active page frame took.

#include <string>

#include "childframe/CZQChildFrame.h"
#include "commands/FunctionCommands.h"
#include "probe/ProbeReports.h"

namespace probe {

std::string LastFunctionReport() {
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  return "lastfunction " + std::to_string(frame != nullptr ? commands::LastFunctionCommand(*frame) : 0);
}

}  // namespace probe
