#pragma once
// The linked-quote window: a page that takes a new instrument announces it there, with its link
// kind, so that the window follows the page.

#include <functional>

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace platform {
class Window;
}  // namespace platform

namespace frame {

// The link kind of a code typed on the detail page.
inline constexpr int kLinkKindDetailCode = 34;

// Passes the instrument with its link kind to the linked-quote window and lets the sending view
// handle the same kind; the view's answer. The program has no linked-quote window and installs
// none: announcing answers 0 (tools/uninstalled-hooks.txt).
using LinkWindowHook = std::function<int(platform::Window* view, int kind, const foundation::CStockRecord& stock)>;
void InstallLinkWindow(LinkWindowHook hook);
// 0 without a view, an instrument or a linked-quote window.
int AnnounceStockToLinkWindow(platform::Window* view, int kind, const foundation::CStockRecord* stock);

}  // namespace frame
