#pragma once
// The system's small message boxes over the platform's boxes: a box that offers "do not ask (or
// show) this again" and remembers a ticked choice in "again.ini" of the settings folder, and a box
// that counts down and closes itself.
//
// Box types are the bit words the callers pass: buttons in the low nibble, the icon in 0xF0, the
// default button in 0xF00, and the ask (0x1000000) or prompt (0x2000000) variant that adds the
// check box. Results are button numbers (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No,
// 11 Continue).

#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

namespace controls {

namespace mb {
inline constexpr std::uint32_t kOk = 0x0;
inline constexpr std::uint32_t kOkCancel = 0x1;
inline constexpr std::uint32_t kAbortRetryIgnore = 0x2;
inline constexpr std::uint32_t kYesNoCancel = 0x3;
inline constexpr std::uint32_t kYesNo = 0x4;
inline constexpr std::uint32_t kRetryCancel = 0x5;
inline constexpr std::uint32_t kContinueAbort = 0x8;
inline constexpr std::uint32_t kIconError = 0x10;
inline constexpr std::uint32_t kIconQuestion = 0x20;
inline constexpr std::uint32_t kIconWarning = 0x30;
inline constexpr std::uint32_t kIconInformation = 0x40;
inline constexpr std::uint32_t kDefButton2 = 0x100;
inline constexpr std::uint32_t kDefButton3 = 0x200;
inline constexpr std::uint32_t kDefButton4 = 0x300;
inline constexpr std::uint32_t kSystemModal = 0x1000;
inline constexpr std::uint32_t kAsk = 0x1000000;     // check box "下次不再询问!"
inline constexpr std::uint32_t kPrompt = 0x2000000;  // check box "下次不再提示!"
inline constexpr std::uint32_t kVariantMask = 0xF000000;
}  // namespace mb

inline constexpr std::string_view kAskAgainText = "下次不再询问!";
inline constexpr std::string_view kPromptAgainText = "下次不再提示!";
inline constexpr std::string_view kAgainFile = "again.ini";

// The path of "again.ini".
std::string AgainFilePath();

// Shows the box (title "提示" when the caption is empty) and returns the pressed button, with the
// variant bit added when the check box was ticked. A ticked box is remembered for `section`: later
// calls with the section show nothing and return the answer the user gave then.
int MessageBoxDontAskAgain(QWidget* parent, std::string_view text, std::string_view caption, std::uint32_t type,
                           int helpContext, int reserved, std::string_view section);

// The text of a counting box after `elapsedMs`: the text, then the countdown format with its one
// "%i" (or "%d") replaced by (timeoutMs - elapsedMs + 100) / 1000 seconds; the text alone for an
// empty format.
std::string CountdownText(std::string_view text, std::string_view format, int timeoutMs, int elapsedMs);

// Shows a box that closes itself `timeoutArgument` - 1 milliseconds after it opened, answering
// `commandId` then. `answered` (may be null) becomes true when the user answered, false when the
// box timed out.
int TimedMessageBox(std::uint32_t type, std::string_view text, std::string_view caption, int timeoutArgument,
                    int commandId, std::string_view countdownFormat, QWidget* owner, bool* answered);

}  // namespace controls
