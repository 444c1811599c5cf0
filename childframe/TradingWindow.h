#pragma once
// The trading module's entry points through which the page frame reaches the trading window: the
// frame's command 27198 shows it and the host command 27198 hands it data. The trading window
// lives outside the program; in this system there is none, and the callers then do nothing more.

#include "platform/Messages.h"

namespace platform {
class Window;
}  // namespace platform

namespace childframe {

// The frame's command and the host command that reach the trading window.
inline constexpr int kTradingWindowCommand = 27198;

// The trading window, made first when `create` is 1 (from commands; 0 from the answer road);
// null when there is none, as in this system.
platform::Window* GetTradingWindow(int create);
// Hands the host command's data to the window ("Compile Data" 27198 with the data); 1.
int SendToTradingWindow(platform::Window* window, platform::LParam data);
// The frame's command: shows the trading window when there is one; whether it was shown.
bool ShowTradingWindow();

}  // namespace childframe
