#pragma once
// The numbers the page frame answers to: its menu commands, its dialog bars, its timers and the
// window messages it handles itself.

#include <cstdint>

#include "platform/Messages.h"
#include "platform/Window.h"
#include "frame/MenuCommands.h"

namespace childframe {

// The menu commands of the connection, the communication settings, the information-grade dialog
// and the version list are the main frame's (shell/MenuCommands.h).
using ::kCommandAutoConnect;
using ::kCommandCommSettings;
using ::kCommandConnectInfo;
using ::kCommandConnectMainSite;
using ::kCommandDisconnectAll;
using ::kCommandWriteVersionList;
// The frame's dialog bar that receives forwarded answers.
inline constexpr int kAnswerBarId = 4097;
// Print and print preview, sent on to the active view.
inline constexpr std::uint32_t kCommandPrint = ::kCommandFilePrint;
inline constexpr std::uint32_t kCommandPrintPreview = ::kCommandFilePrintPreview;
// "Compile Drag Data" with this code names a sector or list whose list the frame opens.
inline constexpr platform::WParam kSectorListCode = 0x1007;
// "Compile Drag Data" with a code record: the page shows the instrument (the alarm list's double click).
inline constexpr platform::WParam kShowStockCode = 0x1000;
// "Compile Drag Data" code of an indicator combination's name (lParam the UTF-8 text), which the
// frame hands to its current view.
inline constexpr platform::WParam kCombinationChosenCode = 0x1008;
// A formula chosen in the formula library's indicator chooser (lParam the compiled formula): the
// page shows it in its chart.
inline constexpr platform::WParam kFormulaChosenCode = 0x1002;
// "Compile Drag Data" code of a broker seat (lParam 4 characters, not terminated): the broker
// window opens on it.
inline constexpr platform::WParam kBrokerSeatCode = 4111;
// The main-menu page, opened for a keyboard entry without a command.
inline constexpr std::int32_t kCommandMainMenuPage = 30121;
// The frame's timers: the delayed update check (once, 30 s after start-up) and the pop-up
// information prompt (first after 10 s, then every 60 s); a page that closes by itself uses the
// frame's own closing timer (ClosingTimerId, 10 s).
inline constexpr platform::TimerId kUpdateCheckTimer = 8;
inline constexpr platform::TimerId kInfoPromptTimer = 10;
inline constexpr int kUpdateCheckDelayMs = 30000;
inline constexpr int kInfoPromptFirstMs = 10000;
inline constexpr int kInfoPromptPeriodMs = 60000;
inline constexpr int kClosingDelayMs = 10000;
// The menu-character message that Alt with a character sends to the frame.
inline constexpr platform::MessageId kMsgMenuChar = 0x0120;
// The caption message that the frame drops.
inline constexpr platform::MessageId kMsgSetText = 0x000C;

}  // namespace childframe
