#include "outside/Palomi/WireFrame.h"

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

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

namespace {

// The length of the UTF-8 character at `at`, 0 when the bytes there are none.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool IsShownControl(unsigned char c) { return c == '\n' || c == '\t'; }

}  // namespace

std::string ReadableReasonText(std::span<const std::byte> payload, std::size_t maxBytes) {
  const std::string_view bytes(reinterpret_cast<const char*>(payload.data()), std::min(payload.size(), maxBytes));
  // UTF-8 throughout (a character cut by the bound aside) is taken as it is.
  bool utf8 = true;
  std::size_t end = 0;
  while (end < bytes.size()) {
    const std::size_t length = Utf8CharacterLength(bytes, end);
    if (length == 0) {
      // A character cut by the bound is no fault of the text.
      const auto lead = static_cast<unsigned char>(bytes[end]);
      utf8 = bytes.size() < payload.size() && bytes.size() - end < 4 && lead >= 0xC2 && lead <= 0xF4;
      break;
    }
    end += length;
  }
  std::string out;
  if (utf8) {
    for (std::size_t at = 0; at < end;) {
      const std::size_t length = Utf8CharacterLength(bytes, at);
      const auto lead = static_cast<unsigned char>(bytes[at]);
      if (length > 1 || lead >= 0x20 || IsShownControl(lead)) out.append(bytes.substr(at, length));
      at += length;
    }
    return out;
  }
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      if (lead >= 0x20 && lead != 0x7F) out.push_back(static_cast<char>(lead));
      else if (IsShownControl(lead)) out.push_back(static_cast<char>(lead));
      ++at;
      continue;
    }
    if (platform::IsGbkLeadByte(lead) && at + 1 < bytes.size() &&
        platform::IsGbkTrailByte(static_cast<unsigned char>(bytes[at + 1]))) {
      const std::string character = platform::GbkToUtf8(bytes.substr(at, 2));
      if (character != "\xEF\xBF\xBD") out += character;
      at += 2;
      continue;
    }
    ++at;  // a byte that is no character
  }
  return out;
}

}  // namespace palomi
