#include "marketdata/HKOptionChains.h"

#include "marketdata/DataFolders.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"

namespace marketdata {
namespace {

// A chain file is small: a few underlyings of a few hundred quotes each.
constexpr std::size_t kMaxChainFileBytes = std::size_t{64} << 20;

bool ReadI32(std::span<const std::byte> bytes, std::size_t& at, std::int32_t& value) {
  if (bytes.size() < at || bytes.size() - at < 4) return false;
  std::uint32_t raw = 0;
  for (std::size_t n = 0; n < 4; ++n) raw |= static_cast<std::uint32_t>(bytes[at + n]) << (8 * n);
  value = static_cast<std::int32_t>(raw);
  at += 4;
  return true;
}

}  // namespace

bool FindOptionChain(std::span<const std::byte> file, const foundation::StockCode& underlying, OptionChain& out) {
  std::size_t at = 0;
  std::int32_t tag = 0;
  std::int32_t chains = 0;
  if (!ReadI32(file, at, tag) || static_cast<std::uint32_t>(tag) != kOptionChainTag || !ReadI32(file, at, chains)) {
    return false;
  }
  for (std::int32_t n = 0; n < chains; ++n) {
    if (file.size() - at < foundation::StockCode::kSize) return false;
    const foundation::StockCode code = foundation::StockCode::FromBytes(file.subspan(at).first<foundation::StockCode::kSize>());
    at += foundation::StockCode::kSize;
    std::int32_t seriesCount = 0;
    std::int32_t quoteCount = 0;
    if (!ReadI32(file, at, seriesCount) || !ReadI32(file, at, quoteCount) || seriesCount < 0 || quoteCount < 0) return false;
    const std::size_t left = file.size() - at;
    const auto seriesBytes = static_cast<std::size_t>(seriesCount) * kOptionSeriesBytes;
    const auto quoteBytes = static_cast<std::size_t>(quoteCount) * kOptionQuoteBytes;
    // Counts beyond the bytes received end the reading: nothing past them is trusted.
    if (seriesBytes > left || quoteBytes > left - seriesBytes) return false;
    if (!foundation::IsSameStockCode(&code, &underlying)) {
      at += seriesBytes + quoteBytes;
      continue;
    }
    OptionChain chain;
    chain.series.reserve(static_cast<std::size_t>(seriesCount));
    for (std::int32_t s = 0; s < seriesCount; ++s) {
      std::array<std::int32_t, 3> group{};
      for (std::int32_t& word : group) ReadI32(file, at, word);
      chain.series.push_back(group);
    }
    const std::span<const std::byte> quotes = file.subspan(at, quoteBytes);
    chain.quotes.assign(quotes.begin(), quotes.end());
    out = std::move(chain);
    return true;
  }
  return false;
}

bool LoadOptionChain(const foundation::StockCode& underlying, OptionChain& out, const std::string& path) {
  const std::string file = path.empty() ? datafolders::FolderOfKind(datafolders::kSettingFolder) + kOptionChainFile : path;
  std::string bytes;
  if (platform::ReadWholeFile(file, bytes, kMaxChainFileBytes) != platform::FileReadResult::kOk) return false;
  return FindOptionChain(std::as_bytes(std::span<const char>(bytes.data(), bytes.size())), underlying, out);
}

std::vector<std::byte> EncodeOptionChains(const std::vector<std::pair<foundation::StockCode, OptionChain>>& chains) {
  platform::ByteWriter writer;
  writer.WriteU32LE(kOptionChainTag);
  writer.WriteI32LE(static_cast<std::int32_t>(chains.size()));
  for (const auto& [code, chain] : chains) {
    foundation::WriteStockCode(writer, code);
    const std::size_t quotes = chain.QuoteCount();
    writer.WriteI32LE(static_cast<std::int32_t>(chain.series.size()));
    writer.WriteI32LE(static_cast<std::int32_t>(quotes));
    for (const auto& group : chain.series) {
      for (const std::int32_t word : group) writer.WriteI32LE(word);
    }
    writer.WriteBytes(std::span<const std::byte>(chain.quotes).first(quotes * kOptionQuoteBytes));
  }
  return {writer.Bytes().begin(), writer.Bytes().end()};
}

}  // namespace marketdata
