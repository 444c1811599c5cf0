#pragma once
// The run log "runlog.dat" in the settings folder: one line per entry with the local date and
// time, a tab and the text. The file starts over empty once it has grown beyond 1,048,576 bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {

inline constexpr std::int64_t kRunLogMaxBytes = 1048576;

// Appends an entry stamped with the current local time. An entry that cannot be written is
// dropped; the next entry tries again.
void WriteRunLog(std::string_view text);

// The line of an entry at a moment given in seconds since 1970 (any year, also after 2038):
// "YYYY-MM-DD hh:mm:ss\t<text>\r\n" in local time, UTF-8.
std::string FormatRunLogLine(std::int64_t unixSeconds, std::string_view text);

}  // namespace foundation
