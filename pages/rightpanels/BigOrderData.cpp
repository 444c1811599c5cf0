// The big orders' band, request, answer and trade-stream records and texts.

#include "pages/rightpanels/BigOrderData.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "foundation/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/ValueFormat.h"

namespace pages::rightpanels {

MassLevels ReadMassLevels() {
  const std::string path = settings::GetProfileFilePath();
  MassLevels levels;
  levels.lower = static_cast<std::int16_t>(platform::ReadProfileInt(path, kMassSection, kMassLowerKey, 4));
  levels.upper = static_cast<std::int16_t>(platform::ReadProfileInt(path, kMassSection, kMassUpperKey, 8));
  return levels;
}

bool WriteMassLevels(const MassLevels& levels) {
  const std::string path = settings::GetProfileFilePath();
  const bool lower = platform::WriteProfileString(path, kMassSection, kMassLowerKey, std::to_string(levels.lower));
  const bool upper = platform::WriteProfileString(path, kMassSection, kMassUpperKey, std::to_string(levels.upper));
  return lower && upper;
}

bool InMassBand(std::int64_t lots, const MassLevels& levels) {
  return lots >= std::int64_t{levels.lower} * 100 && lots < std::int64_t{levels.upper} * 100;
}

BandCheck CheckMassBand(std::int64_t lower, std::int64_t upper) {
  if (lower >= upper) return BandCheck::kNotIncreasing;
  if (lower < kMassLevelMin || upper > kMassLevelMax) return BandCheck::kOutOfRange;
  return BandCheck::kValid;
}

std::string BandMessage(BandCheck check) {
  switch (check) {
    case BandCheck::kNotIncreasing: return kBandNotIncreasingText;
    case BandCheck::kOutOfRange: return kBandOutOfRangeText;
    case BandCheck::kValid: break;
  }
  return {};
}

std::string MassCaption(const MassLevels& levels) {
  char text[64];
  std::snprintf(text, sizeof text, " >= %i手 < %i手的大单", levels.lower * 100, levels.upper * 100);
  return text;
}

std::uint16_t MassRequestMarketType(std::uint16_t marketType) {
  const std::uint16_t sub = marketType & 0x0F;
  return sub == 0 || sub == 3 || sub == 4 ? static_cast<std::uint16_t>((marketType & 0xFFF0) | 1) : marketType;
}

childframe::RequestBuffer BuildMassRequest(std::int8_t tag, std::uint32_t key, const foundation::StockCode& code,
                                           const MassLevels& levels) {
  childframe::RequestBuffer request(kMassRequestBytes);
  platform::ByteWriter writer{std::span<std::byte>(request)};
  writer.WriteU16LE(kMassRequestType);
  writer.WriteI8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  foundation::WriteStockCode(writer, code);
  writer.WriteU16LE(18);
  writer.WriteU16LE(0);
  writer.WriteI16LE(levels.lower);
  writer.WriteI16LE(levels.upper);
  writer.WriteZeros(128);
  writer.WriteI32LE(1);
  writer.WriteU16LE(MassRequestMarketType(code.marketType));
  writer.WriteZeros(6);
  if (!writer.Ok()) return {};
  return request;
}

std::vector<MassTrade> ReadMassAnswer(std::span<const std::byte> answer) {
  std::vector<MassTrade> trades;
  platform::ByteReader reader(answer);
  std::int32_t count = 0;
  reader.Seek(144);
  if (!reader.ReadI32LE(count) || count < 1 || answer.size() < kMassAnswerRecordsAt) return trades;
  const std::size_t whole = (answer.size() - kMassAnswerRecordsAt) / kMassAnswerRecordBytes;
  const std::size_t n = std::min(whole, static_cast<std::size_t>(count));
  trades.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    reader.Seek(kMassAnswerRecordsAt + i * kMassAnswerRecordBytes);
    MassTrade trade;
    std::int32_t volume = 0;
    if (!reader.ReadI32LE(trade.time) || !foundation::ReadStockCode(reader, trade.code) || !reader.ReadI32LE(trade.price) ||
        !reader.ReadI32LE(volume) || !reader.ReadI32LE(trade.trades)) {
      break;
    }
    trade.volume = volume;
    trades.push_back(trade);
  }
  return trades;
}

bool IsTradeStream(std::span<const std::byte> answer) {
  return answer.size() >= 8 && foundation::PacketTypeOf(answer) == 0x0A01 && foundation::PacketKeyOf(answer) == kTradeStreamKey;
}

std::vector<MassTrade> ReadTradeStream(std::span<const std::byte> answer) {
  std::vector<MassTrade> trades;
  if (!IsTradeStream(answer)) return trades;
  platform::ByteReader reader(answer);
  std::int16_t count = 0;
  reader.Seek(16);
  if (!reader.ReadI16LE(count) || count < 1 || answer.size() < kTradeStreamRecordsAt) return trades;
  const std::size_t whole = (answer.size() - kTradeStreamRecordsAt) / kTradeStreamRecordBytes;
  const std::size_t n = std::min(whole, static_cast<std::size_t>(count));
  trades.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    reader.Seek(kTradeStreamRecordsAt + i * kTradeStreamRecordBytes);
    MassTrade trade;
    std::uint16_t unused = 0;
    std::int16_t time = 0;
    std::uint32_t shares = 0;
    if (!foundation::ReadStockCode(reader, trade.code) || !reader.ReadU16LE(unused) || !reader.ReadI16LE(time) ||
        !reader.ReadI32LE(trade.price) || !reader.ReadU32LE(shares)) {
      break;
    }
    trade.time = time;
    trade.volume = shares;
    trades.push_back(trade);
  }
  return trades;
}

std::vector<std::byte> BuildTradeStream(const std::vector<MassTrade>& trades) {
  const std::size_t n = std::min<std::size_t>(trades.size(), 0x7FFF);
  std::vector<std::byte> packet(kTradeStreamRecordsAt + n * kTradeStreamRecordBytes);
  platform::ByteWriter writer{std::span<std::byte>(packet)};
  writer.WriteU16LE(0x0A01);
  writer.WriteU16LE(0);
  writer.WriteU32LE(kTradeStreamKey);
  writer.WriteZeros(8);
  writer.WriteI16LE(static_cast<std::int16_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const MassTrade& trade = trades[i];
    foundation::WriteStockCode(writer, trade.code);
    writer.WriteU16LE(0);
    writer.WriteI16LE(static_cast<std::int16_t>(trade.time));
    writer.WriteI32LE(trade.price);
    writer.WriteU32LE(static_cast<std::uint32_t>(std::clamp<std::int64_t>(trade.volume, 0, 0xFFFFFFFFll)));
  }
  return packet;
}

std::string MassVolumeText(std::int64_t volume, char marker) {
  std::array<char, settings::kValueTextSize> out{};
  const auto clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(volume, 0, 0x7FFFFFFF));
  const std::size_t n = settings::FormatSignedValue(clamped, 0, 1, 0, out, 0);
  std::string text(out.data(), n);
  if (!text.empty()) text[0] = marker;
  return text;
}

std::string MassTradeCountText(std::int32_t trades) {
  if (trades < 1 || trades > 999998) return {};
  return MassVolumeText(trades, '+');
}

}  // namespace pages::rightpanels
