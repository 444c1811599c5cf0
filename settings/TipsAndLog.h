#pragma once
// Help texts, tips shown through the dialog-tip window or the main frame's rich tip, and the error
// log "error.dat" of the program folder.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <QtCore/QRect>

namespace settings {

// The text stored under a key in "HelpID.cfg" of the settings folder.
std::string GetHelpIdText(std::string_view key);

// The dialog-tip window belongs to the controls; they install how it is shown: at a screen point,
// with a title and a body, owned by the main window (owner 0: hide).
using DialogTipShower = std::function<void(int x, int y, std::string_view first, std::string_view second,
                                           int option, std::uint32_t owner)>;
void InstallDialogTipShower(DialogTipShower shower);
void ShowTipText(int x, int y, std::string_view first, std::string_view second, int option);
void HideTipText();
// Both texts from the string table; nothing when either id has no text.
void ShowTipTextById(int x, int y, int firstId, int secondId, int option);

// The record sent with "ORV_GET_ORVMAIN" (wParam = the message's number + 500) to show a rich tip.
struct RichTipRequest {
  std::int32_t tipId = 0;
  std::string title;
  std::string body;
  QRect screenRect;
  std::uintptr_t sender = 0;  // not read
};
// Sends the request to the main window; its answer, or 0 without a main window.
std::intptr_t ShowMainFrameTip(std::uintptr_t sender, std::int32_t tipId, std::string_view title,
                               std::string_view body, const QRect& screenRect);

// Appends "***DDhhmmss***", the first `length` bytes of the text (never half a character) and CR LF to "error.dat" of the
// program folder; nothing for a length below 1. Gives up silently when the file cannot be written.
void AppendErrorLog(std::string_view text, int length);
// The record for a moment (day of month, hour, minute, second).
std::string FormatErrorLogRecord(int day, int hour, int minute, int second, std::string_view text);

}  // namespace settings
