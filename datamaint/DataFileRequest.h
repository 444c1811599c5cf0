#pragma once
// DataFileRequest: what the data pages hand to the active page frame with "ORV_DOWNLOADDATA_MSG"
// (wParam 5 a build, wParam 4 an installation); the frame's task runner copies it before the send
// returns. It is the runner's task record; the functions below fill its two forms, and the rules of
// the build page's dates stand here so that they are one piece of code with their refusals.

#include <cstdint>
#include <string>

#include "childframe/DataTasks.h"
#include "foundation/PackedDate.h"

namespace datamaint {

using DataFileRequest = childframe::DataTask;

// wParams of "ORV_DOWNLOADDATA_MSG" the pages send.
inline constexpr platform::WParam kSendInstall = childframe::kTaskStart;      // 4
inline constexpr platform::WParam kSendBuild = childframe::kTaskStartAgain;   // 5

// Flag bits of a request.
inline constexpr std::uint16_t kRequestBuild = childframe::kTaskBuild;        // 0x0800
inline constexpr std::uint16_t kRequestInstall = childframe::kTaskOneItem;    // 0x0008
inline constexpr std::uint16_t kInstallOwnFormat = 0x0020;
inline constexpr std::uint16_t kInstallFolder = 0x0040;
inline constexpr std::uint16_t kInstallOther = 0x0080;
inline constexpr std::uint16_t kInstallFinanceReport = 0x8000;

// The default extension of data files.
inline constexpr char kDataExtension[] = "dfx";
// The longest output or source path a request carries.
inline constexpr std::size_t kRequestPathLength = 260;
// An end value below this is a number of days, from it on a date.
inline constexpr std::int32_t kFirstEndDate = 10000000;

// Periods of a build.
inline constexpr std::int32_t kPeriodDay = 0;
inline constexpr std::int32_t kPeriodFiveMinutes = 1;

// The build form: flags 0x0800, notify window 0, start (yyyymmdd), end (0 the whole history, below
// 10,000,000 a number of days from the start, else the last day), the output path, the period.
DataFileRequest MakeBuildRequest(std::int32_t start, std::int32_t end, const std::string& path, std::int32_t period);
// The install form: flags 0x0008 with the kind bit, the path, the entry code and the reserved
// bytes 0, 0, 0xFF and words 0, 0.
DataFileRequest MakeInstallRequest(std::uint16_t kindBit, const std::string& path, std::uint8_t entryCode);

// The build form's parts as the runner keeps them.
std::int32_t BuildStart(const DataFileRequest& request);
std::int32_t BuildEnd(const DataFileRequest& request);
std::int32_t BuildPeriod(const DataFileRequest& request);
std::uint8_t InstallEntryCode(const DataFileRequest& request);

// The refusals of the build page, blanks included.
inline constexpr char kBadSettingsText[] = " 设置有误，请重新调整！ ";
inline constexpr char kDaysTooLargeText[] = " 您输入的数值太大,导致了时间越界,请重新调整！ ";
// The first year a day count may reach back to.
inline constexpr int kFirstDayCountYear = 1987;

// The dates of a build from the page's choices: in date-range mode the two pickers' times, which
// must not be after now nor the start after the end (times of day count); in day-count mode now
// and the count, which must not be negative nor reach back before 1987 (or the epoch). On a
// refusal `refusal` holds its text and the dates are 0.
struct BuildDates {
  std::int32_t start = 0;
  std::int32_t end = 0;
  const char* refusal = nullptr;
};
BuildDates ComputeBuildDates(bool dayCountMode, foundation::CalendarTime now, foundation::CalendarTime start,
                             foundation::CalendarTime end, std::int64_t dayCount);

// The day count typed into the page's edit, read as a decimal number: an empty text or one that
// begins with no digit gives 0; digits past what 64 bits hold keep the largest value.
std::int64_t ParseDayCount(const std::string& text);

}  // namespace datamaint
