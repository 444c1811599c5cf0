#pragma once
// The running terminal for the end-to-end tests: a program folder of its own with the program's
// files and the sample data, the FennoStar process with its start-up probe (--probe) and the test
// quote server process. Every wait is for an event (a line, the end of a process) with a bound.

#include <QtCore/QProcess>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// The bound of one wait for the terminal or the server.
inline constexpr int kWaitMs = 60000;

// The bound of a loop that asks again until what it waits for is there, as a time rather than a
// count of asks (a loaded machine answers fewer asks in the same time):
//   for (e2e::Deadline wait; !Shown(line) && wait.Pending();) line = terminal.Ask(...);
// Pending() holds until the wait has run out (noted in the wait log then), and from its second
// call on it first pauses a little, so the loop does not spin against the terminal.
class Deadline {
 public:
  explicit Deadline(int timeoutMs = kWaitMs, int pauseMs = 20);
  bool Pending();

 private:
  std::chrono::steady_clock::time_point m_until;
  int m_pauseMs;
  bool m_first = true;
};

// Makes `folder` a program folder: the program, its libraries and icon, then the sample data of
// the seed (prepare-program-folder, with any further options of it). False with a failure message
// in *error.
bool PrepareProgramFolder(const std::string& folder, std::uint64_t seed, std::string* error,
                          const std::vector<std::string>& options = {});

class TerminalProcess {
 public:
  explicit TerminalProcess(std::string folder);
  ~TerminalProcess();

  bool Start();
  // Starts the terminal through a start script instead (bash SCRIPT FOLDER ARGUMENTS...), as the
  // README's road does; the script and everything it starts are ended with this process.
  bool StartThroughScript(const std::string& script, const std::vector<std::string>& arguments);
  // Sets or removes a variable of the environment the next start gets.
  void SetEnvironment(const std::string& name, const std::string& value);
  void UnsetEnvironment(const std::string& name);
  // The next line that begins with prefix, reading on until it comes; nothing when the process
  // ends or the wait runs out first. Every line read is kept in Lines().
  std::optional<std::string> WaitForLine(std::string_view prefix, int timeoutMs = kWaitMs);
  void Send(const std::string& command);
  // Sends a probe command and waits for its line: the line that begins with `prefix`, by default
  // the command's first word and a blank (a report) — "" when none came.
  std::string Ask(const std::string& command, std::string_view prefix = {});
  // Sends an input command and waits for the probe to give it back (it then acts); false when it
  // did not come back whole (an unknown key, a menu item that is not there or is disabled).
  bool Do(const std::string& command);
  // Waits for the end of the process; its exit code, or nothing.
  std::optional<int> WaitForExit(int timeoutMs = kWaitMs);
  std::string StandardError();
  const std::vector<std::string>& Lines() const { return m_lines; }
  // The terminal's process id (0 before it started).
  qint64 ProcessId() const { return m_process.processId(); }

 private:
  std::string m_folder;
  QProcess m_process;
  bool m_ownGroup = false;  // started in a process group of its own
  std::vector<std::string> m_lines;
  std::size_t m_next = 0;  // the first line not yet matched
  std::string m_lastCommand;
};

// Notes a wait that ran out in the file TERMINAL_WAIT_LOG names (when set), with the test it ran in:
// a wait a test meant to end on a line but that ran its whole time is time the suite loses.
void NoteWaitOver(const std::string& what);

class QuoteServerProcess {
 public:
  ~QuoteServerProcess();
  // Starts the server on a free port, serving the market data of dataFolder and naming itself as
  // the quote site in the settings of terminalFolder, with any further options of the server;
  // its port, or 0.
  int Start(const std::string& dataFolder, const std::string& terminalFolder,
            const std::vector<std::string>& options = {});
  bool Stop();
  // Sends a command to the server's standard input and, with a reply prefix, waits for the line
  // that begins with it.
  std::optional<std::string> Command(const std::string& command, std::string_view reply = {});

 private:
  QProcess m_process;
};

}  // namespace e2e
