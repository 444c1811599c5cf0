#pragma once
// The report-information code set: the codes for which the information server has a report. The
// page frame rebuilds the set from the text of the report-information answer (one code text per
// line, lines separated by "\r\n"), and the report tables mark the rows of its codes. One set per
// process, read and written on the user-interface thread.

#include <string_view>

namespace foundation {

// Replaces the set by the non-empty lines of the text; the number of codes.
int RebuildReportInfoCodes(std::string_view text);
// Whether the code text is a line of the last report-information answer.
bool IsReportInfoCode(std::string_view codeText);
int CountReportInfoCodes();
void ClearReportInfoCodes();

}  // namespace foundation
