#pragma once
// The ex-rights commands of the menus: 功能 → 财务/除权数据 (30019: the editor run modally on the
// active page's stock), 分析 → 高级复权 (29927, and 30019 asked by a chart, a double click on an
// ex-rights mark: the one modeless "高级复权" window on the page's instrument), and 前复权, 后复权
// (29925, 29926: every event of the page's instrument applied) and 不复权 (29928: none), after
// which the page loads its bars again in the adjustment chosen. User-interface thread only.

#include <cstdint>

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace views {
class CZQBaseView;
}  // namespace views

namespace dialogs {

class CDlgExRightsData;

inline constexpr std::uint32_t kCommandExRightsData = 30019;
inline constexpr std::uint32_t kCommandAdjustForward = 29925;
inline constexpr std::uint32_t kCommandAdjustBackward = 29926;
inline constexpr std::uint32_t kCommandAdvancedAdjust = 29927;
inline constexpr std::uint32_t kCommandAdjustNone = 29928;

// Mode 1 runs the editor modally on the instrument (null: the first stock listed); any other mode
// shows the one modeless "高级复权" window (made when it is not there) on the instrument.
void OpenExRightsDialog(int mode, const foundation::CStockRecord* stock);
// The modeless window while it is open, or null.
CDlgExRightsData* AdvancedExRightsWindow();

// Every event of the instrument applied (flag 1) or not (0), handed to the page (its settings-change
// operation with the number below "Compile Update Data") and the page redrawn. 3 without a view,
// -1 without an instrument, -2 for an instrument without events (both redrawn), 0 when set.
int SetExRightsApplied(views::CZQBaseView* view, const foundation::CStockRecord* stock, int flag);

// Installs the commands' work and the charts' request for the window; the removal closes the
// modeless window.
void InstallExRightsCommands();
void RemoveExRightsCommands();

}  // namespace dialogs
