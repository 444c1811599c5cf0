// The page frame hands the notice that data its pages show was edited elsewhere to each of its views.

#include "childframe/CZQChildFrame.h"
#include "platform/Messages.h"

namespace childframe {

platform::LResult CZQChildFrame::OnUpdateNotice(platform::MessageId message, platform::WParam wParam,
                                                platform::LParam lParam) {
  // A view may close while another one answers: the handles are copied and each is checked.
  const std::vector<platform::WindowHandle> views = m_views;
  platform::LResult reached = 0;
  for (platform::WindowHandle view : views) {
    if (!platform::IsWindowAlive(view)) continue;
    platform::SendMessage(view, message, wParam, lParam);
    ++reached;
  }
  return reached;
}

}  // namespace childframe
