#pragma once
// The launcher of the outside language tool, a separate program in the program folder that opens
// a formula file for its caller: a running tool gets the file by an inter-process record, else
// the tool is started with the file on its command line. The window and process services it
// needs are installed by the application; the program is started without a shell.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ProcessHooks.h"

namespace foundation {

// The tool's file name in the program folder.
inline constexpr std::string_view kLanguageToolFile = "Quillet";
inline constexpr std::string_view kLanguageToolMissing =
    "Quillet.exe 程序不存在，请和软件供应商联系获取。";
// Data kind of the inter-process record that hands a file to a running tool.
inline constexpr std::uint32_t kLanguageToolDataKind = 8192;
inline constexpr std::size_t kLanguageToolRecordSize = 136;

struct LanguageToolServices {
  // Shows an OK message box titled "提示".
  std::function<void(std::string_view text)> showMessage;
  // Sends an inter-process record of the data kind to a window, naming the sender's window.
  std::function<bool(ProcessWindowId target, std::uint32_t dataKind,
                     std::span<const std::byte> record, std::uint32_t senderWindow)>
      sendRecord;
  // Brings a window to the foreground, activates it and gives it the focus.
  std::function<void(ProcessWindowId target)> activateWindow;
  // Starts a program with its arguments; true when it started. Without it the program is
  // started detached, without a shell.
  std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>
      startProgram;
};

// Installed with the process look-ups by InstallProcessTools (ProcessTools.h) at start-up.
void InstallLanguageToolServices(LanguageToolServices services);

// The record for a running tool: int32 0, int32 the window handle, then the file name in GBK
// (at most 127 bytes, never half a character) and zero bytes to the end.
std::array<std::byte, kLanguageToolRecordSize> BuildLanguageToolRecord(std::uint32_t window,
                                                                       std::string_view fileName);

// The command line of a new tool: "/file:<name>" and "/HWND:<window>" as two arguments.
std::vector<std::string> LanguageToolArguments(std::string_view fileName, std::uint32_t window);

enum class LanguageToolOutcome { kMissing, kHandedOver, kStarted, kFailed };

// Opens the file in the tool for the window; see the class comment above.
LanguageToolOutcome LaunchLanguageTool(std::string_view fileName, std::uint32_t window);

}  // namespace foundation
