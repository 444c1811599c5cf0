#include "datamaint/DataFileRequest.h"

#include <cctype>
#include <limits>

namespace datamaint {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Places of the build form in the runner's value array.
constexpr std::size_t kStartAt = 0;
constexpr std::size_t kEndAt = 1;
constexpr std::size_t kPeriodAt = 2;
constexpr std::size_t kReservedAt = 3;
constexpr std::uint8_t kInstallReservedMark = 0xFF;

}  // namespace

DataFileRequest MakeBuildRequest(std::int32_t start, std::int32_t end, const std::string& path, std::int32_t period) {
  DataFileRequest request;
  request.kind = kRequestBuild;
  request.window = 0;
  request.buildValues[kStartAt] = start;
  request.buildValues[kEndAt] = end;
  request.buildValues[kPeriodAt] = period;
  request.buildValues[kReservedAt] = 0;
  request.buildText = path;
  return request;
}

DataFileRequest MakeInstallRequest(std::uint16_t kindBit, const std::string& path, std::uint8_t entryCode) {
  DataFileRequest request;
  request.kind = static_cast<std::uint16_t>(kRequestInstall | kindBit);
  request.window = 0;
  request.itemName = path;
  request.options = {entryCode, 0, 0, kInstallReservedMark};
  request.values = {0, 0};
  return request;
}

std::int32_t BuildStart(const DataFileRequest& request) { return request.buildValues[kStartAt]; }
std::int32_t BuildEnd(const DataFileRequest& request) { return request.buildValues[kEndAt]; }
std::int32_t BuildPeriod(const DataFileRequest& request) { return request.buildValues[kPeriodAt]; }
std::uint8_t InstallEntryCode(const DataFileRequest& request) { return request.options[0]; }

BuildDates ComputeBuildDates(bool dayCountMode, foundation::CalendarTime now, foundation::CalendarTime start,
                             foundation::CalendarTime end, std::int64_t dayCount) {
  BuildDates dates;
  if (!dayCountMode) {
    if (start > end || end > now) {
      dates.refusal = kBadSettingsText;
      return dates;
    }
    dates.start = foundation::CTimeToDate(start);
    dates.end = foundation::CTimeToDate(end);
    return dates;
  }
  if (dayCount < 0) {
    dates.refusal = kBadSettingsText;
    return dates;
  }
  // A count that reaches past the epoch cannot be a time at all.
  if (dayCount > now / kSecondsPerDay) {
    dates.refusal = kDaysTooLargeText;
    return dates;
  }
  const foundation::CalendarTime first = now - dayCount * kSecondsPerDay;
  const int firstDate = foundation::CTimeToDate(first);
  if (first <= 0 || firstDate / 10000 < kFirstDayCountYear) {
    dates.refusal = kDaysTooLargeText;
    return dates;
  }
  dates.start = firstDate;
  dates.end = static_cast<std::int32_t>(dayCount);
  return dates;
}

std::int64_t ParseDayCount(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  std::int64_t value = 0;
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
    const int digit = text[at] - '0';
    value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace datamaint
