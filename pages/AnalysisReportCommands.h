#pragma once
// The analysis report commands of the main menu and of the analysis page's context menu: 29897
// (strength), 29913 to 29916 (interval, one sub-kind each), 29870 (indicator ranking) and 29896 and
// 29872 (hot sectors, open and recompute) show their report on the analysis page and start its
// run; 29919 to 29921, 29935 and 29936 reach the report shown. The stage sort 29917 asks for its
// dates and indicator first: its dialog hands the interval parameters to the page frame's host
// command, which shows the report.

#include <cstdint>
#include <cstddef>

namespace childframe {
class CZQChildFrame;
}

namespace pages {

// The frame is the analysis page's (the command layer opened it). false when nothing was done.
bool RunAnalysisReportCommand(childframe::CZQChildFrame& frame, std::uint32_t command);
// The report tables' host commands of the page frame (8, 37, 70; see childframe::ReportHostHook).
std::intptr_t RunReportHostCommand(childframe::CZQChildFrame& frame, std::int32_t command, std::intptr_t argument);

}  // namespace pages
