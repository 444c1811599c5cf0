#pragma once
// Bytes as letters, so that any bytes can travel inside a command line or a page address: each
// byte b, taken as a signed number, becomes the character 'A' + (b rem 16) and then 'A' + (b quo
// 16), both rounded toward zero. Bytes 0x00 to 0x7F give letters "A" to "P"; bytes from 0x80 up
// give characters below 'A' (0xFE gives codes 63 and 65, 0x80 codes 65 and 57). The text reads
// back with DecodeLetterPairs (IniStore.h).

#include <cstddef>
#include <span>
#include <string>

namespace foundation {

// Two characters per byte, low half first.
std::string EncodeNibbleText(std::span<const std::byte> bytes);

// The same for the bytes behind a marker of four bytes 0xFE: 2 × (length + 4) characters that
// begin with "?A" four times (page commands and information pages that hand over formulas).
std::string EncodeMarkedNibbleText(std::span<const std::byte> bytes);

}  // namespace foundation
