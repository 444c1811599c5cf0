#include "dialogs/tools/FloatProfitBook.h"

#include <cstdio>

#include "marketdata/RealTimeRows.h"
#include "marketdata/TradingSessions.h"
#include "platform/Archive.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace dialogs {
namespace {

constexpr std::size_t kBookHeadBytes = 20;
constexpr std::size_t kBookCountOffset = 16;
constexpr std::size_t kBookPriceOffset = 44;
constexpr std::uint16_t kBookRealTimeType = 0x0201;
// The least a trade takes in a file: code, type, three empty strings, six numbers, four counts.
constexpr std::size_t kBookLeastTradeBytes = 6 + 2 + 3 + 6 * 4 + 4 * 4;
constexpr std::size_t kBookLotBytes = 8;

bool BookSerializeLots(platform::Archive& archive, std::vector<TradeLot>& lots) {
  if (archive.IsStoring()) {
    if (!archive.WriteLong(static_cast<std::int32_t>(lots.size()))) return false;
    for (const TradeLot& lot : lots) {
      if (!archive.WriteLong(lot.quantity) || !archive.WriteFloat(lot.price)) return false;
    }
    return true;
  }
  std::int32_t count = 0;
  if (!archive.ReadLong(count) || count < 0 || static_cast<std::size_t>(count) > archive.Remaining() / kBookLotBytes) {
    return false;
  }
  std::vector<TradeLot> read(static_cast<std::size_t>(count));
  for (TradeLot& lot : read) {
    if (!archive.ReadLong(lot.quantity) || !archive.ReadFloat(lot.price)) return false;
  }
  lots = std::move(read);
  return true;
}

std::string BookFixed2(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

}  // namespace

bool CFloatProfitTrade::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    for (const char c : code.code) archive.WriteByte(static_cast<std::uint8_t>(c));
    archive.WriteWord(code.marketType);
    archive.WriteString(codeText);
    archive.WriteString(name);
    archive.WriteFloat(averageBuy);
    archive.WriteLong(netBuy);
    archive.WriteFloat(averageSell);
    archive.WriteLong(netSell);
    archive.WriteString(openedOn);
    archive.WriteFloat(realized);
    archive.WriteFloat(floating);
    for (std::vector<TradeLot>* lots : {&buyAdded, &buyWithdrawn, &sellAdded, &sellWithdrawn}) {
      if (!BookSerializeLots(archive, *lots)) return false;
    }
    return archive.Ok();
  }
  CFloatProfitTrade read;
  for (char& c : read.code.code) {
    std::uint8_t b = 0;
    if (!archive.ReadByte(b)) return false;
    c = static_cast<char>(b);
  }
  if (!archive.ReadWord(read.code.marketType) || !archive.ReadString(read.codeText) || !archive.ReadString(read.name) ||
      !archive.ReadFloat(read.averageBuy) || !archive.ReadLong(read.netBuy) || !archive.ReadFloat(read.averageSell) ||
      !archive.ReadLong(read.netSell) || !archive.ReadString(read.openedOn) || !archive.ReadFloat(read.realized) ||
      !archive.ReadFloat(read.floating)) {
    return false;
  }
  for (std::vector<TradeLot>* lots : {&read.buyAdded, &read.buyWithdrawn, &read.sellAdded, &read.sellWithdrawn}) {
    if (!BookSerializeLots(archive, *lots)) return false;
  }
  *this = std::move(read);
  return true;
}

bool SerializeBook(platform::Archive& archive, FloatProfitBook& book) {
  if (archive.IsStoring()) {
    archive.WriteDouble(book.capital);
    archive.WriteDouble(book.cash);
    archive.WriteFloat(book.rate);
    archive.WriteLong(static_cast<std::int32_t>(book.trades.size()));
    for (CFloatProfitTrade& trade : book.trades) {
      if (!trade.Serialize(archive)) return false;
    }
    return archive.Ok();
  }
  FloatProfitBook read;
  std::int32_t count = 0;
  if (!archive.ReadDouble(read.capital) || !archive.ReadDouble(read.cash) || !archive.ReadFloat(read.rate) ||
      !archive.ReadLong(count) || count < 0 || static_cast<std::size_t>(count) > archive.Remaining() / kBookLeastTradeBytes) {
    return false;
  }
  read.trades.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    CFloatProfitTrade trade;
    if (!trade.Serialize(archive)) return false;
    read.trades.push_back(std::move(trade));
  }
  book = std::move(read);
  return true;
}

void RecomputeSide(const std::vector<TradeLot>& added, const std::vector<TradeLot>& withdrawn, float& average,
                   std::int32_t& net) {
  float sum = 0.0F;
  std::int32_t quantity = 0;
  for (const TradeLot& lot : added) {
    sum += static_cast<float>(lot.quantity) * lot.price;
    quantity += lot.quantity;
  }
  for (const TradeLot& lot : withdrawn) {
    sum -= static_cast<float>(lot.quantity) * lot.price;
    quantity -= lot.quantity;
  }
  net = quantity;
  average = quantity > 0 ? sum / static_cast<float>(quantity) : 0.0F;
}

float RealizedProfit(const CFloatProfitTrade& trade, float ratePerMille) {
  const float s = static_cast<float>(trade.netSell);
  const float buy = trade.averageBuy;
  const float sell = trade.averageSell;
  return (sell - buy) * s - s * sell * ratePerMille / 1000.0F - s * buy * ratePerMille / 1000.0F;
}

double AvailableCash(double capital, const std::vector<CFloatProfitTrade>& trades, float ratePerMille) {
  float spent = 0.0F;
  for (const CFloatProfitTrade& trade : trades) {
    const float bought = static_cast<float>(trade.netBuy) * trade.averageBuy;
    const float sold = static_cast<float>(trade.netSell) * trade.averageSell;
    spent += (bought - sold) + (bought + sold) * ratePerMille / 1000.0F;
  }
  return capital - static_cast<double>(spent);
}

float FloatingProfit(const CFloatProfitTrade& trade, std::int32_t price, std::int32_t unit) {
  const float divisor = unit >= 1 ? static_cast<float>(unit) : 1000.0F;
  return (static_cast<float>(price) / divisor - trade.averageBuy) * static_cast<float>(trade.netBuy - trade.netSell);
}

std::vector<std::string> TradeRowTexts(const CFloatProfitTrade& trade) {
  return {trade.codeText,          trade.name,   BookFixed2(trade.averageBuy),  std::to_string(trade.netBuy),
          BookFixed2(trade.averageSell), std::to_string(trade.netSell), trade.openedOn, BookFixed2(trade.realized),
          BookFixed2(trade.floating)};
}

std::string TotalsText(const std::vector<CFloatProfitTrade>& trades) {
  float realized = 0.0F;
  float floating = 0.0F;
  for (const CFloatProfitTrade& trade : trades) {
    realized += trade.realized;
    floating += trade.floating;
  }
  return BookFixed2(realized) + "/" + BookFixed2(floating);
}

std::string RateText(float ratePerMille) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(ratePerMille));
  return std::string("千分之") + text;
}

std::vector<std::byte> BuildQuoteRequest(std::span<const foundation::StockCode> codes) {
  if (codes.empty()) return {};
  std::vector<std::byte> packet(kBookHeadBytes + foundation::StockCode::kSize * codes.size());
  platform::ByteWriter writer{std::span<std::byte>(packet)};
  writer.WriteU16LE(kBookRealTimeType);
  writer.WriteU8(kFloatProfitTag);
  writer.Seek(kBookCountOffset);
  writer.WriteU16LE(static_cast<std::uint16_t>(codes.size()));
  writer.Seek(kBookHeadBytes);
  for (const foundation::StockCode& code : codes) foundation::WriteStockCode(writer, code);
  return packet;
}

bool ApplyQuoteAnswer(std::span<const std::byte> answer, std::vector<CFloatProfitTrade>& trades,
                      std::vector<std::size_t>* changed) {
  platform::ByteReader head(answer);
  std::uint16_t type = 0;
  std::uint8_t tag = 0;
  std::uint16_t count = 0;
  foundation::StockCode answerCode;
  head.ReadU16LE(type);
  head.ReadU8(tag);
  head.Seek(8);
  foundation::ReadStockCode(head, answerCode);
  head.Seek(kBookCountOffset);
  head.ReadU16LE(count);
  if (!head.Ok() || answer.size() < kBookHeadBytes || type != kBookRealTimeType || tag != kFloatProfitTag || count == 0) {
    return false;
  }
  marketdata::ForEachRealTimeRow(answer, kBookHeadBytes, count, answerCode, [&](std::span<const std::byte> row) {
    platform::ByteReader reader(row);
    foundation::StockCode code;
    std::int32_t price = 0;
    foundation::ReadStockCode(reader, code);
    reader.Seek(kBookPriceOffset);
    reader.ReadI32LE(price);
    if (!reader.Ok()) return false;
    for (std::size_t i = 0; i < trades.size(); ++i) {
      if (trades[i].code.code != code.code) continue;
      trades[i].floating = FloatingProfit(trades[i], price, marketdata::GetPriceUnit(code.marketType));
      if (changed != nullptr) changed->push_back(i);
    }
    return true;
  });
  return true;
}

}  // namespace dialogs
