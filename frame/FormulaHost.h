#pragma once
// The host side of the formula library: the callback through which the library and the formula
// data source ask the program (host commands), answered by the main frame.

#include <cstdint>

namespace frame {

// Sends "Compile Data" with the command and argument to the main window and returns its answer:
// command 0 gives the formula host table, every other command is the active page frame's. From a
// worker thread the call waits for the user-interface thread. 0 without a main window.
std::intptr_t FormulaHostCallback(std::int32_t command, std::intptr_t argument);

}  // namespace frame
