#pragma once
// The option chains of the Hong Kong option markets, kept in "hkoption.dat" of the settings folder:
// for each underlying (a stock or index option instrument) the quotes of its chain, ordered by
// strike with the call and the put of one strike next to each other, and the series that cut the
// quotes into ranges (one per expiry). The file is outside input: every count is checked against
// the bytes that follow it before anything is read or allocated.
//
// Layout (little-endian): u32 tag "HKOC", i32 chain count; per chain: the underlying's 8-byte
// StockCode, i32 series count, i32 quote count, the series (three i32 each: a series word, the
// first and the last quote index, inclusive), then the quotes (83 bytes each).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/StockCode.h"

namespace marketdata {

inline constexpr std::uint32_t kOptionChainTag = 0x434F4B48;  // "HKOC"
inline constexpr std::size_t kOptionQuoteBytes = 83;
inline constexpr std::size_t kOptionSeriesBytes = 12;
inline constexpr char kOptionChainFile[] = "hkoption.dat";

struct OptionChain {
  // Whole quote records, kOptionQuoteBytes each.
  std::vector<std::byte> quotes;
  // Series word, first and last quote index.
  std::vector<std::array<std::int32_t, 3>> series;

  std::size_t QuoteCount() const { return quotes.size() / kOptionQuoteBytes; }
};

// The chain of an underlying from the file's bytes; false when the file holds none for it or its
// bytes end before the chain's records.
bool FindOptionChain(std::span<const std::byte> file, const foundation::StockCode& underlying, OptionChain& out);
// The same from a file ("hkoption.dat" of the settings folder when the path is empty).
bool LoadOptionChain(const foundation::StockCode& underlying, OptionChain& out, const std::string& path = {});
// The file's bytes for the chains given (quotes cut to whole records).
std::vector<std::byte> EncodeOptionChains(const std::vector<std::pair<foundation::StockCode, OptionChain>>& chains);

}  // namespace marketdata
