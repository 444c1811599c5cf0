#include "marketdata/RankingAnswers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "foundation/MarketType.h"
#include "foundation/StockCode.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace marketdata {
namespace {

constexpr std::array<std::uint16_t, 9> kOrder = {1, 2, 4, 8, 16, 32, 64, 128, 256};
constexpr std::size_t kEchoBytes = 16;
constexpr int kMaxRows = 200;

// One instrument's figures at a step: the price walks within 5 % of the previous close.
struct Figures {
  RankedInstrument instrument;
  std::int32_t price = 0;
  std::int32_t values[9] = {};
};

std::int32_t Walk(int step, std::size_t i, int salt, int range) {
  const int span = 2 * range + 1;
  return static_cast<std::int32_t>((static_cast<std::int64_t>(step) * 7 + static_cast<std::int64_t>(i) * 13 + salt) % span) - range;
}

// The value of each kind, in the units the ranking table shows them in.
std::vector<Figures> Compute(const std::vector<RankedInstrument>& members, int step, int minutes) {
  std::vector<Figures> figures;
  figures.reserve(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    Figures f;
    f.instrument = members[i];
    const RankedInstrument& member = members[i];
    const std::int32_t close = std::max(member.previousClose, 1);
    const std::int32_t permille = 1000 + Walk(step, i, 0, 50);
    f.price = static_cast<std::int32_t>(static_cast<std::int64_t>(close) * permille / 1000);
    std::int32_t change = (permille - 1000) * 100;  // per cent × 1000
    const std::int32_t fast = Walk(step + minutes, i, 5, 300);  // per cent × 100
    std::int32_t ratio = Walk(step, i, 11, 9000);  // per cent × 100
    std::int32_t amplitude = std::abs(Walk(step, i, 3, 50)) * 10 + 50;
    const std::int32_t volumeRatio = 50 + (Walk(step, i, 17, 250) + 250);
    std::int32_t amount = 1000 + static_cast<std::int32_t>((close / 10) * (1 + (i % 7)));
    if (member.price > 0) {
      // The instrument's own quote: the figures its quote rows show.
      f.price = member.price;
      change = static_cast<std::int32_t>(std::llround((static_cast<double>(member.price) - close) * 100000.0 / close));
      if (member.high > 0 && member.low > 0) {
        amplitude = static_cast<std::int32_t>(std::llround((static_cast<double>(member.high) - member.low) * 10000.0 / close));
      }
      amount = static_cast<std::int32_t>(std::clamp(std::llround(member.amount / 100.0), 0LL, 0x7FFFFFFFLL));
    }
    if (member.bidVolume > 0 || member.askVolume > 0) {
      ratio = static_cast<std::int32_t>(
          std::llround((member.bidVolume - member.askVolume) * 10000.0 / (member.bidVolume + member.askVolume)));
    }
    const std::int32_t values[9] = {change, change, fast, fast, ratio, ratio, amplitude, volumeRatio, amount};
    std::copy(std::begin(values), std::end(values), f.values);
    figures.push_back(f);
  }
  return figures;
}

// The members in the kind's order: rises, bid ratios and the rest from the top, falls from the
// bottom.
std::vector<const Figures*> Ranked(const std::vector<Figures>& figures, std::uint16_t flag) {
  const auto slot = static_cast<std::size_t>(std::countr_zero(flag));
  const bool ascending = flag == 2 || flag == 8 || flag == 32;
  std::vector<const Figures*> order;
  for (const Figures& f : figures) order.push_back(&f);
  std::stable_sort(order.begin(), order.end(), [&](const Figures* a, const Figures* b) {
    return ascending ? a->values[slot] < b->values[slot] : a->values[slot] > b->values[slot];
  });
  return order;
}

void WriteRecord(platform::ByteWriter& writer, const Figures* f, std::uint16_t flag) {
  if (f == nullptr) {
    writer.WriteZeros(16);
    return;
  }
  foundation::WriteStockCode(writer, f->instrument.code);
  writer.WriteU32LE(static_cast<std::uint32_t>(f->price));
  writer.WriteI32LE(f->values[std::countr_zero(flag)]);
}

std::string Head(std::span<const std::byte> request, std::uint16_t type) {
  platform::ByteWriter writer;
  writer.WriteBytes(request.first(std::min(request.size(), kEchoBytes)));
  writer.Seek(0);
  writer.WriteU16LE(type);
  writer.Seek(kEchoBytes);
  return writer.ToString();
}

std::string Ranking(const std::string& head, foundation::MarketType type, const std::vector<RankedInstrument>& all,
                    int rows, std::uint16_t kinds, std::int16_t minutes, int step) {
  const std::vector<Figures> figures = Compute(RankingMembers(all, type), step, minutes);
  rows = std::clamp(rows, 1, kMaxRows);
  platform::ByteWriter writer;
  writer.WriteBytes(head);
  writer.Seek(kEchoBytes);
  writer.WriteU16LE(kinds & 0x1FF);
  writer.WriteI16LE(static_cast<std::int16_t>(rows));
  writer.WriteI16LE(static_cast<std::int16_t>(figures.size()));
  writer.WriteI16LE(minutes);
  for (const std::uint16_t flag : kOrder) {
    if ((kinds & flag) == 0) continue;
    const std::vector<const Figures*> order = Ranked(figures, flag);
    for (int r = 0; r < rows; ++r) {
      WriteRecord(writer, static_cast<std::size_t>(r) < order.size() ? order[static_cast<std::size_t>(r)] : nullptr, flag);
    }
  }
  return writer.ToString();
}

}  // namespace

std::vector<RankedInstrument> RankingMembers(const std::vector<RankedInstrument>& all, foundation::MarketType type) {
  std::vector<RankedInstrument> own;
  std::vector<RankedInstrument> stocks;
  for (const RankedInstrument& instrument : all) {
    if (instrument.code.marketType == type) own.push_back(instrument);
    if (!foundation::IsIndexOrOtherStock(instrument.code.marketType) &&
        foundation::GetMarketClass(instrument.code.marketType) == foundation::kMarketClassStock) {
      stocks.push_back(instrument);
    }
  }
  return own.empty() ? stocks : own;
}

std::string AnswerRanking(std::span<const std::byte> request, const std::vector<RankedInstrument>& all, int step) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0, market = 0, kinds = 0;
  std::int16_t rows = 0, minutes = 0;
  reader.ReadU16LE(type);
  reader.Seek(20);
  reader.ReadU16LE(market);
  reader.ReadI16LE(rows);
  reader.ReadU16LE(kinds);
  reader.ReadI16LE(minutes);
  if (!reader.Ok() || type != kRankingType || kinds == 0) return {};
  return Ranking(Head(request, kRankingType), market, all, rows > 0 ? rows : 9, kinds, minutes, step);
}

namespace {

// The page of one kind's ranking from the first index, as the N-minute and the sector answers
// carry it: the kind, the count sent, the total, the period and the first index.
std::string PagedRanking(std::span<const std::byte> request, std::uint16_t type, const std::vector<RankedInstrument>& members,
                         std::uint16_t kind, std::uint16_t minutes, std::int16_t first, std::int16_t rows, int step) {
  const std::vector<Figures> figures = Compute(members, step, minutes);
  const std::vector<const Figures*> order = Ranked(figures, kind);
  const int total = static_cast<int>(order.size());
  // A first index past the end shows the last rows.
  rows = static_cast<std::int16_t>(std::clamp<int>(rows, 1, kMaxRows));
  int start = std::clamp<int>(first, 0, std::max(total - rows, 0));
  const int count = std::max(std::min<int>(rows, total - start), 0);
  platform::ByteWriter writer;
  writer.WriteBytes(Head(request, type));
  writer.Seek(kEchoBytes);
  writer.WriteU16LE(kind);
  writer.WriteI16LE(static_cast<std::int16_t>(count));
  writer.WriteI16LE(static_cast<std::int16_t>(total));
  writer.WriteU16LE(minutes);
  writer.WriteI16LE(static_cast<std::int16_t>(start));
  writer.WriteZeros(2);
  for (int r = 0; r < count; ++r) WriteRecord(writer, order[static_cast<std::size_t>(start + r)], kind);
  return writer.ToString();
}

}  // namespace

std::string AnswerMinuteRanking(std::span<const std::byte> request, const std::vector<RankedInstrument>& all, int step) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0, market = 0, kind = 0, minutes = 0;
  std::int16_t first = 0, rows = 0;
  reader.ReadU16LE(type);
  reader.Seek(20);
  reader.ReadU16LE(market);
  reader.ReadU16LE(kind);
  reader.ReadU16LE(minutes);
  reader.ReadI16LE(first);
  reader.ReadI16LE(rows);
  if (!reader.Ok() || type != kMinuteRankingType || std::popcount(kind) != 1 || kind > 256) return {};
  return PagedRanking(request, kMinuteRankingType, RankingMembers(all, market), kind, minutes, first, rows, step);
}

std::string AnswerBlockRanking(std::span<const std::byte> request, const std::vector<RankedInstrument>& all, int step) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0, kind = 0, period = 0, first = 0;
  std::int16_t rows = 0;
  reader.ReadU16LE(type);
  reader.Seek(52);
  reader.ReadU16LE(kind);
  reader.ReadU16LE(period);
  reader.ReadU16LE(first);
  reader.ReadI16LE(rows);
  // The sector's code text from byte 20 must end inside its 32 bytes.
  if (!reader.Ok() || type != kBlockRankingType || std::popcount(kind) != 1 || kind > 256) return {};
  bool terminated = false;
  for (std::size_t n = 20; n < 52; ++n) terminated = terminated || request[n] == std::byte{0};
  if (!terminated || request[20] == std::byte{0}) return {};
  // The sample has no member lists: every sector ranks the market's stocks.
  const std::vector<RankedInstrument> members = RankingMembers(all, 0);
  return PagedRanking(request, kBlockRankingType, members, kind, period,
                      static_cast<std::int16_t>(std::min<int>(first, 0x7FFF)), rows, step);
}

std::string StoredRanking(foundation::MarketType type, const std::vector<RankedInstrument>& all, int rows, int step) {
  platform::ByteWriter head;
  head.WriteU16LE(kRankingType);
  head.WriteZeros(6);
  head.WriteU16LE(type);
  head.WriteZeros(6);
  return Ranking(head.ToString(), type, all, rows, 0x1FF, 0, step);
}

}  // namespace marketdata
