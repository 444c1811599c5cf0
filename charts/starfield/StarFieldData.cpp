#include "charts/starfield/StarFieldData.h"

#include <array>
#include <bit>

#include "foundation/PacketTypes.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace charts {
namespace {

constexpr std::int32_t kRecordKindMask = 0x0F00;
constexpr std::int32_t kRecordSector = 0x200;
constexpr std::int32_t kRecordCodeList = 0x300;
constexpr std::uint32_t kLastPriceBit = 0x8;
constexpr std::uint16_t kWholeClassBit = 0x40;
// The fixed part of every request after the head, and what the sector form holds in all.
constexpr std::size_t kStarRequestFixed = 44;
constexpr std::size_t kStarSectorRequest = 468;
constexpr std::size_t kStarAnswerHead = 28;
constexpr std::size_t kCodeListHead = 20;
constexpr std::uint32_t kFirstMaskBits = 0x0FFFFFFF;
constexpr std::uint32_t kSecondMaskBits = 0x3F;

std::uint32_t U32At(AnswerBytes bytes, std::size_t at) {
  platform::ByteReader reader(bytes.subspan(at, 4));
  std::uint32_t value = 0;
  reader.ReadU32LE(value);
  return value;
}

// The quote and extra records of the 28 type fields and 6 common fields of a masked record.
void QuoteFromFields(std::span<const std::int32_t, 28> typeFields, std::span<const std::int32_t, 6> commonFields,
                     StarQuote& quote) {
  platform::ByteWriter type;
  for (std::int32_t field : typeFields) type.WriteI32LE(field);
  platform::ByteReader typeReader(type.Bytes());
  quote.now.Read(typeReader);
  platform::ByteWriter common;
  for (std::int32_t field : commonFields) common.WriteI32LE(field);
  platform::ByteReader commonReader(common.Bytes());
  quote.extra.Read(commonReader);
}

}  // namespace

StarRange RangeOfRecord(const settings::CodeRecord& record) {
  switch (record.flags & kRecordKindMask) {
    case kRecordSector: return StarRange::kSector;
    case kRecordCodeList: return StarRange::kCodeList;
    default: return StarRange::kCategory;
  }
}

childframe::RequestBuffer BuildStarFieldRequest(const settings::CodeRecord& record,
                                                std::span<const foundation::CStockRecord* const> members,
                                                int xField, int yField, std::int8_t tag, std::uint32_t key,
                                                const foundation::CStockRecord* stock) {
  std::uint32_t maskA = 0, maskB = 0;
  if (!settings::GetFieldRequestMasks(maskA, maskB, {xField, yField})) return {};
  maskA |= kLastPriceBit;
  const StarRange range = RangeOfRecord(record);
  std::size_t length = kStarRequestFixed;
  if (range == StarRange::kCodeList) length += 8 * members.size();
  if (range == StarRange::kSector) length = kStarSectorRequest;
  foundation::RequestHeader head;
  head.type = kStarFieldRequestType;
  head.tag = tag;
  head.key = key;
  if (stock != nullptr) head.code = stock->Code();
  head.count = static_cast<std::int16_t>((length - foundation::kRequestHeadBytes) / 8);
  platform::ByteWriter writer;
  head.Write(writer);
  writer.WriteU32LE(maskA);
  writer.WriteU32LE(maskB);
  switch (range) {
    case StarRange::kCodeList:
      writer.WriteU16LE(0x0800);
      writer.WriteU16LE(static_cast<std::uint16_t>(members.size()));
      for (const foundation::CStockRecord* member : members) {
        if (member != nullptr) {
          foundation::WriteStockCode(writer, member->Code());
        } else {
          writer.WriteZeros(foundation::StockCode::kSize);
        }
      }
      break;
    case StarRange::kSector:
      writer.WriteU16LE(0x0400);
      writer.WriteU16LE(static_cast<std::uint16_t>(kStarRequestFixed));
      writer.WriteU32LE(0);
      writer.WriteBytes(std::as_bytes(std::span<const char>(record.name)));
      break;
    case StarRange::kCategory: {
      const std::uint16_t word = record.code.marketType;
      const std::uint16_t kind =
          (word & kWholeClassBit) != 0 ? static_cast<std::uint16_t>((word & 0xBF) | 0x1300) : word;
      writer.WriteU16LE(kind);
      writer.WriteU16LE(0);
      foundation::WriteStockCode(writer, record.code);
      break;
    }
  }
  childframe::RequestBuffer request = writer.TakeBytes();
  request.resize(length, std::byte{0});
  return request;
}

bool ReadFieldRowsAnswer(AnswerBytes answer, std::vector<StarQuote>& out) {
  out.clear();
  if (answer.size() < kStarAnswerHead) return false;
  const std::uint32_t maskA = U32At(answer, 16) & kFirstMaskBits;
  const std::uint32_t maskB = U32At(answer, 20) & kSecondMaskBits;
  const std::uint32_t length = U32At(answer, 24);
  if (length > answer.size() - kStarAnswerHead) return false;
  const std::size_t recordSize = 8 + 4 * static_cast<std::size_t>(std::popcount(maskA) + std::popcount(maskB));
  if (length % recordSize != 0) return false;
  AnswerBytes records = answer.subspan(kStarAnswerHead, length);
  std::vector<StarQuote> read;
  read.reserve(length / recordSize);
  std::array<std::int32_t, 28> typeFields{};
  std::array<std::int32_t, 6> commonFields{};
  while (!records.empty()) {
    StarQuote quote;
    typeFields.fill(0);
    commonFields.fill(0);
    const std::size_t used = marketdata::UnpackMaskedQuote(records, maskA, maskB, typeFields, commonFields, &quote.code);
    if (used != recordSize) return false;
    QuoteFromFields(typeFields, commonFields, quote);
    read.push_back(quote);
    records = records.subspan(used);
  }
  out = std::move(read);
  return true;
}

bool ReadCodeListRows(AnswerBytes answer, std::vector<StarQuote>& out) {
  out.clear();
  if (answer.size() < kCodeListHead) return false;
  const std::uint32_t count = U32At(answer, 16);
  AnswerBytes rows = answer.subspan(kCodeListHead);
  // Every row holds at least its head: a count beyond that is refused before anything is kept.
  if (count > rows.size() / marketdata::kRealTimeCommonBytes) return false;
  std::vector<StarQuote> read;
  read.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t length = marketdata::RealTimeRowLength(rows);
    if (length == 0) return false;
    StarQuote quote;
    platform::ByteReader head(rows);
    foundation::ReadStockCode(head, quote.code);
    platform::ByteReader extra(rows.subspan(8, marketdata::kRealTimeCommonBytes - 8));
    quote.extra.Read(extra);
    platform::ByteReader now(rows.subspan(marketdata::kRealTimeCommonBytes, length - marketdata::kRealTimeCommonBytes));
    quote.now.Read(now);
    read.push_back(quote);
    rows = rows.subspan(length);
  }
  out = std::move(read);
  return true;
}

void FillStar(StarRecord& star, const StarQuote* quote, const foundation::CStockRecord* stock, int xField,
              int yField) {
  star.kind = 0;
  if (quote != nullptr && stock != nullptr) {
    const std::int32_t last = quote->now.newPrice, previous = stock->PreviousClose();
    star.kind = last > previous ? 0 : (last < previous ? 1 : 2);
  }
  star.stock = stock;
  if (stock == nullptr) {
    star.x = star.y = 0.0;
    return;
  }
  const foundation::StockCode code = stock->Code();
  const int unit = marketdata::GetPriceUnitOfCode(&code);
  const int decimals = settings::GetPriceDecimals(code);
  const settings::QuoteNowData* now = quote != nullptr ? &quote->now : nullptr;
  const settings::QuoteExtraData* extra = quote != nullptr ? &quote->extra : nullptr;
  star.x = settings::ComputeColumnValue(now, extra, stock, unit, decimals, xField);
  star.y = settings::ComputeColumnValue(now, extra, stock, unit, decimals, yField);
}

}  // namespace charts
