#include "sectors/SectorHooks.h"

#include "settings/BlockStore.h"

namespace controls {

SectorHooks& GetSectorHooks() {
  static SectorHooks hooks;
  return hooks;
}

void InstallSectorHooks(SectorHooks hooks) { GetSectorHooks() = std::move(hooks); }

platform::WindowHandle ActivePageFrame() {
  const SectorHooks& hooks = GetSectorHooks();
  return hooks.activeFrame ? hooks.activeFrame() : 0;
}

void NotifySectorsChanged() {
  const platform::WindowHandle frame = ActivePageFrame();
  if (frame != 0) platform::SendMessage(frame, settings::DownloadZqMessage(), 2, 0);
}

}  // namespace controls
