// Questions to the communication manager about the server connections, and the information-grade
// prompt at start-up and from the menu.

#include "childframe/CZQChildFrame.h"
#include "platform/MessageBox.h"
#include "childframe/FrameHooks.h"
#include "foundation/CommManager.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"

namespace childframe {

bool CZQChildFrame::IsKindConnected(std::uint16_t kind) {
  foundation::CCommChannel* channel = foundation::GetCommManager().FindServing(kind);
  return channel != nullptr && channel->HasHandle() && channel->IsConnected() != 0;
}

std::int16_t CZQChildFrame::IsServerConnected() {
  return static_cast<std::int16_t>(foundation::GetCommManager().CountConnected());
}

void CZQChildFrame::ReadAutoUpdatePrompt(bool check) {
  if (check) {
    const std::string profile = foundation::GetPathByKind(foundation::path_kind::kSetting) + "FennoStar.ini";
    int value = 0;
    foundation::ReadIniInt("GradeAutoUpdatePrompt", "AutoUpdatePrompt", value, profile);
    if (value != 0) return;
  }
  // From the menu (no check) the user is told when the dialog is not there yet.
  if (!RunGradeDialog(0, 0) && !check) platform::MessageBox(nullptr, "「连接到资讯」暂不可用");
}

}  // namespace childframe
