#pragma once
// The test quote server's answers to the start-up requests of a terminal: settings files (0x0505)
// and the system-sector and user-data archives (0x0806, 0x0808) from a folder of served files, and
// the login reply (0x0103) with the days until the account expires.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quoteserver {

struct StartupFiles {
  std::string folder;        // the served files; empty: none are served
  std::int32_t loginDays = 0;  // the days of the login reply (0: no reminder)
  std::uint32_t archiveStamp = 20240102;
};

// The answers of a start-up request, or none when it is not one these answer. A file that the
// folder does not hold is answered with the request's head and no data.
std::optional<std::vector<std::string>> AnswerStartupRequest(std::span<const std::byte> request,
                                                             const StartupFiles& files);

// A file answer: the request's first 16 bytes with the type, `stamp` at 16, the path kind at 28,
// the name at 224 (192 bytes), the length at 416 and the data from 420.
std::string FileAnswer(std::span<const std::byte> request, std::uint16_t type, std::uint32_t stamp,
                       std::uint32_t pathKind, const std::string& name, const std::string& data);

}  // namespace quoteserver
