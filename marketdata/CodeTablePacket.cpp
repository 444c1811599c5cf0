#include "marketdata/CodeTablePacket.h"

#include <algorithm>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace marketdata {

using namespace foundation;

bool ReadMarketRecordView(std::span<const std::byte> bytes, MarketRecordView& view) {
  platform::ByteReader reader(bytes);
  std::int16_t entryCount = 0;
  std::uint16_t instrumentCount = 0;
  reader.Skip(22);
  reader.ReadI16LE(entryCount);
  if (!reader.Ok() || entryCount < 0) return false;
  const std::size_t countAt = kMarketRecordHeadBytes + std::size_t(entryCount) * MarketTypeEntry::kSize;
  if (!reader.Seek(countAt) || !reader.ReadU16LE(instrumentCount)) return false;
  const std::size_t instrumentsAt = countAt + 4;
  const std::size_t total = instrumentsAt + std::size_t(instrumentCount) * kInstrumentEntryBytes;
  if (total > bytes.size()) return false;
  view.bytes = bytes.first(total);
  view.entryCount = entryCount;
  view.instrumentCount = instrumentCount;
  view.instrumentsOffset = instrumentsAt;
  return true;
}

bool SplitCodeTablePacket(std::span<const std::byte> packet, std::vector<MarketRecordView>& records,
                          bool* pushed) {
  platform::ByteReader reader(packet);
  std::int16_t count = 0;
  std::int16_t pushedFlag = 0;
  reader.Skip(16);
  reader.ReadI16LE(count);
  reader.ReadI16LE(pushedFlag);
  if (!reader.Ok()) return false;
  if (pushed != nullptr) *pushed = pushedFlag != 0;
  std::size_t at = kCodeTablePacketHeadBytes;
  for (int j = 0; j < count; ++j) {
    MarketRecordView view;
    if (!ReadMarketRecordView(packet.subspan(at), view)) return false;
    records.push_back(view);
    at += view.bytes.size();
  }
  return true;
}

void CodeTableMarket::FillEntryRanges() {
  auto entryOf = [this](MarketType type) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].marketType == type) return i;
    }
    return entries.size();
  };
  std::stable_sort(instruments.begin(), instruments.end(),
                   [&](const CodeTableInstrument& a, const CodeTableInstrument& b) {
                     return entryOf(a.code.marketType) < entryOf(b.code.marketType);
                   });
  std::size_t next = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::size_t count = 0;
    while (next + count < instruments.size() &&
           entryOf(instruments[next + count].code.marketType) == i) {
      ++count;
    }
    entries[i].firstIndex = static_cast<std::int16_t>(next);
    entries[i].stockCount = static_cast<std::int16_t>(count);
    next += count;
  }
}

MarketTypeEntry MakeTypeEntry(std::string name, MarketType type) {
  MarketTypeEntry entry;
  entry.name = std::move(name);
  entry.marketType = type;
  entry.priceUnit = 1000;
  entry.tradingMinutes = 240;
  for (TradingSession& session : entry.sessions) session = {-1, -1};
  entry.sessions[0] = {570, 690};
  entry.sessions[1] = {780, 900};
  entry.priceDecimals = -1;
  entry.displayDecimals = -1;
  return entry;
}

std::string WriteMarketRecord(const CodeTableMarket& market) {
  platform::ByteWriter writer;
  writer.WriteGbkText(market.name, MarketTableHead::kNameBytes);
  writer.WriteU16LE(market.marketType);
  writer.WriteI16LE(static_cast<std::int16_t>(market.entries.size()));
  writer.WriteI32LE(market.date);
  writer.WriteI32LE(market.crc);
  for (const MarketTypeEntry& entry : market.entries) entry.Write(writer);
  writer.WriteU16LE(static_cast<std::uint16_t>(market.instruments.size()));
  writer.WriteU16LE(0);
  for (const CodeTableInstrument& instrument : market.instruments) {
    writer.WriteGbkText(instrument.name, 16);
    WriteStockCode(writer, instrument.code);
    writer.WriteI32LE(instrument.previousClose);
    writer.WriteI32LE(instrument.baseVolume);
  }
  return writer.ToString();
}

std::string WriteCodeTablePacket(const std::vector<CodeTableMarket>& markets, bool pushed) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kCodeTablePacketType);
  writer.WriteZeros(14);
  writer.WriteI16LE(static_cast<std::int16_t>(markets.size()));
  writer.WriteI16LE(pushed ? 1 : 0);
  std::string bytes = writer.ToString();
  for (const CodeTableMarket& market : markets) bytes += WriteMarketRecord(market);
  return bytes;
}

}  // namespace marketdata
