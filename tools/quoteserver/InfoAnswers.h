#pragma once
// The loopback information server of the test quote server. It takes forward packets 0x0C0A on
// the quote connection, reads the information header and the request text within their bytes,
// and answers each function number from a served folder: one table file per function number
// ("<function>.txt", UTF-8: a line of column names, then one line per row, fields separated by
// tabs; empty lines and lines that begin with "#" are skipped). Each answer is a 0x0C0A packet
// with the requester token echoed, the frame header of WrapZiXunPacket and, on every other
// answer, the "2003" prefix. A function without a table gets an error answer (error_no,
// error_info). With a notice text, the first answer is preceded by one notice record (35536) with
// a negative error word. After a login answer the server announces the user's services (0x0D04).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/InfoPackets.h"

namespace quoteserver {

inline constexpr std::uint16_t kInfoServicesAnnounceType = 0x0D04;
// The error word and error_no of the answer to a function without a table.
inline constexpr std::int32_t kNoTableError = 1;
// The error word of the notice record.
inline constexpr std::int32_t kNoticeErrorWord = -1;

// One request as the peer reads it.
struct InfoRequest {
  std::uint32_t token = 0;                 // the forward packet's token (offset 4)
  foundation::ZiXunPacketHeader header;    // the information header
  std::vector<std::string> fields;         // the request text at 0x01, UTF-8
};

// Reads a forward packet: false for another type, a short packet, an inner length or body length
// beyond the bytes received, or a text with too many fields.
bool ReadInfoRequest(std::span<const std::byte> request, InfoRequest& out);

// A table file's text as an answer body (UTF-8, fields followed by 0x01); empty when the text
// holds no column names.
std::string InfoTableAnswerText(const std::string& fileText);

class InfoAnswers {
 public:
  InfoAnswers(std::string folder, std::string notice) : m_folder(std::move(folder)), m_notice(std::move(notice)) {}

  // The answers to a forward packet; none when it cannot be read.
  std::vector<std::string> Answer(std::span<const std::byte> request) const;
  // The announcement 0x0D04 sent after a login reply: the login request's head, a length of 0.
  static std::string Announcement(std::span<const std::byte> loginRequest);

 private:
  std::string Frame(std::uint32_t token, std::uint16_t function, std::int32_t errorWord,
                    std::string_view gbkBody) const;

  std::string m_folder;
  std::string m_notice;
  mutable std::atomic<std::uint32_t> m_answered{0};
  mutable std::atomic<bool> m_noticeSent{false};
};

}  // namespace quoteserver
