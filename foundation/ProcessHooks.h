#pragma once
// The process look-ups that the foundation's window helpers build on. The process and window
// tools install them at start-up (InstallProcessTools, ProcessTools.h); until then every look-up
// finds nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

struct RunningProcess {
  std::uint32_t id = 0;
  std::string modulePath;  // the full path of the process's program
};

// A top-level window of another process; 0 for none.
using ProcessWindowId = std::uint64_t;

struct ProcessServices {
  // Every running process; false when the list is unavailable.
  std::function<bool(std::vector<RunningProcess>& processes)> listProcesses;
  // The id of a running process whose program path is exeName (exact) or ends with / contains
  // it (not exact); 0 when none.
  std::function<std::uint32_t(std::string_view exeName, bool exact)> findProcessByPath;
  // The process's first top-level window that passes the tests of flags and class name (empty
  // for none); 0 when none.
  std::function<ProcessWindowId(std::uint32_t processId, int flags, std::string_view className)>
      findProcessTopWindow;
};

// Installs (or, with an empty services record, removes) the process look-ups.
void InstallProcessServices(ProcessServices services);

// The main window of a running program: the process found by path (not exact), then its top
// window with flags 0 and no class name; 0 when either finds nothing.
ProcessWindowId FindProcessWindow(std::string_view exeName);

// Appends the program path and id of every running process whose program path contains any of
// the words; returns the number appended, 0 when the process list is unavailable or an output
// is missing.
int FindProcessesByName(const std::vector<std::string>& words, std::vector<std::string>* outPaths,
                        std::vector<std::uint32_t>* outIds);

}  // namespace foundation
