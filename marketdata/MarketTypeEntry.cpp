#include "marketdata/MarketTypeEntry.h"

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace marketdata {

using namespace foundation;

bool operator==(const TradingSession& a, const TradingSession& b) {
  return a.open == b.open && a.close == b.close;
}

bool MarketTypeEntry::Read(platform::ByteReader& reader) {
  if (reader.Remaining() < kSize) {
    reader.Skip(kSize);  // sets the reader's error
    return false;
  }
  MarketTypeEntry entry;
  std::uint16_t type = 0;
  reader.ReadGbkText(kNameBytes, entry.name);
  reader.ReadU16LE(type);
  entry.marketType = type;
  reader.ReadI16LE(entry.stockCount);
  reader.ReadI16LE(entry.firstIndex);
  reader.ReadI16LE(entry.priceUnit);
  reader.ReadI16LE(entry.tradingMinutes);
  reader.ReadI16LE(entry.minutesElapsed);
  for (TradingSession& session : entry.sessions) {
    reader.ReadI16LE(session.open);
    reader.ReadI16LE(session.close);
  }
  reader.ReadI16LE(entry.priceDecimals);
  reader.ReadI16LE(entry.displayDecimals);
  if (!reader.Ok()) return false;
  *this = std::move(entry);
  return true;
}

bool MarketTypeEntry::Write(platform::ByteWriter& writer) const {
  writer.WriteGbkText(name, kNameBytes);
  writer.WriteU16LE(marketType);
  writer.WriteI16LE(stockCount);
  writer.WriteI16LE(firstIndex);
  writer.WriteI16LE(priceUnit);
  writer.WriteI16LE(tradingMinutes);
  writer.WriteI16LE(minutesElapsed);
  for (const TradingSession& session : sessions) {
    writer.WriteI16LE(session.open);
    writer.WriteI16LE(session.close);
  }
  writer.WriteI16LE(priceDecimals);
  writer.WriteI16LE(displayDecimals);
  return writer.Ok();
}

bool MarketTableHead::Read(platform::ByteReader& reader) {
  if (reader.Remaining() < kSize) {
    reader.Skip(kSize);
    return false;
  }
  MarketTableHead head;
  std::uint16_t type = 0;
  reader.ReadGbkText(kNameBytes, head.name);
  reader.ReadU16LE(type);
  head.marketType = type;
  reader.ReadI32LE(head.crc);
  reader.ReadI32LE(head.date);
  reader.ReadI16LE(head.entryCount);
  for (MarketTypeEntry& entry : head.entries) entry.Read(reader);
  for (std::string& name : head.typeNames) reader.ReadGbkText(kNameBytes, name);
  for (std::uint32_t& id : head.menuIds) reader.ReadU32LE(id);
  if (!reader.Ok()) return false;
  *this = std::move(head);
  return true;
}

bool MarketTableHead::Write(platform::ByteWriter& writer) const {
  writer.WriteGbkText(name, kNameBytes);
  writer.WriteU16LE(marketType);
  writer.WriteI32LE(crc);
  writer.WriteI32LE(date);
  writer.WriteI16LE(entryCount);
  for (const MarketTypeEntry& entry : entries) entry.Write(writer);
  for (const std::string& name : typeNames) {
    writer.WriteGbkText(name, kNameBytes, platform::ByteWriter::TextField::kTerminated);
  }
  for (std::uint32_t id : menuIds) writer.WriteU32LE(id);
  return writer.Ok();
}

}  // namespace marketdata
