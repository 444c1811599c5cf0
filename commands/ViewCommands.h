#pragma once
// The page frame's routing of the main-menu block 29794-30294 (menus, tool bars, accelerators and
// the views' context menus): each command goes to the active page view (a key or the command
// itself), to a page that is opened first, to a dialog, to the formula library, to a display
// option or to the frame's connection functions. User-interface thread only.

#include <cstdint>
#include <string_view>

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace views {
class CZQBaseView;
}  // namespace views

namespace commands {

inline constexpr std::uint32_t kFirstViewCommand = 29794;
inline constexpr std::uint32_t kLastViewCommand = 30294;

// Page-view class names that the routing tells apart.
inline constexpr std::string_view kCutPageClass = "CViewCutPage";
inline constexpr std::string_view kMenuPageClass = "CViewMenuPage";
inline constexpr std::string_view kReportClass = "CViewReport";
inline constexpr std::string_view kQuoteClass = "CViewQuote";
inline constexpr std::string_view kInfoClass = "CViewInfo";

// The frame's active program view; null when it has none or it is of another class.
views::CZQBaseView* GetActiveZQView(const childframe::CZQChildFrame& frame);
// Whether the view's class, or one it derives from, carries the name.
bool IsViewOfClass(const views::CZQBaseView* view, std::string_view className);

// Routes a command of the block; false for commands outside it.
bool RouteViewCommand(childframe::CZQChildFrame& frame, std::uint32_t command);

// Sends the view a key press on the user's behalf (the synthetic-input flag set around it).
void SendViewKey(views::CZQBaseView& view, int key, std::uint32_t flags = 0);
// Sends the view the command as a menu command.
void SendViewCommand(views::CZQBaseView& view, std::uint32_t command);

}  // namespace commands
