#pragma once
// GBK (code page 936) text on disk and on the wire, UTF-8 in memory. Every character that GBK
// defines converts both ways without loss. Bytes that are not GBK become U+FFFD when decoded;
// characters that GBK lacks and malformed UTF-8 become '?' when encoded. Safe on any thread.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// True when every byte is ASCII: such a text is the same in GBK and in UTF-8.
bool IsAscii(std::string_view text);

// Decodes GBK bytes to UTF-8.
std::string GbkToUtf8(std::string_view gbk);

// Encodes UTF-8 text as GBK bytes.
std::string Utf8ToGbk(std::string_view utf8);

// True for the first byte of a double-byte GBK character (0x81..0xFE).
constexpr bool IsGbkLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
// True for a byte that may follow a lead byte (0x40..0xFE except 0x7F).
constexpr bool IsGbkTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// The length of the longest prefix of `gbk` that is at most `maxBytes` long and does not end
// inside a double-byte character (characters are counted from the first byte).
std::size_t GbkPrefixLength(std::string_view gbk, std::size_t maxBytes);

// The UTF-8 text as GBK cut to at most `width` bytes without splitting a character.
std::string Utf8ToGbkField(std::string_view utf8, std::size_t width);

// The text of a fixed-width GBK field as UTF-8: up to the first zero byte or the field's end;
// a double-byte character cut by the field's end is dropped.
std::string GbkFieldToUtf8(std::string_view field);
std::string GbkFieldToUtf8(std::span<const std::byte> field);

// The longest prefix of UTF-8 text that is at most `maxBytes` long and does not end inside a
// character (for limits counted in UTF-8 bytes).
std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxBytes);

}  // namespace platform
