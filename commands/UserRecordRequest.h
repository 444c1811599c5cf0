#pragma once
// The user-record request 0x010C that sends the logged-in user's record to the quote server: a
// 20-byte request head (type, request tag, the key 0x01000119, the record's length in 8-byte units,
// the caller's value) followed by the caller's record, which carries the user name at byte 0 and
// the second sign-in text at byte 64. User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace commands {

inline constexpr std::uint16_t kUserRecordRequestType = 0x010C;
inline constexpr std::uint32_t kUserRecordRequestKey = 0x01000119;
inline constexpr std::size_t kUserRecordHeadBytes = 20;
// The request is 28 bytes longer than the record it carries.
inline constexpr std::size_t kUserRecordExtraBytes = 28;

// The signed-in user as the request carries it.
struct SignedInUser {
  std::string_view name;
  std::string_view secondText;
};

// Writes the user into the record (name at byte 0, second text at byte 64, each a zero-terminated
// GBK field of 64 bytes, as far as the record reaches) and builds the request around it. Empty
// when the record's length is no multiple of 8 or too long for the 16-bit count.
std::vector<std::byte> BuildUserRecordRequest(std::span<std::byte> record, std::uint16_t value, std::int8_t tag,
                                              const SignedInUser& user);

// Builds the request under the next request tag and sends it on the quote connection; the sending
// result, 0 when there is no quote connection or the record is refused. The request bytes are
// wiped once sent: they hold the second sign-in text.
int SendUserRecordRequest(std::span<std::byte> record, std::uint16_t value, const SignedInUser& user);

// The password change carries the user name and the old and new password texts, 64 bytes each,
// under the same head: 228 bytes with the count 25.
inline constexpr std::size_t kPasswordChangeRecordBytes = 192;
inline constexpr std::size_t kPasswordChangeRequestBytes = 228;

// The request around a record filled by the caller, answered under `key`; empty as above.
std::vector<std::byte> BuildRecordRequest(std::span<const std::byte> record, std::uint16_t value, std::int8_t tag,
                                          std::uint32_t key);
// Builds the password change (the record padded to 200 bytes) under the next request tag and sends
// it on the quote connection; the sending result, 0 when there is no quote connection. The request
// bytes are wiped once sent.
int SendPasswordChangeRequest(std::span<const std::byte, kPasswordChangeRecordBytes> record, std::uint32_t key);

}  // namespace commands
