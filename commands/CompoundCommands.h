#pragma once
// The commands of the main-menu block whose handling takes several steps: analysis periods, full
// screen, analysis reports, ex-rights adjustment, data re-initialisation and restoring the default
// schemes. Branches of the routing in ViewCommands.h. User-interface thread only.

#include <cstdint>
#include <string>

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace commands {

// 29844-29853: the view switches to period command - 29843 (F8 with the period in the high word).
void RunPeriodCommand(childframe::CZQChildFrame& frame, std::uint32_t command);
// 29996: full-screen mode on or off.
void ToggleFullScreen(childframe::CZQChildFrame& frame);
// 29870, 29872, 29896, 29897, 29913-29917: the analysis report page of the command.
void OpenAnalysisReport(childframe::CZQChildFrame& frame, std::uint32_t command);
// The report kind of an analysis command (137, 134, 144, 135, 136), 0 for none.
int AnalysisReportKind(std::uint32_t command);
// 29925-29929: ex-rights adjustment forward, backward, the advanced dialog, none, and the cycle.
void RunExRightsCommand(childframe::CZQChildFrame& frame, std::uint32_t command);
// 29894: deletes the initialisation data and asks the servers for it again; without a connection
// nothing is deleted and the user is told.
void ReinitialiseData(childframe::CZQChildFrame& frame);
// 30063: the saved default colour and font schemes replace the current ones (".bak" copies in the
// settings folder); true when both were copied. The user is told either way.
bool RestoreDefaultSchemes(bool tellUser = true);

}  // namespace commands
