#pragma once
// The progress record of a background task, as its worker sends it to the window that shows the
// task's progress ("ORV_DOWNLOADDATA_MSG" with wParam 2 and the record's address as lParam). The
// answer to a record of state 0 is the address of the task's run flag (a std::atomic<int>), which
// the worker keeps testing and the user's stop clears.

#include <cstdint>
#include <string>

namespace foundation {

struct TaskProgressRecord {
  std::int32_t state = 0;  // 0 start, 1 running, 2 finished, 4 and 5 counted progress
  std::int32_t total = 0;  // -1 at the start of a run whose size is not known yet
  std::int32_t done = 0;
  std::string text;        // the item being worked on, empty when none is named
  std::uint16_t word = 2;
};

// The name of the message that carries the records.
inline constexpr const char* kTaskProgressMessageName = "ORV_DOWNLOADDATA_MSG";
inline constexpr std::uintptr_t kTaskProgressWParam = 2;

}  // namespace foundation
