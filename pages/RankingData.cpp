#include "pages/RankingData.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "settings/ValueFormat.h"

namespace pages {
namespace {

const std::array<RankingKind, 9>& KindTable() {
  static const std::array<RankingKind, 9> kinds = {{
      {"今日涨幅排名", 0, 1, nullptr},
      {"快速涨幅排名", 1, 4, nullptr},
      {"今日委比前几名", 2, 16, nullptr},
      {"今日跌幅排名", 3, 2, nullptr},
      {"快速跌幅排名", 4, 8, nullptr},
      {"今日委比后几名", 5, 32, nullptr},
      {"今日震幅排名", 6, 64, nullptr},
      {"今日量比排名", 7, 128, nullptr},
      {"今日总金额排名", 8, 256, nullptr},
  }};
  return kinds;
}

constexpr std::array<std::uint16_t, 9> kOrder = {1, 2, 4, 8, 16, 32, 64, 128, 256};
constexpr std::uint16_t kReplacedMarketBit = 0x40;
constexpr std::uint16_t kReplacementMarket = 0x1301;
constexpr std::uint8_t kQuoteConnectionKind = 1;

std::string MinuteTitle(std::uint16_t flag, int minutes) {
  char text[64];
  std::snprintf(text, sizeof text, flag == kFastRiseKind ? "%d分钟涨幅排名" : "%d分钟跌幅排名", minutes);
  return text;
}

bool ReadRecord(platform::ByteReader& reader, RankingRecord& out) {
  std::array<std::byte, foundation::StockCode::kSize> code{};
  RankingRecord record;
  if (!reader.ReadInto(code) || !reader.ReadU32LE(record.price) || !reader.ReadI32LE(record.value)) return false;
  record.code = foundation::StockCode::FromBytes(code);
  out = record;
  return true;
}

// Up to `count` records from the offset, only those whose 16 bytes were received.
std::vector<RankingRecord> ReadRecords(std::span<const std::byte> answer, std::size_t offset, int count) {
  std::vector<RankingRecord> records;
  if (count < 1 || offset >= answer.size()) return records;
  const std::size_t held = (answer.size() - offset) / kRankingRecordSize;
  const std::size_t wanted = std::min(held, static_cast<std::size_t>(count));
  records.reserve(wanted);
  platform::ByteReader reader(answer.subspan(offset));
  for (std::size_t i = 0; i < wanted; ++i) {
    RankingRecord record;
    if (!ReadRecord(reader, record)) break;
    records.push_back(record);
  }
  return records;
}

}  // namespace

std::span<const RankingKind> GetRankingKinds() { return KindTable(); }

std::unique_ptr<RankingKind> FindRankingKind(std::uint16_t flag) {
  for (const RankingKind& kind : KindTable()) {
    if (kind.flag == flag) return std::make_unique<RankingKind>(kind);
  }
  return nullptr;
}

std::span<const std::uint16_t> RankingOrder() { return kOrder; }

std::string RankingTitle(const RankingKind& kind, std::uint32_t rankingWord) {
  if (kind.flag != kFastRiseKind && kind.flag != kFastFallKind) return kind.name;
  const int minutes = RankingWordMinutes(rankingWord);
  return MinuteTitle(kind.flag, minutes == 0 ? kDefaultRankingMinutes : minutes);
}

std::string RankingNameFromAnswer(std::int16_t kindFlags, std::int16_t period) {
  const auto flags = static_cast<std::uint16_t>(kindFlags);
  std::uint16_t kind = 0;
  if ((flags & kFastRiseKind) != 0) {
    kind = kFastRiseKind;
  } else if ((flags & kFastFallKind) != 0) {
    kind = kFastFallKind;
  } else {
    return {};
  }
  if (period != 0) return MinuteTitle(kind, period);
  return kind == kFastRiseKind ? "快速涨幅排名" : "快速跌幅排名";
}

std::string RankingValueText(std::int32_t value, int kindIndex) {
  std::int32_t unit = 100;
  std::int16_t flags = 0;
  if (kindIndex == 0 || kindIndex == 3) {
    unit = 1000;
    flags = settings::value_format::kPercent | settings::value_format::kZeroAsPercent;
  } else if (kindIndex >= 1 && kindIndex <= 6) {
    flags = settings::value_format::kPercent;
  }
  std::array<char, settings::kValueTextSize> text{};
  const std::size_t length = settings::FormatSignedValue(value, 0, unit, 2, text, flags);
  std::string shown(text.data(), length);
  // The rises, falls and bid ratios are signed: the sign stays in sight after the leading mark
  // (which the painter takes for the colour), as the quote list shows its 涨幅.
  if (kindIndex >= 0 && kindIndex <= 5 && value != 0 && !shown.empty() && (shown[0] == '+' || shown[0] == '-')) {
    shown.insert(shown.begin() + 1, shown[0]);
  }
  return shown;
}

int RankingRowsPerKind(int clientHeight, int rowHeight, bool hasGrandparent) {
  if (!hasGrandparent || rowHeight <= 0) return kDefaultRankingRows;
  const int rows = static_cast<int>((clientHeight * 1.0 - 0.5) / rowHeight) - 1;
  return rows > 0 ? rows : kDefaultRankingRows;
}

int MinuteRankingRows(int clientHeight, int rowHeight, bool hasParents) {
  if (!hasParents || rowHeight <= 0) return kDefaultRankingRows;
  const int rows = static_cast<int>((clientHeight * 1.0 - 0.5) / rowHeight);
  return rows >= 1 ? rows : kDefaultRankingRows;
}

std::vector<std::byte> MakeRankingRequest(std::int8_t tag, std::uint32_t key, std::uint16_t marketType,
                                          std::int16_t rowsPerKind) {
  if ((marketType & kReplacedMarketBit) != 0) marketType = kReplacementMarket;
  platform::ByteWriter writer;
  writer.WriteU16LE(kRankingRequestType);
  writer.WriteI8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  writer.WriteU16LE(marketType);
  writer.WriteZeros(6);
  writer.WriteU16LE(2);
  writer.WriteZeros(2);
  writer.WriteU16LE(marketType);
  writer.WriteI16LE(rowsPerKind);
  writer.WriteU16LE(kAllRankingKinds);
  writer.WriteZeros(10);
  return writer.TakeBytes();
}

std::vector<std::byte> MakeMinuteRankingRequest(std::int8_t tag, std::uint8_t connection, std::uint32_t key,
                                                std::uint16_t marketType, std::uint16_t kindFlags,
                                                std::uint16_t minutes, std::int16_t first, std::int16_t rows) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kMinuteRankingType);
  writer.WriteI8(tag);
  writer.WriteU8(static_cast<std::uint8_t>((connection & 0x03) | (kQuoteConnectionKind << 2)));
  writer.WriteU32LE(key);
  writer.WriteZeros(8);
  writer.WriteU16LE(2);
  writer.WriteZeros(2);
  writer.WriteU16LE(marketType);
  writer.WriteU16LE(kindFlags);
  writer.WriteU16LE(minutes);
  writer.WriteI16LE(first);
  writer.WriteI16LE(rows);
  writer.WriteZeros(6);
  return writer.TakeBytes();
}

std::vector<std::byte> MakeBlockRankingRequest(std::int8_t tag, std::uint32_t key, std::string_view sectorCode,
                                               std::uint16_t kindFlags, std::uint16_t period, std::uint16_t first,
                                               std::int16_t rows) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kBlockRankingType);
  writer.WriteI8(tag);
  writer.WriteU8(static_cast<std::uint8_t>(kQuoteConnectionKind << 2));
  writer.WriteU32LE(key);
  writer.WriteZeros(8);
  writer.WriteU16LE(6);
  writer.WriteZeros(2);
  // The code text in 32 bytes, always NUL-terminated.
  std::array<char, 32> code{};
  for (std::size_t n = 0; n < sectorCode.size() && n + 1 < code.size(); ++n) code[n] = sectorCode[n];
  writer.WriteBytes(std::as_bytes(std::span<const char>(code)));
  writer.WriteU16LE(kindFlags);
  writer.WriteU16LE(period);
  writer.WriteU16LE(first);
  writer.WriteI16LE(rows);
  writer.WriteZeros(8);
  return writer.TakeBytes();
}

bool ReadRankingHead(std::span<const std::byte> answer, RankingAnswer& out) {
  platform::ByteReader reader(answer);
  RankingAnswer head;
  std::uint8_t connection = 0;
  reader.ReadU16LE(head.type);
  reader.ReadI8(head.tag);
  reader.ReadU8(connection);
  reader.ReadU32LE(head.key);
  reader.Skip(foundation::StockCode::kSize);
  reader.ReadI16LE(head.kindFlags);
  reader.ReadI16LE(head.count);
  reader.ReadI16LE(head.total);
  reader.ReadI16LE(head.period);
  if (!reader.Ok()) return false;
  if (head.type == kMinuteRankingType || head.type == kBlockRankingType) {
    reader.ReadI16LE(head.first);
    if (!reader.Ok() || answer.size() < kMinuteHeadSize) return false;
  }
  out = std::move(head);
  return true;
}

bool ParseMinuteRanking(std::span<const std::byte> answer, RankingAnswer& out) {
  RankingAnswer parsed;
  if (!ReadRankingHead(answer, parsed) || parsed.type != kMinuteRankingType) return false;
  parsed.records = ReadRecords(answer, kMinuteHeadSize, parsed.count);
  out = std::move(parsed);
  return true;
}

bool ParseBlockRanking(std::span<const std::byte> answer, RankingAnswer& out) {
  RankingAnswer parsed;
  if (!ReadRankingHead(answer, parsed) || parsed.type != kBlockRankingType) return false;
  parsed.records = ReadRecords(answer, kMinuteHeadSize, parsed.count);
  out = std::move(parsed);
  return true;
}

std::vector<RankingAnswer> SplitRankingAnswer(std::span<const std::byte> answer) {
  std::vector<RankingAnswer> blocks;
  RankingAnswer head;
  if (!ReadRankingHead(answer, head) || head.type != kRankingRequestType || head.kindFlags < 1) return blocks;
  const int count = std::max<int>(head.count, 0);
  std::size_t offset = kRankingHeadSize;
  for (const std::uint16_t flag : kOrder) {
    if ((static_cast<std::uint16_t>(head.kindFlags) & flag) == 0) continue;
    RankingAnswer block = head;
    block.kindFlags = static_cast<std::int16_t>(flag);
    block.records = ReadRecords(answer, offset, count);
    blocks.push_back(std::move(block));
    // The next kind's records follow this kind's whole N records.
    offset += static_cast<std::size_t>(count) * kRankingRecordSize;
  }
  return blocks;
}

}  // namespace pages
