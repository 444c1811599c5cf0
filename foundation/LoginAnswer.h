#pragma once
// The login answer that a quote server sends when a connection has signed in: the 20-byte
// packet head (type by server type, the connection kind in byte 3), then the server identifier
// (i16), the server capability word (u16), the login flags word (i32; a bit per kind that this
// connection may also serve) and 14 bytes of server information.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace foundation {

inline constexpr std::size_t kLoginAnswerBytes = 42;

struct LoginAnswer {
  std::uint16_t packetType = 0;
  std::int16_t serverId = 0;
  std::uint16_t capability = 0;
  std::int32_t loginFlags = 0;
  std::array<std::byte, 14> serverInfo{};
};

// The login answer's packet type of a server type: 258 → 0x0102, 263 → 0x0107, 264 → 0x0108,
// 265 → 0x0109, 266 → 0x010A, 267 → 0x010B; 0 for any other.
std::uint16_t LoginPacketType(std::int32_t serverType);
// The connection kind of a server type (258 → 1, 264 → 2, 267 → 3, 265 → 4, 263 → 5, 266 → 6);
// 0 for any other.
int KindOfServerType(std::int32_t serverType);
// The server type of a connection kind; 0 for any other.
std::int32_t ServerTypeOfKind(int kind);
// The login-flag bit that lets another connection serve the kind; 0 for kind 3 and others.
std::int32_t KindGrantBit(int kind);

std::string BuildLoginAnswer(std::int32_t serverType, const LoginAnswer& answer);
// False when the bytes are too short or not a login answer type.
bool ParseLoginAnswer(std::span<const std::byte> bytes, LoginAnswer& out);

}  // namespace foundation
