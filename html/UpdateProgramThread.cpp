#include "html/UpdateProgramThread.h"

#include <utility>

namespace html {
namespace {

UpdateCheckStarter& UpdateStarterSlot() {
  static UpdateCheckStarter starter;
  return starter;
}

}  // namespace

UpdateCheckStarter InstallUpdateCheckStarter(UpdateCheckStarter starter) {
  UpdateCheckStarter before = std::move(UpdateStarterSlot());
  UpdateStarterSlot() = std::move(starter);
  return before;
}

void StartUpdateProgramThread() {
  if (UpdateStarterSlot()) static_cast<void>(UpdateStarterSlot()());
}

}  // namespace html
