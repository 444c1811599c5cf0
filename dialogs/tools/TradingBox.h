#pragma once
// 窗口 → 交易框 (27197): the main frame's trading box (bar 4103), a bar docked under the pages. It
// lists the instruments that can be traded (the trading-code list: the named client's
// code-information file, or the one the server sends, with their names) and names the trading
// client that orders go to: the one the application profile names in section "交易客户端", or
// "未设置交易客户端" when none is named (no trading client comes with the terminal). The command makes the box on first use and
// shows it, then hides it when shown and shows it when hidden, and keeps whether it is shown as
// the integer "是否显示交易框" of section "选项" in "FilterMenu.cfg" (1 shown, 0 hidden).
// User-interface thread only.

#include <cstdint>

class QDockWidget;

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace dialogs {

inline constexpr std::uint32_t kCommandTradingBox = 27197;
inline constexpr int kTradingBoxBarId = 4103;
inline constexpr char kNoTradingClient[] = "未设置交易客户端";

// The box's bar while it exists, or null.
QDockWidget* TradingBoxBar();
// The command: the box made and shown, or hidden when shown, or shown when hidden; the switch
// written. False without a main frame.
bool ToggleTradingBox(childframe::CZQChildFrame& frame, std::uint32_t command);

void InstallTradingBox();
void RemoveTradingBox();

}  // namespace dialogs
