#pragma once
// Finding, starting and ending programs, on the process table of /proc: ending a process (also
// the program itself when an essential library is missing or at shutdown), listing processes,
// finding a program's process by path, resolving links and starting programs without a shell.
// Also the writer of the time-stamped diagnostic log through which ForceExitProcess reports.
//
// Only processes of the same user are listed with their program path and may be matched or
// ended; another user's process is listed by its name alone and matches nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// One process as ListProcesses fills it.
struct ProcessEntry {
  std::uint32_t id = 0;
  std::string path;  // full path of the program; empty when it cannot be read
  std::string name;  // file name of the program (or the process name)
  bool ownUser = false;
};

class CProcessTools {
 public:
  // True when the process table can be read.
  bool Bind();
  // Ends the process (SIGKILL; the own process exits with code 0). False when it cannot.
  bool Terminate(std::uint32_t processId);
  // Every running process; false when the table cannot be read.
  bool ListProcesses(std::vector<ProcessEntry>& entries);
  // The first process of the same user whose program path equals `path`, never the caller; 0.
  std::uint32_t FindOtherProcessByPath(std::string_view path);

 private:
  bool m_bound = false;
};

// Ends a process (id 0: another running copy of this program). Reports one line through
// AppendLogLine. 1 when it ended the process; ending the own process does not return.
int ForceExitProcess(std::uint32_t processId);

// Appends "[YYYY-MM-DD hh:mm:ss] " + text + "\r\n" to the log file; a file longer than 3 MB is
// emptied first. Nothing when the text or path is empty or length is not positive. When a last-
// message buffer is set it receives the first min(its size, length) bytes of the text.
void AppendLogLine(std::string_view text, int length, const std::string& logPath);
inline constexpr std::int64_t kDiagnosticLogMaxBytes = 3145728;

// The program-wide diagnostic log path (empty: no log) and last-message buffer. The program
// sets neither: it keeps no diagnostic log of its own.
void SetDiagnosticLogPath(std::string path);
std::string GetDiagnosticLogPath();
void SetLastMessageBuffer(std::string* buffer, std::size_t size);

// One process of a CRunningProcessList.
struct RunningProcessEntry {
  std::uint32_t id = 0;
  std::string name;  // full program path when readable, else the process name
};

// A list of running processes, read in order with Next.
class CRunningProcessList {
 public:
  virtual ~CRunningProcessList() = default;
  // Empties the list and fills it from the process table; false when it cannot be read.
  virtual bool Fill();
  // The entry at the read position (advancing it); null past the end.
  const RunningProcessEntry* Next();

 protected:
  std::vector<RunningProcessEntry> m_entries;
  std::size_t m_position = 0;
};

std::unique_ptr<CRunningProcessList> CreateProcessList();

class CProgramLauncher {
 public:
  virtual ~CProgramLauncher() = default;
  // A message box with the error icon: the text, "\r\n" and the system's text of the error.
  virtual void ShowSystemError(int errorCode, std::string_view text);

  // A symbolic link resolves to its target (made absolute). False for anything else.
  bool ResolveShortcut(const std::string& path, std::string& target);
  // The id of the first process of the same user whose program matches the path: exact 0 also
  // takes the resolved path and the file names; exact 1 only the path as given. 0 when none.
  std::uint32_t FindProcessByPath(const std::string& path, bool exact);
  // Starts the program with its arguments in the folder (empty: the current one), without a
  // shell. A link is opened through the desktop instead and gives -1. The process id, or -1.
  std::int64_t Launch(const std::string& file, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory);
};

// Installs the process look-ups of ProcessHooks.h built on the tools above and on the window
// records of WindowRecords.h, and the language tool's message, record and activation services.
void InstallProcessTools();

}  // namespace foundation
