#pragma once
// The parts of "DOWNLOAD_ZQ_MESSAGE" that read outside bytes: a compressed block to inflate and a
// downloaded body to import as a formula file. Both are bounded before anything is allocated.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace childframe {

// The answer of one HTTP fetch as the download worker hands it over (lParam of 10000 and 10001):
// the header text, the body bytes and their count, and a value passed on to the import.
struct HttpResult {
  const char* header = nullptr;
  const char* body = nullptr;
  std::int32_t length = 0;
  std::int32_t value = 0;
};

// The download message's wParams.
inline constexpr std::uintptr_t kDownloadReloadFinance = 0;
inline constexpr std::uintptr_t kDownloadReloadExRights = 1;
inline constexpr std::uintptr_t kDownloadReloadSectors = 2;
inline constexpr std::uintptr_t kDownloadOpenFormula = 3;
inline constexpr std::uintptr_t kDownloadReloadFormerNames = 4;
inline constexpr std::uintptr_t kDownloadLocalStore = 5;
inline constexpr std::uintptr_t kDownloadHisFinanceTask = 6;
inline constexpr std::uintptr_t kDownloadInflate = 1000;
inline constexpr std::uintptr_t kDownloadFormula = 10000;
inline constexpr std::uintptr_t kDownloadFormulaAndCompile = 10001;

// The head of a compressed block: 16-bit type, compressed length at 4, uncompressed length at 8,
// the zlib stream from 12.
inline constexpr std::size_t kCompressedBlockHead = 12;
// The largest formula file taken from a download.
inline constexpr std::size_t kMaxDownloadedFormulaBytes = std::size_t{4} << 20;
// The formula-file record: a 284-byte head (name "fun.fun" at 24, the length at 280), the data.
inline constexpr std::size_t kFormulaRecordHead = 284;

// Inflates the block into `out`: false, with `out` empty, when a length is not above 0, the stated
// size is beyond the inflate bounds (size and ratio) or the stream does not give exactly that size.
bool InflateDownloadBlock(const std::byte* block, std::vector<std::byte>& out);

// The formula-file record of a downloaded body; empty when the body is empty, larger than
// kMaxDownloadedFormulaBytes, or not text (a zero byte, or a program library's head).
std::vector<std::byte> BuildDownloadedFormulaRecord(std::span<const std::byte> body);

}  // namespace childframe
