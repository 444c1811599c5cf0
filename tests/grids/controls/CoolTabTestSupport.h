#pragma once
// A parent window that records the notices of the tab strips inside it, and helpers to make and lay
// out strips for the tab-strip tests.

#include <QtGui/QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grids/controls/COrvCoolTab.h"
#include "platform/Window.h"

namespace cooltabtest {

struct Notice {
  platform::MessageId message = 0;
  platform::WParam wParam = 0;
  std::int32_t code = 0;
};

class NoticeWindow : public platform::Window {
 public:
  NoticeWindow() { resize(1024, 200); }
  std::vector<Notice> notices;
  // Runs inside the notice, before the strip goes on.
  std::function<void(const Notice&)> onNotice;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == grids::CoolTabChangeMessage() || message == grids::CoolTabRightButtonMessage()) {
      const auto* notify = reinterpret_cast<const grids::CoolTabNotify*>(lParam);
      notices.push_back({message, wParam, notify != nullptr ? notify->code : 0});
      if (onNotice) onNotice(notices.back());
      return 0;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

// A strip of the style in the window, `width` wide, at its own preferred height, laid out.
inline grids::COrvCoolTab* MakeStrip(QWidget& parent, std::uint32_t style, int width = 1024) {
  grids::COrvCoolTab* strip = grids::COrvCoolTab::CreateTabStrip(&parent, style, "");
  if (strip == nullptr) return nullptr;
  strip->setGeometry(0, 0, width, strip->CalcLayout().height() + 6);
  return strip;
}

inline void AddPages(grids::COrvCoolTab& strip, int count, const std::string& prefix = "页") {
  for (int i = 0; i < count; ++i) strip.AddItem(0, strip.GetItemCount(), prefix + std::to_string(i + 1), -1, 0);
}

// Writes a picture into Face/<face>/images/ of the test's program folder.
void WriteFacePicture(const std::string& name, const QImage& image, const char* format, int face = 2);

}  // namespace cooltabtest
