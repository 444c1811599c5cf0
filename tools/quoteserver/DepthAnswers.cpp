#include "tools/quoteserver/DepthAnswers.h"

#include <algorithm>
#include <array>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace quoteserver {
namespace {

constexpr std::size_t kEchoBytes = 16;
constexpr std::size_t kHeadBytes = 20;
// Where the now-data starts in a real-time row (after the code and the trade part).
constexpr std::size_t kRowNowAt = 32;
constexpr std::size_t kStockNowBytes = 112;
constexpr std::size_t kFuturesNowBytes = 96;
// The most watched stocks whose Level-2 records one push carries (each is looked up in the store).
constexpr std::size_t kMaxPushedLevel2 = 32;

struct Level {
  std::int32_t price = 0;
  std::int32_t volume = 0;
};

platform::ByteWriter Head(std::span<const std::byte> request, std::uint16_t type) {
  platform::ByteWriter writer;
  writer.WriteBytes(request.first(std::min(request.size(), kEchoBytes)));
  writer.Seek(0);
  writer.WriteU16LE(type);
  writer.Seek(kEchoBytes);
  return writer;
}

std::int32_t I32At(std::span<const std::byte> bytes, std::size_t offset) {
  platform::ByteReader reader(bytes);
  std::int32_t value = 0;
  if (!reader.Seek(offset) || !reader.ReadI32LE(value)) return 0;
  return value;
}

// The now-data of a row when the row holds `bytes` of it.
std::span<const std::byte> NowOf(const std::optional<std::string>& row, std::size_t bytes) {
  if (!row.has_value() || row->size() < kRowNowAt + bytes) return {};
  return std::span<const std::byte>(reinterpret_cast<const std::byte*>(row->data()) + kRowNowAt, bytes);
}

// Levels 6 to 10 of one side: the price steps on from the fifth level by the distance between
// the first two (one cent without it), the volume grows with the depth.
std::array<Level, 5> DeepLevels(std::span<const std::byte> now, std::size_t sideAt, int direction) {
  std::array<Level, 5> levels{};
  if (now.empty()) return levels;
  const std::int32_t first = I32At(now, sideAt);
  const std::int32_t second = I32At(now, sideAt + 8);
  const std::int32_t fifth = I32At(now, sideAt + 32);
  const std::int32_t fifthVolume = I32At(now, sideAt + 36);
  std::int32_t step = first > 0 && second > 0 ? (first > second ? first - second : second - first) : 10;
  if (step <= 0) step = 10;
  for (int k = 0; k < 5; ++k) {
    const std::int64_t price = fifth > 0 ? std::int64_t{fifth} + std::int64_t{direction} * step * (k + 1) : 0;
    levels[k].price = static_cast<std::int32_t>(std::clamp<std::int64_t>(price, 0, 0x7FFFFFFF));
    levels[k].volume = levels[k].price > 0 ? std::max(fifthVolume, 100) + 300 * (k + 1) : 0;
  }
  return levels;
}

void WriteLevel2Record(platform::ByteWriter& writer, const foundation::StockCode& code, std::span<const std::byte> now,
                       std::int32_t trades) {
  const std::size_t start = writer.Size();
  foundation::WriteStockCode(writer, code);
  const std::array<Level, 5> bids = DeepLevels(now, 24, -1);
  const std::array<Level, 5> asks = DeepLevels(now, 64, +1);
  for (const Level& level : bids) writer.WriteI32LE(level.price), writer.WriteI32LE(level.volume);
  for (const Level& level : asks) writer.WriteI32LE(level.price), writer.WriteI32LE(level.volume);
  // The totals and average prices of all ten levels of each side.
  const auto totals = [&](std::size_t sideAt, const std::array<Level, 5>& deep) {
    double volume = 0.0, amount = 0.0;
    for (int k = 0; k < 5 && !now.empty(); ++k) {
      const double v = I32At(now, sideAt + 8 * k + 4);
      volume += v;
      amount += v * I32At(now, sideAt + 8 * k);
    }
    for (const Level& level : deep) {
      volume += level.volume;
      amount += static_cast<double>(level.volume) * level.price;
    }
    return std::pair{static_cast<float>(volume), static_cast<float>(volume > 0 ? amount / volume : 0.0)};
  };
  const auto [bidVolume, bidPrice] = totals(24, bids);
  const auto [askVolume, askPrice] = totals(64, asks);
  writer.WriteF32LE(bidVolume);
  writer.WriteF32LE(bidPrice);
  writer.WriteI32LE(0);
  writer.WriteF32LE(askVolume);
  writer.WriteF32LE(askPrice);
  writer.WriteI32LE(0);
  // The trades of the day as the row counts them (what the other answers of the day give);
  // without them one trade for every 800 shares of the day.
  const std::uint32_t dayVolume = now.empty() ? 0u : static_cast<std::uint32_t>(I32At(now, 16));
  if (trades > 0 && !now.empty()) {
    writer.WriteI32LE(trades);
  } else {
    writer.WriteI32LE(static_cast<std::int32_t>(dayVolume == 0 ? 0 : dayVolume / 800 + 1));
  }
  writer.Seek(start + kLevel2RecordBytes);
}

// The book of a futures row: the best prices of its now-data and the levels behind them.
void WriteDepthRecord(platform::ByteWriter& writer, const foundation::StockCode& code, std::span<const std::byte> now,
                      int levels, std::int32_t sequence) {
  foundation::WriteStockCode(writer, code);
  const std::int32_t last = now.empty() ? 0 : I32At(now, 12);
  const std::int32_t tick = std::max<std::int32_t>(1, last / 10000);
  const std::int32_t move = sequence < 0 ? 0 : sequence % 5;
  for (const auto& [priceAt, direction] : {std::pair{std::size_t{24}, -1}, std::pair{std::size_t{32}, +1}}) {
    const std::int32_t best = now.empty() ? 0 : I32At(now, priceAt);
    const std::int32_t bestVolume = now.empty() ? 0 : I32At(now, priceAt + 4);
    for (int k = 0; k < 5; ++k) {
      const bool shown = k < levels && best > 0;
      writer.WriteI32LE(shown ? std::max<std::int32_t>(0, best + direction * tick * k) : 0);
      writer.WriteI32LE(shown ? bestVolume + 7 * k + move * (k + 1) : 0);
    }
  }
}

// The codes of a request: 16-bit count at 16, codes from 20, at most `limit`.
std::vector<foundation::StockCode> RequestedCodes(std::span<const std::byte> request, int limit) {
  std::vector<foundation::StockCode> codes;
  platform::ByteReader reader(request);
  std::int16_t count = 0;
  if (!reader.Seek(16) || !reader.ReadI16LE(count) || !reader.Seek(kHeadBytes)) return codes;
  for (int i = 0; i < std::min<int>(count, limit); ++i) {
    foundation::StockCode code;
    if (!foundation::ReadStockCode(reader, code)) break;
    codes.push_back(code);
  }
  return codes;
}

}  // namespace

int BookLevels(foundation::MarketType type) {
  switch (foundation::GetMarketGroup(type)) {
    case 0x4400: case 0x5900: return 5;
    case 0x4900: return 3;
    default: return 0;
  }
}

std::optional<std::string> AnswerLevel2Request(std::span<const std::byte> request, const RowSource& rows) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  if (request.size() < kHeadBytes || !reader.ReadU16LE(type)) return std::nullopt;
  if (type != kLevel2QuoteType && type != kLevel2CodeListType) return std::nullopt;
  const std::vector<foundation::StockCode> codes = RequestedCodes(request, kMaxLevel2Codes);
  platform::ByteWriter writer = Head(request, type);
  writer.WriteI32LE(static_cast<std::int32_t>(codes.size()));
  for (const foundation::StockCode& code : codes) {
    std::optional<std::string> row = rows ? rows(code) : std::nullopt;
    const bool stock = foundation::GetMarketClass(code.marketType) == foundation::kMarketClassStock &&
                       !foundation::IsIndexOrOtherStock(code.marketType);
    // The trade block's trades of the day (its word at 20) follow the code in the row.
    const std::int32_t trades = stock && row.has_value() && row->size() >= kRowNowAt
                                    ? I32At(std::span<const std::byte>(reinterpret_cast<const std::byte*>(row->data()), row->size()), 28)
                                    : 0;
    WriteLevel2Record(writer, code, stock ? NowOf(row, kStockNowBytes) : std::span<const std::byte>(), trades);
  }
  return writer.ToString();
}

std::optional<std::string> AnswerFuturesDepth(std::span<const std::byte> request, const RowSource& rows) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  if (request.size() < kHeadBytes + 8 || !reader.ReadU16LE(type) || type != kFuturesDepthType) return std::nullopt;
  reader.Seek(kHeadBytes);
  foundation::StockCode code;
  foundation::ReadStockCode(reader, code);
  platform::ByteWriter writer = Head(request, type);
  const int levels = BookLevels(code.marketType);
  writer.WriteI32LE(levels > 0 ? 1 : 0);
  if (levels > 0) {
    const std::optional<std::string> row = rows ? rows(code) : std::nullopt;
    WriteDepthRecord(writer, code, NowOf(row, kFuturesNowBytes), levels, 0);
  }
  return writer.ToString();
}

std::string Level2Push(const std::vector<foundation::StockCode>& watch, const RowSource& rows) {
  platform::ByteWriter request;
  request.WriteU16LE(kLevel2CodeListType);
  request.WriteZeros(14);
  std::vector<foundation::StockCode> stocks;
  for (const foundation::StockCode& code : watch) {
    if (foundation::GetMarketClass(code.marketType) == foundation::kMarketClassStock &&
        !foundation::IsIndexOrOtherStock(code.marketType) && stocks.size() < kMaxPushedLevel2) {
      stocks.push_back(code);
    }
  }
  if (stocks.empty()) return {};
  request.WriteI16LE(static_cast<std::int16_t>(stocks.size()));
  request.WriteZeros(2);
  for (const foundation::StockCode& code : stocks) foundation::WriteStockCode(request, code);
  std::optional<std::string> answer = AnswerLevel2Request(request.Bytes(), rows);
  return answer.has_value() ? std::move(*answer) : std::string();
}

std::string DepthRefresh(const std::vector<foundation::StockCode>& watch, std::int32_t sequence, const RowSource& rows) {
  std::vector<foundation::StockCode> books;
  for (const foundation::StockCode& code : watch) {
    if (BookLevels(code.marketType) > 0) books.push_back(code);
  }
  if (books.empty()) return {};
  platform::ByteWriter writer;
  writer.WriteU16LE(kDepthRefreshType);
  writer.WriteZeros(14);
  writer.WriteI32LE(static_cast<std::int32_t>(books.size()));
  for (const foundation::StockCode& code : books) {
    const std::optional<std::string> row = rows ? rows(code) : std::nullopt;
    WriteDepthRecord(writer, code, NowOf(row, kFuturesNowBytes), BookLevels(code.marketType), sequence);
  }
  return writer.ToString();
}

}  // namespace quoteserver
