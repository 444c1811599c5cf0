#pragma once
// The page frame's smaller command ranges: the function commands 26201-28401 (sector lists, the
// stock pool, the trading box, settings dialogs and the quote pages' own commands), the index
// pages 28464-28489 and the finance graphics 30648-30654. User-interface thread only.

#include <cstdint>
#include <functional>

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace views {
class CZQBaseView;
}  // namespace views

namespace commands {

// The quote page view's function-command operation (the quote lists, rankings and their tables);
// true when the view carried the command out. The quote report pages install it with their report
// tables at start-up; without it such a command says "「行情报价」暂不可用".
using FunctionCommandHook = std::function<bool(views::CZQBaseView& view, std::uint32_t command)>;
void InstallFunctionCommandHook(FunctionCommandHook hook);

// The function command the frame ran last; 0 before the first.
int LastFunctionCommand(const childframe::CZQChildFrame& frame);

// Routes a command of the three ranges; false for any other command.
bool RouteFunctionCommand(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace commands
