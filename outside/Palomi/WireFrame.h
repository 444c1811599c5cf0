#pragma once
// The framing between the communication library and a quote server: every frame is an 8-byte
// head {u16 marker 0xA55A, u16 frame kind, u32 payload length} and the payload, little-endian.
// Payloads are bounded; a head with another marker, an unknown kind or a length beyond the
// bound is a broken stream, and the link is dropped.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace palomi {

inline constexpr std::uint16_t kFrameMarker = 0xA55A;
inline constexpr std::size_t kFrameHeadBytes = 8;
// The largest payload either side accepts (answers above it must be split by the server).
inline constexpr std::uint32_t kMaxFramePayload = 16u * 1024 * 1024;

enum class FrameKind : std::uint16_t {
  kLogin = 1,           // client: u16 version, i32 server type, char[64] user, char[64] terminal
  kLoginAnswer = 2,     // server: the login answer packet
  kLoginRefused = 3,    // server: the reason, GBK text
  kPacket = 4,          // either way: one request or answer packet
  kKeepAlive = 5,       // client: empty; the server answers with kKeepAliveAnswer
  kKeepAliveAnswer = 6,
  kNotice = 7,          // server: u32 notice number, then the notice's packet
};

inline constexpr std::uint16_t kLoginVersion = 1;
inline constexpr std::size_t kLoginTextBytes = 64;

// A whole frame (head and payload). The payload must not exceed kMaxFramePayload.
std::string EncodeFrame(FrameKind kind, std::span<const std::byte> payload);
std::string EncodeFrame(FrameKind kind, std::string_view payload);

struct LoginRequest {
  std::int32_t serverType = 0;
  std::string user;      // UTF-8
  std::string terminal;  // UTF-8
};
std::string EncodeLoginRequest(const LoginRequest& login);
// False when the payload is too short or of another version.
bool DecodeLoginRequest(std::span<const std::byte> payload, LoginRequest& out);

// The readable text of a refusal's reason, as UTF-8, from at most `maxBytes` of it: a reason that
// is UTF-8 already stays as it is; otherwise it is read as GBK, the server's text, and what is no
// character of either (and control characters but line breaks) is left out, so that the readable
// part of a reason with stray bytes still shows. Empty when nothing readable is left.
std::string ReadableReasonText(std::span<const std::byte> payload, std::size_t maxBytes);

struct Frame {
  FrameKind kind = FrameKind::kPacket;
  std::vector<std::byte> payload;
};

// Cuts frames out of a byte stream that arrives in pieces of any size.
class FrameDecoder {
 public:
  enum class Status { kOk, kBroken };

  // Takes the next bytes; complete frames are queued for Take. kBroken (sticky) when the stream
  // breaks the framing; the bytes after the break are ignored.
  Status Feed(std::span<const std::byte> bytes);
  bool HasFrame() const { return !m_frames.empty(); }
  Frame Take();

  // The frame being received: its kind, payload length and the bytes that arrived so far (none
  // while no head is complete).
  bool InProgress(FrameKind& kind, std::uint32_t& length,
                  std::span<const std::byte>& received) const;
  const std::string& Error() const { return m_error; }

 private:
  std::vector<std::byte> m_buffer;  // bytes of the frame being received
  std::deque<Frame> m_frames;
  bool m_broken = false;
  std::string m_error;
};

}  // namespace palomi
