#pragma once
// The user's outside programs (chiefly trading clients) that the terminal can start: one entry per
// program with a title, a command line, parameters, an identifier and a start position. The
// settings page "外部程序" keeps them in the application profile twice, in "外部程序" and, marked
// as order programs, in "外部委托设置"; the 工具 menu lists them under the commands 28902-28911, and
// a command of that range starts its entry's program with an argument list, never through a shell.
//
// RegisterQuoteClient records this program for outside trading clients in the registry stand-in.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QMenu;
class QWidget;

namespace frame {

inline constexpr const char* kExternalProgramSection = "外部程序";
inline constexpr const char* kExternalOrderSection = "外部委托设置";
inline constexpr const char* kUntitledProgram = "[无标题]";
inline constexpr const char* kNoValue = "无";

// Flags of an entry.
namespace program_flag {
inline constexpr std::int32_t kNotInMenus = 0x2;
// Both set for a program, both clear for an interface library (a title ending in ".dll").
inline constexpr std::int32_t kProgram = 0x10 | 0x20;
inline constexpr std::int32_t kNew = 48;
}  // namespace program_flag

inline constexpr std::uint32_t kCommandExternalPrograms = 28901;
inline constexpr std::uint32_t kCommandFirstExternalProgram = 28902;
inline constexpr std::uint32_t kCommandLastMenuProgram = 28911;
inline constexpr std::uint32_t kCommandLastExternalProgram = 28912;
inline constexpr int kMaxExternalPrograms = 11;

struct ExternalProgramEntry {
  std::int32_t flags = program_flag::kNew;
  std::string title;
  std::string commandLine;
  std::string parameters;
  std::string identifier;
  std::string startPosition;

  // Fills the empty texts: "[无标题]" for the title, "无" for the command line, parameters and
  // identifier; an empty start position becomes the command line's folder with its trailing "/"
  // when the command line is a path from the root ("/" stands for the drive), else "无" for a real
  // command line.
  void Normalize();
  // A real title and a real command line (neither empty nor "无"), and texts a profile value can
  // hold (no ";" nor line break; a title that can be a profile key).
  bool IsValid() const;
  // Longer than four characters and ending in ".dll" exactly.
  bool IsDllTitle() const;
  // "title;command;parameters;identifier;start;flags".
  std::string ProfileValue() const;
  // "title;xiadan;command;parameters;identifier;start;flags".
  std::string OrderValue() const;
  bool operator==(const ExternalProgramEntry&) const = default;
};

// Reads a "外部程序" value: at least two fields (title, command line), then the parameters,
// identifier, start position and flags (decimal) when present. False for fewer than two fields.
bool ParseExternalProgram(std::string_view value, ExternalProgramEntry& entry);

// The title stored under the key of "外部程序"; empty when the key is missing or its value has
// fewer than two fields. Fills the entry when one is given.
std::string ReadExternalProgram(std::string_view key, ExternalProgramEntry* entry);
// The entry of a command 28902-28912: the one stored under the command's number as its key, else
// the valid entry at that place of the section (28902 the first), as the page stores them under
// their titles. Empty for other commands.
std::string ReadExternalProgramByCommand(std::uint32_t command, ExternalProgramEntry* entry);
// Appends an item per entry of 28902-28911 that is offered in menus and has a title, with the
// command as its data; `run` is called with the command when it is chosen. The number added.
int AddExternalProgramMenuItems(QMenu* menu, const std::function<void(std::uint32_t)>& run = {});

// Replaces both sections by the valid entries, in order (a later title replaces an earlier one).
// False when the profile could not be written.
bool SaveExternalPrograms(const std::vector<ExternalProgramEntry>& entries);

// The words of a parameter text: blanks separate them, double quotes keep blanks inside one.
// "无" stands for no parameters.
std::vector<std::string> SplitProgramArguments(std::string_view parameters);
// What starting an entry runs: the program, its arguments and its folder.
struct ProgramStart {
  std::string program;
  std::vector<std::string> arguments;
  std::string folder;
};
// False for an entry without a program to run (an interface library, "无").
bool ProgramStartOf(const ExternalProgramEntry& entry, ProgramStart& start);
// Starts the program of a command's entry; false (and the user told why) when it cannot.
bool StartExternalProgram(std::uint32_t command, QWidget* parent);

// Starts the program of an order value of "外部委托设置" ("title;xiadan;command;..."); false (and the
// user told why) when the value names no program that can be started.
bool StartOrderProgram(std::string_view value, QWidget* parent);

// Records the program for outside trading clients: "Handle" (the window), "Name" (the
// executable) and, with a caption, "Title". 1 when the title was written, 0 otherwise.
int RegisterQuoteClient(std::string_view caption, std::uint32_t windowHandle);
inline constexpr const char* kQuoteClientKey = "Software\\ZqInfo\\NewHqClient\\";
inline constexpr const char* kQuoteClientFallbackKey = "Software\\ZqInfo\\HqClient";

}  // namespace frame
