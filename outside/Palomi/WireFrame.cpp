#include "outside/Palomi/WireFrame.h"

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace palomi {
namespace {

bool KnownKind(std::uint16_t kind) { return kind >= 1 && kind <= 7; }

}  // namespace

std::string EncodeFrame(FrameKind kind, std::span<const std::byte> payload) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kFrameMarker);
  writer.WriteU16LE(static_cast<std::uint16_t>(kind));
  writer.WriteU32LE(static_cast<std::uint32_t>(payload.size()));
  writer.WriteBytes(payload);
  return writer.ToString();
}

std::string EncodeFrame(FrameKind kind, std::string_view payload) {
  return EncodeFrame(kind, std::span<const std::byte>(
                               reinterpret_cast<const std::byte*>(payload.data()), payload.size()));
}

std::string EncodeLoginRequest(const LoginRequest& login) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kLoginVersion);
  writer.WriteI32LE(login.serverType);
  writer.WriteGbkText(login.user, kLoginTextBytes);
  writer.WriteGbkText(login.terminal, kLoginTextBytes);
  return EncodeFrame(FrameKind::kLogin, writer.ToString());
}

bool DecodeLoginRequest(std::span<const std::byte> payload, LoginRequest& out) {
  platform::ByteReader reader(payload);
  std::uint16_t version = 0;
  LoginRequest login;
  reader.ReadU16LE(version);
  reader.ReadI32LE(login.serverType);
  reader.ReadGbkText(kLoginTextBytes, login.user);
  reader.ReadGbkText(kLoginTextBytes, login.terminal);
  if (!reader.Ok() || version != kLoginVersion) return false;
  out = std::move(login);
  return true;
}

FrameDecoder::Status FrameDecoder::Feed(std::span<const std::byte> bytes) {
  if (m_broken) return Status::kBroken;
  while (!bytes.empty()) {
    if (m_buffer.size() < kFrameHeadBytes) {
      const std::size_t want = kFrameHeadBytes - m_buffer.size();
      const std::size_t n = std::min(want, bytes.size());
      m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.begin() + n);
      bytes = bytes.subspan(n);
      if (m_buffer.size() < kFrameHeadBytes) break;
      platform::ByteReader head{std::span<const std::byte>(m_buffer)};
      std::uint16_t marker = 0, kind = 0;
      std::uint32_t length = 0;
      head.ReadU16LE(marker);
      head.ReadU16LE(kind);
      head.ReadU32LE(length);
      if (marker != kFrameMarker || !KnownKind(kind) || length > kMaxFramePayload) {
        m_broken = true;
        m_error = marker != kFrameMarker ? "bad frame marker"
                  : !KnownKind(kind)     ? "unknown frame kind"
                                         : "frame length beyond the bound";
        m_buffer.clear();
        return Status::kBroken;
      }
    }
    std::uint32_t length = 0;
    platform::ByteReader head(std::span<const std::byte>(m_buffer).subspan(4, 4));
    head.ReadU32LE(length);
    const std::size_t have = m_buffer.size() - kFrameHeadBytes;
    const std::size_t n = std::min<std::size_t>(length - have, bytes.size());
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.begin() + n);
    bytes = bytes.subspan(n);
    if (m_buffer.size() - kFrameHeadBytes == length) {
      Frame frame;
      frame.kind = static_cast<FrameKind>(std::to_integer<int>(m_buffer[2]) |
                                          std::to_integer<int>(m_buffer[3]) << 8);
      frame.payload.assign(m_buffer.begin() + kFrameHeadBytes, m_buffer.end());
      m_frames.push_back(std::move(frame));
      m_buffer.clear();
    }
  }
  return Status::kOk;
}

Frame FrameDecoder::Take() {
  Frame frame = std::move(m_frames.front());
  m_frames.pop_front();
  return frame;
}

bool FrameDecoder::InProgress(FrameKind& kind, std::uint32_t& length,
                              std::span<const std::byte>& received) const {
  if (m_broken || m_buffer.size() < kFrameHeadBytes) return false;
  platform::ByteReader head(std::span<const std::byte>(m_buffer).subspan(2, 6));
  std::uint16_t k = 0;
  head.ReadU16LE(k);
  head.ReadU32LE(length);
  kind = static_cast<FrameKind>(k);
  received = std::span<const std::byte>(m_buffer).subspan(kFrameHeadBytes);
  return true;
}

}  // namespace palomi
