#include "platform/Gbk.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD
constexpr char kReplacementGbk = '?';

// One pair of conversion handles per thread: an iconv handle keeps state and must not be shared.
class Converters {
 public:
  Converters() {
    m_toUtf8 = Open("UTF-8", "CP936", "GBK");
    m_toGbk = Open("CP936", "UTF-8", nullptr);
    if (m_toGbk == kNone) m_toGbk = Open("GBK", "UTF-8", nullptr);
  }
  ~Converters() {
    if (m_toUtf8 != kNone) iconv_close(m_toUtf8);
    if (m_toGbk != kNone) iconv_close(m_toGbk);
  }
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;

  iconv_t ToUtf8() const { return m_toUtf8; }
  iconv_t ToGbk() const { return m_toGbk; }
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

 private:
  static iconv_t Open(const char* to, const char* from, const char* fallbackFrom) {
    iconv_t cd = iconv_open(to, from);
    if (cd == kNone && fallbackFrom) cd = iconv_open(to, fallbackFrom);
    return cd;
  }

  iconv_t m_toUtf8 = kNone;
  iconv_t m_toGbk = kNone;
};

Converters& ThreadConverters() {
  thread_local Converters converters;
  return converters;
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto b0 = static_cast<unsigned char>(text[0]);
  std::size_t n = 0;
  unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const unsigned low = (i == 1) ? lo : 0x80;
    const unsigned high = (i == 1) ? hi : 0xBF;
    if (b < low || b > high) return 0;
  }
  return n;
}

// The number of input bytes that one undecodable GBK unit at the start of `text` covers.
std::size_t BadGbkUnitLength(std::string_view text) {
  if (text.size() >= 2 && IsGbkLeadByte(static_cast<unsigned char>(text[0])) &&
      IsGbkTrailByte(static_cast<unsigned char>(text[1]))) {
    return 2;  // a well-formed code that maps to no character
  }
  return 1;
}

enum class Direction { kToUtf8, kToGbk };

std::string Convert(std::string_view input, Direction direction) {
  if (IsAscii(input)) return std::string(input);
  Converters& converters = ThreadConverters();
  const iconv_t cd = direction == Direction::kToUtf8 ? converters.ToUtf8() : converters.ToGbk();

  std::string out;
  out.reserve(input.size() * (direction == Direction::kToUtf8 ? 3 : 1) / 2 + 16);
  auto replace = [&](std::size_t& pos) {
    const std::string_view rest = input.substr(pos);
    if (direction == Direction::kToUtf8) {
      out += kReplacementUtf8;
      pos += BadGbkUnitLength(rest);
    } else {
      out += kReplacementGbk;
      const std::size_t n = Utf8SequenceLength(rest);
      pos += n ? n : 1;
    }
  };

  std::size_t pos = 0;
  if (cd == Converters::kNone) {
    // No converter on this system: keep ASCII, replace everything else.
    while (pos < input.size()) {
      if (static_cast<unsigned char>(input[pos]) < 0x80) {
        out += input[pos++];
      } else {
        replace(pos);
      }
    }
    return out;
  }

  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[1024];
  while (pos < input.size()) {
    char* in = const_cast<char*>(input.data() + pos);
    std::size_t inLeft = input.size() - pos;
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    out.append(buffer, sizeof buffer - outLeft);
    pos = input.size() - inLeft;
    if (result != static_cast<std::size_t>(-1)) break;
    if (error == E2BIG) continue;
    // EILSEQ (not convertible) or EINVAL (incomplete at the end): replace one unit and go on.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (pos < input.size()) replace(pos);
  }
  return out;
}

}  // namespace

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string GbkToUtf8(std::string_view gbk) { return Convert(gbk, Direction::kToUtf8); }

std::string Utf8ToGbk(std::string_view utf8) { return Convert(utf8, Direction::kToGbk); }

std::size_t GbkPrefixLength(std::string_view gbk, std::size_t maxBytes) {
  const std::size_t limit = std::min(maxBytes, gbk.size());
  std::size_t pos = 0;
  while (pos < limit) {
    const auto b = static_cast<unsigned char>(gbk[pos]);
    if (IsGbkLeadByte(b) && pos + 1 < gbk.size() &&
        IsGbkTrailByte(static_cast<unsigned char>(gbk[pos + 1]))) {
      if (pos + 2 > limit) break;
      pos += 2;
    } else if (IsGbkLeadByte(b) && pos + 1 == gbk.size()) {
      break;  // a lead byte whose second byte is missing
    } else {
      ++pos;
    }
  }
  return pos;
}

std::string Utf8ToGbkField(std::string_view utf8, std::size_t width) {
  std::string gbk = Utf8ToGbk(utf8);
  gbk.resize(GbkPrefixLength(gbk, width));
  return gbk;
}

std::string GbkFieldToUtf8(std::string_view field) {
  const std::size_t zero = field.find('\0');
  if (zero != std::string_view::npos) field = field.substr(0, zero);
  return GbkToUtf8(field.substr(0, GbkPrefixLength(field, field.size())));
}

std::string GbkFieldToUtf8(std::span<const std::byte> field) {
  return GbkFieldToUtf8(std::string_view(reinterpret_cast<const char*>(field.data()), field.size()));
}

std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8;
  std::size_t end = maxBytes;
  // Step back over continuation bytes to the start of the character that the limit cuts.
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  return utf8.substr(0, end);
}

}  // namespace platform
