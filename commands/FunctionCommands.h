#pragma once
// The page frame's smaller command ranges: the function commands 26201-28401 (sector lists, the
// stock pool, the trading box, settings dialogs and the quote pages' own commands), the index
// pages 28464-28489 and the finance graphics 30648-30654. User-interface thread only.

#include <cstdint>

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace commands {

// The function command the frame ran last; 0 before the first.
int LastFunctionCommand(const childframe::CZQChildFrame& frame);

// Routes a command of the three ranges; false for any other command.
bool RouteFunctionCommand(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace commands
