#pragma once
// What the kill writer writes for a generation, for the writer and the test that checks its files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/StockCode.h"

namespace killwriter {

inline constexpr std::size_t kAtomicBytes = 256 * 1024;
inline constexpr std::size_t kGenerationDigits = 10;
inline constexpr int kSnapshotCodes = 60;

// The byte that fills a generation's data: never zero, so an unwritten byte shows.
inline unsigned char Marker(unsigned generation) { return static_cast<unsigned char>(generation % 250 + 1); }

// The whole file of a generation: its number in ten digits, then its marker to the end.
inline std::string AtomicContent(unsigned generation) {
  char digits[kGenerationDigits + 1];
  std::snprintf(digits, sizeof digits, "%010u", generation);
  std::string bytes(kAtomicBytes, static_cast<char>(Marker(generation)));
  bytes.replace(0, kGenerationDigits, digits);
  return bytes;
}

// The code list of a generation: its own codes, so a slot of another generation shows.
inline std::vector<foundation::StockCode> Codes(unsigned generation) {
  std::vector<foundation::StockCode> codes;
  for (int i = 0; i < kSnapshotCodes; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%06u", (generation * 100 + static_cast<unsigned>(i)) % 1000000);
    codes.emplace_back(0x1101, text);
  }
  return codes;
}

// A growing history-trend day of a generation: its day, its number of 96-byte items (days grow
// and shrink, so areas move), and its items, each holding the day and the generation.
inline constexpr std::uint32_t kDayItemBytes = 96;
inline std::uint32_t DayOf(unsigned generation) { return 20240101u + generation % 5; }
inline int ItemsOf(unsigned generation) { return 1 + static_cast<int>((generation * 7u) % 60u); }
inline std::vector<std::byte> DayItems(unsigned generation) {
  std::vector<std::byte> items(static_cast<std::size_t>(ItemsOf(generation)) * kDayItemBytes,
                               static_cast<std::byte>(Marker(generation)));
  const std::uint32_t words[2] = {DayOf(generation), generation};
  for (std::size_t at = 0; at < items.size(); at += kDayItemBytes) {
    for (int w = 0; w < 2; ++w) {
      for (int b = 0; b < 4; ++b) items[at + 4 * w + b] = static_cast<std::byte>(words[w] >> (8 * b));
    }
  }
  return items;
}

}  // namespace killwriter
