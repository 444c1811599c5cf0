#include "foundation/AnswerUnpack.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "platform/ByteWriter.h"

namespace {

using foundation::UnpackResult;

std::span<const std::byte> SpanOf(const std::string& s) {
  return std::as_bytes(std::span(s.data(), s.size()));
}

std::string Text(const std::vector<std::byte>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// An answer: a 20-byte head of the type and a body.
std::string Answer(std::uint16_t type, const std::string& body) {
  platform::ByteWriter w;
  w.WriteU16LE(type);
  w.WriteZeros(18);
  w.WriteBytes(body);
  return w.ToString();
}

std::string Deflate(const std::string& plain) {
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size,
           reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size()));
  out.resize(size);
  return out;
}

// The wrapper with the lengths as given (not necessarily true).
std::string Wrap(const std::string& stream, std::int32_t compressed, std::int32_t inflated) {
  platform::ByteWriter w;
  w.WriteU16LE(0x8001);
  w.WriteZeros(2);
  w.WriteI32LE(compressed);
  w.WriteI32LE(inflated);
  w.WriteBytes(stream);
  w.WriteU8(0);
  return w.ToString();
}

TEST(UnpackServerPacket, AcceptsOnlyWrappersWhoseSizesAgree) {
  const std::string plain = Answer(0x0A01, std::string(300, 'x'));
  const std::string stream = Deflate(plain);
  const auto c = static_cast<std::int32_t>(stream.size());
  const auto u = static_cast<std::int32_t>(plain.size());
  struct Case {
    const char* name;
    std::string answer;
    UnpackResult expected;
  } cases[] = {
      {"whole", Wrap(stream, c, u), UnpackResult::kInflated},
      {"not compressed", plain, UnpackResult::kPassed},
      {"one byte", std::string(1, '\x01'), UnpackResult::kPassed},
      {"stated size one short", Wrap(stream, c, u - 1), UnpackResult::kRefused},
      {"stated size one long", Wrap(stream, c, u + 1), UnpackResult::kRefused},
      {"compressed length one short", Wrap(stream, c - 1, u), UnpackResult::kRefused},
      {"compressed length one long", Wrap(stream, c + 1, u), UnpackResult::kRefused},
      {"zero uncompressed length", Wrap(stream, c, 0), UnpackResult::kRefused},
      {"negative compressed length", Wrap(stream, -c, u), UnpackResult::kRefused},
      {"head only", Wrap("", 0, u).substr(0, 12), UnpackResult::kRefused},
      {"stream of garbage", Wrap(std::string(static_cast<std::size_t>(c), 'g'), c, u),
       UnpackResult::kRefused},
      // Sizes that a peer states are bounded before they drive an allocation.
      {"stated size beyond the ratio", Wrap(stream, c, c * 1100), UnpackResult::kRefused},
      {"stated size of 2 GiB", Wrap(stream, c, 0x7FFFFFFF), UnpackResult::kRefused},
  };
  for (const Case& row : cases) {
    std::vector<std::byte> out(3, std::byte{1});
    EXPECT_EQ(foundation::UnpackServerPacket(SpanOf(row.answer), out), row.expected) << row.name;
    if (row.expected == UnpackResult::kInflated) {
      EXPECT_EQ(Text(out), plain) << row.name;
    } else {
      EXPECT_TRUE(out.empty()) << row.name;
    }
  }
}

TEST(UnpackServerPacket, EveryTruncatedPrefixIsRefused) {
  const std::string plain = Answer(0x0201, std::string(100, 'a'));
  const std::string stream = Deflate(plain);
  const std::string whole = Wrap(stream, static_cast<std::int32_t>(stream.size()),
                                 static_cast<std::int32_t>(plain.size()));
  for (std::size_t n = 2; n < whole.size(); ++n) {
    std::vector<std::byte> out;
    EXPECT_EQ(foundation::UnpackServerPacket(SpanOf(whole.substr(0, n)), out),
              UnpackResult::kRefused)
        << n;
  }
}

}  // namespace
