#pragma once
// The layout menus of a page: the layout-design menu (menu 10192: 开始设计版面, 新建版面, 保存版面,
// 另存版面为, 打开/删除版面) that the window tab bar's add area and its 版面 button (1204) show, the
// layout menu of the selected page that its 版面 button (1211) shows, and the page frame's layout
// commands 40501-40506 that both send.

#include <QtCore/QPoint>

#include <cstdint>

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace pages {

inline constexpr int kMenuLayoutDesign = 10192;
inline constexpr std::uint32_t kCommandLayoutDesign = 40501;
inline constexpr std::uint32_t kCommandLayoutNew = 40502;
inline constexpr std::uint32_t kCommandLayoutSave = 40504;
inline constexpr std::uint32_t kCommandLayoutSaveAs = 40505;
inline constexpr std::uint32_t kCommandLayoutOpen = 40506;

// Whether the frame's page is being designed: its analysis units show their captions.
bool IsLayoutDesignOn(const childframe::CZQChildFrame& frame);
// The layout commands 40501-40506 of a page frame; false for other ids and for the design,
// save and save-as commands on a system page.
bool RunLayoutCommand(childframe::CZQChildFrame& frame, std::uint32_t command);
// The layout menu of the active page at a screen point: 开始设计版面 (退出设计版面 while designing),
// 版面保存, 版面另存为..., 版面设置...; the choice goes to the page frame. False without a page.
bool ShowPageLayoutMenu(QPoint screen);
// Registers menu 10192 and gives the window tab bar's 版面 button the page layout menu.
void InstallPageLayoutMenus();

}  // namespace pages
