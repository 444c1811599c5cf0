#include <gtest/gtest.h>

#include "outside/Palomi/WireFrame.h"
#include "platform/Gbk.h"

namespace {

std::span<const std::byte> AsBytes(const std::string& s) {
  return std::as_bytes(std::span(s.data(), s.size()));
}

TEST(WireFrame, GoldenBytesAndLogin) {
  const std::string frame = palomi::EncodeFrame(palomi::FrameKind::kPacket, std::string_view("ab"));
  EXPECT_EQ(frame, std::string("\x5A\xA5\x04\x00\x02\x00\x00\x00" "ab", 10));
  palomi::LoginRequest login;
  login.serverType = 263;
  login.user = "用户";
  login.terminal = "t";
  const std::string bytes = palomi::EncodeLoginRequest(login);
  ASSERT_EQ(bytes.size(), 8u + 2 + 4 + 64 + 64);
  palomi::LoginRequest back;
  const auto payload = AsBytes(bytes).subspan(8);
  ASSERT_TRUE(palomi::DecodeLoginRequest(payload, back));
  EXPECT_EQ(back.serverType, 263);
  EXPECT_EQ(back.user, "用户");
  EXPECT_EQ(back.terminal, "t");
  back.user = "unchanged";
  EXPECT_FALSE(palomi::DecodeLoginRequest(payload.first(payload.size() - 1), back));
  EXPECT_EQ(back.user, "unchanged");
}

TEST(WireFrame, AnyChunkingGivesTheSameFrames) {
  const std::string stream =
      palomi::EncodeFrame(palomi::FrameKind::kPacket, std::string(300, 'p')) +
      palomi::EncodeFrame(palomi::FrameKind::kKeepAlive, std::string_view()) +
      palomi::EncodeFrame(palomi::FrameKind::kLoginRefused, std::string_view("x"));
  for (std::size_t chunk : {1u, 2u, 7u, 8u, 9u, 100u, 1000u}) {
    palomi::FrameDecoder decoder;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      ASSERT_EQ(decoder.Feed(AsBytes(stream.substr(at, chunk))), palomi::FrameDecoder::Status::kOk);
    }
    std::vector<palomi::FrameKind> kinds;
    std::vector<std::size_t> sizes;
    while (decoder.HasFrame()) {
      palomi::Frame f = decoder.Take();
      kinds.push_back(f.kind);
      sizes.push_back(f.payload.size());
    }
    EXPECT_EQ(kinds, (std::vector<palomi::FrameKind>{palomi::FrameKind::kPacket,
                                                     palomi::FrameKind::kKeepAlive,
                                                     palomi::FrameKind::kLoginRefused}))
        << chunk;
    EXPECT_EQ(sizes, (std::vector<std::size_t>{300, 0, 1})) << chunk;
  }
}

TEST(WireFrame, EveryPrefixIsIncompleteNotBroken) {
  const std::string frame = palomi::EncodeFrame(palomi::FrameKind::kPacket, std::string(20, 'q'));
  for (std::size_t n = 0; n < frame.size(); ++n) {
    palomi::FrameDecoder decoder;
    EXPECT_EQ(decoder.Feed(AsBytes(frame.substr(0, n))), palomi::FrameDecoder::Status::kOk) << n;
    EXPECT_FALSE(decoder.HasFrame()) << n;
  }
}

TEST(WireFrame, BrokenHeadsAreRejectedAndStaySo) {
  struct Row {
    const char* what;
    std::string head;
  };
  auto head = [](std::uint16_t marker, std::uint16_t kind, std::uint32_t length) {
    std::string h(8, '\0');
    std::memcpy(h.data(), &marker, 2);
    std::memcpy(h.data() + 2, &kind, 2);
    std::memcpy(h.data() + 4, &length, 4);
    return h;
  };
  const std::vector<Row> rows = {
      {"marker", head(0xA55B, 4, 0)},
      {"kind 0", head(0xA55A, 0, 0)},
      {"kind 8", head(0xA55A, 8, 0)},
      {"length one past the bound", head(0xA55A, 4, palomi::kMaxFramePayload + 1)},
      {"length 0xFFFFFFFF", head(0xA55A, 4, 0xFFFFFFFFu)},
  };
  for (const Row& row : rows) {
    palomi::FrameDecoder decoder;
    EXPECT_EQ(decoder.Feed(AsBytes(row.head)), palomi::FrameDecoder::Status::kBroken) << row.what;
    EXPECT_FALSE(decoder.Error().empty());
    const std::string good = palomi::EncodeFrame(palomi::FrameKind::kPacket, std::string_view("a"));
    EXPECT_EQ(decoder.Feed(AsBytes(good)), palomi::FrameDecoder::Status::kBroken) << row.what;
    EXPECT_FALSE(decoder.HasFrame());
  }
  // The bound itself is accepted.
  palomi::FrameDecoder decoder;
  EXPECT_EQ(decoder.Feed(AsBytes(head(0xA55A, 4, palomi::kMaxFramePayload))),
            palomi::FrameDecoder::Status::kOk);
}

// A refusal's reason that mixed GBK with stray bytes was once shown wholly as "�": its readable
// part shows, whichever of the two encodings it is written in.
TEST(ReadableReasonText, KeepsTheReadablePartOfUtf8AndOfGbk) {
  struct Row {
    const char* what;
    std::string bytes;
    std::string shown;
  };
  const std::string gbk = platform::Utf8ToGbk("账户已冻结");
  const std::vector<Row> rows = {
      {"utf-8", "拒绝登录：密码错误", "拒绝登录：密码错误"},
      {"gbk", gbk, "账户已冻结"},
      {"gbk with stray bytes", "\xFF" + gbk.substr(0, 4) + "\x80\x01" + gbk.substr(4) + "\xFE", "账户已冻结"},
      {"ascii with controls", "bad\x07 user\r\nagain", "bad user\nagain"},
      {"nothing readable", "\xFF\xFF\x80", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(palomi::ReadableReasonText(AsBytes(row.bytes), 1024), row.shown) << row.what;
  }
  // A UTF-8 character cut by the bound is dropped, not the whole text.
  EXPECT_EQ(palomi::ReadableReasonText(AsBytes("拒绝登录"), 7), "拒绝");
}

}  // namespace
