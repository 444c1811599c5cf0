#pragma once
// The records of forwarding downloaded data to target servers and of the site test: the push
// packet (0x0406) that wraps an answer for a target, what a target answers (its process table
// 0x0C03, a server text 0x0104, repair progress 0x0403), the password text the operator types,
// and the load a server reports in the status block of its login answer. Everything from a
// server is read within its bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CommConnection.h"

namespace datamaint {

inline constexpr std::uint16_t kPushDataType = 0x0406;
inline constexpr std::uint16_t kProcessTableType = 0x0C03;
// The push packet: the answer from byte 20, then 8 zero bytes.
inline constexpr std::size_t kPushAnswerOffset = 20;
inline constexpr std::size_t kPushExtraBytes = 28;
inline constexpr std::size_t kPushPasswordOffset = 4;
inline constexpr std::size_t kPushOperationOffset = 18;

// The server site at which a target's connection is pointed.
struct ServerSiteRecord {
  std::string siteName;  // 64 characters: the library's first site text
  std::string siteText;  // 64 characters: the library's second site text
  std::int32_t port = 0;
  std::string address;   // 128 characters
  std::int32_t option = 0;
};
// The record as the communication manager takes it.
foundation::CommSiteOverride ToSiteOverride(const ServerSiteRecord& site);

// The push packet of an answer: n + 28 bytes, the password at 4, the operation at 18, the answer
// as received from 20, the rest zero.
std::vector<std::byte> BuildPushPacket(std::int32_t password, std::uint16_t operation,
                                       std::span<const std::byte> answer);

// The leading decimal number of a text (0 when it has none; a number too large for 32 bits
// stops at the last digit that fits).
std::int32_t LeadingNumber(std::string_view text);
// A typed password text "password;option": the password, and the option when a second part
// follows the ";" (else 0).
struct PushPasswordText {
  std::int32_t password = 0;
  std::int32_t option = 0;
};
PushPasswordText ParsePasswordText(std::string_view text);
// How a password shows in the list: "0" when none is set, else a mask; never the number.
std::string MaskedPassword(std::int32_t password);

// The server status of a login answer: current and maximum connections, delay, errors,
// processor load and a sixth word.
using ServerStatus = std::array<std::int32_t, 6>;
inline constexpr std::uint16_t kLoginStatusFlag = 0x800;
inline constexpr std::uint16_t kLoginSkipFlag = 0x200;
inline constexpr std::size_t kLoginSkipBytes = 78;
// The status block of a login answer: a result of 0 at 16, the variable part of the length at 20
// from 24, 78 bytes more when the flags at 10 hold 0x200, and the block when they hold 0x800.
// Nothing when the answer has no block or ends inside it.
std::optional<ServerStatus> ReadLoginStatus(std::span<const std::byte> login);
// The wait in ms after a success: 0 below half load, else 1000 to 2000 by the load.
int GetLoadScore(const ServerStatus& status);
// "Cur:%d Max:%d Delay:%d Err:%d CPU:%d MEM:0".
std::string StatusText(const ServerStatus& status);

// One row of a target's process table: its number and its text bytes (up to the first zero byte,
// trimmed at both ends, as the server wrote them).
struct ProcessRow {
  std::int32_t number = 0;
  std::string text;
};
// The rows of a process table (0x0C03) that lie within its bytes; none for negative counts or
// widths.
std::vector<ProcessRow> ParseProcessTable(std::span<const std::byte> answer);
// The rows as the file holds them: "%i\t<text>\r\n" each.
std::string ProcessTableText(const std::vector<ProcessRow>& rows);
// The file of a target's process table: "<folder><row>.<address>.srvProcessinfo"; an address that
// cannot name a host is left out, so that it never reaches outside the folder.
std::string ProcessTableFileName(const std::string& folder, int row, const std::string& address);

// The text of a server notice (0x0104) whose length at 16 is above 0; empty otherwise.
std::string ReadTargetNotice(std::span<const std::byte> answer);
// The repair progress of a data-maintenance answer (0x0403) by its sub-code: "顺利完成" for 0x1000,
// the code for 1 and 8, the text at 26 (at most 256 characters) for 4; nothing for the others.
std::optional<std::string> ReadRepairProgress(std::span<const std::byte> answer);
// "正在补数据: %s!".
std::string RepairStatusText(const std::string& text);

}  // namespace datamaint
